#pragma once

#include "platform/forms/Event.h"
#include "platform/forms/UserControl.h"
#include "platform/gdi/GdiTypes.h"

#include <string>

// The image slider: a whole-number Value between Min and Max, set by
// dragging a thumb along a rail, horizontally (Orientation 0) or vertically
// (1, Min at the bottom). Rail and thumb may be pictures; without them the
// rail is an edge groove (RailStyle 0..4; 99 takes the rail picture) and the
// thumb a raised block. The control works in pixels.
class ucSlider : public platform::forms::UserControl {
public:
    explicit ucSlider(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "ucSlider"; }
    const platform::forms::PropertyTable& properties() const override;

    bool Enabled() const { return enabled_; }
    void Enabled(bool value) { enabled_ = value; }
    uint32_t BackColor() const { return UserControl::BackColor(); }
    void BackColor(uint32_t value);
    int32_t Max() const { return max_; }
    // 380 unless above Min. A Value above the new maximum moves down to it.
    void Max(int32_t value);
    int32_t Min() const { return min_; }
    // 380 unless below Max; Value becomes the new minimum.
    void Min(int32_t value);
    int32_t Value() const { return value_; }
    // A value outside Min .. Max is ignored.
    void Value(int32_t value);
    int32_t Orientation() const { return orientation_; }
    void Orientation(int32_t value);
    int32_t RailStyle() const { return railStyle_; }
    void RailStyle(int32_t value);
    const platform::ole::Picture& SliderImage() const { return thumb_.picture; }
    void SliderImage(platform::ole::Picture picture);
    const platform::ole::Picture& RailImage() const { return rail_.picture; }
    void RailImage(platform::ole::Picture picture);
    bool ShowValueTip() const { return showValueTip_; }
    void ShowValueTip(bool value) { showValueTip_ = value; }

    // The events, in the order of their indices (1 to 6).
    platform::forms::Event<> Click;
    platform::forms::Event<> ArrivedFirst;
    platform::forms::Event<> ArrivedLast;
    platform::forms::Event<> Change;
    platform::forms::Event<int16_t&> MouseDown;
    platform::forms::Event<int16_t&> MouseUp;

    // Where the rail picture and the thumb lie, in pixels, with the size of
    // their pictures (the thumb's default size without one).
    struct ImagePlace {
        platform::ole::Picture picture;
        double left = 0, top = 0;
        double width = 0, height = 0;
    };
    const ImagePlace& thumb() const { return thumb_; }
    const ImagePlace& rail() const { return rail_; }
    const platform::gdi::RECT& railRect() const { return railRect_; }
    bool dragging() const { return dragging_; }
    // The value the thumb's place stands for, snapping the thumb to it.
    int32_t valueFromThumb();

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Show() override { Draw(); }
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;

private:
    void placeThumbAtStart();
    void placeThumbAlong();
    void resize();
    void Draw();
    void dragTo(float x, float y);
    // Whether the rail is the rail picture.
    bool pictureRail() const;
    double track() const;

    bool enabled_ = true;
    bool showValueTip_ = true;
    int32_t orientation_ = 1;
    int32_t railStyle_ = 0;
    int32_t min_ = 0, max_ = 10, value_ = 0;
    int32_t range_ = 10;
    int32_t lastValue_ = 0;
    bool dragging_ = false;
    float grabX_ = 0, grabY_ = 0;
    platform::gdi::RECT railRect_ {};
    platform::gdi::RECT thumbRect_ {};
    ImagePlace rail_;
    ImagePlace thumb_;
    bool resizing_ = false;
};
