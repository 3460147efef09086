/*
 * Merges a page's edited copy into the model while keeping what the page does not own, and tells
 * whether notification mail is filled in.
 */
#include "app/settings_model.h"

#include <algorithm>

void StoreUnitNames(UnitNamesArray& model, const UnitNamesArray& page) {
    for (std::size_t u = 0; u < model.size(); ++u) {
        model[u].registered = page[u].registered;
        model[u].mailEnabled = page[u].mailEnabled;
        if (page[u].registered == 1) {
            model[u].applianceName = page[u].applianceName;
        }
    }
}

void StoreWebSettings(WebSettings& model, const WebSettings& page) {
    // Saved because the next line overwrites the whole struct; another field to be kept would need
    // the same treatment.
    const std::string accessUri = model.accessUri;
    model = page;
    model.accessUri = accessUri;
}

bool IsMailConfigured(const MailSendSettings& mailSend) {
    const bool hasDestination = std::ranges::any_of(
        mailSend.destination, [](const std::string& address) { return !address.empty(); });
    const bool hasSmtpServer = mailSend.useProviderSmtp == 0 || !mailSend.smtpServer.empty();
    return hasDestination && !mailSend.subject.empty() && !mailSend.senderName.empty() &&
           hasSmtpServer;
}
