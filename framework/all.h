#pragma once
// Everything program code uses from the framework, in one include.

#include "framework/app.h"
#include "framework/background_work.h"
#include "framework/constants.h"
#include "framework/controls.h"
#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "framework/exception.h"
#include "framework/framework.h"
#include "framework/gdi.h"
#include "framework/property_sheet.h"
#include "framework/tooltip.h"
#include "framework/wnd.h"
