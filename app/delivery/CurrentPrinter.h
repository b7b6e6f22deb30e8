/*
 * Forwards the drawing, page and position calls of the PrinterObject interface to the Printer in a
 * DeliveryState. It holds no page or position itself, so whatever else prints through the same
 * state shares them.
 */
#pragma once

#include "app/delivery/DeliveryState.h"
#include "app/delivery/PrinterObject.h"

// The printer object of the current printer: every call goes to the
// printer that is current at that moment.
class CurrentPrinter final : public PrinterObject {
public:
    explicit CurrentPrinter(DeliveryState& state)
        : state_(state)
    {
    }
    int32_t ScaleWidth() const override { return state_.Printer.ScaleWidth(); }
    int32_t ScaleHeight() const override { return state_.Printer.ScaleHeight(); }
    void PaintPicture(const platform::ole::Picture& picture, int32_t x, int32_t y, int32_t width,
        int32_t height, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, int32_t rop) override
    {
        state_.Printer.PaintPicture(picture, x, y, width, height, srcX, srcY, srcWidth, srcHeight, rop);
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) override
    {
        state_.Printer.Line(x1, y1, x2, y2, color);
    }
    // The position is a plain field of the printer, so a handover to another printer in mid-page
    // takes that printer's position, not the one set here before.
    double CurrentX() const override { return state_.Printer.CurrentX; }
    double CurrentY() const override { return state_.Printer.CurrentY; }
    void CurrentX(double x) override { state_.Printer.CurrentX = x; }
    void CurrentY(double y) override { state_.Printer.CurrentY = y; }
    void Print(const std::string& text) override { state_.Printer.Print(text); }
    void NewPage() override { state_.Printer.NewPage(); }
    void EndDoc() override { state_.Printer.EndDoc(); }

private:
    // Not owned: the state has to outlive this object, which reads it again on each call.
    DeliveryState& state_;
};
