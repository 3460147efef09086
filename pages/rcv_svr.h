#pragma once
// CRcvSvr: the mail server page (dialog 135), the fifth tab, "メールサーバー". It chooses the
// route of the home server's mail, the provider's SMTP server (radio 1009, useProviderSmtp 1)
// or the maker's relay (radio 1010, 0), and for the provider route sets the sender address,
// the SMTP server and port, the optional SMTP-AUTH account and the optional POP-before-SMTP
// account. It edits page copies of PopSettings and MailSendSettings and carries the fields it
// does not show (destinations, subject, sender name; command address and subject, check
// interval) through unchanged.
//
// - Activation: the copies are reloaded from the model. On the provider route every field is
//   enabled and the ports are shown in decimal (a stored 0 shows an empty field); on the relay
//   route everything but the two radios is disabled. SMTP-AUTH shows as on, with its two
//   fields enabled, exactly when a user name and a password are both stored.
// - Choosing the relay discards every server setting: the sender address, SMTP and POP fields
//   and both ports are emptied (stored as empty texts and port 0). Unchecking SMTP-AUTH
//   empties its user name and password at once; checking it enables them.
// - Typing: every text field passes the single-byte filter on each change; the ports keep
//   only a number from 1 to 65535 (the number filter), so an empty field is their only error.
// - Leaving (OnKillActive): the port texts become numbers (empty = 0); on the relay route the
//   page is always left. On the provider route the checks run in this order: sender address
//   empty (157) or without "@" (158); SMTP server empty (159), SMTP port empty (160); with
//   SMTP-AUTH checked, its user name (190) and password (191) empty; POP server (140), port
//   (141), user name (142), password (143) empty, unless the server, user name and password
//   are all empty, whatever the port holds (POP before SMTP is optional, and every record
//   carries a port: the factory settings 110). Any failure shows the messages together in the error dialog and keeps the
//   page; otherwise both copies are stored.
// - A framework exception on activation or leaving is reported with "ErrorCode 105" (232).

#include <string>

#include "app/settings_model.h"
#include "framework/all.h"
#include "ui/property_page_common.h"

class CRcvSvr : public CPropertyPageCommon {
public:
    CRcvSvr();
    ~CRcvSvr() override;

    BOOL OnInitDialog() override;

    static constexpr std::uint32_t kPortMinimum = 1;
    static constexpr std::uint32_t kPortMaximum = 65535;

    // The page copies (what the page shows and stores).
    const PopSettings& PagePopSettings() const { return m_pop; }
    const MailSendSettings& PageMailSettings() const { return m_mailSend; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    std::vector<int> Check() override;
    void Store(SettingsModel& model) override;

private:
    void OnClickedProviderRoute();
    void OnClickedRelayRoute();
    void OnClickedSmtpAuth();
    // Enables or disables every control of the provider route (all but the radios), then
    // shows the members.
    void EnableProviderControls(bool on);
    // Enables or disables the SMTP-AUTH user name and password with their labels.
    void EnableAuthControls(bool on);
    // Activation: enabling, port texts and the SMTP-AUTH state from the loaded copies.
    void UpdateMailControls();
    // Reads the controls; the port texts become popPort and smtpPort (empty = 0).
    void ReadPortNumbers();
    // Builds the error text; true when the page may be left.

    PopSettings m_pop;
    MailSendSettings m_mailSend;
    std::string m_popPortText;   // control 1056
    std::string m_smtpPortText;  // control 1005
    int m_smtpAuth = 0;          // check box 1008
};
