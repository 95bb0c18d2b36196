// The model-properties sheet and its pages.
#include "identity/mdf_db.h"
#include "identity/mdf_windows.h"
#include "platform/mfc/mfc_app.h"

#include <map>
#include <memory>

// Binds the controls of two property pages to fields of the model-properties part and manages the
// sheet that carries them. The constructor of the sheet adds both pages and creates its window as
// a child of the given parent. ConnectDB of a page looks up its control list by dialog template id
// and sends each control a connection to its field. When the window is gone, PostNcDestroy deletes
// the pages and then the sheet itself.
IMPLEMENT_DYNAMIC(CMdfPage, CudNonRecPage)
IMPLEMENT_DYNAMIC(CMdfBasicPage, CMdfPage)
IMPLEMENT_DYNAMIC(CMdfHssOperTypePage, CMdfPage)
IMPLEMENT_DYNAMIC(CMdfPSheet, CudNonRecPSheet)

const char* const kMdfResetDebugOnlyText = "Извините, эта кнопка действует только в режиме отладки. <улыбка>";

// The map is built on the first call and lives until the program ends, so callers may keep the
// reference. The control ids must agree with those in the dialog templates.
const std::vector<MdfControl>& GetMdfPageControls(UINT dialogId)
{
    static const std::map<UINT, std::vector<MdfControl>> controls = {
        {IDD_MDF_BASIC,
         {{4164, MDF_MAX_ZONES},    {2379, MDF_MAX_LTR_PERS},   {2380, MDF_MAX_CNV_PERS}, {4157, MDF_ZUV_LTR},
          {4173, MDF_ZUV_CNV},      {4158, MDF_LTR_CAPABLE},    {4159, MDF_CNV_CAPABLE},  {4155, MDF_DTMF},
          {4156, MDF_PILVAN},       {4166, MDF_ZUV_MSG_STATUS}, {4167, MDF_ZUV_RTT},      {4168, MDF_ONE_TOUCH},
          {9862, MDF_AOBA},         {9893, MDF_FIXED_ZONE},     {9894, MDF_EMER_FILTER},  {9902, MDF_REBAND_700},
          {4162, MDF_ERGOTYPE},     {4163, MDF_DISPLAY},        {4161, MDF_RADIO_FORM},   {4160, MDF_CHAR_SIZE},
          {4165, MDF_LANGUAGE},     {4190, MDF_SCAN_PRIORITY}}},
        {IDD_MDF_HSS,
         {{4176, MDF_CALL_ALERT},
          {4179, MDF_CALL_ALERT_VOICE},
          {4174, MDF_RINDO},
          {4181, MDF_SEL_RAD_INHIBIT},
          {4178, MDF_RADIO_CHECK},
          {4177, MDF_EMERGENCY},
          {4175, MDF_PTT_ID},
          {4182, MDF_RPTR_ACCESS},
          {4180, MDF_REMOTE_MONITOR}}},
    };
    // Static, so that the reference returned for an unknown dialog id stays valid. It has the same
    // const type as the map's values, which lets the conditional below yield a reference instead
    // of a temporary copy.
    static const std::vector<MdfControl> none;
    auto it = controls.find(dialogId);
    return it == controls.end() ? none : it->second;
}

// ---- Pages ------------------------------------------------------------------------------------

CMdfPage::CMdfPage(UINT dialogId) : CudNonRecPage(dialogId, MDF_PART) {}

// No fields are exchanged here, because the controls get theirs through the connections sent in
// ConnectDB.
void CMdfPage::DoDataExchange(CDataExchange* dx) { CudNonRecPage::DoDataExchange(dx); }

// One access object for the part is shared by all fields of the page. An access already held by
// the page is reused; otherwise one is built from the registered path and the given parents, then
// stored for later lookups.
BOOL CMdfPage::ConnectDB(const CDbParentArray& parents)
{
    CDbObjAccessPtr access = GetObjAccess(MDF_PART);
    if (!access) {
        if (const CDbPath* path = dbGetPathMap().Find(MDF_PART)) {
            access = std::make_shared<CDbObjAccess>(path, parents);
            AddObjAccess(MDF_PART, access);
        }
    }
    for (const MdfControl& c : GetMdfPageControls(m_nIDTemplate)) {
        auto* info = new CudConnectInfo(new CDbFieldAccess(c.fieldKey, access), nullptr, false, true);
        // A nonzero answer means the control has taken over info. Zero, which also results when
        // the dialog has no such control, leaves it with this loop, which must delete it.
        if (SendDlgItemMessage(static_cast<int>(c.ctrlId), WM_XCHG_CONNECT, UD_OP_NONREC, reinterpret_cast<LPARAM>(info)) == 0)
            delete info;
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(CMdfBasicPage, CMdfPage)
    ON_BN_CLICKED(IDC_MDF_RESET, OnResetDefaults)
END_MESSAGE_MAP()

void CMdfBasicPage::OnResetDefaults() { AfxMessageBox(kMdfResetDebugOnlyText, MB_OK); }

// ---- Sheet ------------------------------------------------------------------------------------

CMdfPSheet::CMdfPSheet(UINT windowId, UINT titleId, CWnd* parent, int flag)
    : CudNonRecPSheet(windowId, titleId, parent, flag)
{
    AddPage(new CMdfBasicPage);
    AddPage(new CMdfHssOperTypePage);
    // WS_CHILD places the sheet inside its parent instead of opening it as a separate popup
    // window.
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

// Last message of the window's life. The sheet deletes itself, so it must be created with new, and
// no member may be used after the final statement.
void CMdfPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}
