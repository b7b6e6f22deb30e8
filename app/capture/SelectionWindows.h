#pragma once

class FrmFullScreen;
class FrmRegion;
class FrmLupe;
class FrmKoordinaten;
class FrmMCBM;

// The windows of a selection on the frozen screen: the rectangle and ellipse
// overlay, the freehand and polygon overlay, and their two companions, the
// magnifier and the coordinate readout. The program owns them; each is
// loaded anew for every capture.
struct SelectionWindows {
    FrmFullScreen& FullScreen;
    FrmRegion& Region;
    FrmLupe& Lupe;
    FrmKoordinaten& Koordinaten;
    // The multi-area and the object overlay; none where they do not run.
    FrmMCBM* MCBM = nullptr;
    class FrmCBM* CBM = nullptr;
};
