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
