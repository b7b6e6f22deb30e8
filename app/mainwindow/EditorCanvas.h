#pragma once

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
    std::vector<std::string> calls;

private:
    void record(const char* name, int32_t value)
    {
        calls.push_back(std::string(name) + " " + std::to_string(value));
    }
};
