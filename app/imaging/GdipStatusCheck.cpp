/*
 * The argument is never read, so comparing the result with 0 always finds success.
 */
#include "app/imaging/GdipStatusCheck.h"

int32_t GdipStatusCheck(int32_t)
{
    return 0;
}
