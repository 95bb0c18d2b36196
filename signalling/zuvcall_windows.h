// The Zuv call window (window and command 33882): a single-record view with
// a sheet of two or three pages (basic, ID; remote monitor on the models that
// encode it) and a table view with one row per call (12 or 16 columns).
// Both show the record set 6101.
#pragma once

#include "platform/win/wintypes.h"

constexpr UINT ID_FUNC_ZUVCALL = 33882;
constexpr UINT IDD_ZUVCALL_BASIC = 2266;     // "Базов."
constexpr UINT IDD_ZUVCALL_ID = 2281;        // "ID"
constexpr UINT IDD_ZUVCALL_REM_MON = 2274;   // "Дистанционный мониторинг"

#include "platform/db/db.h"
#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"
#include "platform/ui/ui_winrep.h"
#include "signalling/zuv_tbldlg.h"
#include "signalling/zuvcall_db.h"

#include <vector>

// Input masks of a bound edit or a column.
enum class ZuvCallMask { None, Alias, Hex };

// One bound control of a page, in binding order.
using ZuvCallControl = ZuvPageControl<ZuvCallMask>;
// The controls of a page (empty for an unknown page).
const std::vector<ZuvCallControl>& GetZuvCallPageControls(UINT dialogId);

// One column of the table.
using ZuvCallColumn = UiMaskedColumn<ZuvCallMask>;
// The columns of the present model: 12, or 16 with remote-monitor encoding.
std::vector<ZuvCallColumn> GetZuvCallColumns();

CUiEditMask* MakeZuvCallMask(ZuvCallMask mask);
void RegisterZuvCallWindowResources();

// The page base (binds its controls to the shown call), the sheet and the
// table (one row per call, the columns of the model).
DECLARE_ZUV_WINDOW_CLASSES(CZuvCallPage, CZuvCallPSheet, CZuvCallTblDlg, ZuvCallColumn, MakeZuvCallMask,
                           ZUVCALL_RECSET, GetZuvCallPageControls)
DECLARE_ZUV_PAGE(CZuvCallBasicPage, CZuvCallPage, IDD_ZUVCALL_BASIC)
DECLARE_ZUV_PAGE(CZuvCallIdPage, CZuvCallPage, IDD_ZUVCALL_ID)
DECLARE_ZUV_PAGE(CZuvCallRemMonPage, CZuvCallPage, IDD_ZUVCALL_REM_MON)

// The record view and the table view, each switching to the other.
DECLARE_UD_VIEW_PAIR(CZuvCallRecView, CZuvCallPSheet, CZuvCallTblView, CZuvCallTblDlg, GetDialog)
