// The Zuv system window (window and command 33888): a single-record view
// with a sheet of four to seven pages (basic, call alert / Rindo, DOS,
// advanced; request-to-talk, message/status and remote monitor on the
// models that have them) and a table view with one row per system (25 to
// 37 columns). Both show the record set 6501.
//
// Its dialog templates are registered by RegisterZuvSysWindowResources, its
// representations by RegisterZuvSysWinReps and RegisterZuvSysTblWinReps.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"
#include "platform/ui/ui_winrep.h"
#include "signalling/zuv_tbldlg.h"
#include "signalling/zuvsys_db.h"

#include <vector>

constexpr UINT ID_FUNC_ZUVSYS = 33888;
constexpr UINT IDD_ZUVSYS_BASIC = 9849;        // "Базов."
constexpr UINT IDD_ZUVSYS_CALL = 2256;         // "Оповещ. о вызове / Rindo"
constexpr UINT IDD_ZUVSYS_DOS = 2264;          // "DOS"
constexpr UINT IDD_ZUVSYS_ADV = 2254;          // "Дополнит."
constexpr UINT IDD_ZUVSYS_RTT = 2513;          // "ЗР"
constexpr UINT IDD_ZUVSYS_MSG_STATUS = 3001;   // "Сообщение/Статус"
constexpr UINT IDD_ZUVSYS_REM_MON = 2273;      // "Дистанционный мониторинг"

// Input masks of a bound edit or a column.
enum class ZuvSysMask { None, Num, Decimal1, HexNoF };

// One bound control of a page, in binding order.
using ZuvSysControl = ZuvPageControl<ZuvSysMask>;
// The controls of a page (empty for an unknown page).
const std::vector<ZuvSysControl>& GetZuvSysPageControls(UINT dialogId);

// One column of the table.
using ZuvSysColumn = UiMaskedColumn<ZuvSysMask>;
// The columns of the present model, numbered without gaps.
std::vector<ZuvSysColumn> GetZuvSysColumns();

CUiEditMask* MakeZuvSysMask(ZuvSysMask mask);
void RegisterZuvSysWindowResources();

// The page base (binds its controls to the shown system), the sheet and the
// table (one row per system, the columns of the model).
DECLARE_ZUV_WINDOW_CLASSES(CZuvSysPage, CZuvSysPSheet, CZuvSysTblDlg, ZuvSysColumn, MakeZuvSysMask, ZUVSYS_RECSET,
                           GetZuvSysPageControls)
DECLARE_ZUV_PAGE(CZuvSysBasicPage, CZuvSysPage, IDD_ZUVSYS_BASIC)
DECLARE_ZUV_PAGE(CZuvSysCallPage, CZuvSysPage, IDD_ZUVSYS_CALL)
DECLARE_ZUV_PAGE(CZuvSysDosPage, CZuvSysPage, IDD_ZUVSYS_DOS)
DECLARE_ZUV_PAGE(CZuvSysAdvPage, CZuvSysPage, IDD_ZUVSYS_ADV)
DECLARE_ZUV_PAGE(CZuvSysRemMonPage, CZuvSysPage, IDD_ZUVSYS_REM_MON)
// Request-to-talk: binds nothing on a model without it.
class CZuvSysRTTPage : public CZuvSysPage {
    DECLARE_DYNAMIC(CZuvSysRTTPage)
public:
    CZuvSysRTTPage() : CZuvSysPage(IDD_ZUVSYS_RTT) {}
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
};
// Message/status: binds nothing on a model without them.
class CZuvSysMsgStatusPage : public CZuvSysPage {
    DECLARE_DYNAMIC(CZuvSysMsgStatusPage)
public:
    CZuvSysMsgStatusPage() : CZuvSysPage(IDD_ZUVSYS_MSG_STATUS) {}
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
};

// The record view and the table view, each switching to the other.
DECLARE_UD_VIEW_PAIR(CZuvSysRecView, CZuvSysPSheet, CZuvSysTblView, CZuvSysTblDlg, GetDialog)
