#pragma once

#include "platform/forms/Constants.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Units.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdFont.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::forms {

class FormWindow;

// A window of the program. The object lives on; its window and controls
// exist while it is loaded: Load (or the first Show) makes them, runs
// createControls() and Form_Load; Unload asks Form_QueryUnload and
// Form_Unload and, unless one cancels, ends them. A loaded form is in
// Forms(). Properties set while it is not loaded apply at the next load.
//
// Geometry of the form is in twips (its frame, on whole pixels); the
// controls' geometry is in its ScaleMode.
class Form : public ControlContainer {
public:
    explicit Form(std::string name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }
    bool Loaded() const { return window_ != nullptr; }

    void Load();
    // Loads the form when needed and shows it. Modal: returns when the form
    // is hidden or unloaded, with the program's other windows disabled
    // meanwhile. An owner keeps the form above itself and unloads it when
    // it unloads itself.
    void Show(int16_t modal = vbModeless, Form* owner = nullptr);
    void Hide();
    // False when Form_QueryUnload or Form_Unload cancelled.
    bool Unload(int16_t unloadMode = vbFormCode);

    // The handle of the form's window; loads the form.
    ui::Hwnd hWnd();

    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    // The window icon from a picture file (PNG, ICO, BMP ...); "" removes it.
    void Icon(const std::string& pictureFile);
    int16_t BorderStyle() const { return borderStyle_; }
    // Takes effect at the next load, as a design-time setting does.
    void BorderStyle(int16_t value);
    bool ControlBox() const { return controlBox_; }
    void ControlBox(bool value) { controlBox_ = value; }
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void ShowInTaskbar(bool value);
    int16_t StartUpPosition() const { return startUpPosition_; }
    void StartUpPosition(int16_t value) { startUpPosition_ = value; }
    int16_t WindowState() const;
    void WindowState(int16_t value);
    bool Visible() const;
    void Visible(bool value);
    bool Enabled() const { return enabled_; }
    void Enabled(bool value);
    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t value);
    // The pointer of MousePointer vbCustom, as a control's MouseIcon.
    const ole::Picture& MouseIcon() const { return mouseIcon_; }
    void MouseIcon(ole::Picture picture);

    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t value);
    uint32_t ForeColor() const { return foreColor_; }
    void ForeColor(uint32_t value);
    const ole::Font& Font() const { return font_; }
    void Font(ole::Font font);

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void Left(double twips);
    void Top(double twips);
    void Width(double twips);
    void Height(double twips);
    void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
        std::optional<double> height = {});
    // The client area's size (twips) as the form was designed: the frame
    // that the window manager draws around it comes on top, so Width and
    // Height are the outer size once that frame is known. A later outer
    // size given through Width, Height or Move replaces it.
    void ClientSize(double width, double height);

    int16_t ScaleMode() const { return scaleMode_; }
    // vbTwips or vbPixels; other values raise 380.
    void ScaleMode(int16_t value);
    // The client area in the scale mode's units.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Stays above the windows of other programs.
    bool TopMost() const { return topMost_; }
    void TopMost(bool value);
    // A tool window: a small caption, not in the task bar.
    bool ToolWindow() const
    {
        return borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow;
    }
    // 0 (invisible) to 255 (opaque).
    uint8_t Opacity() const { return opacity_; }
    void Opacity(uint8_t alpha);
    // The window takes the shape of the region (window coordinates) and
    // owns it; 0 gives the full rectangle back.
    void WindowRegion(gdi::HRGN region);

    void Refresh();
    void SetFocus();
    void ZOrder(int16_t position = 0);

    ControlsCollection& Controls() { return controls_; }
    const ControlsCollection& Controls() const { return controls_; }

    // ControlContainer
    Form& containerForm() override { return *this; }
    int16_t containerScaleMode() const override { return scaleMode_; }
    QWidget* childArea() const override;

    // Platform only: the form's window, and the hooks it calls.
    FormWindow* window() const { return window_; }
    void windowClosing(bool& accept);
    void windowResized();
    void windowPainted();
    void windowActivated(bool active);
    enum class MouseKind { Down, Move, Up, Click, DblClick };
    void windowMouse(MouseKind kind, int16_t button, int16_t shift, int32_t px, int32_t py);
    // False when a handler set the key to 0.
    bool windowKey(bool down, int16_t keyCode, int16_t shift, int16_t ascii);

protected:
    // Makes the form's design-time controls; runs at every load, before
    // Form_Load.
    virtual void createControls() { }

    virtual void Form_Load() { }
    virtual void Form_Activate() { }
    virtual void Form_Deactivate() { }
    virtual void Form_Resize() { }
    virtual void Form_Paint() { }
    virtual void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) { (void)Cancel, (void)UnloadMode; }
    virtual void Form_Unload(int16_t& Cancel) { (void)Cancel; }
    virtual void Form_Click() { }
    virtual void Form_DblClick() { }
    virtual void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void Form_KeyDown(int16_t& KeyCode, int16_t Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyUp(int16_t& KeyCode, int16_t Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyPress(int16_t& KeyAscii) { (void)KeyAscii; }

    // A design-time control of the form: made in createControls(). A user
    // control runs its creation defaults, or reads the stored settings.
    template <class T> T& add(std::string name, ControlContainer* container = nullptr, int16_t index = -1)
    {
        T& control
            = controls_.make<T>(ControlPlace { this, container ? container : this, std::move(name), index });
        control.placed(nullptr);
        return control;
    }
    template <class T>
    T& add(std::string name, const PropertyBag& settings, ControlContainer* container = nullptr,
        int16_t index = -1)
    {
        T& control
            = controls_.make<T>(ControlPlace { this, container ? container : this, std::move(name), index });
        control.placed(&settings);
        return control;
    }

private:
    void createWindow();
    void applyWindowFlags();
    void placeForShow();
    // The frame in pixels; a size not given stays.
    void setFrame(int32_t x, int32_t y, std::optional<int32_t> width, std::optional<int32_t> height);
    // Width, Height or Move gave the frame's size.
    void outerSizeGiven();
    bool unloadOwned();
    void endModal();
    void ambientChanged(const std::string& propertyName);

    std::string name_;
    FormWindow* window_ = nullptr;
    ControlsCollection controls_;
    Form* owner_ = nullptr;
    std::string caption_;
    std::string iconFile_;
    int16_t borderStyle_ = vbSizable;
    bool controlBox_ = true;
    bool showInTaskbar_ = true;
    int16_t startUpPosition_ = vbStartUpWindowsDefault;
    int16_t windowState_ = vbNormal;
    bool enabled_ = true;
    int16_t mousePointer_ = vbDefault;
    ole::Picture mouseIcon_;
    uint32_t backColor_ = 0x8000000F;
    uint32_t foreColor_ = 0x80000012;
    ole::Font font_;
    int16_t scaleMode_ = vbTwips;
    bool topMost_ = false;
    uint8_t opacity_ = 255;
    gdi::HRGN region_ = 0;
    // The frame in pixels while no window exists.
    int32_t left_ = 0, top_ = 0, width_ = 320, height_ = 240;
    bool shownBefore_ = false;
    // Left or Top were set: the first showing keeps the position.
    bool positioned_ = false;
    bool unloading_ = false;
    int32_t lastClientW_ = -1, lastClientH_ = -1;
    // The event loop of a modal showing (platform only).
    void* modal_ = nullptr;

    // The form's own drawing surface, as a picture box has it: a persistent
    // image of the client area's size that follows resizes, made at its first
    // use. ScaleMode, BackColor and ForeColor are the form's. With AutoRedraw
    // off, Form_Paint runs when the window must be drawn; what is drawn shows
    // at Refresh or the next repaint.
public:
    gdi::HDC hDC() const;
    bool AutoRedraw() const;
    void AutoRedraw(bool value);
    const ole::Picture& Picture() const;
    void Picture(ole::Picture picture);
    ole::Picture Image() const;
    void Cls();
    void PaintPicture(const ole::Picture& picture, double x1, double y1, std::optional<double> width1 = {},
        std::optional<double> height1 = {}, std::optional<double> x2 = {}, std::optional<double> y2 = {},
        std::optional<double> width2 = {}, std::optional<double> height2 = {},
        gdi::DWORD opcode = gdi::SRCCOPY);
    void Line(double x1, double y1, double x2, double y2, std::optional<uint32_t> color = {},
        LineBox box = LineBox::None);
    void Circle(double x, double y, double radius, std::optional<uint32_t> color = {}, double aspect = 1.0);
    void PSet(double x, double y, std::optional<uint32_t> color = {});
    int32_t Point(double x, double y) const;
    void Print(const std::string& text);
    int16_t DrawWidth() const;
    void DrawWidth(int16_t width);
    int16_t DrawMode() const;
    void DrawMode(int16_t mode);
    int16_t FillStyle() const;
    void FillStyle(int16_t style);
    uint32_t FillColor() const;
    void FillColor(uint32_t color);
    double CurrentX() const;
    double CurrentY() const;
    void CurrentX(double x);
    void CurrentY(double y);

    // Platform only: the surface sized to the client area, or null while
    // nothing made it.
    PictureBoxSurface* madeSurface() const;

private:
    // The surface, made when first needed and sized to the client area.
    PictureBoxSurface& surface() const;

    mutable std::unique_ptr<PictureBoxSurface> surface_;

    // Overlay windows.
public:
    // Placed and stacked by the program alone: no frame, no task bar entry,
    // and HWND_TOPMOST raises it above every other window. Takes effect at
    // the next load, as a design-time setting does.
    bool OverrideRedirect() const { return overrideRedirect_; }
    void OverrideRedirect(bool value) { overrideRedirect_ = value; }
    // While shown the window holds the pointer and the keyboard, so that
    // clicks and keys reach it whichever window has the focus. Takes effect
    // at the next load.
    bool GrabsInput() const { return grabsInput_; }
    void GrabsInput(bool value) { grabsInput_ = value; }
    // The pointer's clicks and moves go to the window below: a window that
    // only shows, beside the pointer over an overlay. Takes effect at the
    // next load.
    bool PassesInput() const { return passesInput_; }
    void PassesInput(bool value) { passesInput_ = value; }

    // Platform only: the window has been shown and may have its window
    // manager's frame now. False while a frame is still to come.
    bool windowFramed();

private:
    // Remembers the frame as it stands while the window manager's frame is
    // not known yet, so that it can be put back once it is.
    void rememberFrame(bool position);

    bool overrideRedirect_ = false;
    bool grabsInput_ = false;
    bool passesInput_ = false;
    // The frame the program set (pixels) before the window manager framed
    // the window; the position only when the program placed it.
    struct FrameRequest {
        int32_t x = 0, y = 0, width = 0, height = 0;
        bool position = false;
    };
    std::optional<FrameRequest> frameRequest_;
    bool frameKnown_ = false;
    // The size kept for the next load is the client area's (ClientSize).
    bool clientSized_ = false;
    // The window manager's frame, once known, is to be added to the size.
    bool clientPending_ = false;
};

} // namespace platform::forms
