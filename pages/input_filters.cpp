/*
 * Rewrites field text into an accepted form during typing, then puts the caret back where the user
 * was working. The filters change the page member bound to the control, show it with
 * UpdateData(FALSE) and set the caret last, because replacing a control's text also resets its
 * selection. CDeferredEditTimer filters nothing itself: it gathers marks and hands them to a
 * callback while holding its lock.
 */
#include "pages/input_filters.h"

#include <utility>
#include <vector>

#include "platform/try_lock.h"
#include "record/japanese_text.h"

namespace {

// The end of the control's selection, in bytes (0 for a control of another kind).
int SelectionEnd(CWnd& page, int id) {
    CWnd* control = page.GetDlgItem(id);
    if (auto* edit = dynamic_cast<CEdit*>(control)) {
        int start = 0;
        int end = 0;
        edit->GetSel(start, end);
        return end;
    }
    if (auto* combo = dynamic_cast<CComboBox*>(control)) {
        // The low word is the start and the high word the end: 0x00050002 is a selection from 2 to
        // 5, and the shift leaves 5.
        return static_cast<int>(combo->GetEditSel() >> 16);
    }
    return 0;
}

// An empty selection at `position`, scrolled into view.
void PlaceCaret(CWnd& page, int id, int position) {
    CWnd* control = page.GetDlgItem(id);
    if (auto* edit = dynamic_cast<CEdit*>(control)) {
        edit->SetSel(position, position, FALSE);
    } else if (auto* combo = dynamic_cast<CComboBox*>(control)) {
        combo->SetEditSel(position, position);
    }
}

// Caret that keeps `distance` bytes after it in a text of `length` bytes, when it fits.
void PlaceCaretFromEnd(CWnd& page, int id, std::size_t length, int distance) {
    // With "abＸcd" and the caret after Ｘ, the length is 6 and the selection ends at 4, so the
    // distance is 2; "abXcd" has 5 bytes and the caret goes to 3.
    const int position = static_cast<int>(length) - distance;
    if (position >= 0 && position <= static_cast<int>(length)) {
        PlaceCaret(page, id, position);
    }
}

// Removes from `digits` (each with its position on entry) those that `rejects` refuses, keeping
// the running value; notes the first removal of the whole call.
template <typename Rejects>
void RangePass(std::vector<std::pair<char, int>>& digits, int& firstChange, Rejects rejects) {
    std::vector<std::pair<char, int>> kept;
    std::uint32_t value = 0;
    for (const auto& [digit, position] : digits) {
        value = value * 10u + static_cast<std::uint32_t>(digit - '0');
        if (rejects(value)) {
            // Takes the refused digit out again. In the maximum pass the kept value never exceeds
            // the maximum, so with 65535 the product stays below 655360 and the division restores
            // the earlier value exactly.
            value /= 10u;
            if (firstChange < 0) {
                firstChange = position;
            }
        } else {
            kept.emplace_back(digit, position);
        }
    }
    digits = std::move(kept);
}

}  // namespace

void FilterSingleByteEdit(CWnd& page, int id, std::string& text) {
    page.UpdateData(TRUE);
    const int distance = static_cast<int>(text.size()) - SelectionEnd(page, id);
    std::string converted(text.size() + 1, '\0');
    ToSingleByteText(text.c_str(), converted.data());
    converted.resize(converted.find('\0'));
    if (converted == text) {
        return;
    }
    text = std::move(converted);
    page.UpdateData(FALSE);
    PlaceCaretFromEnd(page, id, text.size(), distance);
}

void FilterNumberEdit(CWnd& page, std::uint32_t minimum, std::uint32_t maximum, int id,
                      std::string& text) {
    page.UpdateData(TRUE);
    int firstChange = -1;
    FilterDigitsInRange(minimum, maximum, text, firstChange);
    page.UpdateData(FALSE);
    if (firstChange >= 0 && firstChange <= static_cast<int>(text.size())) {
        PlaceCaret(page, id, firstChange);
    }
}

void FilterDigitsInRange(std::uint32_t minimum, std::uint32_t maximum, std::string& text,
                         int& firstChange) {
    firstChange = -1;
    if (text.empty()) {
        return;
    }
    // Digit pass.
    std::vector<std::pair<char, int>> digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Testing single bytes is enough in Shift-JIS: the second byte of a two-byte character is
        // 0x40 or higher, so it cannot pass for a digit (0x30 to 0x39).
        if (text[i] >= '0' && text[i] <= '9') {
            digits.emplace_back(text[i], static_cast<int>(i));
        } else if (firstChange < 0) {
            firstChange = static_cast<int>(i);
        }
    }
    // The first digit is at most 9, so a minimum above 9 would refuse each digit in turn and empty
    // the text.
    RangePass(digits, firstChange, [minimum](std::uint32_t value) { return value < minimum; });
    RangePass(digits, firstChange, [maximum](std::uint32_t value) { return value > maximum; });
    text.clear();
    for (const auto& digit : digits) {
        text.push_back(digit.first);
    }
    // Later removals can leave the noted position beyond the end: "00a8" with minimum 1 notes the
    // letter at 2, then loses both zeros, and "8" caps it at 1.
    if (firstChange > static_cast<int>(text.size())) {
        firstChange = static_cast<int>(text.size());
    }
}

bool FilterFullWidthKanaEdit(CWnd& page, int id, std::string& text, int limitBytes) {
    // The length comes from the member but the selection from the live control, so both must
    // describe the same text.
    const int distance = static_cast<int>(text.size()) - SelectionEnd(page, id);
    std::string converted(static_cast<std::size_t>(limitBytes > 0 ? limitBytes : 0) + 1, '\0');
    ToFullWidthKana(text.c_str(), limitBytes, converted.data());
    converted.resize(converted.find('\0'));
    if (converted == text) {
        return false;
    }
    text = std::move(converted);
    page.UpdateData(FALSE);
    PlaceCaretFromEnd(page, id, text.size(), distance);
    return true;
}

// ---- CDeferredEditTimer.

void CDeferredEditTimer::Schedule(CWnd& page, std::uint32_t marks) {
    const n640::TryLock lock(m_lock);
    if (!lock.Held()) {
        return;
    }
    StopTimer(page);
    m_timerId = page.SetTimer(kTimerId, kDelayMs);
    m_pending |= marks;
}

bool CDeferredEditTimer::OnTimer(CWnd& page, UINT_PTR timerId,
                                 const std::function<void(std::uint32_t)>& apply) {
    const n640::TryLock lock(m_lock);
    if (!lock.Held() || timerId == 0 || timerId != m_timerId) {
        return false;
    }
    StopTimer(page);
    apply(m_pending);
    // Cleared while the lock is still held, so a nested Schedule cannot add a mark that this line
    // would wipe.
    m_pending = 0;
    return true;
}

void CDeferredEditTimer::Flush(CWnd& page, const std::function<void(std::uint32_t)>& apply) {
    const n640::TryLock lock(m_lock);
    if (!lock.Held()) {
        return;
    }
    StopTimer(page);
    apply(m_pending);
    m_pending = 0;
}

void CDeferredEditTimer::StopTimer(CWnd& page) {
    if (m_timerId != 0) {
        page.KillTimer(m_timerId);
        m_timerId = 0;
    }
}
