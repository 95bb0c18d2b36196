// The Zuv message window (window and command 33901) and the Zuv status
// window (33902): a record view holding one record dialog (templates 3002
// and 3003: the text, the Zuv system, the base personality with its alias
// and JX group, the two options and, for messages, the name-identification
// tone) and a table view with one row per record (seven columns for
// messages, six for statuses).
//
// Dialog templates come from RegisterZuvMsgWindowResources, the
// representations from Register{ZuvMsg,ZuvStatus}{,Tbl}WinReps.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"
#include "signalling/zuvmsg.h"

#include <vector>

constexpr UINT ID_FUNC_ZUVMSG = 33901;      // "С&ообщение Zuv\tCtrl + Alt + E"
constexpr UINT ID_FUNC_ZUVSTATUS = 33902;   // "&Статус Zuv\tCtrl + Shift + S"
constexpr UINT IDD_ZUVMSG = 3002;
constexpr UINT IDD_ZUVSTATUS = 3003;

// One control of the record dialog, in binding order.
struct ZuvMsgControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    int type;      // CUiCtrlRep kind: edit, combo box, check box
    UINT nameId;   // field-name string of its representation
    UINT labelId;  // 0: the control carries its own text
};
const std::vector<ZuvMsgControl>& GetZuvMsgControls(const ZuvMsgKeys& keys);

// One column of the table.
struct ZuvMsgColumn {
    int column;
    UINT nameId;
    int type;
    int flag;
    Am_Slot_Key fieldKey;
};
const std::vector<ZuvMsgColumn>& GetZuvMsgColumns(const ZuvMsgKeys& keys);

void RegisterZuvMsgWindowResources();

// The record dialog of either twin: binds the shown record's fields.
class CZuvTwinRecDlg : public CXchgRecDlg {
    DECLARE_DYNAMIC(CZuvTwinRecDlg)
public:
    CZuvTwinRecDlg(const ZuvMsgKeys& keys, UINT windowId, UINT captionId, Am_Slot_Key partKey, int flag,
                   CWnd* parent);
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    const ZuvMsgKeys& Keys() const { return m_keys; }

private:
    const ZuvMsgKeys& m_keys;
};

class CZuvMsgRecDlg : public CZuvTwinRecDlg {
    DECLARE_DYNAMIC(CZuvMsgRecDlg)
public:
    CZuvMsgRecDlg(UINT windowId, UINT captionId, Am_Slot_Key partKey, int flag, CWnd* parent)
        : CZuvTwinRecDlg(kZuvMsgKeys, windowId, captionId, partKey, flag, parent)
    {
    }
};
class CZuvStatusRecDlg : public CZuvTwinRecDlg {
    DECLARE_DYNAMIC(CZuvStatusRecDlg)
public:
    CZuvStatusRecDlg(UINT windowId, UINT captionId, Am_Slot_Key partKey, int flag, CWnd* parent)
        : CZuvTwinRecDlg(kZuvStatusKeys, windowId, captionId, partKey, flag, parent)
    {
    }
};

// The table of either twin, on template 161.
class CZuvTwinTblDlg : public CudRecTblDlg {
    DECLARE_DYNAMIC(CZuvTwinTblDlg)
public:
    CZuvTwinTblDlg(const ZuvMsgKeys& keys, UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent);
    BOOL ConnectDB(int row, const CDbParentArray& parents) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

protected:
    DECLARE_MESSAGE_MAP()
    // Help topic of the window's record dialog template.
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);

private:
    const ZuvMsgKeys& m_keys;
};

class CZuvMsgTblDlg : public CZuvTwinTblDlg {
    DECLARE_DYNAMIC(CZuvMsgTblDlg)
public:
    CZuvMsgTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
        : CZuvTwinTblDlg(kZuvMsgKeys, windowId, nameId, partKey, parent)
    {
    }
};
class CZuvStatusTblDlg : public CZuvTwinTblDlg {
    DECLARE_DYNAMIC(CZuvStatusTblDlg)
public:
    CZuvStatusTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
        : CZuvTwinTblDlg(kZuvStatusKeys, windowId, nameId, partKey, parent)
    {
    }
};

class CZuvMsgRecView : public CudSingleRecVw {
    DECLARE_DYNCREATE(CZuvMsgRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CZuvMsgRecDlg* GetDialog() const { return static_cast<CZuvMsgRecDlg*>(m_pChildWnd); }

protected:
    // The frame does not switch to the table by itself: the view does, on
    // "&Множественная запись".
    DECLARE_MESSAGE_MAP()
    void OnTable();
};

class CZuvStatusRecView : public CudSingleRecVw {
    DECLARE_DYNCREATE(CZuvStatusRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CZuvStatusRecDlg* GetDialog() const { return static_cast<CZuvStatusRecDlg*>(m_pChildWnd); }

protected:
    // The frame does not switch to the table by itself: the view does, on
    // "&Множественная запись".
    DECLARE_MESSAGE_MAP()
    void OnTable();
};

// "&Одиночная запись" and the window's own command switch back to the
// record view.
class CZuvMsgTblView : public CudTblVw {
    DECLARE_DYNCREATE(CZuvMsgTblView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CZuvMsgTblDlg* GetDialog() const { return static_cast<CZuvMsgTblDlg*>(m_pChildWnd); }
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnSingleRecord();
};

class CZuvStatusTblView : public CudTblVw {
    DECLARE_DYNCREATE(CZuvStatusTblView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CZuvStatusTblDlg* GetDialog() const { return static_cast<CZuvStatusTblDlg*>(m_pChildWnd); }
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnSingleRecord();
};
