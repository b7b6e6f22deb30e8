#pragma once

#include "platform/core/VbError.h"

#include <cstdint>
#include <string>
#include <vector>

// The editor's canvas Draw as the main window uses it.
class EditorCanvas {
public:
    virtual ~EditorCanvas() = default;
    virtual void ShowGrid(bool on) = 0;
    // Steps the undo ring keeps.
    virtual void UndoBufferSize(int32_t steps) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // OLE colours.
    virtual void RulerBackColor(int32_t colour) = 0;
    virtual void RulerForeColor(int32_t colour) = 0;
    virtual void ControlBackColor(int32_t colour) = 0;
    // Its place in the editor view, in twips; a negative size raises 380
    // and keeps the old one.
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void Left(double twips) = 0;
    virtual void Top(double twips) = 0;
    virtual void Width(double twips) = 0;
    virtual void Height(double twips) = 0;
};

// Until the canvas is there, its calls are recorded as "name value".
class RecordedEditorCanvas : public EditorCanvas {
public:
    void ShowGrid(bool on) override { record("ShowGrid", on); }
    void UndoBufferSize(int32_t steps) override { record("UndoBufferSize", steps); }
    void Undo() override { calls.push_back("Undo"); }
    void Redo() override { calls.push_back("Redo"); }
    void RulerBackColor(int32_t colour) override { record("RulerBackColor", colour); }
    void RulerForeColor(int32_t colour) override { record("RulerForeColor", colour); }
    void ControlBackColor(int32_t colour) override { record("ControlBackColor", colour); }
    double Left() const override { return left_; }
    double Top() const override { return top_; }
    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void Left(double twips) override { left_ = twips; }
    void Top(double twips) override { top_ = twips; }
    void Width(double twips) override { width_ = size(twips); }
    void Height(double twips) override { height_ = size(twips); }
    std::vector<std::string> calls;

private:
    static double size(double twips)
    {
        if (twips < 0)
            platform::core::raise(380);
        return twips;
    }
    // The design's place of the canvas.
    double left_ = 0, top_ = 390, width_ = 7215, height_ = 5805;
    void record(const char* name, int32_t value)
    {
        calls.push_back(std::string(name) + " " + std::to_string(value));
    }
};
