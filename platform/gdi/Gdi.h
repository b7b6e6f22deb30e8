#pragma once

// The whole GDI layer.
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/DibSectionDC.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Gradients.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/NearestColor.h"
#include "platform/gdi/Pens.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/Text.h"
