#pragma once
// Bitmap 175, the logo every page draws in its top right corner: "KRM-N640" in dark blue
// block letters on light grey (192, 192, 192), which the pages draw as transparent. The
// pointing hand over the TOP page's URL is the framework's hand cursor
// (n640::CursorKind::Hand), which each backend draws with the desktop's own hand.

#include "framework/bitmap.h"

inline constexpr int IDB_LOGO = 175;
inline constexpr int IDC_HAND_CURSOR = 190;
inline constexpr int kLogoWidth = 133;
inline constexpr int kLogoHeight = 14;

// A colour bitmap of kLogoWidth x kLogoHeight pixels.
n640::Bitmap BuildLogoBitmap();
