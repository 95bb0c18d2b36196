// The pages of a mobile radio's buttons: MK, P, microphone and F keys of the
// conventional object (part 4400), and P, microphone and F keys of the JX
// object (part 4500). The infrared keys have no page.
#include "buttons/cnvbtn_windows.h"

#include <map>

IMPLEMENT_DYNAMIC(CMobileCnvBtnMKPage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CMobileCnvBtnPPage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CMobileCnvBtnMICPage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CMobileCnvBtnFcnPage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CMobileLtrBtnPPage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CMobileLtrBtnMicPage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CMobileLtrBtnFcnPage, CBtnPressPage)

const std::vector<BtnPageControl>* FindMobBtnPageControls(UINT dialogId)
{
    static const std::map<UINT, std::vector<BtnPageControl>> controls = {
        {IDD_MOBCNVBTN_MK, {{2392, 7409}, {4318, 7411}, {4323, 7413}, {4324, 7414}, {4325, 7415}, {4326, 7416}}},
        {IDD_MOBCNVBTN_P,
         {{2397, 7401}, {2400, 7402}, {2403, 7403}, {2405, 7404}, {2408, 7405}, {2406, 7406}, {4327, 7407},
          {4328, 7408}}},
        {IDD_MOBCNVBTN_MIC, {{2396, 7425}, {4319, 7426}, {4327, 7427}, {4328, 7428}, {4329, 7429}, {4330, 7430}}},
        {IDD_MOBCNVBTN_F, {{2412, 7431}, {2417, 7432}, {2416, 7433}, {2418, 7434}, {2419, 7435}, {2420, 7436}}},
        {IDD_MOBLTRBTN_P,
         {{2411, 7440}, {2413, 7441}, {2417, 7442}, {2420, 7443}, {2424, 7444}, {2425, 7445}, {2429, 7446},
          {2430, 7447}}},
        {IDD_MOBLTRBTN_MIC, {{2437, 7464}, {2439, 7465}, {2465, 7466}, {2443, 7467}, {2444, 7468}, {2448, 7469}}},
        {IDD_MOBLTRBTN_F, {{2433, 7470}, {2434, 7471}, {2435, 7472}, {2436, 7473}, {2437, 7474}, {2438, 7475}}},
    };
    auto it = controls.find(dialogId);
    return it == controls.end() ? nullptr : &it->second;
}
