#pragma once
// CSendAdd: the mail send page (dialog 136), the fourth tab, "メール送信". It sets what the
// home server's notification mail looks like and where it goes: the subject (1064), the sender
// name (1065) and up to five destination addresses (1059 to 1063). It edits a page copy of
// MailSendSettings and carries the fields it does not show (sender address, route, SMTP
// settings) through unchanged, so what the mail server page stored in the same group stays.
//
// - Activation: the page copy is reloaded from the model and shown.
// - Typing: destinations pass the single-byte filter on every change (at most 100 bytes each);
//   the subject and sender name get full-width katakana and a 40-byte cut 200 ms after the
//   last change (the deferred kana filter, CDeferredEditTimer, timer id 1).
// - Leaving (OnKillActive): the pending kana conversion is done at once and every destination
//   is filtered again, then the checks run in this order: subject empty (155), sender name
//   empty (156), each filled destination without "@" (152, 153, 154, 169, 170), all five
//   destinations empty (151). Any failure shows the messages together in the error dialog and
//   keeps the page; otherwise the page copy is stored.
// - A framework exception on activation or leaving is reported with "ErrorCode 106" (233).

#include <cstdint>
#include <string>

#include "app/settings_model.h"
#include "framework/all.h"
#include "pages/input_filters.h"
#include "ui/property_page_common.h"

class CSendAdd : public CPropertyPageCommon {
public:
    CSendAdd();
    ~CSendAdd() override;

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;

    // Fields of the deferred kana filter.
    static constexpr int kSubjectField = 0;
    static constexpr int kSenderNameField = 1;
    static constexpr int kKanaLimitBytes = 40;
    static constexpr int kDestinationLimitBytes = 100;

    // The page copy (what the page shows and stores).
    const MailSendSettings& PageSettings() const { return m_mailSend; }
    const CDeferredEditTimer& KanaFilter() const { return m_kanaFilter; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Load(const SettingsModel& model) override;
    void ReadInput() override;
    std::vector<int> Check() override;
    void Store(SettingsModel& model) override;

private:
    // Change notification of the subject (field 0) or the sender name (field 1).
    void ScheduleKanaFilter(int field);
    // Reads the controls and converts the pending fields (bit 0 subject, bit 1 sender name).
    void ApplyKanaFilters(std::uint32_t pending);
    // Builds the error text; true when the page may be left.

    MailSendSettings m_mailSend;
    CDeferredEditTimer m_kanaFilter;
};
