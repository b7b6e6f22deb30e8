#include "tests/sheets/common/CommonControlsSheet.h"

QImage labelProgressSection()
{
    return {};
}
