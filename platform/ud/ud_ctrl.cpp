/*
 * Ties the controls of a dialog to fields of database records, in both directions. A connect
 * message hands a control a record of which field to show; the control's CudCtrlBinding takes it
 * over, watches the field's slots and redraws the control when one changes. User input goes back
 * through CommitNow, CommitRadio or Step, which write the field, mark the document modified when
 * something was stored, and then show what the field holds. The m_bShowing flag keeps these two
 * paths from feeding each other, and m_shownText tells typed text from text the field gave. The
 * dialog's windows have to be subclassed with udSubclassControls (or wrapped beforehand) before
 * udConnectCtrl can reach them, and udRouteCommand and udRouteNotify pass their notifications on.
 */
#include "platform/ud/ud_ctrl.h"

#include "platform/db/db_user_set.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"
#include "platform/win/clocale.h"
#include "platform/win/winuser.h"

#include <algorithm>

const char* const UD_PROP_INVALID = win::kInvalidMarkProp;

// The runtime class data is what DYNAMIC_DOWNCAST checks in Connect and Disconnect before a back
// pointer is set or cleared.
IMPLEMENT_DYNAMIC(CudEdit, CUiEdit)
IMPLEMENT_DYNAMIC(CudComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CudButton, CButton)
IMPLEMENT_DYNAMIC(CudSpinButton, CSpinButtonCtrl)
IMPLEMENT_DYNAMIC(CudStatic, CStatic)

namespace {

// A handle with no window behind it counts as Generic, which Fits refuses and udSubclassControls
// leaves alone.
win::Kind KindOf(HWND hwnd)
{
    win::Window* w = win::WindowFromHandle(hwnd);
    return w ? w->kind : win::Kind::Generic;
}

// The low two bits of a combo style are a number, not flags: simple is 1, drop-down 2, drop-down
// list 3. Testing 3 & CBS_SIMPLE would wrongly be non-zero, so the masked value is compared as a
// whole.
bool IsEditableCombo(HWND hwnd)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongPtr(hwnd, GWL_STYLE));
    return (style & 0x3) == CBS_DROPDOWN || (style & 0x3) == CBS_SIMPLE;
}

// The slots of a field that change what its control shows.
const Am_Slot_Key kWatchedSlots[] = {SLOT_VALUE,     SLOT_LIST_INDEX,    SLOT_CHOICE_LIST, SLOT_APPLICABLE,
                                     SLOT_VALID,     SLOT_EDITABLE,      SLOT_MAX_LENGTH,  SLOT_RANGE_CUR_INDEX,
                                     SLOT_RANGE_MAX_INDEX, SLOT_RANGE_MAX, SLOT_RANGE_MIN, SLOT_RANGE_STEP};

} // namespace

// ---- CudCtrlBinding --------------------------------------------------------------------------------

CudCtrlBinding::CudCtrlBinding(CWnd* control) : m_pCtrl(control) {}

// Disconnect takes back the pointers that the spin and the radio buttons hold to this binding;
// otherwise their next click would go to a destroyed object.
CudCtrlBinding::~CudCtrlBinding() { Disconnect(); }

// Decides which kinds of field a control can carry. The range message narrows an edit to the four
// kinds that Step knows how to move; a kind added to one of the two belongs in the other as well.
bool CudCtrlBinding::Fits(win::Kind kind, UdFieldKind f, bool rangeMessage) const
{
    if (f == UdFieldKind::Missing) return false;
    switch (kind) {
    case win::Kind::Edit:
        if (rangeMessage)
            return f == UdFieldKind::Range || f == UdFieldKind::List || f == UdFieldKind::Int || f == UdFieldKind::Long;
        return true;
    case win::Kind::ComboBox:
        if (f == UdFieldKind::List || f == UdFieldKind::RecRef || f == UdFieldKind::Range) return true;
        // A plain drop-down list can only offer choices, so it stops at the kinds above. An
        // editable combo also takes fields whose value is typed, except Bool.
        return IsEditableCombo(m_pCtrl->m_hWnd) && f != UdFieldKind::Bool;
    case win::Kind::CheckBox:
        return f == UdFieldKind::Bool || f == UdFieldKind::Int || f == UdFieldKind::Long;
    case win::Kind::RadioButton:
        return f == UdFieldKind::List || f == UdFieldKind::Int || f == UdFieldKind::Long || f == UdFieldKind::Bool;
    case win::Kind::Static:
        return !rangeMessage;
    default:
        return false;
    }
}

// Prefers the up-down control that names this edit as its buddy, wherever it stands among the
// siblings. Failing that, the very next window is taken if it is an up-down control, even when it
// has no buddy set.
HWND CudCtrlBinding::FindSpin() const
{
    HWND self = m_pCtrl->m_hWnd;
    HWND parent = ::GetParent(self);
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        win::Window* w = win::WindowFromHandle(child);
        if (w && w->kind == win::Kind::Spin && w->spin.buddy == self) return child;
    }
    HWND next = ::GetWindow(self, GW_HWNDNEXT);
    return (next && KindOf(next) == win::Kind::Spin) ? next : nullptr;
}

// Returns 1 when the binding has taken ownership of info, and 0 when info stays with the sender,
// who must delete it. Keep every refusal ahead of m_info.reset, or info would be deleted twice.
LRESULT CudCtrlBinding::Connect(int opType, CudConnectInfo* info, bool rangeMessage)
{
    // The old field is dropped before the new one is judged, so a failed connect leaves the
    // control unbound rather than tied to its former field.
    Disconnect();
    if (!info || !m_pCtrl || !m_pCtrl->m_hWnd) return 0;
    Am_Object field = info->GetField();
    UdFieldKind fieldKind = udGetFieldKind(field);
    win::Kind kind = KindOf(m_pCtrl->m_hWnd);
    if (!Fits(kind, fieldKind, rangeMessage)) {
        win::Log(win::FormatC("Falied to connect ctrl %u with slotID %u\n", static_cast<unsigned>(m_pCtrl->GetDlgCtrlID()),
                              static_cast<unsigned>(info->GetFieldKey())));
        // A control that cannot carry its field is disabled, so the user cannot enter values that
        // would go nowhere.
        m_pCtrl->EnableWindow(FALSE);
        return 0;
    }
    m_info.reset(info);
    m_field = field;
    m_fieldKind = fieldKind;
    m_ctrlKind = kind;
    m_bRange = rangeMessage;
    m_nOpType = opType;
    // A change of any of these slots comes back through Slot_Changed.
    for (Am_Slot_Key key : kWatchedSlots) m_field.Watch(key, this);
    // A record reference depends on more than its own slots: records added to or removed from the
    // set it points into change the list without touching the field, so that list is watched too.
    if (fieldKind == UdFieldKind::RecRef) {
        m_watchedSet = CDbRecRefIndex(field).GetRecSet();
        if (m_watchedSet.Valid()) m_watchedSet.Watch(SLOT_RECORD_LIST, this);
    }
    // Zero stands for no limit of the field's own. An edit then gets 32767, while a text field of
    // length 20 gives 20 to either control. The std::max below keeps a negative length from
    // turning into a huge WPARAM.
    const int textLimit = fieldKind == UdFieldKind::Text ? udFieldMaxLength(field) : 0;
    // An editable combo takes no more of a text than the field holds, as an edit does.
    if (kind == win::Kind::ComboBox) m_pCtrl->SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(std::max(textLimit, 0)));
    if (kind == win::Kind::Edit) {
        m_pCtrl->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(textLimit > 0 ? textLimit : 32767));
        if (rangeMessage) {
            m_hSpin = FindSpin();
            if (m_hSpin) {
                // With this pointer the arrows reach Step of the edit's binding. The spin's own
                // binding is never connected.
                if (auto* spin = DYNAMIC_DOWNCAST(CudSpinButton, CWnd::FromHandlePermanent(m_hSpin)))
                    spin->m_pRangeBinding = this;
                DWORD style = static_cast<DWORD>(::GetWindowLongPtr(m_hSpin, GWL_STYLE));
                // The edit shows the value; the up-down control only steps.
                ::SetWindowLongPtr(m_hSpin, GWL_STYLE, static_cast<LONG_PTR>(style & ~UDS_SETBUDDYINT));
                ::SendMessage(m_hSpin, UDM_SETRANGE32, 0, 100);
                ::SendMessage(m_hSpin, UDM_SETPOS32, 0, 50);
            }
        }
    }
    if (kind == win::Kind::RadioButton) {
        HWND h = m_pCtrl->m_hWnd;
        // The position in m_radios is the choice number, counted from 0. For radio buttons A, B, C
        // followed by D with WS_GROUP, connecting A collects A, B and C, and C stands for choice
        // 2. Connecting B would start the count at B, so the group's first button is the one to
        // connect.
        m_radios.push_back(h);
        for (HWND next = ::GetWindow(h, GW_HWNDNEXT); next && KindOf(next) == win::Kind::RadioButton;
             next = ::GetWindow(next, GW_HWNDNEXT)) {
            if (static_cast<DWORD>(::GetWindowLongPtr(next, GWL_STYLE)) & WS_GROUP) break;
            m_radios.push_back(next);
        }
        // The first button gets the pointer as well, so clicks on all buttons of the group take
        // the same way through CommitRadio.
        for (HWND r : m_radios)
            if (auto* b = DYNAMIC_DOWNCAST(CudButton, CWnd::FromHandlePermanent(r))) b->m_pGroupBinding = this;
    }
    // Forced, because m_shownText is empty after Disconnect: an empty field would otherwise look
    // already shown, and the text from the dialog template would stay.
    Show(true);
    return 1;
}

// Can be called on a binding that was never connected. Back pointers are cleared only where they
// still point here, since another binding may have claimed the button or spin since. An empty
// m_info is what the other methods take as unbound; m_ctrlKind keeps its old value.
void CudCtrlBinding::Disconnect()
{
    Unwatch_All();
    for (HWND r : m_radios)
        if (auto* b = DYNAMIC_DOWNCAST(CudButton, CWnd::FromHandlePermanent(r)); b && b->m_pGroupBinding == this)
            b->m_pGroupBinding = nullptr;
    m_radios.clear();
    if (m_hSpin)
        if (auto* spin = DYNAMIC_DOWNCAST(CudSpinButton, CWnd::FromHandlePermanent(m_hSpin));
            spin && spin->m_pRangeBinding == this)
            spin->m_pRangeBinding = nullptr;
    m_hSpin = nullptr;
    m_watchedSet = Am_Object();
    m_field = Am_Object();
    m_fieldKind = UdFieldKind::Missing;
    m_info.reset();
    m_shownText.clear();
}

// Not forced, so a change of, say, the editable flag does not wipe out what the user is typing.
// Changes that arrive while Show is running are skipped.
void CudCtrlBinding::Slot_Changed(const Am_Object&, Am_Slot_Key)
{
    if (!m_bShowing) Show(false);
}

// An edit that may not be changed becomes read-only instead of disabled, so its text can still be
// selected and copied. A static ignores editable, as nobody types into it; other kinds need both
// flags to be enabled.
void CudCtrlBinding::ShowEnabled(bool applicable, bool editable)
{
    HWND h = m_pCtrl->m_hWnd;
    if (m_ctrlKind == win::Kind::Edit) {
        ::EnableWindow(h, applicable ? TRUE : FALSE);
        bool readOnly = !editable;
        win::Window* w = win::WindowFromHandle(h);
        if (w && w->edit.readOnly != readOnly) ::SendMessage(h, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
        if (m_hSpin) ::EnableWindow(m_hSpin, (applicable && editable) ? TRUE : FALSE);
        return;
    }
    BOOL on = (applicable && editable) ? TRUE : FALSE;
    if (m_ctrlKind == win::Kind::Static) on = applicable ? TRUE : FALSE;
    ::EnableWindow(h, on);
    for (HWND r : m_radios) ::EnableWindow(r, on);
}

void CudCtrlBinding::ShowInvalid(bool invalid)
{
    // A radio group is marked on all of its buttons, since they stand for one field.
    std::vector<HWND> windows = m_radios.empty() ? std::vector<HWND>{m_pCtrl->m_hWnd} : m_radios;
    for (HWND h : windows) {
        // The presence of the property is the mark. The stored 1 merely has to differ from null,
        // which GetProp returns when the property is missing.
        bool marked = ::GetProp(h, UD_PROP_INVALID) != nullptr;
        if (marked == invalid) continue;
        if (invalid)
            ::SetProp(h, UD_PROP_INVALID, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(1)));
        else
            ::RemoveProp(h, UD_PROP_INVALID);
        // Setting a property does not redraw a window, so the change is announced here, and only
        // when the mark really flipped.
        win::NotifyChanged(h, win::ChangeStyle);
    }
}

// Brings the control in line with the field. Each part is compared first and sent only when it
// differs, which avoids needless notifications and redrawing. With force, typed text is replaced
// too.
void CudCtrlBinding::Show(bool force)
{
    if (!m_info || !m_pCtrl || !m_pCtrl->m_hWnd || m_bShowing) return;
    // Filling a control can make it send the same notifications as a user's action; while the flag
    // is set, CommitNow and CommitRadio return at once. No scope object clears it, so any return
    // added below must reset it first, as the one for a vanished field does.
    m_bShowing = true;
    HWND h = m_pCtrl->m_hWnd;
    const CudFormat* format = m_info->GetFormat();
    if (!m_field.Valid()) {
        // The field is gone (its record was deleted): nothing to show.
        ::EnableWindow(h, FALSE);
        m_bShowing = false;
        return;
    }
    ShowEnabled(udIsApplicable(m_field), udIsEditable(m_field));
    ShowInvalid(!udIsValid(m_field));
    switch (m_ctrlKind) {
    case win::Kind::Edit:
    case win::Kind::Static: {
        // Example: the field gave "5" and the user has typed "57". An unforced show still gets
        // "5", equal to m_shownText, and leaves "57" alone; a forced one puts "5" back.
        std::string text = udFieldText(m_field, format);
        // Text the user is typing stays unless the field itself changed.
        if (force || text != m_shownText) {
            if (win::GetText(h) != text) ::SetWindowText(h, text.c_str());
            m_shownText = text;
        }
        break;
    }
    case win::Kind::ComboBox: {
        std::vector<std::string> choices = udFieldChoices(m_field, format);
        win::Window* w = win::WindowFromHandle(h);
        // The list is refilled only when its items differ, because CB_RESETCONTENT also drops the
        // selection and the text in the edit part.
        bool same = w && w->combo.items.size() == choices.size();
        for (size_t i = 0; same && i < choices.size(); ++i) same = w->combo.items[i].text == choices[i];
        if (!same) {
            ::SendMessage(h, CB_RESETCONTENT, 0, 0);
            for (const std::string& c : choices) ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.c_str()));
        }
        // The order matters: refilling loses the selection, and setting a selection overwrites the
        // text of an editable combo. So items come first, then the selection, then the text.
        int sel = udFieldChoiceIndex(m_field);
        if (static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0)) != sel)
            ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
        if (IsEditableCombo(h)) {
            std::string text = udFieldText(m_field, format);
            if ((force || text != m_shownText) && win::GetText(h) != text) ::SetWindowText(h, text.c_str());
            m_shownText = text;
        }
        break;
    }
    case win::Kind::CheckBox: {
        UINT check = m_field.Get(SLOT_VALUE).AsBool() ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<UINT>(::SendMessage(h, BM_GETCHECK, 0, 0)) != check) ::SendMessage(h, BM_SETCHECK, check, 0);
        break;
    }
    case win::Kind::RadioButton: {
        // With -1 no button is checked. For fields other than lists the value itself is the
        // button's number from 0, so a value of 2 checks the third button.
        int index = -1;
        if (m_fieldKind == UdFieldKind::List)
            index = udFieldChoiceIndex(m_field);
        else
            index = static_cast<int>(m_field.Get(SLOT_VALUE).AsLong());
        for (size_t i = 0; i < m_radios.size(); ++i) {
            UINT check = static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED;
            if (static_cast<UINT>(::SendMessage(m_radios[i], BM_GETCHECK, 0, 0)) != check)
                ::SendMessage(m_radios[i], BM_SETCHECK, check, 0);
        }
        break;
    }
    default: break;
    }
    m_bShowing = false;
}

void CudCtrlBinding::MarkModified()
{
    if (CDocument* doc = udDocumentOf(m_pCtrl)) doc->SetModifiedFlag(TRUE);
}

// Commits that the control starts itself pass through the gate. WM_TAVIK_COMMITVALUE calls
// CommitNow directly, so code needed on both ways belongs in CommitNow.
bool CudCtrlBinding::Commit()
{
    return win::CommitThroughGate([this] { return CommitNow(); });
}

// Writes the control's state to the field. True means nothing was refused, which includes an
// unbound control, a deleted field and untouched text; false means the value was not accepted.
bool CudCtrlBinding::CommitNow()
{
    if (!m_info || m_bShowing || !m_pCtrl->m_hWnd) return true;
    if (!m_field.Valid()) return true;
    HWND h = m_pCtrl->m_hWnd;
    const CudFormat* format = m_info->GetFormat();
    UdWriteResult result;
    bool typed = false; // the value written is text the user typed
    switch (m_ctrlKind) {
    case win::Kind::Edit: {
        std::string text = win::GetText(h);
        // Compared with the text last shown, not with the stored value. If a format shows 1.234 as
        // "1.23", passing through the edit must not write 1.23 back and lose the last digit.
        if (text == m_shownText) return true; // nothing typed
        typed = true;
        result = udWriteFieldText(m_field, text, format);
        break;
    }
    case win::Kind::ComboBox:
        // Text counts as typed only while the list selection still matches the field. Once the
        // selection has moved, the text belongs to the picked item and the choice is written
        // instead.
        typed = IsEditableCombo(h) && win::GetText(h) != m_shownText &&
                static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0)) == udFieldChoiceIndex(m_field);
        if (typed)
            result = udWriteFieldText(m_field, win::GetText(h), format);
        else
            result = udWriteFieldChoice(m_field, static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0)));
        break;
    case win::Kind::CheckBox:
        result = udWriteFieldBool(m_field, ::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED);
        break;
    case win::Kind::RadioButton: {
        for (size_t i = 0; i < m_radios.size(); ++i)
            if (::SendMessage(m_radios[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
                result = udWriteFieldChoice(m_field, static_cast<int>(i));
                break;
            }
        break;
    }
    default: return true;
    }
    // An accepted write that stored nothing leaves the document unmodified.
    if (result.IsStored()) MarkModified();
    if (!result.IsRefused()) {
        // The field decides what the control shows: its value as stored, or
        // the value a constraint put back.
        if (::IsWindow(h)) Show(true);
        return true;
    }
    // While the user is in another program a refused value waits as typed:
    // nothing is said, nothing moves.
    if (win::CommitIsQuiet()) return false;
    udShowRefusal(result);
    // The window may be gone once the refusal has been shown. The handle is a local copy, so it
    // can be tested before the control is used again.
    if (!::IsWindow(h)) return false;
    // A refused value keeps the user at the control that refused it (where
    // the focus was going, it goes no further). Typed text stays as typed,
    // selected to be corrected, as in a refused cell; a choice, or a control
    // that cannot keep the focus, shows the field's value again.
    const bool keepsFocus = ::IsWindowVisible(h) && ::IsWindowEnabled(h);
    if (!typed || !keepsFocus) Show(true);
    if (keepsFocus && ::IsWindow(h)) win::FocusControl(h);
    return false;
}

// Writes the position of the clicked button, without asking which one is checked. The forced show
// afterwards moves the check back when the choice was refused. A handle outside the group falls
// back to Commit, which does look at the check states.
bool CudCtrlBinding::CommitRadio(HWND clicked)
{
    if (!m_info || m_bShowing) return true;
    auto it = std::find(m_radios.begin(), m_radios.end(), clicked);
    if (it == m_radios.end()) return Commit();
    UdWriteResult result = udWriteFieldChoice(m_field, static_cast<int>(it - m_radios.begin()));
    if (result.IsStored()) MarkModified();
    if (result.IsRefused()) udShowRefusal(result);
    Show(true);
    return !result.IsRefused();
}

// Moves the field one step. Only the sign of delta counts, so a delta of 5 from a held arrow is
// still a single step. What one step means depends on the field's kind.
void CudCtrlBinding::Step(int delta)
{
    if (!m_info || !m_field.Valid() || delta == 0) return;
    if (!udIsApplicable(m_field) || !udIsEditable(m_field)) return;
    // Typed text is written first, then stepped from.
    if (win::GetText(m_pCtrl->m_hWnd) != m_shownText && !Commit()) return;
    bool up = delta > 0;
    UdWriteResult result;
    switch (m_fieldKind) {
    case UdFieldKind::Range: {
        CDbRange range(m_field);
        Am_Value before = range.GetValue();
        // Spin does not give a write result, so one is put together here: rejected when the last
        // edit failed, stored when the value really changed. A step that ends on the same value
        // leaves the document unmarked.
        if (range.Spin(up)) {
            if (Am_Last_Edit_Failed()) {
                result.kind = UdWriteResult::Rejected;
                result.message = "Значение не принято.";
            } else if (range.GetValue() != before)
                result.kind = UdWriteResult::Stored;
        }
        break;
    }
    case UdFieldKind::List: {
        CDbListInfo list(m_field);
        // The list's index counts from 1, the written choice from 0. In a list of three, stepping
        // up from 2 gives 3 and writes choice 2; stepping up from 3 gives 4 and writes nothing, so
        // the ends do not wrap around.
        int index = list.GetIndex() + (up ? 1 : -1);
        if (index >= 1 && index <= list.GetCount()) result = udWriteFieldChoice(m_field, index - 1);
        break;
    }
    case UdFieldKind::Int:
    case UdFieldKind::Long: {
        long v = m_field.Get(SLOT_VALUE).AsLong() + (up ? 1 : -1);
        // Goes through the same function as typed text, so a stepped number meets the same checks.
        result = udWriteFieldText(m_field, std::to_string(v));
        break;
    }
    default: break;
    }
    if (result.IsStored()) {
        dbNoteSetByUser(m_field);
        MarkModified();
    }
    if (result.IsRefused()) udShowRefusal(result);
    Show(true);
}

void CudCtrlBinding::OnNotifyCode(UINT code)
{
    // This test has to come first: m_ctrlKind outlives Disconnect and alone does not show that the
    // control is bound.
    if (!m_info) return;
    switch (m_ctrlKind) {
    case win::Kind::ComboBox:
        // Text typed into an editable combo is given as the focus leaves it
        // (CudComboBox's WM_KILLFOCUS), once.
        if (code == CBN_SELCHANGE || code == CBN_SELENDOK) Commit();
        break;
    case win::Kind::CheckBox:
        if (code == BN_CLICKED) Commit();
        break;
    default: break; // an edit gives its text as the focus leaves it (CudEdit's WM_KILLFOCUS), once
    }
}

// ---- The bound control classes ------------------------------------------------------------------

CudBoundCtrl* CudBoundCtrl::FromHandle(HWND hwnd)
{
    // Only windows with a permanent CWnd can be bound controls. For others the lookup gives null,
    // and dynamic_cast passes null through, so callers need a single test.
    return dynamic_cast<CudBoundCtrl*>(CWnd::FromHandlePermanent(hwnd));
}

namespace {

bool IsConnectMessage(UINT message) { return message == WM_XCHG_CONNECT || message == WM_XCHG_CONNECT_RANGE; }

LRESULT ConnectFrom(CudCtrlBinding& binding, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The operation type travels in wParam and the connect record in lParam. The sender reads the
    // result to learn who owns the record.
    return binding.Connect(static_cast<int>(wParam), reinterpret_cast<CudConnectInfo*>(lParam),
                           message == WM_XCHG_CONNECT_RANGE);
}

// A reflected WM_COMMAND, unless the parent already handed it over.
void Reflected(CudBoundCtrl* ctrl, UINT message, WPARAM wParam)
{
    // Without this test a command already handled by udRouteCommand would be handled again when
    // the container reflects it to the control.
    if (ctrl->m_bParentRouted) return;
    if (message == WM_COMMAND || message == WM_COMMAND + WM_REFLECT_BASE) ctrl->HandleCommand(HIWORD(wParam));
}

} // namespace

CudEdit::CudEdit() { m_pBinding = std::make_unique<CudCtrlBinding>(this); }

LRESULT CudEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsConnectMessage(message)) return ConnectFrom(*m_pBinding, message, wParam, lParam);
    if (message == WM_TAVIK_COMMITVALUE) return m_pBinding->CommitNow() ? 0 : VALUE_REFUSED;
    if (message == WM_KILLFOCUS) {
        // The edit finishes its own loss of focus first, since a refused commit may move the focus
        // straight back. The window may also be destroyed meanwhile, hence the test of m_hWnd.
        LRESULT r = CUiEdit::WindowProc(message, wParam, lParam);
        if (m_hWnd) m_pBinding->Commit();
        return r;
    }
    if ((message == WM_KEYDOWN && wParam == VK_RETURN) || (message == WM_CHAR && wParam == '\r')) {
        // In a multi-line edit Enter is part of the text and goes on to the base class.
        if (!(GetStyle() & ES_MULTILINE)) {
            // Enter gives the text once: its key, or its character alone
            // when no key went before it.
            const bool given = message == WM_CHAR && m_bEnterGiven;
            // Traced for one press: the key finds given false, sets the flag and commits; its
            // character finds given true, clears the flag and does not commit. A second character
            // without a key commits again.
            m_bEnterGiven = message == WM_KEYDOWN;
            if (!given) m_pBinding->Commit();
            if (message == WM_CHAR) return 0;
        }
    } else if (message == WM_KEYDOWN || message == WM_CHAR) {
        m_bEnterGiven = false;
    }
    return CUiEdit::WindowProc(message, wParam, lParam);
}

BOOL CudEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    Reflected(this, message, wParam);
    return CUiEdit::OnChildNotify(message, wParam, lParam, result);
}

CudComboBox::CudComboBox() { m_pBinding = std::make_unique<CudCtrlBinding>(this); }

LRESULT CudComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsConnectMessage(message)) return ConnectFrom(*m_pBinding, message, wParam, lParam);
    if (message == WM_TAVIK_COMMITVALUE) return m_pBinding->CommitNow() ? 0 : VALUE_REFUSED;
    // A plain drop-down list has nothing left to give here, as its choice was written when it was
    // picked.
    if (message == WM_KILLFOCUS && IsEditableCombo(m_hWnd)) {
        LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        if (m_hWnd) m_pBinding->Commit();
        return r;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

BOOL CudComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    Reflected(this, message, wParam);
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

CudButton::CudButton() { m_pBinding = std::make_unique<CudCtrlBinding>(this); }

// Buttons need no commit on focus loss or on request, because a click writes its value at once.
LRESULT CudButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsConnectMessage(message)) return ConnectFrom(*m_pBinding, message, wParam, lParam);
    return CButton::WindowProc(message, wParam, lParam);
}

void CudButton::HandleCommand(UINT code)
{
    if (code != BN_CLICKED) return;
    // The group comes first, because buttons after the first have an unconnected binding of their
    // own, and OnNotifyCode does nothing for radio buttons.
    if (m_pGroupBinding)
        m_pGroupBinding->CommitRadio(m_hWnd);
    else
        m_pBinding->OnNotifyCode(code);
}

BOOL CudButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    Reflected(this, message, wParam);
    return CButton::OnChildNotify(message, wParam, lParam, result);
}

CudSpinButton::CudSpinButton() { m_pBinding = std::make_unique<CudCtrlBinding>(this); }

LRESULT CudSpinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsConnectMessage(message)) {
        // An up-down control is bound through its buddy edit.
        win::Log(win::FormatC("Falied to connect ctrl %u with slotID %u\n", static_cast<unsigned>(GetDlgCtrlID()),
                              static_cast<unsigned>(lParam ? reinterpret_cast<CudConnectInfo*>(lParam)->GetFieldKey() : 0)));
        // Zero leaves the connect record with its sender.
        return 0;
    }
    return CSpinButtonCtrl::WindowProc(message, wParam, lParam);
}

BOOL CudSpinButton::HandleNotify(NMHDR* hdr, LRESULT* result)
{
    // Without a bound edit the notification is left unhandled, so the container can still act on
    // it.
    if (!hdr || hdr->code != UDN_DELTAPOS || !m_pRangeBinding) return FALSE;
    auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
    m_pRangeBinding->Step(nm->iDelta);
    if (result) *result = 1; // the control itself does not move
    return TRUE;
}

BOOL CudSpinButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!m_bParentRouted && (message == WM_NOTIFY || message == WM_NOTIFY + WM_REFLECT_BASE) &&
        HandleNotify(reinterpret_cast<NMHDR*>(lParam), result))
        return TRUE;
    return CSpinButtonCtrl::OnChildNotify(message, wParam, lParam, result);
}

CudStatic::CudStatic() { m_pBinding = std::make_unique<CudCtrlBinding>(this); }

LRESULT CudStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsConnectMessage(message)) return ConnectFrom(*m_pBinding, message, wParam, lParam);
    return CStatic::WindowProc(message, wParam, lParam);
}

// ---- Helpers ----------------------------------------------------------------------------------------------

void udSubclassControls(CWnd* dialog)
{
    if (!dialog || !dialog->m_hWnd) return;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Windows already wrapped keep their object. This also makes a second call on the same
        // dialog harmless to controls bound by the first.
        if (CWnd::FromHandlePermanent(child)) continue;
        CWnd* wnd = nullptr;
        switch (KindOf(child)) {
        case win::Kind::Edit: wnd = new CudEdit; break;
        case win::Kind::ComboBox: wnd = new CudComboBox; break;
        case win::Kind::CheckBox:
        case win::Kind::RadioButton: wnd = new CudButton; break;
        case win::Kind::Spin: wnd = new CudSpinButton; break;
        case win::Kind::Static: {
            // Labels that share the "no id" value, seen as -1 or as 0xFFFF when cut to 16 bits,
            // cannot be addressed one by one, so they are not wrapped.
            int id = ::GetDlgCtrlID(child);
            if (id != 0 && id != -1 && id != 0xFFFF) wnd = new CudStatic;
            break;
        }
        default: break;
        }
        // A wrapper that could not attach has no window to belong to and is freed here.
        if (wnd && !wnd->SubclassWindow(child)) delete wnd;
    }
}

// The bound control acts first, so the container's own handler in base already finds the field
// written. Commands from menus and accelerators have no control in lParam and go straight to base.
BOOL udRouteCommand(CWnd* container, WPARAM wParam, LPARAM lParam, const std::function<BOOL()>& base)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    CudBoundCtrl* ctrl = control ? CudBoundCtrl::FromHandle(control) : nullptr;
    bool locked = container && AfxGetThreadState()->m_hLockoutNotifyWindow == container->m_hWnd;
    if (ctrl && !locked) {
        ctrl->HandleCommand(HIWORD(wParam));
        // The control may be gone after its handling.
        ctrl = ::IsWindow(control) ? CudBoundCtrl::FromHandle(control) : nullptr;
        // While base runs, the flag tells the control that a reflected copy of this command is
        // already done.
        if (ctrl) ctrl->m_bParentRouted = true;
    }
    BOOL r = base();
    // The handler may have destroyed the control, or another object may now own the handle, so the
    // flag is cleared only after the same object is found again.
    if (ctrl && ::IsWindow(control) && CudBoundCtrl::FromHandle(control) == ctrl) ctrl->m_bParentRouted = false;
    return r;
}

BOOL udRouteNotify(CWnd* container, WPARAM, LPARAM lParam, LRESULT* result, const std::function<BOOL()>& base)
{
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    HWND control = hdr ? hdr->hwndFrom : nullptr;
    CudBoundCtrl* ctrl = control ? CudBoundCtrl::FromHandle(control) : nullptr;
    bool locked = container && AfxGetThreadState()->m_hLockoutNotifyWindow == container->m_hWnd;
    // Unlike a command, a notification the control has handled does not reach base at all.
    if (ctrl && !locked && ctrl->HandleNotify(hdr, result)) return TRUE;
    return base();
}

// Asks only the control with the focus: the others gave their text when the focus left them. A
// missing window has nothing to refuse and counts as success.
bool udCommitControls(CWnd* window)
{
    return !window || !window->m_hWnd || win::CommitFocusedValueIn(window->m_hWnd);
}

BOOL udConnectCtrl(CWnd* dialog, int ctrlId, Am_Slot_Key fieldKey, const CDbObjAccessPtr& access, int opType,
                   const char* format, UINT message)
{
    if (!dialog || !dialog->m_hWnd) return FALSE;
    CudFormat fmt(format);
    auto* info = new CudConnectInfo(new CDbFieldAccess(fieldKey, access), format ? &fmt : nullptr, false, true);
    // Zero comes back when the control does not exist, does not know the message or refuses the
    // field. In these cases the record is still ours and is deleted below; otherwise the binding
    // owns it.
    LRESULT taken = ::SendDlgItemMessage(dialog->m_hWnd, ctrlId, message, static_cast<WPARAM>(opType),
                                         reinterpret_cast<LPARAM>(info));
    if (!taken) {
        // Logged here only for a missing control, since a bound control logs its own refusal.
        if (!::GetDlgItem(dialog->m_hWnd, ctrlId))
            win::Log(win::FormatC("Falied to connect ctrl %u with slotID %u\n", static_cast<unsigned>(ctrlId),
                                  static_cast<unsigned>(fieldKey)));
        delete info;
        return FALSE;
    }
    return TRUE;
}

// The former window is kept and put back by the destructor, so scopes can be nested as long as
// they end in reverse order. A null window lifts the lockout for the length of the scope.
CudLockoutScope::CudLockoutScope(CWnd* window)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    m_hPrevious = state->m_hLockoutNotifyWindow;
    state->m_hLockoutNotifyWindow = window ? window->m_hWnd : nullptr;
}

CudLockoutScope::~CudLockoutScope() { AfxGetThreadState()->m_hLockoutNotifyWindow = m_hPrevious; }
