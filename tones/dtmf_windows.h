#pragma once
#include "platform/win/wintypes.h"
constexpr UINT ID_FUNC_DTMFSYS = 36007;
constexpr UINT IDD_DTMFSYS_BASIC = 5507;
constexpr UINT IDD_DTMFSYS_CALL = 5508;
constexpr UINT IDD_DTMFSYS_ADV = 5509;
constexpr UINT ID_FUNC_DTMFCALL = 33884;
constexpr UINT IDD_DTMFCALL_REC = 5511;
