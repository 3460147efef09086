/*
 * Runs a dialog from its template to its result. DoModal puts the window on the modal stack,
 * builds the control models, runs OnInitDialog and then hands over to the host until the run ends.
 * EndDialog only records the request and the result, so the calling handler still finishes with
 * its controls in place. The models are destroyed after the host returns, while the result stays
 * in the object.
 */
#include "framework/dialog.h"

#include "framework/detail/window_state.h"
#include "framework/framework.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), givenParent_(parent) {
    parent_ = parent;
}

CDialog::CDialog(const n640::DialogTemplate& tmpl, CWnd* parent)
    : templateId_(static_cast<UINT>(tmpl.id)), givenParent_(parent), ownTemplate_(tmpl) {
    parent_ = parent;
}

CDialog::~CDialog() {
    DestroyWindowModels();
}

const n640::DialogTemplate* CDialog::ResolveTemplate() const {
    if (ownTemplate_.has_value()) {
        return &*ownTemplate_;
    }
    const n640::IResourceProvider* resources = n640::GetResourceProvider();
    return resources != nullptr ? resources->FindDialogTemplate(static_cast<int>(templateId_))
                                : nullptr;
}

bool CDialog::CreateFromTemplate(CWnd* parent, n640::WindowKind kind) {
    const n640::DialogTemplate* tmpl = ResolveTemplate();
    if (tmpl == nullptr) {
        return false;
    }
    CreateWindowModels(*tmpl, parent, kind);
    // An exception from OnInitDialog is reported and goes no further, so the window counts as
    // created and the dialog still runs.
    n640::detail::RunGuarded([this] { OnInitDialog(); });
    return true;
}

void CDialog::ResetEnd() {
    endRequested_ = false;
    result_ = 0;
}

INT_PTR CDialog::DoModal() {
    n640::IUiHost* host = n640::GetUiHost();
    // A dialog that is already running refuses a second run before any of its state is touched.
    if (host == nullptr || running_) {
        return -1;
    }
    // Must come before OnInitDialog, or an EndDialog called there would be wiped out.
    ResetEnd();
    // Looked up before PushModal, since afterwards the innermost modal window would be this dialog
    // itself.
    CWnd* owner = givenParent_ != nullptr ? givenParent_ : n640::ActiveModalWindow();
    parent_ = owner;
    running_ = true;
    n640::detail::PushModal(this);
    if (!CreateFromTemplate(owner, n640::WindowKind::Dialog)) {
        n640::detail::PopModal(this);
        parent_ = givenParent_;
        running_ = false;
        return -1;
    }
    host->RunModal(*this);
    n640::detail::PopModal(this);
    DestroyWindowModels();
    parent_ = givenParent_;
    running_ = false;
    return result_;
}

void CDialog::EndDialog(int result) {
    endRequested_ = true;
    result_ = result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // When the exchange fails, the end is not requested and the dialog stays open for correction.
    if (UpdateData(TRUE) == FALSE) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::HandleDefaultCommand(int id, UINT code) {
    if (code != BN_CLICKED) {
        return false;
    }
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}
