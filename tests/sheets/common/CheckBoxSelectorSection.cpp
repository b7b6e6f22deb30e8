#include "tests/sheets/common/CommonControlsSheet.h"

QImage checkBoxSelectorSection()
{
    return {};
}
