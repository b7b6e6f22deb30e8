/*
 * Sets up the font picker, its properties and its font selection. placed() creates the child parts
 * and wires their events to this control before the settings are read, with loading_ set so that
 * incoming values are only stored; UserControl_InitProperties or UserControl_ReadProperties then
 * clears the flag and applies them together. After that, a property change goes through letRow,
 * which checks, stores, applies the effect and announces it. state_.FontList is the shared base:
 * the selection and the recent fonts refer to it by index.
 */
#include "app/controls/common/fontpicker/FontCombo.h"
#include "platform/ole/ObjectVariants.h"

#include "app/controls/common/fontpicker/FontNames.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"
#include "platform/forms/ToolWindows.h"

using platform::core::Variant;
using namespace platform::forms;
namespace Props = FontComboProperties;

namespace {

// A part of the control lives in the host form's collection under the
// control's name, so that two pickers on one form keep theirs apart.
template <class T> T& makePart(FontCombo& combo, ControlContainer& container, const char* name)
{
    // The form's collection owns the part, so the control keeps plain pointers and must unhook its
    // handlers when it ends.
    return combo.Parent().Controls().make<T>(
        ControlPlace { &combo.Parent(), &container, combo.Name() + "." + name, -1 });
}

void highlightBox(Shape& box, uint32_t color)
{
    box.FillStyle(0);
    box.FillColor(color);
    box.BorderColor(color);
    box.DrawMode(14);
}

} // namespace

FontCombo::FontCombo(const ControlPlace& place)
    : UserControl(place)
{
    ScaleMode(vbPixels);
    AutoRedraw(true);
}

// Defined here because the header only forward-declares PressWatch, and unique_ptr needs the
// complete type to destroy it.
FontCombo::~FontCombo() = default;

void FontCombo::makeParts()
{
    // The list comes first because the scroll bar and the selection box are placed inside it.
    picList_ = &makePart<PictureBox>(*this, *this, "PicList");
    vScroll1_ = &makePart<VScrollBar>(*this, *picList_, "VScroll1");
    selBox_ = &makePart<Shape>(*this, *picList_, "SelBox");
    picPreview_ = &makePart<PictureBox>(*this, *this, "PicPreview");
    focusBox_ = &makePart<Shape>(*this, *this, "FocusBox");
    tmrFocus_ = &makePart<Timer>(*this, *this, "TmrFocus");
    tmrAutoText_ = &makePart<Timer>(*this, *this, "TmrAutoText");

    for (PictureBox* box : { picList_, picPreview_ }) {
        box->Visible(false);
        box->ScaleMode(vbPixels);
        box->AutoRedraw(true);
        box->Appearance(0);
        box->BackColor(0x80000005);
        box->ForeColor(0x80000008);
        // With no parent window, the list and the preview are not clipped to the form and can
        // extend beyond its edges.
        platform::forms::SetParent(box->hWnd(), 0);
    }
    highlightBox(*selBox_, 0x8000000D);
    highlightBox(*focusBox_, 0x8000000D);
    focusBox_->Visible(false);
    tmrFocus_->Enabled(false);
    tmrFocus_->Interval(100);
    tmrAutoText_->Enabled(false);

    // While enabled, this checks every 100 ms whether the list was marked closed or the focus has
    // gone, and closes it from the timer instead of from the event that caused it.
    tmrFocus_->TimerEvent = [this] {
        if (state_.ListClosed || !state_.HasFocus)
            CloseList();
    };
    // Works as a one-shot: when it fires, the letters typed so far are forgotten and the timer
    // stops itself, so the next letter starts a new search text.
    tmrAutoText_->TimerEvent = [this] {
        state_.TypedText.clear();
        tmrAutoText_->Enabled(false);
    };
    picList_->MouseDown = [this](int16_t, int16_t, float, float y) { listMouseDown(y); };
    picList_->MouseUp = [this](int16_t, int16_t, float, float) { listMouseUp(); };
    picList_->MouseMove = [this](int16_t, int16_t, float, float y) { listMouseMove(y); };
    setWheelHandler(*picList_, [this](int16_t delta, int16_t) { listWheel(delta); });
    vScroll1_->Change = [this] { scrollChanged(); };
    vScroll1_->GotFocus = [this] { picList_->SetFocus(); };
    // Keys pressed while a part has the focus take the same path as keys pressed on the face. The
    // code is passed by reference, so a handler's change to it reaches the sender.
    const auto forwardKeyDown = [this](int16_t& code, int16_t shift) { UserControl_KeyDown(code, shift); };
    const auto forwardKeyUp = [this](int16_t& code, int16_t shift) { UserControl_KeyUp(code, shift); };
    const auto forwardKeyPress = [this](int16_t& ascii) { UserControl_KeyPress(ascii); };
    for (Control* c : std::initializer_list<Control*> { picList_, picPreview_, vScroll1_ })
        c->KeyDown = forwardKeyDown;
    for (Control* c : std::initializer_list<Control*> { picList_, picPreview_ }) {
        c->KeyUp = forwardKeyUp;
        c->KeyPress = forwardKeyPress;
    }
    picList_->LostFocus = [this] {
        if (listOpen())
            CloseList();
    };
}

void FontCombo::UserControl_Terminate()
{
    // The parts live in the form's collection and may outlast the control.
    pressWatch_.reset();
    // Without placed() no parts were made, and there is nothing to unhook.
    if (!picList_)
        return;
    // The handlers hold a pointer to this control, so a tick or event arriving after its end would
    // reach a destroyed object. The timers are stopped first, as they fire without any user
    // action.
    for (Timer* timer : { tmrFocus_, tmrAutoText_ }) {
        timer->Enabled(false);
        timer->TimerEvent = nullptr;
    }
    for (Control* part : std::initializer_list<Control*> { picList_, picPreview_, vScroll1_ }) {
        part->MouseDown = nullptr;
        part->MouseUp = nullptr;
        part->MouseMove = nullptr;
        part->KeyDown = nullptr;
        part->KeyUp = nullptr;
        part->KeyPress = nullptr;
        part->GotFocus = nullptr;
        part->LostFocus = nullptr;
    }
    vScroll1_->Change = nullptr;
    setWheelHandler(*picList_, {});
}

void FontCombo::placed(const PropertyBag* settings)
{
    // The parts must exist before the base class reads the settings, because
    // UserControl_ReadProperties already colours the focus box and lays out the face.
    makeParts();
    loading_ = true;
    try {
        UserControl::placed(settings);
    } catch (...) {
        // A failed load must not leave the flag set, or later property changes would be stored
        // without check, effect or notice.
        loading_ = false;
        throw;
    }
}

const PropertyTable& FontCombo::properties() const
{
    using P = PropertyRows<FontCombo>;
    // Built once, on first use, and shared by all pickers. The captured this serves only to fetch
    // the base table; the accessors receive the control as an argument. They also hold references
    // to the rows of Props::rows(), which must therefore live as long as this table.
    static const PropertyTable table = [this] {
        std::vector<PropertyRow> rows;
        const FontComboProps defaults;
        for (const Props::Row& row : Props::rows()) {
            PropertyRow r { row.name,
                [&row](const Control& c) {
                    return Props::get(static_cast<const FontCombo&>(c).props_, row.field);
                },
                [&row](Control& c, const Variant& v) { static_cast<FontCombo&>(c).letRow(row, v); }, {},
                false };
            // The preview text defaults to the control's display name, which differs from one
            // control to another, so it cannot be compared with a fixed default as the other rows
            // are.
            if (row.field == Props::Field(&FontComboProps::PreviewText))
                std::move(r).savedWithDisplayName();
            else
                std::move(r).saved(Props::get(defaults, row.field));
            rows.push_back(std::move(r));
        }
        rows.push_back(P::value("ListIndex", &FontCombo::ListIndex, &FontCombo::ListIndex));
        rows.push_back(P::readOnly("ListCount", &FontCombo::ListCount));
        rows.push_back(P::readOnly("UsedCount", &FontCombo::UsedCount));
        rows.push_back({ "SelectedFont",
            [](const Control& c) { return Variant(static_cast<const FontCombo&>(c).SelectedFont()); },
            [](Control& c, const Variant& v) {
                static_cast<FontCombo&>(c).SelectedFont(platform::core::CStr(v));
            },
            {}, false });
        // Font is kept by the base class, not in props_, and is read and written separately in
        // UserControl_ReadProperties and UserControl_WriteProperties.
        rows.push_back({ "Font",
            [](const Control& c) {
                return platform::ole::fontVariant(static_cast<const FontCombo&>(c).Font());
            },
            [](Control& c, const Variant& v) { static_cast<FontCombo&>(c).Font(platform::ole::fontOf(v)); },
            {}, false });
        rows.push_back({ "hwnd",
            [](const Control& c) {
                return Variant(static_cast<int32_t>(static_cast<const FontCombo&>(c).hwnd()));
            },
            {}, {}, false });
        return PropertyTable(UserControl::properties(), std::move(rows));
    }();
    return table;
}

void FontCombo::letRow(const Props::Row& row, Variant value)
{
    // What the bag holds is taken as it stands.
    if (!loading_ && !Props::admit(row, value))
        return;
    // Stored before the effect runs, because applyEffect reads the new value from props_. During
    // loading the method ends after this step, since the colours, font list and layout are applied
    // together once all values are in.
    Props::set(props_, row.field, value);
    if (loading_)
        return;
    applyEffect(row.effect);
    PropertyChanged(row.name);
}

void FontCombo::applyEffect(Props::Effect effect)
{
    switch (effect) {
    case Props::Effect::Store:
        break;
    case Props::Effect::HostForeColor:
        ForeColor(props_.ForeColor);
        DrawFace(0, true);
        break;
    case Props::Effect::HostBackColor:
        BackColor(props_.BackColor);
        DrawFace(0, true);
        break;
    case Props::Effect::HostEnabled:
    case Props::Effect::Redraw:
        DrawFace(0, true);
        break;
    case Props::Effect::Layout:
        layoutFace();
        break;
    // The installed fonts are listed only at run time; in the designer just the face is redrawn.
    case Props::Effect::Rebuild:
        if (Ambient().UserMode)
            rebuildFontList();
        DrawFace(0, true);
        break;
    }
}

void FontCombo::UserControl_InitProperties()
{
    loading_ = false;
    // The base setter is called directly, because this class's Font() would also lay out the face
    // and announce a change during start-up.
    UserControl::Font(Ambient().Font);
    BackColor(props_.BackColor);
    ForeColor(props_.ForeColor);
    layoutFace();
}

void FontCombo::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    loading_ = false;
    // A bag without a font falls back to the ambient font, the same default that
    // UserControl_WriteProperties passes when saving; the two must stay in step.
    UserControl::Font(
        platform::ole::fontOf(PropBag.ReadProperty("Font", platform::ole::fontVariant(Ambient().Font))));
    ForeColor(props_.ForeColor);
    BackColor(props_.BackColor);
    highlightBox(*focusBox_, props_.ComboSelectColor);
    recent_.Clear();
    if (Ambient().UserMode)
        rebuildFontList();
    // Laid out last, once the font, colours and list are in place.
    layoutFace();
}

void FontCombo::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(
        "Font", platform::ole::fontVariant(Font()), platform::ole::fontVariant(Ambient().Font));
}

void FontCombo::rebuildFontList()
{
    state_.FontList = FontNames::BuildFontList();
    // Sorting has to come before Reindex, because the recent entries store positions in this list
    // and sorting moves the fonts.
    if (props_.Sorted)
        FontNames::SortFontList(state_.FontList);
    recent_.Reindex(
        [this](const std::string& name) { return FontNames::FindFont(state_.FontList, name, 0); });
}

void FontCombo::Font(platform::ole::Font font)
{
    UserControl::Font(std::move(font));
    layoutFace();
    PropertyChanged("Font");
}

int16_t FontCombo::FontExist(const std::string& Font2Find, int16_t StartPos) const
{
    return FontNames::FontExist(state_.FontList, Font2Find, StartPos);
}

int16_t FontCombo::ListCount() const
{
    // An empty list gives 0, not -1, the same as a list with one font; three fonts give 2.
    return state_.FontList.empty() ? 0 : static_cast<int16_t>(state_.FontList.size() - 1);
}

std::string FontCombo::ListFont(int16_t Index) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= state_.FontList.size())
        platform::core::raise(platform::core::vbErrSubscript);
    return state_.FontList[static_cast<size_t>(Index)];
}

std::string FontCombo::SelectedFont() const
{
    // ListIndex stores what it is given, so the range is checked here. An index outside the list
    // gives an empty name, whereas ListFont raises a subscript error.
    return listIndex_ >= 0 && static_cast<size_t>(listIndex_) < state_.FontList.size()
        ? state_.FontList[static_cast<size_t>(listIndex_)]
        : std::string();
}

void FontCombo::SelectedFont(const std::string& NewFontName)
{
    const int16_t index = FontNames::FindFont(state_.FontList, NewFontName, 0);
    if (index < 0) {
        // The event takes a changeable string, so it gets a copy and the caller's name stays
        // untouched. The selection also stays as it was.
        std::string name = NewFontName;
        FontNotFound(name);
        return;
    }
    // Set before the event, so that a handler asking for SelectedFont already sees the new font.
    // The event also fires when the same font is chosen again.
    listIndex_ = index;
    std::string name = state_.FontList[static_cast<size_t>(index)];
    SelectedFontChanged(name);
    DrawFace(0, true);
}

void FontCombo::LoadRecentFonts(
    uint32_t MyHkey, const std::string& MyGroup, const std::string& MySection, const std::string& myKey)
{
    // The names are looked up in the current font list, so that list has to be built before this
    // call.
    recent_.Load(MyHkey, recentKeyPath(MyGroup, MySection, myKey), props_.RecentMax,
        [this](const std::string& name) { return FontNames::FindFont(state_.FontList, name, 0); });
    // Rows show the installed spelling of a name stored in other letters.
    std::vector<RecentEntry> entries = recent_.entries();
    // The entries were copied first because this empties the list they came from. They are added
    // again from last to first, which restores their order when each addition goes to the top.
    recent_.Clear();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // The index is kept as text and must be a valid position in FontList, as it is used
        // directly to fetch the installed name.
        const int32_t index = std::stoi(it->IndexText);
        recent_.AddToRecent(state_.FontList[static_cast<size_t>(index)], index, props_.RecentMax);
    }
}

void FontCombo::SaveRecentFonts(
    uint32_t MyHkey, const std::string& MyGroup, const std::string& MySection, const std::string& myKey)
{
    // The key path is built from the same three parts as in LoadRecentFonts, so the same arguments
    // find the saved names again.
    recent_.Save(MyHkey, recentKeyPath(MyGroup, MySection, myKey), props_.RecentMax);
}
