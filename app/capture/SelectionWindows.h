#pragma once

class FrmFullScreen;
class FrmRegion;
class FrmLupe;
class FrmKoordinaten;

// The windows of a selection on the frozen screen: the rectangle and ellipse
// overlay, the freehand and polygon overlay, and their two companions, the
// magnifier and the coordinate readout. The program owns them; each is
// loaded anew for every capture.
struct SelectionWindows {
    FrmFullScreen& FullScreen;
    FrmRegion& Region;
    FrmLupe& Lupe;
    FrmKoordinaten& Koordinaten;
    class FrmCBM* CBM = nullptr;
};
