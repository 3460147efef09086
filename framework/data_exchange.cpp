/*
 * Moves values between control models and a dialog's members, in the direction m_bSaveAndValidate
 * gives. Every exchange looks its control up through PrepareCtrl, which also remembers the id, so
 * DDV_MaxChars has to follow directly after the DDX call of the control it limits. Failures leave
 * by exception, CNotSupportedException for an unknown id or a failed binding and CUserException
 * for a text that is no number. The exchange then stops midway, and members saved before that
 * point keep their new values.
 */
#include "framework/data_exchange.h"

#include <charconv>
#include <limits>

#include "framework/detail/texts.h"
#include "framework/exception.h"

using n640::ControlKind;
using n640::ControlModel;

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Parses a whole decimal number of type T; nothing else may be in the text.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        // std::from_chars takes a minus sign but no plus sign, so a leading plus is dropped first.
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so "12a" parses as 12 with `at` short
    // of `end` and is refused. A number too large for T, or a negative one for UINT, comes back as
    // an error.
    return !text.empty() && error == std::errc() && at == end;
}

template <typename T>
void ExchangeNumber(CDataExchange* pDX, int id, T& value) {
    ControlModel& model = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate == FALSE) {
        std::string text = std::to_string(value);
        DDX_Text(pDX, id, text);
        return;
    }
    // Parsed into a local so that a refused text leaves the member as it was; Fail throws, so the
    // assignment below is reached only with a complete number.
    T parsed{};
    if (!ParseNumber(model.Text(), parsed)) {
        pDX->m_pDlgWnd->MessageBox(n640::detail::kTextEnterInteger, {}, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = parsed;
}

// Takes the result of an item search, negative when nothing matched. Only an editable combo can
// then show the raw text; a drop-down list is left with its present selection.
void ShowSelectedOrText(CDataExchange* pDX, ControlModel& model, int index,
                        const std::string& value) {
    if (index >= 0) {
        model.SetCurSel(index);
    } else if (model.Kind() == ControlKind::DropDownCombo && model.Text() != value) {
        model.SetText(value);
    }
    (void)pDX;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

n640::ControlModel& CDataExchange::PrepareCtrl(int id) {
    ControlModel* model = m_pDlgWnd != nullptr ? m_pDlgWnd->ControlModelOf(id) : nullptr;
    if (model == nullptr) {
        throw CNotSupportedException();
    }
    // Set only after the lookup succeeded, so it never names a control the window lacks.
    m_idLastControl = id;
    return *model;
}

void CDataExchange::Fail() {
    throw CUserException();
}

void CDataExchange::SetControlText(n640::ControlModel& model, const std::string& text) {
    m_pDlgWnd->SetTextOfModel(model, text);
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    ControlModel& model = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate != FALSE) {
        value = model.Text();
    } else if (model.Text() != value) {
        pDX->SetControlText(model, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeNumber(pDX, id, value);
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    ExchangeNumber(pDX, id, value);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& /*value*/, int maxChars) {
    // An id of 0 means no control has been prepared in this exchange yet.
    if (pDX->m_bSaveAndValidate != FALSE || pDX->m_idLastControl == 0) {
        return;
    }
    // A negative limit becomes 0 here, as the cast to size_t would otherwise turn it into a huge
    // one.
    pDX->PrepareCtrl(pDX->m_idLastControl)
        .SetTextLimit(static_cast<std::size_t>(maxChars < 0 ? 0 : maxChars));
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    ControlModel& model = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate != FALSE) {
        value = model.Check();
    } else {
        model.SetCheck(value);
    }
}

// Numbers the radio buttons by template order, not by id. With radio, edit, radio, and then a
// control with the group style, value 1 checks the second radio: the edit is skipped without being
// counted, and the last control ends the group.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
    pDX->PrepareCtrl(firstId);
    const std::vector<ControlModel*> models = pDX->m_pDlgWnd->ControlModels();
    std::size_t first = 0;
    // The search has no end test; it relies on PrepareCtrl having already thrown for an id the
    // window lacks.
    while (models[first]->Id() != firstId) {
        ++first;
    }
    if (pDX->m_bSaveAndValidate != FALSE) {
        value = -1;
    }
    int button = 0;
    for (std::size_t i = first; i < models.size(); ++i) {
        ControlModel& model = *models[i];
        // The first button usually carries the group style itself, so it must not end its own
        // group.
        if (i > first && model.HasStyle(n640::style::Group)) {
            break;
        }
        if (model.Kind() != ControlKind::RadioButton) {
            continue;
        }
        if (pDX->m_bSaveAndValidate != FALSE) {
            if (model.Check() == 1) {
                value = button;
            }
        } else {
            model.SetCheck(button == value ? 1 : 0);
        }
        ++button;
    }
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value) {
    ControlModel& model = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate != FALSE) {
        value = model.Text();
        return;
    }
    ShowSelectedOrText(pDX, model, model.FindPrefix(-1, value), value);
}

void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value) {
    ControlModel& model = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate != FALSE) {
        value = model.Text();
        return;
    }
    // An empty value skips the search and counts as no match, so an editable combo is emptied
    // instead of having an item selected.
    ShowSelectedOrText(pDX, model, value.empty() ? -1 : model.FindExact(-1, value), value);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    ControlModel& model = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate != FALSE) {
        index = model.CurSel();
    } else {
        // An index outside the list shows as no selection: with 3 items, 2 is the last one
        // accepted and 3 becomes -1.
        model.SetCurSel(index >= -1 && index < model.ItemCount() ? index : -1);
    }
}

void DDX_IPAddress(CDataExchange* pDX, int id, DWORD& value) {
    ControlModel& model = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate != FALSE) {
        value = model.AddressBlank() ? 0 : model.Address();
    } else {
        model.SetAddress(value);
    }
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    pDX->PrepareCtrl(id);
    // The exchange runs again with each UpdateData, so a member already bound to this control is
    // left alone.
    if (control.Model() == pDX->m_pDlgWnd->ControlModelOf(id)) {
        return;
    }
    if (!control.AttachToControl(*pDX->m_pDlgWnd, id)) {
        throw CNotSupportedException();
    }
}
