#pragma once
// Input field filters: what the pages do to a text while it is being typed, so that the
// settings model only ever holds text the home server accepts.
//
// - FilterSingleByteEdit: host names, mail addresses, user names, passwords, URLs become pure
//   single-byte text (full-width letters, digits and symbols become ASCII; kana, kanji and
//   other two-byte characters are dropped). Run from the field's EN_CHANGE.
// - FilterNumberEdit: port numbers and intervals keep only ASCII digits and stay within a
//   range. Run from the field's EN_CHANGE.
// - CDeferredEditTimer + FilterFullWidthKanaEdit: half-width katakana become full-width, and
//   the text is cut to a byte limit, 200 ms after the last change (the mail subject and sender
//   name, 40 bytes; the appliance names of the device page, 20 bytes). Leaving the page flushes
//   what is pending, so nothing typed in the last 200 ms is lost.
//
// Common contract of the edit filters (the functions taking a `page`):
// - `page` is the page (or dialog) holding the control `id`, and `text` is the page member
//   that the page's DoDataExchange exchanges with that control (DDX_Text / DDX_CBString).
// - "Read the controls" is page.UpdateData(TRUE) (every control into its member); "show the
//   members" is page.UpdateData(FALSE). A failed exchange is ignored: the filter goes on with
//   the members as they are. Showing writes only texts that differ, so the filter's own rewrite
//   raises at most one more EN_CHANGE, which then finds nothing to change.
// - Positions and lengths count bytes of the Shift-JIS text. The caret rules keep the caret
//   where the user expects it: the single-byte and kana filters keep the same number of bytes
//   after the caret (distance = length - selection end before, caret = new length - distance
//   after, placed only when it lies within [0, new length]); the number filter puts the caret
//   where the first character was removed. A caret is an empty selection, scrolled into view.
// - The control may be an edit (CEdit::GetSel/SetSel) or an editable combo box
//   (CComboBox::GetEditSel/SetEditSel).
// - Nothing is reported: text that cannot be kept is removed silently; the page's validation
//   reports empty fields afterwards.
//
// Example, a page with an SMTP server field (member m_smtpServer, control 1006) and a port
// field (member m_smtpPortText, control 1005):
//
//     BindCommand(1006, EN_CHANGE, [this] { FilterSingleByteEdit(*this, 1006, m_smtpServer); });
//     BindCommand(1005, EN_CHANGE, [this] {
//         FilterNumberEdit(*this, 1, 65535, 1005, m_smtpPortText);
//     });
//
// The page's validation runs the same calls once more before it checks.

#include <cstdint>
#include <functional>
#include <semaphore>
#include <string>

#include "framework/all.h"

// Single-byte filter. Reads the controls; remembers the distance of the selection's end from
// the end of the text; converts `text` with ToSingleByteText. When nothing changed, stops
// (nothing is shown). Otherwise stores the result in `text`, shows the members and places the
// caret at new length - distance.
//   "Ａｂｃ１２３" -> "Abc123"; "abcd" with Ｘ typed after b -> "abXcd", caret after X;
//   "pass" + ｱ or 漢 typed at the end -> "pass", caret at the end.
void FilterSingleByteEdit(CWnd& page, int id, std::string& text);

// Number filter. Reads the controls, runs FilterDigitsInRange on `text`, always shows the
// members, and puts the caret at the position of the first removed character when something
// was removed (else the caret stays where it is). minimum <= maximum is expected.
//   ports (1..65535): "0" -> "", caret 0; "080" -> "80", caret 0; "65536" -> "6553", caret 4;
//   "8a0" -> "80", caret 1; "１１０" -> "". Ping interval (0..1440): "0123" stays; "1500" ->
//   "150"; "1441" -> "144".
void FilterNumberEdit(CWnd& page, std::uint32_t minimum, std::uint32_t maximum, int id,
                      std::string& text);

// The pure text operation behind FilterNumberEdit; `text` is changed in place.
// 1. Every byte that is not an ASCII digit is removed (full-width digits too, byte by byte).
// 2. From the left with a 32-bit unsigned value starting at 0: value = value * 10 + digit; a
//    digit that leaves value < minimum is removed and undone (value /= 10). With minimum 1
//    leading zeros go; with minimum 0 they stay.
// 3. The same with a fresh value, removing a digit that takes value above maximum; the digits
//    after it are still taken when they fit ("2561" with maximum 255 -> "251").
// `firstChange` receives the position, in bytes of the text as it was on entry, of the first
// character removed, capped at the new length; -1 when nothing was removed (also for "").
void FilterDigitsInRange(std::uint32_t minimum, std::uint32_t maximum, std::string& text,
                         int& firstChange);

// Full-width kana filter of one field (no controls are read: call it after UpdateData(TRUE)).
// Remembers the distance of the selection's end from the end of the text; converts `text` with
// ToFullWidthKana under `limitBytes` (half-width katakana become full-width, a following voiced
// or semi-voiced mark merged; the text is cut before the first character that would end beyond
// the limit). When nothing changed returns false. Otherwise stores the result in `text`, shows
// the members, places the caret at new length - distance, and returns true; typing at the end
// thus leaves the caret at the end, also when a kana grew to two bytes or the text was cut.
//   "ｶﾞｲﾄﾞ" -> "ガイド"; 21 full-width characters under 40 -> the first 20.
bool FilterFullWidthKanaEdit(CWnd& page, int id, std::string& text, int limitBytes);

// The deferred part of the full-width kana filter: one per page, a page member. It keeps the
// one-slot lock, the id of the running timer (0 = none) and a set of pending marks (bit i =
// field i, as the page numbers its fields; up to 32).
//
//     // change notification of field i:
//     m_kanaTimer.Schedule(*this, 1u << i);
//     // the page's OnTimer(id), after the framework's default:
//     m_kanaTimer.OnTimer(*this, id, [this](std::uint32_t pending) { ApplyKanaFilters(pending); });
//     // leaving the page (validation), before anything is checked or stored:
//     m_kanaTimer.Flush(*this, [this](std::uint32_t) { ApplyKanaFilters(kAllFields); });
//
// The lock serialises the change notifications, the timer and the flush on the timer id and
// the pending set. Everything runs on the user-interface thread, so the lock is only ever found
// taken by a call made from inside a locked section: the EN_CHANGE that the filter's own
// rewrite raises. Such a Schedule is ignored (the text it reports has just been filtered), and
// such an OnTimer or Flush does nothing.
class CDeferredEditTimer {
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kDelayMs = 200;

    // Under the lock: stops a running timer, starts the page's timer kTimerId with 200 ms and
    // keeps the id it returns, and adds `marks` to the pending set. Every change within the
    // 200 ms thus starts the interval again.
    void Schedule(CWnd& page, std::uint32_t marks);

    // The page's timer message. When `timerId` is the running timer: under the lock, stops it,
    // forgets its id, runs `apply` with the pending set, then clears the set; returns true.
    // Any other timer id returns false and changes nothing.
    bool OnTimer(CWnd& page, UINT_PTR timerId, const std::function<void(std::uint32_t)>& apply);

    // Leaving the page: under the lock, stops a running timer (id back to 0), runs `apply` with
    // the pending set (the page usually filters every field whatever it holds), then clears
    // the set.
    void Flush(CWnd& page, const std::function<void(std::uint32_t)>& apply);

    UINT_PTR TimerId() const { return m_timerId; }
    std::uint32_t Pending() const { return m_pending; }

private:
    void StopTimer(CWnd& page);

    std::binary_semaphore m_lock{1};
    UINT_PTR m_timerId = 0;
    std::uint32_t m_pending = 0;
};
