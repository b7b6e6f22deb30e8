/*
 * Takes the edition's name from a macro that the build sets.
 */
#include "app/foundation/Edition.h"

const std::string EditionName = CAPSILO_EDITION;
