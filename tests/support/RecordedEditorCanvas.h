/*
 * Stands in for the canvas by turning calls into short texts that a test compares in order.
 * Editing commands and properties go straight to calls, while adding objects, drawing, saving and
 * starting a project go through the log pointer. That pointer leads to calls at first, so both
 * kinds share one sequence until a test points it at another list. Position and size are kept but
 * leave no text.
 */
#pragma once

#include "app/canvas/EditorCanvas.h"
#include "platform/core/VbError.h"

#include <string>
#include <vector>

// A canvas that records its calls as "name value", and its objects.
class RecordedEditorCanvas : public EditorCanvas {
public:
    // The flag becomes a number on its way to record, so switching the grid on gives "ShowGrid 1".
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
    void AddObject(CanvasObject& object) override
    {
        objects.push_back(object);
        // An object of type 2 with the file name "a.png" is logged as "AddObject 2 a.png".
        log->push_back("AddObject " + std::to_string(object.tObjectType) + " " + object.TFilename);
    }
    void FitToSize() override { log->push_back("FitToSize"); }
    int32_t CanvasWidth() const override { return canvasWidth; }
    int32_t CanvasHeight() const override { return canvasHeight; }
    void Redraw(bool ShowSel = true, bool MMove = false) override
    {
        // The two flags stand side by side without a space: Redraw(true, false) gives "Redraw 10".
        log->push_back(std::string("Redraw ") + (ShowSel ? "1" : "0") + (MMove ? "1" : "0"));
    }
    void DoSelection() override { log->push_back("DoSelection"); }
    platform::ole::Picture GetThePic() override
    {
        log->push_back("GetThePic");
        return picture;
    }
    void NewProject() override { log->push_back("NewProject"); }
    void SaveProjects(const std::string& Filename) override
    {
        // Logged before the error is raised, so a save that fails still leaves its entry.
        log->push_back("SaveProjects " + Filename);
        if (saveFails)
            platform::core::raise(75);
    }
    int32_t canvasWidth = 1024, canvasHeight = 768;
    // What GetThePic hands out; none by default.
    platform::ole::Picture picture;
    bool saveFails = false;
    int32_t CurrentObject() const override { return current; }
    void SetObjectOrder(int32_t tObjIndex, int32_t tOrder) override
    {
        calls.push_back("SetObjectOrder " + std::to_string(tObjIndex) + " " + std::to_string(tOrder));
    }
    void ModifyObject(ObjectChanges& changes) override
    {
        calls.push_back("ModifyObject");
        // Goes in step with calls: the nth entry here belongs to the nth "ModifyObject" there.
        modified.push_back(changes);
    }
    void DeleteObj(int32_t tObjIndex) override { record("DeleteObj", tObjIndex); }
    void GroupObjects() override { calls.push_back("GroupObjects"); }
    void UnGroupObjects() override { calls.push_back("UnGroupObjects"); }
    void SelectAllObjects() override { calls.push_back("SelectAllObjects"); }
    void CopyObject() override { calls.push_back("CopyObject"); }
    void PasteObject(float& x, float& Y) override
    {
        // The casts cut off the fraction, so 12.9 is recorded as 12.
        calls.push_back(
            "PasteObject " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(Y)));
    }
    int32_t BackColor() const override { return backColor; }
    void BackColor(int32_t colour) override
    {
        // Colours are recorded in decimal: 0xFFFFFF gives "BackColor 16777215". The value is also
        // kept for the getter.
        record("BackColor", colour);
        backColor = colour;
    }
    void CanvasWidth(int32_t pixels) override
    {
        record("CanvasWidth", pixels);
        canvasWidth = pixels;
    }
    void CanvasHeight(int32_t pixels) override
    {
        record("CanvasHeight", pixels);
        canvasHeight = pixels;
    }
    std::vector<std::string> calls;
    std::vector<CanvasObject> objects;
    // Every ModifyObject's arguments, in order.
    std::vector<ObjectChanges> modified;
    // No method here changes it, not even DeleteObj; a test sets it to the selection it needs.
    int32_t current = -1;
    int32_t backColor = 0xFFFFFF;
    // Where the objects' calls go: calls, or a log shared with other stand-ins.
    std::vector<std::string>* log = &calls;

private:
    static double size(double twips)
    {
        // Raised before the caller assigns, so a negative width or height leaves the old one in
        // place. Zero passes, and Left and Top take negative values.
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
