// The radio-information sheet and its pages.
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "identity/radinfo_windows.h"

#include <memory>

// Binds the edits of the pages to fields of part 6301 and builds the sheet that holds the pages.
// The sheet's constructor adds the pages before it creates the window. A page's ConnectDB finds
// its controls by dialog template id and sends each one a connect message.
IMPLEMENT_DYNAMIC(CRadInfoPage, CudNonRecPage)
IMPLEMENT_DYNAMIC(CRadInfoGenPage, CRadInfoPage)
IMPLEMENT_DYNAMIC(CRadInfoTrackPage, CRadInfoPage)
IMPLEMENT_DYNAMIC(CRadInfoBandPage, CRadInfoPage)
IMPLEMENT_DYNAMIC(CRadInfoTxPowerPage, CRadInfoPage)
IMPLEMENT_DYNAMIC(CRadInfoPSheet, CudNonRecPSheet)

CRadInfoPage::CRadInfoPage(UINT dialogId) : CudNonRecPage(dialogId, RADINFO_PART) {}

void CRadInfoPage::DoDataExchange(CDataExchange* dx) { CudNonRecPage::DoDataExchange(dx); }

BOOL CRadInfoPage::ConnectDB(const CDbParentArray& parents)
{
    CDbObjAccessPtr access;
    if (const CDbPath* path = dbGetPathMap().Find(RADINFO_PART)) {
        // An access already registered for the part is reused, so the edits of a page share one
        // object.
        access = GetObjAccess(RADINFO_PART);
        if (!access) {
            access = std::make_shared<CDbObjAccess>(path, parents);
            AddObjAccess(RADINFO_PART, access);
        }
    }
    for (const RadInfoControl& c : GetRadInfoPageControls(m_nIDTemplate)) {
        auto* info = new CudConnectInfo(new CDbFieldAccess(c.fieldKey, access), nullptr, false, true);
        // A nonzero answer means the control has taken info over. Zero, which is also the result
        // for a missing control, leaves it to be freed here.
        if (SendDlgItemMessage(static_cast<int>(c.ctrlId), WM_XCHG_CONNECT, UD_OP_NONREC, reinterpret_cast<LPARAM>(info)) == 0)
            delete info;
    }
    return 1;
}

CRadInfoPSheet::CRadInfoPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag)
    : CudNonRecPSheet(windowId, captionId, parent, flag)
{
    AddPage(new CRadInfoGenPage);
    AddPage(new CRadInfoTrackPage);
    AddPage(new CRadInfoBandPage);
    // RegisterRadInfoWinReps makes the same test for this page; change both together.
    if (CurrentModelCaps().portable == 0) AddPage(new CRadInfoTxPowerPage);
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CRadInfoPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    // Must stay last, since no member may be touched afterwards. It also requires a sheet made
    // with new, as the view does.
    delete this;
}
