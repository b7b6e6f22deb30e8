/*
 * Builds the credit text on the first call and returns that same string afterwards.
 */
#include "app/writers/cJPGCredit.h"

#ifndef CAPSILO_MAKER_WEB_ADDRESS
#error "CAPSILO_MAKER_WEB_ADDRESS is a setting of the build"
#endif

const std::string& JpegCreditText()
{
    static const std::string text = std::string("Capsilo by ") + CAPSILO_MAKER_WEB_ADDRESS;
    return text;
}
