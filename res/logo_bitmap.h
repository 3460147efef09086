#pragma once
// Bitmap 175, the logo every page draws in its top right corner: "KRM-N640" in dark blue
// block letters on light grey (192, 192, 192), which the pages draw as transparent.

#include "framework/bitmap.h"

// A colour bitmap of kLogoWidth x kLogoHeight pixels (res/page_dialogs.h).
n640::Bitmap BuildLogoBitmap();
