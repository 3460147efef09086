/*
 * Moves mail settings between the model, a page copy and the edit controls. Load fills the copy
 * and shows it, and Store writes it back whole. Destinations are filtered within their change
 * notification, while a change of subject or sender name only marks a bit and waits for the timer.
 * OnTimer and ReadInput both end in ApplyKanaFilters. Check and Store look at the copy alone, so
 * ReadInput has to run before them.
 */
#include "pages/send_add.h"

#include <algorithm>
#include <array>

#include "app/settings_rules.h"
#include "res/resource.h"
#include "res/send_add_template.h"

namespace {

// Bits 0 and 1, so the value 3: what ReadInput passes to convert both fields.
constexpr std::uint32_t kAllKanaFields =
    (1u << CSendAdd::kSubjectField) | (1u << CSendAdd::kSenderNameField);

// Relies on consecutive destination ids: index 2 gives IDC_MAIL_DESTINATION1 + 2. The
// constructor's handler does the reverse subtraction.
int DestinationId(std::size_t index) {
    return IDC_MAIL_DESTINATION1 + static_cast<int>(index);
}

}  // namespace

CSendAdd::CSendAdd() : CPropertyPageCommon(IDD_SEND_ADD, IDS_ERRORCODE_MAIL_SEND_PAGE) {
    BindCommandRange(IDC_MAIL_DESTINATION1, IDC_MAIL_DESTINATION5, EN_CHANGE, [this](int id) {
        FilterSingleByteEdit(
            *this, id,
            m_mailSend.destination[static_cast<std::size_t>(id - IDC_MAIL_DESTINATION1)]);
    });
    BindCommand(IDC_MAIL_SUBJECT, EN_CHANGE, [this] { ScheduleKanaFilter(kSubjectField); });
    BindCommand(IDC_MAIL_SENDER_NAME, EN_CHANGE, [this] { ScheduleKanaFilter(kSenderNameField); });
}

CSendAdd::~CSendAdd() = default;

void CSendAdd::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageCommon::DoDataExchange(pDX);
    for (std::size_t i = 0; i < m_mailSend.destination.size(); ++i) {
        DDX_Text(pDX, DestinationId(i), m_mailSend.destination[i]);
        // Follows the exchange of the same control, since it judges the value just moved.
        DDV_MaxChars(pDX, m_mailSend.destination[i], kDestinationLimitBytes);
    }
    DDX_Text(pDX, IDC_MAIL_SUBJECT, m_mailSend.subject);
    DDX_Text(pDX, IDC_MAIL_SENDER_NAME, m_mailSend.senderName);
}

BOOL CSendAdd::OnInitDialog() {
    CPropertyPageCommon::OnInitDialog();
    for (std::size_t i = 0; i < m_mailSend.destination.size(); ++i) {
        AddToolTip(DestinationId(i), IDS_TIP_DESTINATION);
    }
    AddToolTip(IDC_MAIL_SUBJECT, IDS_TIP_SUBJECT);
    AddToolTip(IDC_MAIL_SENDER_NAME, IDS_TIP_SENDER_NAME);
    // Empties the members only; Load later replaces the whole group and updates the controls.
    std::ranges::fill(m_mailSend.destination, std::string());
    m_mailSend.senderAddress.clear();
    m_mailSend.subject.clear();
    m_mailSend.senderName.clear();
    return TRUE;
}

void CSendAdd::Load(const SettingsModel& model) {
    m_mailSend = model.mailSend;
    UpdateData(FALSE);
}

void CSendAdd::Store(SettingsModel& model) {
    // Overwrites the whole group, so a change made to model.mailSend since Load would be lost.
    model.mailSend = m_mailSend;
}

// ---- The deferred kana filter.

void CSendAdd::ScheduleKanaFilter(int field) {
    m_kanaFilter.Schedule(*this, 1u << field);
}

void CSendAdd::OnTimer(UINT_PTR id) {
    CPropertyPageCommon::OnTimer(id);
    m_kanaFilter.OnTimer(*this, id, [this](std::uint32_t pending) { ApplyKanaFilters(pending); });
}

void CSendAdd::ApplyKanaFilters(std::uint32_t pending) {
    // Brings the typed text into the members before the filters receive them.
    UpdateData(TRUE);
    if ((pending & (1u << kSubjectField)) != 0) {
        FilterFullWidthKanaEdit(*this, IDC_MAIL_SUBJECT, m_mailSend.subject, kKanaLimitBytes);
    }
    if ((pending & (1u << kSenderNameField)) != 0) {
        FilterFullWidthKanaEdit(*this, IDC_MAIL_SENDER_NAME, m_mailSend.senderName,
                                kKanaLimitBytes);
    }
}

// ---- Leaving: what waits for the timer is filtered at once, the addresses once more.

void CSendAdd::ReadInput() {
    UpdateData(TRUE);
    // The callback ignores which bits were pending and converts both fields.
    m_kanaFilter.Flush(*this, [this](std::uint32_t) { ApplyKanaFilters(kAllKanaFields); });
    for (std::size_t i = 0; i < m_mailSend.destination.size(); ++i) {
        FilterSingleByteEdit(*this, DestinationId(i), m_mailSend.destination[i]);
    }
    // Read again after the filters, so that the copy Check and Store use matches the controls.
    UpdateData(TRUE);
}

std::vector<int> CSendAdd::Check() {
    return CheckMailSend(m_mailSend);
}
