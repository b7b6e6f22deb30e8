#pragma once

#include "app/controls/common/fontpicker/FontComboProps.h"
#include "app/controls/common/fontpicker/RecentFonts.h"
#include "platform/forms/Event.h"
#include "platform/forms/UserControl.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::forms {
class PictureBox;
class PressWatch;
class Shape;
class Timer;
class VScrollBar;
} // namespace platform::forms

// The font picker: a closed combo face showing the selected font; a press
// opens a list of the installed fonts, each in its own typeface, with the
// recent fonts above and a preview of the font under the pointer beside it.
// The list and the preview are tool windows of their own, so they reach past
// the host form; the list follows the pointer by its events and closes on a
// pick, on a press elsewhere, or when the face loses the focus.
class FontCombo : public platform::forms::UserControl {
public:
    explicit FontCombo(const platform::forms::ControlPlace& place);
    ~FontCombo() override;
    std::string TypeName() const override { return "FontCombo"; }
    const platform::forms::PropertyTable& properties() const override;

    const FontComboProps& Props() const { return props_; }
    // Stores the value, then does what its row says and announces it; a
    // value out of the row's range is ignored or replaced as the row says.
    template <class T, class V> void Let(T FontComboProps::*field, V&& value)
    {
        letRow(FontComboProperties::byField(field), platform::core::Variant(T(std::forward<V>(value))));
    }

    // Wildcard search in the font list from startPos (see FontNames).
    int16_t FontExist(const std::string& Font2Find, int16_t StartPos) const;
    int16_t ListIndex() const { return listIndex_; }
    // The caller keeps it within 0 .. ListCount.
    void ListIndex(int16_t value) { listIndex_ = value; }
    // The last index of the font list (the number of fonts minus one).
    int16_t ListCount() const;
    std::string ListFont(int16_t Index) const;
    std::string SelectedFont() const;
    // The installed font of that name, compared ignoring case; FontNotFound
    // when there is none.
    void SelectedFont(const std::string& NewFontName);
    const platform::ole::Font& Font() const { return UserControl::Font(); }
    void Font(platform::ole::Font font);
    platform::ui::Hwnd hwnd() const { return hWnd(); }

    void LoadRecentFonts(
        uint32_t MyHkey, const std::string& MyGroup, const std::string& MySection, const std::string& myKey);
    void SaveRecentFonts(
        uint32_t MyHkey, const std::string& MyGroup, const std::string& MySection, const std::string& myKey);
    void ClearRecent() { recent_.Clear(); }
    int16_t AddToUsedList(const std::string& FontName) { return used_.AddToUsedList(FontName); }
    void RemoveFromUsedList(const std::string& FontName) { used_.RemoveFromUsedList(FontName); }
    int16_t UsedCount() const { return used_.UsedCount(); }
    void ClearUsedList() { used_.ClearUsedList(); }

    // The events, in declaration order (dispatch ids 1 to 10).
    platform::forms::Event<std::string&> SelectedFontChanged;
    platform::forms::Event<> Click;
    platform::forms::Event<> DblClick;
    platform::forms::Event<int16_t&, int16_t&> KeyDown;
    platform::forms::Event<int16_t&> KeyPress;
    platform::forms::Event<int16_t&, int16_t&> KeyUp;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseUp;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseDown;
    platform::forms::Event<std::string&> FontNotFound;

    // What tests, sheets and benches look at and drive.
    struct State {
        std::vector<std::string> FontList;
        int16_t HotIndex = 0;
        std::vector<RecentEntry> PageRows;
        std::string TypedText;
        bool ListClosed = false;
        bool Pressed = false;
        bool Repainting = false;
        bool HasFocus = false;
        platform::gdi::RECT DropButtonRect {};
        platform::gdi::RECT FaceRect {};
        int32_t LastState = -1;
        std::string LastPreviewFont;
    };
    const State& state() const { return state_; }
    const std::vector<RecentEntry>& recentList() const { return recent_.entries(); }
    int16_t RecentCount() const { return recent_.RecentCount(); }
    platform::forms::PictureBox& PicList() const { return *picList_; }
    platform::forms::PictureBox& PicPreview() const { return *picPreview_; }
    platform::forms::VScrollBar& VScroll1() const { return *vScroll1_; }
    platform::forms::Shape& SelBox() const { return *selBox_; }
    platform::forms::Shape& FocusBox() const { return *focusBox_; }
    bool listOpen() const;
    // The list as a press on the face opens and closes it.
    void OpenList();
    void CloseList();
    // The face in a state: 0 normal, 1 hot, 2 pressed.
    void DrawFace(int32_t faceState, bool force);
    // The list's rows, as the pointer reaches them: a row's font index, or -1
    // for a row that holds none.
    int32_t rowIndex(int32_t row) const;
    int32_t rowHeight() const { return 2 * props_.ComboFontSize; }

    // Makes the parts before the settings are read.
    void placed(const platform::forms::PropertyBag* settings) override;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Terminate() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_Hover(bool Inside) override;

private:
    void makeParts();
    void letRow(const FontComboProperties::Row& row, platform::core::Variant value);
    void applyEffect(FontComboProperties::Effect effect);
    void rebuildFontList();
    void layoutFace();
    void DrawDropArrow(int64_t color);
    void DrawList();
    void FillPageRows();
    void ShowFontPreview(const std::string& name);
    void moveSelBox(int32_t row);
    void printRow(const std::string& name, int32_t x, int32_t y, uint32_t color);
    // A row's font, or none when the row holds no font of the list.
    const RecentEntry* rowEntry(int32_t row) const;
    int32_t rowAt(float y) const;
    void listMouseDown(float y);
    void listMouseUp();
    void listMouseMove(float y);
    void listWheel(int16_t delta);
    void scrollChanged();
    void listKeyDown(int16_t keyCode);
    void typedLetter(char letter);
    void pressedSomewhere(platform::ui::Hwnd window, platform::ui::POINT screen);
    int32_t highestTop() const;

    FontComboProps props_;
    bool loading_ = false;
    int16_t listIndex_ = 0;
    // -1 while no press on the list picked a row.
    int32_t pressedIndex_ = -1;
    State state_;
    RecentFonts recent_;
    UsedFonts used_;
    // Face layout: border width and extra width, pixels.
    int32_t borderWidth_ = 0, extraWidth_ = 0;
    uint32_t listTextColor_ = 0x80000008;
    std::unordered_map<std::string, platform::ole::Font> rowFonts_;

    platform::forms::PictureBox* picList_ = nullptr;
    platform::forms::VScrollBar* vScroll1_ = nullptr;
    platform::forms::Shape* selBox_ = nullptr;
    platform::forms::PictureBox* picPreview_ = nullptr;
    platform::forms::Shape* focusBox_ = nullptr;
    platform::forms::Timer* tmrFocus_ = nullptr;
    platform::forms::Timer* tmrAutoText_ = nullptr;
    std::unique_ptr<platform::forms::PressWatch> pressWatch_;
};
