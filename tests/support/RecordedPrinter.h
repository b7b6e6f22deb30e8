/*
 * Keeps a drawing position and a page count while turning the drawing calls into lines of text in
 * log. PaintPicture, Line and Print mark the current page as drawn; NewPage counts the page
 * regardless and clears the mark, and EndDoc counts the last page only if the mark is set.
 */
#pragma once

#include "app/delivery/PrinterObject.h"

#include <initializer_list>

#include <string>
#include <vector>

// A printer of a fixed printable area that records each drawing and counts
// the pages that carry one.
class RecordedPrinter : public PrinterObject {
public:
    RecordedPrinter() = default;
    // The log points into the object itself.
    RecordedPrinter(const RecordedPrinter&) = delete;
    RecordedPrinter& operator=(const RecordedPrinter&) = delete;
    int32_t ScaleWidth() const override { return pageWidth; }
    int32_t ScaleHeight() const override { return pageHeight; }
    void PaintPicture(const platform::ole::Picture&, int32_t x, int32_t y, int32_t width, int32_t height,
        int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, int32_t) override
    {
        log->push_back("PaintPicture " + join({ x, y, width, height, srcX, srcY, srcWidth, srcHeight }));
        pageDrawn_ = true;
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) override
    {
        log->push_back("Line " + join({ x1, y1, x2, y2, static_cast<int32_t>(color) }));
        // The position moves to the line's end, where a following Print starts.
        x_ = x2;
        y_ = y2;
        pageDrawn_ = true;
    }
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void CurrentX(double x) override { x_ = x; }
    void CurrentY(double y) override { y_ = y; }
    void Print(const std::string& text) override
    {
        // The entry gives the position before the move, with fractions cut off: at x 10.7 and y 0,
        // printing Hi logs "Print 10 0 Hi" and leaves x at 0 and y at 230.
        log->push_back("Print " + join({ static_cast<int32_t>(x_), static_cast<int32_t>(y_) }) + " " + text);
        x_ = 0;
        y_ += lineHeight;
        pageDrawn_ = true;
    }
    void NewPage() override
    {
        log->push_back("NewPage");
        pages += 1;
        pageDrawn_ = false;
    }
    void EndDoc() override
    {
        log->push_back("EndDoc");
        // Print, NewPage, EndDoc gives 1 page; with another Print before EndDoc it gives 2.
        if (pageDrawn_)
            pages += 1;
        // Cleared so that a second EndDoc adds no page.
        pageDrawn_ = false;
    }
    // The printable area.
    int32_t pageWidth = 11000;
    int32_t pageHeight = 15800;
    int32_t lineHeight = 230;
    // Pages sent to the printer, empty ones too.
    int pages = 0;
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;

private:
    static std::string join(std::initializer_list<int32_t> values)
    {
        std::string text;
        for (int32_t v : values)
            text += (text.empty() ? "" : " ") + std::to_string(v);
        return text;
    }
    bool pageDrawn_ = false;
    double x_ = 0, y_ = 0;
};
