#pragma once

#include "app/canvas/ObjectChanges.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The arguments of the canvas's AddObject after the kind, in their order,
// with their defaults; -1 and "" stand for a value not given. Coordinates in
// canvas pixels.
struct CanvasObject {
    int32_t tObjectType = 0;
    float tTop = -1, tLeft = -1, THeight = -1, TWidth = -1;
    float TAngle = 0;
    int32_t tFillColor = -1;
    int32_t tFillStyle = 0;
    int32_t tBorderColor = -1;
    int32_t tBorderWidth = 0;
    platform::ole::Picture tPicture;
    std::string tFontName;
    float tFontSize = 8;
    bool tFontBold = false, tFontItalic = false, tFontUnderline = false, tFontStrikethru = false;
    std::string tText;
    int32_t tTextAlign = 0;
    int32_t tPointQty = 3;
    float tPosX0 = -1, tPosY0 = -1, tPosX1 = -1, tPosY1 = -1, tPosX2 = -1, tPosY2 = -1, tPosX3 = -1,
          tPosY3 = -1;
    int32_t tGroupMember = 0;
    float tAspect = 0;
    int32_t tStyle = -1;
    bool tLocked = false;
    std::string TFilename;
    int32_t tFillColor2 = -1;
    float tGradientAngle = -1;
    int32_t tTransparenzlevel = -1;
    int32_t tEdir = -1;
    int32_t tRadius = -1;
    int32_t tCallX1 = -1, tCallX2 = -1, tCallX3 = -1, tCallY1 = -1, tCallY2 = -1, tCallY3 = -1;
    bool AddShadow = true;
    int32_t ShadowColor = 0;
    int16_t ShadowIntens = 50, ShadowX = 2, ShadowY = 2;
};

// The arguments that reach the object record unchanged, and back again when
// a copy is pasted: X(argument, record field).
#define CANVAS_OBJECT_PLAIN_FIELDS(X)                                                                        \
    X(THeight, Height)                                                                                       \
    X(TWidth, Width)                                                                                         \
    X(tFillColor, FillColor)                                                                                 \
    X(tBorderColor, BorderColor)                                                                             \
    X(tBorderWidth, BorderWidth)                                                                             \
    X(tFontName, FontName)                                                                                   \
    X(tFontSize, FontSize)                                                                                   \
    X(tFontBold, FontBold)                                                                                   \
    X(tFontItalic, FontItalic)                                                                               \
    X(tFontUnderline, FontUnderline)                                                                         \
    X(tFontStrikethru, FontStrikethru)                                                                       \
    X(tTextAlign, TextAlign)                                                                                 \
    X(tPointQty, PointQty)                                                                                   \
    X(tPosX0, PosX0)                                                                                         \
    X(tPosY0, PosY0)                                                                                         \
    X(tPosX1, PosX1)                                                                                         \
    X(tPosY1, PosY1)                                                                                         \
    X(tPosX2, PosX2)                                                                                         \
    X(tPosY2, PosY2)                                                                                         \
    X(tPosX3, PosX3)                                                                                         \
    X(tPosY3, PosY3)                                                                                         \
    X(tAspect, Aspect)                                                                                       \
    X(tStyle, Style)                                                                                         \
    X(tLocked, Locked)                                                                                       \
    X(tFillColor2, FillColor2)                                                                               \
    X(tGradientAngle, GradientAngle)                                                                         \
    X(tTransparenzlevel, TransparenzLevel)                                                                   \
    X(tEdir, Edir)                                                                                           \
    X(tRadius, Radius)

// The editor's canvas Draw as the main window and the capture run use it.
class EditorCanvas {
public:
    virtual ~EditorCanvas() = default;
    // An object added with Top = Left = -1 waits to be drawn with the mouse;
    // the host clears it to give the pending tool up.
    bool NewObj = false;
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
    // Appends one object and records the undo step; one placed at once is
    // drawn. The canvas writes the text and font it gave the object back.
    virtual void AddObject(CanvasObject& object) = 0;
    // The canvas takes the extent of its objects.
    virtual void FitToSize() = 0;
    // The board's size in canvas pixels.
    virtual int32_t CanvasWidth() const = 0;
    virtual int32_t CanvasHeight() const = 0;
    virtual void Redraw(bool ShowSel = true, bool MMove = false) = 0;
    // The flattened drawing; it counts as unchanged afterwards.
    virtual platform::ole::Picture GetThePic() = 0;
    // The empty drawing.
    virtual void NewProject() = 0;
    // Writes the drawing as a project file; failures are raised.
    virtual void SaveProjects(const std::string& Filename) = 0;

    // Editing and arranging the objects, as the editor's commands do.
    // -1 for none.
    virtual int32_t CurrentObject() const = 0;
    // tOrder an OrderMove.
    virtual void SetObjectOrder(int32_t tObjIndex, int32_t tOrder) = 0;
    virtual void ModifyObject(ObjectChanges& changes) = 0;
    // -1: the selection, or the current object's group.
    virtual void DeleteObj(int32_t tObjIndex = -1) = 0;
    virtual void GroupObjects() = 0;
    virtual void UnGroupObjects() = 0;
    virtual void SelectAllObjects() = 0;
    virtual void CopyObject() = 0;
    // The clipboard's objects with their corner at (x, Y), canvas pixels.
    virtual void PasteObject(float& x, float& Y) = 0;
    // OLE colour.
    virtual int32_t BackColor() const = 0;
    virtual void BackColor(int32_t colour) = 0;
    // The board's new size in canvas pixels.
    virtual void CanvasWidth(int32_t pixels) = 0;
    virtual void CanvasHeight(int32_t pixels) = 0;
    // Arms the area cut-out for the next press.
    virtual void DoSelection() = 0;
};
