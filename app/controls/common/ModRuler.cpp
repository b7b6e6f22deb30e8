/*
 * Gives a window one of seven edge styles, none included, by taking over its non-client painting.
 * A border style picks one table row, which supplies both the style bits that reserve room for the
 * edge and the flags that DrawEdge paints into that room. SetEdgeBorder sets the bits, hooks
 * WM_NCPAINT and stores the hook and the style as window properties. The paint procedure reads the
 * style back from the window, so nothing is kept here between calls.
 */
#include "app/controls/common/ModRuler.h"

#include "platform/desktop/Desktop.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WindowProperties.h"

using namespace platform::ui;
namespace gdi = platform::gdi;

namespace ModRuler {

namespace {

constexpr const char* kOldProc = "SED_OLDPROC";
constexpr const char* kBorders = "SED_BORDERS";
constexpr uint32_t kFrameChanged
    = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED;

struct EdgeRow {
    int32_t cleared;
    int32_t set;
    gdi::UINT edge;
};

constexpr int32_t kAllEdges = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE;
constexpr int32_t kBesideClient = WS_EX_STATICEDGE | WS_EX_WINDOWEDGE;
constexpr int32_t kBesideStatic = WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE;

// By border style; other styles take the first row.
constexpr EdgeRow kEdges[] = {
    { kAllEdges, 0, 0 },
    { kBesideClient, WS_EX_CLIENTEDGE, gdi::EDGE_SUNKEN },
    { kBesideStatic, WS_EX_STATICEDGE, gdi::BDR_SUNKENOUTER },
    { kBesideClient, WS_EX_CLIENTEDGE, gdi::EDGE_RAISED },
    { kBesideStatic, WS_EX_STATICEDGE, gdi::BDR_RAISEDINNER },
    { kBesideClient, WS_EX_CLIENTEDGE, gdi::EDGE_BUMP },
    { kBesideClient, WS_EX_CLIENTEDGE, gdi::EDGE_ETCHED },
};

const EdgeRow& rowOf(int32_t borderStyle)
{
    constexpr auto count = static_cast<int32_t>(std::size(kEdges));
    return kEdges[borderStyle >= 0 && borderStyle < count ? borderStyle : 0];
}

// Clears before it sets and keeps the other bits of the window long, so a bit given in both masks
// ends up set.
void changeBits(Hwnd hwnd, int index, int32_t cleared, int32_t set)
{
    SetWindowLong(hwnd, index, (ownWindowLong(hwnd, index) & ~cleared) | set);
}

} // namespace

bool SetEdgeBorder(Hwnd hwnd, int32_t borderStyle)
{
    // The earlier hook goes first, or a second call would leave two of them painting on the same
    // message. A window without the property gives 0 and skips this.
    if (const intptr_t previous = GetProp(hwnd, kOldProc))
        UnhookMessage(static_cast<HookId>(previous));
    SetEdgeStyleBits(hwnd, borderStyle);
    const HookId hook = HookMessage(hwnd, WM_NCPAINT, HookTime::Before,
        [](bool, bool& bHandled, LRESULT& lReturn, Hwnd window, uint32_t uMsg, WPARAM wParam, LPARAM lParam) {
            lReturn = EdgeBorderProc(window, uMsg, wParam, lParam);
            // Keeps the window's own frame painting from following and covering the edge.
            bHandled = true;
        });
    SetProp(hwnd, kOldProc, static_cast<intptr_t>(hook));
    SetProp(hwnd, kBorders, borderStyle);
    // Has the frame worked out again now that hook and style are both in place; the same call
    // inside SetEdgeStyleBits came too early for either.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, kFrameChanged);
    return hook != 0;
}

void SetEdgeStyleBits(Hwnd hwnd, int32_t borderStyle)
{
    changeBits(hwnd, GWL_STYLE, WS_BORDER | WS_THICKFRAME, 0);
    const EdgeRow& row = rowOf(borderStyle);
    changeBits(hwnd, GWL_EXSTYLE, row.cleared, row.set);
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, kFrameChanged);
}

intptr_t EdgeBorderProc(Hwnd hwnd, uint32_t uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg == WM_NCPAINT)
        DrawEdgeBorder(hwnd, wParam, static_cast<int32_t>(GetProp(hwnd, kBorders)));
    return 0;
}

void DrawEdgeBorder(Hwnd hwnd, WPARAM, int32_t borderStyle)
{
    if (borderStyle == 0)
        return;
    namespace desktop = platform::desktop;
    const gdi::BorrowedDC<desktop::HWND, desktop::ReleaseDC> dc(hwnd, desktop::GetWindowDC(hwnd));
    RECT window;
    if (dc && desktop::GetWindowRect(hwnd, &window)) {
        // GetWindowRect answers in screen coordinates, but a window DC starts at the window's own
        // corner: a window from 100 to 400 across is drawn as 0 to 300.
        RECT whole { 0, 0, window.right - window.left, window.bottom - window.top };
        gdi::DrawEdge(dc.get(), &whole, rowOf(borderStyle).edge, gdi::BF_RECT);
    }
}

} // namespace ModRuler
