#include "app/writers/cJPGCredit.h"

#ifndef CAPSILO_MAKER_WEB_ADDRESS
#define CAPSILO_MAKER_WEB_ADDRESS "www.morvida.example"
#endif

const std::string& JpegCreditText()
{
    static const std::string text = std::string("Capsilo by ") + CAPSILO_MAKER_WEB_ADDRESS;
    return text;
}
