/*
 * Narrows the framework's application pointer with dynamic_cast, so callers must handle null.
 */
#include "ui/wiz_app.h"

#include "app/krm_setup_wiz_app.h"

CKrmSetupWizApp* GetWizApp() {
    return dynamic_cast<CKrmSetupWizApp*>(AfxGetApp());
}
