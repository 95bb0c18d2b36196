// The record page and the table dialog that bind by the tables of their
// window, and the masks they attach.
#include "tones/tones_windows.h"

#include "common/edit_masks.h"
#include "platform/ui/ui_mask.h"
#include "platform/win/winmsg.h"
#include "platform/mfc/mfc_app.h"
#include "tones/dtmf_windows.h"
#include "tones/phone_windows.h"
#include "tones/pilvan_windows.h"

// Binds dialog controls and table columns to record fields from data tables, so a new field needs
// a table entry rather than code. A page looks up its controls by its template id and connects
// them one at a time, while a table dialog keeps a reference to its column list and connects a
// whole row through the shared helper. Both take their edit masks from MakeTonesMask.
IMPLEMENT_DYNAMIC(CTonesRecPage, CudRecPage)
IMPLEMENT_DYNAMIC(CTonesTblDlg, CudRecTblDlg)

CUiEditMask* MakeTonesMask(TonesMask mask)
{
    // Each call allocates a new mask, so no two fields share one.
    switch (mask) {
    case TonesMask::None: return nullptr;
    case TonesMask::Num: return new CUiMaskNum;
    case TonesMask::Decimal1: return new CUiMaskDecimal(1);
    case TonesMask::DtmfDigits: return new CMaskDtmfDigits;
    case TonesMask::Alias: return new CMaskAlias;
    case TonesMask::DialString: return new CMaskDialString;
    case TonesMask::Text: return new CMaskText;
    }
    // Reached only by a value outside the enumeration, which gets no mask.
    return nullptr;
}

const std::vector<TonesControl>& GetTonesPageControls(UINT dialogId)
{
    // Static, so the reference returned for an unknown page stays valid after the return.
    static const std::vector<TonesControl> none;
    // The maps are tried in this order, and the first that holds the id wins.
    for (const auto* controls : {&PilvanPageControls(), &DtmfPageControls(), &PhonePageControls()}) {
        auto it = controls->find(dialogId);
        if (it != controls->end())
            return it->second;
    }
    return none;
}


CTonesRecPage::CTonesRecPage(UINT dialogId, Am_Slot_Key partKey) : CudRecPage(dialogId), m_nPart(partKey) {}

void CTonesRecPage::DoDataExchange(CDataExchange* dx) { CudRecPage::DoDataExchange(dx); }

BOOL CTonesRecPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    // One access object serves all the controls of the page, so they show the same record.
    const CDbObjAccessPtr access = GetRecordAccess(m_nPart, recNum, parents);
    for (const TonesControl& c : GetTonesPageControls(m_nIDTemplate)) {
        const UINT message = c.range ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT;
        // A control that does not connect is skipped with its mask, and the rest are still bound.
        if (!ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, c.format, message))
            continue;
        CUiEdit::SetDlgItemMask(this, static_cast<int>(c.ctrlId), MakeTonesMask(c.mask));
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(CTonesTblDlg, CudRecTblDlg)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnHelpRequest)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CTonesTblDlg::CTonesTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, const std::vector<TonesColumn>& columns,
                             CWnd* parent, UINT helpTopic)
    : CudRecTblDlg(windowId, nameId, partKey, parent), m_columns(columns), m_nHelpTopic(helpTopic)
{
    // Comes after the members are set, so a message handled during creation finds the columns and
    // the topic in place. The column list is held by reference and must outlive the dialog.
    Create(UI_TBL_TEMPLATE_ID, parent);
}

LRESULT CTonesTblDlg::OnHelpRequest(WPARAM, LPARAM)
{
    // The 0 returned without a topic also makes OnHelpHitTest answer 0.
    if (m_nHelpTopic == 0)
        return 0;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(m_nHelpTopic, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, m_nHelpTopic);
    return 1;
}

LRESULT CTonesTblDlg::OnHelpHitTest(WPARAM wParam, LPARAM lParam)
{
    return OnHelpRequest(wParam, lParam) ? -2 : 0;
}

BOOL CTonesTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    return TRUE;
}

void CTonesTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    // The dialog owns itself: it must be created with new, and nothing may touch it after this
    // line.
    delete this;
}

BOOL CTonesTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    ConnectTonesColumns(*this, row, parents, m_columns);
    return TRUE;
}

void ConnectTonesColumns(CudRecTblDlg& table, int row, const CDbParentArray& parents,
                         const std::vector<TonesColumn>& columns)
{
    UdConnectMaskedColumns(table, row, parents, columns, MakeTonesMask);
}

win::DialogTemplate MakeTonesPage(UINT id, const char* caption, int cx, int cy, std::vector<win::DialogItem> items)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    t.items = std::move(items);
    return t;
}


void RegisterTonesTable(UINT windowId, UINT nameId, const std::vector<TonesColumn>& columns)
{
    // With no representation to hang on, the columns are not added.
    if (CUiDlgRep* table = UiHangTableRep(windowId, nameId))
        UiAddColumns(table, columns);
}
