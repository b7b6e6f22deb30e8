#include "app/foundation/Edition.h"
