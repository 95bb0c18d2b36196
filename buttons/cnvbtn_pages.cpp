// The pages of the conventional button window: the binding every button page
// shares (the JX button window's pages too), and the three pages of a
// portable radio.
#include "buttons/cnvbtn_windows.h"
#include "buttons/ltrbtn_windows.h"

#include "buttons/btn_lists.h"

#include <map>

// Looks up which combo box of a dialog shows which field and binds the pairs when a page connects.
// ConnectDB passes its template id to GetBtnPageControls, then sends each listed control a connect
// message carrying its field. The three page classes implemented here add no code of their own, so
// the dialog id alone decides what they bind.
IMPLEMENT_DYNAMIC(CBtnPressPage, CudNonRecPage)
IMPLEMENT_DYNAMIC(CCnvBtnTopPage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CCnvBtnSidePage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CCnvBtnFrontPage, CBtnPressPage)

namespace {

const std::map<UINT, std::vector<BtnPageControl>>& PortableControls()
{
    static const std::map<UINT, std::vector<BtnPageControl>> controls = {
        {IDD_CNVBTN_TOP, {{4301, 4401}, {4303, 4402}, {4305, 4403}}},
        {IDD_CNVBTN_SIDE, {{4319, 4404}, {4321, 4405}, {4323, 4406}, {4325, 4407}, {4327, 4408}, {4329, 4409}}},
        // Front button P1's long press is control 4308 (its label 4309).
        {IDD_CNVBTN_FRONT, {{4307, 4410}, {4308, 4411}, {4311, 4412}, {4313, 4413}, {4315, 4414}, {4317, 4415}}},
    };
    return controls;
}

} // namespace

// Mobile tables are asked first, then the JX ones, then the portable map, so an id found in two of
// them resolves to the earlier. An unknown id yields a static empty vector, whose reference
// outlives the call.
const std::vector<BtnPageControl>& GetBtnPageControls(UINT dialogId)
{
    static const std::vector<BtnPageControl> none;
    if (const std::vector<BtnPageControl>* mobile = FindMobBtnPageControls(dialogId))
        return *mobile;
    if (const std::vector<BtnPageControl>* ltr = FindLtrBtnPageControls(dialogId))
        return *ltr;
    auto it = PortableControls().find(dialogId);
    return it == PortableControls().end() ? none : it->second;
}

CBtnPressPage::CBtnPressPage(UINT dialogId, Am_Slot_Key partKey) : CudNonRecPage(dialogId, partKey) {}

void CBtnPressPage::DoDataExchange(CDataExchange* dx) { CudNonRecPage::DoDataExchange(dx); }

BOOL CBtnPressPage::ConnectDB(const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetOrMakeObjAccess(m_nPartKey, parents);
    for (const BtnPageControl& c : GetBtnPageControls(m_nIDTemplate)) {
        auto* info = new CudConnectInfo(new CDbFieldAccess(c.fieldKey, access), nullptr, false, true);
        // A zero answer, which a missing control gives too, means nobody took the info, so it is
        // freed here. After any other answer it must not be deleted.
        if (SendDlgItemMessage(static_cast<int>(c.ctrlId), WM_XCHG_CONNECT, UD_OP_NONREC,
                               reinterpret_cast<LPARAM>(info)) == 0)
            delete info;
    }
    return 1;
}
