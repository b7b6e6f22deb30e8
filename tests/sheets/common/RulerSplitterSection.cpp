#include "tests/sheets/common/CommonControlsSheet.h"

QImage rulerSplitterSection()
{
    return {};
}
