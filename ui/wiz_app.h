#pragma once
// The application object as the wizard's pages see it.

class CKrmSetupWizApp;

// The running CKrmSetupWizApp, or null when the application object is of another kind or
// there is none (a page then behaves as a plain framework page).
CKrmSetupWizApp* GetWizApp();
