// Bound controls: the controls of a framework page or dialog, subclassed so
// that they answer the connect messages and keep their field and the
// control in step.
//
// What a bound control does:
// - shows its field: an edit its text (numbers in the connect record's
//   format, ranges with their decimals, texts limited to the field's length),
//   a combo box the field's choices with the present one selected (lists,
//   record references, range entries), a check box the bool, a radio group
//   the list index or number, a static the text;
// - follows the field: every change of the value, the choices, the
//   applicability (801: not applicable = disabled), the editable flag (802:
//   read-only) and the validity (800 false: the control is marked invalid,
//   window property UD_PROP_INVALID) shows at once;
// - writes the field when the user changes the control: a combo box or check
//   box at once, an edit when it loses the focus (or before a command runs),
//   an edit with an up-down buddy over a range also at every step, which goes
//   through the range's entries. The constraints run with the write. A value
//   the field refuses is not stored: the user is told why and the control
//   shows the field's value again;
// - refuses a connect record (answers 0) when the field is missing or does
//   not fit the control; such a control stays disabled, and the refusal goes
//   to the diagnostic log.
#pragma once

#include "platform/ud/ud_xchg.h"
#include "platform/ui/ui_mask.h"
#include "platform/win/window.h"

#include <functional>
#include <memory>
#include <vector>

// Window property set (value 1) on a control whose field is invalid.
extern const char* const UD_PROP_INVALID;

class CudSpinButton;

class CudCtrlBinding : public Am_Slot_Watcher {
public:
    explicit CudCtrlBinding(CWnd* control);
    ~CudCtrlBinding() override;

    // Takes a connect record (answers 1, the record is then owned) or
    // refuses it (answers 0; the caller keeps it). `rangeMessage`: it came
    // with WM_XCHG_CONNECT_RANGE.
    LRESULT Connect(int opType, CudConnectInfo* info, bool rangeMessage);
    void Disconnect();
    bool IsConnected() const { return m_info != nullptr; }
    CudConnectInfo* GetConnectInfo() const { return m_info.get(); }
    const Am_Object& GetField() const { return m_field; }
    int GetOpType() const { return m_nOpType; }

    // Field -> control. `force`: also over text the user has typed.
    void Show(bool force = false);
    // Control -> field; false when the value was refused. It passes the
    // gate every commit of a typed value passes (win::CommitThroughGate).
    bool Commit();
    // The same, from inside the gate (WM_TAVIK_COMMITVALUE). A refused text
    // stays in an edit or an editable combo as typed, selected, with the
    // focus (where it can take it); what else was refused shows the field's
    // value again.
    bool CommitNow();
    // A radio button of the group was clicked.
    bool CommitRadio(HWND clicked);
    // One step of the up-down buddy (delta > 0: up).
    void Step(int delta);
    // A notification code of the control (WM_COMMAND).
    void OnNotifyCode(UINT code);

    void Slot_Changed(const Am_Object& object, Am_Slot_Key key) override;

private:
    bool Fits(win::Kind kind, UdFieldKind fieldKind, bool rangeMessage) const;
    void ShowEnabled(bool applicable, bool editable);
    void ShowInvalid(bool invalid);
    void MarkModified();
    HWND FindSpin() const;

    CWnd* m_pCtrl;
    std::unique_ptr<CudConnectInfo> m_info;
    Am_Object m_field;
    UdFieldKind m_fieldKind = UdFieldKind::Missing;
    win::Kind m_ctrlKind = win::Kind::Generic;
    bool m_bRange = false;
    int m_nOpType = 0;
    HWND m_hSpin = nullptr;
    std::vector<HWND> m_radios;
    Am_Object m_watchedSet;
    std::string m_shownText;
    bool m_bShowing = false;
};

// A control the binding layer subclassed.
class CudBoundCtrl {
public:
    virtual ~CudBoundCtrl() = default;
    CudCtrlBinding& Binding() { return *m_pBinding; }
    // The bound control of a window, or null.
    static CudBoundCtrl* FromHandle(HWND hwnd);
    // Set while the parent routes a notification to the control itself, so
    // the reflected copy of it is not handled twice.
    bool m_bParentRouted = false;
    // Handles a notification of the control (from the parent or reflected).
    virtual void HandleCommand(UINT code) { m_pBinding->OnNotifyCode(code); }
    virtual BOOL HandleNotify(NMHDR* hdr, LRESULT* result) { (void)hdr; (void)result; return FALSE; }

protected:
    std::unique_ptr<CudCtrlBinding> m_pBinding;
};

class CudEdit : public CUiEdit, public CudBoundCtrl {
    DECLARE_DYNAMIC(CudEdit)
public:
    CudEdit();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override { delete this; }

private:
    bool m_bEnterGiven = false; // Enter's key gave the text; its character gives nothing more
};

class CudComboBox : public CComboBox, public CudBoundCtrl {
    DECLARE_DYNAMIC(CudComboBox)
public:
    CudComboBox();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override { delete this; }
};

// Check boxes and radio buttons.
class CudButton : public CButton, public CudBoundCtrl {
    DECLARE_DYNAMIC(CudButton)
public:
    CudButton();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void HandleCommand(UINT code) override;
    void PostNcDestroy() override { delete this; }
    // The binding of the radio group this button belongs to (null: its own).
    CudCtrlBinding* m_pGroupBinding = nullptr;
};

// The up-down buddy of a range edit: its steps go to the edit's binding.
class CudSpinButton : public CSpinButtonCtrl, public CudBoundCtrl {
    DECLARE_DYNAMIC(CudSpinButton)
public:
    CudSpinButton();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL HandleNotify(NMHDR* hdr, LRESULT* result) override;
    void PostNcDestroy() override { delete this; }
    CudCtrlBinding* m_pRangeBinding = nullptr;
};

class CudStatic : public CStatic, public CudBoundCtrl {
    DECLARE_DYNAMIC(CudStatic)
public:
    CudStatic();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }
};

// Subclasses every edit, combo box, check box, radio button, up-down control
// and static with an id of a dialog that no class object has taken yet.
void udSubclassControls(CWnd* dialog);

// Hands a WM_COMMAND or WM_NOTIFY of a bound control to the control, then
// runs `base` (the container's own handling); the copy the base reflects to
// the control is not handled again.
BOOL udRouteCommand(CWnd* container, WPARAM wParam, LPARAM lParam, const std::function<BOOL()>& base);
BOOL udRouteNotify(CWnd* container, WPARAM wParam, LPARAM lParam, LRESULT* result, const std::function<BOOL()>& base);

// Gives the value typed in the control that has the focus, when the focus is
// in `window` (win::CommitFocusedValueIn): what a window left or going has
// pending is only ever there. False when it was refused.
bool udCommitControls(CWnd* window);

// Connects control `ctrlId` of `dialog` to field `fieldKey` of `access`:
// makes the field access and the connect record, sends `message` with the
// operation type, and deletes the record when the control refuses it.
// Answers whether the control took it.
BOOL udConnectCtrl(CWnd* dialog, int ctrlId, Am_Slot_Key fieldKey, const CDbObjAccessPtr& access, int opType,
                   const char* format = nullptr, UINT message = WM_XCHG_CONNECT);

// The thread's notification lock-out window for a scope (binding a page).
class CudLockoutScope {
public:
    explicit CudLockoutScope(CWnd* window);
    ~CudLockoutScope();
    CudLockoutScope(const CudLockoutScope&) = delete;
    CudLockoutScope& operator=(const CudLockoutScope&) = delete;

private:
    HWND m_hPrevious;
};
