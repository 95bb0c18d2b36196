// The record dialog of the Zuv message and status windows: a modeless
// dialog inside the record view that binds the controls of its template to
// the record the view shows, in the order of the control table.
#include "signalling/zuvmsg_windows.h"

#include "common/doc_state.h"
#include "common/edit_masks.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"

IMPLEMENT_DYNAMIC(CZuvTwinRecDlg, CXchgRecDlg)
IMPLEMENT_DYNAMIC(CZuvMsgRecDlg, CZuvTwinRecDlg)
IMPLEMENT_DYNAMIC(CZuvStatusRecDlg, CZuvTwinRecDlg)

const std::vector<ZuvMsgControl>& GetZuvMsgControls(const ZuvMsgKeys& keys)
{
    using R = CUiCtrlRep;
    static const std::vector<ZuvMsgControl> messages = {
        {2392, 7316, R::CT_EDIT, 9285, 2411},  // "Текст сообщения:"
        {2393, 7317, R::CT_COMBO, 9086, 2412}, // "Система Zuv:"
        {2394, 7318, R::CT_COMBO, 9182, 2413}, // "Псевдоним персональности:"
        {2395, 7319, R::CT_COMBO, 9089, 2414}, // "Персональность:"
        {9857, 7328, R::CT_COMBO, 2712, 9856}, // "Группа:"
        {2397, 7320, R::CT_CHECK, 9112, 0},    // "Убрать Ekto / Nemra"
        {2398, 7321, R::CT_CHECK, 9111, 0},    // "Ожидание подтверждения"
        {2399, 7322, R::CT_COMBO, 9088, 2415}, // "Тон идентификации имени:"
    };
    static const std::vector<ZuvMsgControl> statuses = {
        {2400, 7331, R::CT_EDIT, 9285, 2406},  // "Обозначение статуса:"
        {2401, 7332, R::CT_COMBO, 9086, 2407}, // "Система Zuv:"
        {2402, 7333, R::CT_COMBO, 9182, 2408}, // "Псевдоним персональности:"
        {2403, 7334, R::CT_COMBO, 9089, 2409}, // "Персональность:"
        {9859, 7342, R::CT_COMBO, 2712, 9858}, // "Группа:"
        {2404, 7335, R::CT_CHECK, 9112, 0},    // "Убрать Ekto / Nemra"
        {2405, 7336, R::CT_CHECK, 9111, 0},    // "Ожидание подтверждения"
    };
    return &keys == &kZuvStatusKeys ? statuses : messages;
}

CZuvTwinRecDlg::CZuvTwinRecDlg(const ZuvMsgKeys& keys, UINT windowId, UINT captionId, Am_Slot_Key partKey, int flag,
                               CWnd* parent)
    : CXchgRecDlg(windowId, keys.dialog, captionId, partKey, flag, parent), m_keys(keys)
{
    RegisterZuvMsgWindowResources();
    Create(keys.dialog, parent);
}

void CZuvTwinRecDlg::DoDataExchange(CDataExchange* dx) { CXchgRecDlg::DoDataExchange(dx); }

BOOL CZuvTwinRecDlg::OnInitDialog()
{
    CXchgRecDlg::OnInitDialog();
    return TRUE;
}

void CZuvTwinRecDlg::PostNcDestroy()
{
    CXchgDlg::PostNcDestroy();
    delete this;
}

BOOL CZuvTwinRecDlg::ConnectDB(int recNum, const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetRecordAccess(m_keys.set, recNum, parents);
    const CDbRecSet set(DbPart(m_keys.set));
    for (const ZuvMsgControl& c : GetZuvMsgControls(m_keys)) {
        // A field the model does not have (the base group without Zuv on
        // JX): its control and label are not shown, and nothing is bound.
        if (set.Valid() && !set.GetPrototype().Get_Object(c.fieldKey).Valid()) {
            for (UINT id : {c.ctrlId, c.labelId})
                if (HWND control = id ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) {
                    ::ShowWindow(control, SW_HIDE);
                    ::EnableWindow(control, FALSE);
                }
            continue;
        }
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access);
        // The text takes what an alias may hold.
        if (c.fieldKey == m_keys.text)
            if (CUiEdit* edit = CUiEdit::FromDlgItem(this, static_cast<int>(c.ctrlId)))
                edit->SetMask(new CMaskAlias);
    }
    return TRUE;
}
