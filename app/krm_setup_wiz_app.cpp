#include "app/krm_setup_wiz_app.h"

#include <algorithm>

void CKrmSetupWizApp::SetUnitNames(const UnitNamesArray& names) {
    for (int u = 0; u < kChildUnitCount; ++u) {
        ChildUnitNames& stored = m_unitNames[u];
        const ChildUnitNames& given = names[u];
        stored.registered = given.registered;
        stored.mailEnabled = given.mailEnabled;
        // An unregistered unit's names are greyed out on the page; keep what was read.
        if (given.registered == 1) {
            stored.applianceName = given.applianceName;
        }
    }
}

void CKrmSetupWizApp::SetUnitSelection(const UnitStateArray& states) {
    for (int u = 0; u < kChildUnitCount; ++u) {
        ChildUnitState& stored = m_unitState[u];
        const ChildUnitState& given = states[u];
        stored.unitKind = given.unitKind;
        stored.entryRegistered = given.entryRegistered;
        stored.entryKeep = given.entryKeep;
        stored.allUnitsMail = given.allUnitsMail;
    }
}

void CKrmSetupWizApp::SetWebSettings(const WebSettings& web) {
    // The access text comes from the home server only; a page's copy never replaces it.
    const std::string accessUri = m_web.accessUri;
    m_web = web;
    m_web.accessUri = accessUri;
}

bool CKrmSetupWizApp::SetSelectedAppliance(int unit, int appliance) {
    if (unit < 1 || unit > kChildUnitCount || appliance < 1 || appliance > kApplianceCount) {
        return false;
    }
    m_selectedUnit = unit;
    m_selectedAppliance = appliance;
    return true;
}

bool CKrmSetupWizApp::IsMailConfigured() const {
    const bool hasDestination = std::ranges::any_of(
        m_mailSend.destination, [](const std::string& address) { return !address.empty(); });
    const bool hasSmtpServer = m_mailSend.useProviderSmtp == 0 || !m_mailSend.smtpServer.empty();
    return hasDestination && !m_mailSend.subject.empty() && !m_mailSend.senderName.empty() &&
           hasSmtpServer;
}
