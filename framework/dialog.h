#pragma once
// CDialog: a modal dialog built from a template.
//
// DoModal() finds the template, builds the control models (the window exists from now on),
// runs OnInitDialog, hands the dialog to the backend until EndDialog, then destroys the
// models and returns the result. Members exchanged by DoDataExchange keep their values after
// the window is gone.
//
// Nested dialogs: a handler may run another dialog's DoModal; it returns when that one ends.

#include <optional>
#include <string>

#include "framework/wnd.h"

class CDialog : public CWnd {
public:
    // Template `templateId` from the resource provider. `parent` owns the dialog; null means
    // the innermost modal window running at DoModal.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // A template given directly (tests, generated dialogs); it is copied.
    explicit CDialog(const n640::DialogTemplate& tmpl, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog; returns the EndDialog result, or -1 when the template is missing or no
    // backend is set.
    virtual INT_PTR DoModal();
    // Ends the modal run after the current handler returns.
    void EndDialog(int result);

    // Default: shows the members (UpdateData(FALSE)); returns TRUE.
    virtual BOOL OnInitDialog();
    // Default: reads the controls; on success EndDialog(IDOK).
    virtual void OnOK();
    // Default: EndDialog(IDCANCEL).
    virtual void OnCancel();

    UINT TemplateId() const { return templateId_; }
    // For backends: the run was asked to end, and with which result.
    bool IsEndRequested() const { return endRequested_; }
    int ModalResult() const { return result_; }
    bool IsModalRunning() const { return running_; }
    bool IsEnding() const override { return endRequested_; }

protected:
    // The template to build from (the given one, or the provider's); null when missing.
    const n640::DialogTemplate* ResolveTemplate() const;
    // Builds the window as `kind` (Dialog or Page) under `parent` and runs OnInitDialog
    // (exceptions escaping it are reported). Returns false without template.
    bool CreateFromTemplate(CWnd* parent, n640::WindowKind kind);
    void ResetEnd();
    bool HandleDefaultCommand(int id, UINT code) override;

private:
    UINT templateId_;
    CWnd* givenParent_;  // the parent of the constructor; null: the active window of each run
    std::optional<n640::DialogTemplate> ownTemplate_;
    bool endRequested_ = false;
    bool running_ = false;
    int result_ = 0;
};
