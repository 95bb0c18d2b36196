// The one-touch table (window and command 33900): one row per call, the
// columns type, number and text of the call (the text shows the chosen
// message or status and cannot be edited). It has no record view.
#pragma once

#include "buttons/onetouch.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"

constexpr UINT ID_FUNC_ONETOUCH = 33900;     // window and command id
constexpr UINT kOneTouchHelpContext = 133591;

class COneTouchTblDlg : public CudNonRecTblDlg {
    DECLARE_DYNAMIC(COneTouchTblDlg)
public:
    // (window id, title string, record-set key, parent window)
    COneTouchTblDlg(UINT windowId, UINT titleId, Am_Slot_Key setKey, CWnd* parent);
    BOOL ConnectDB(int row, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnShowTableHelp(WPARAM wParam, LPARAM lParam);
};

class COneTouchTblView : public CudNonRecVw {
    DECLARE_DYNCREATE(COneTouchTblView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    COneTouchTblDlg* GetTblDlg() const { return static_cast<COneTouchTblDlg*>(m_pChildWnd); }
};
