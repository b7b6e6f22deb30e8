/*
 * Sets up the dither tables once, when the state is constructed.
 */
#include "app/writers/GifRouteState.h"

#include "app/writers/ModGifReduction.h"

GifRouteState::GifRouteState()
{
    ModGifReduction::InitDitherTables(*this);
}
