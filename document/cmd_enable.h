// Command enabling: which commands of the Function menu the codeplug's radio
// model supports. The document keeps one flag per feature group (set after
// every new, open and read) and answers from them the menu's update
// requests, the device framework's question IsFeatureCommandEnabled, and a
// capability formula's request to change one flag (SetMenuEnableFlag).
#pragma once

#include "platform/win/wintypes.h"

#include <cstdint>

struct ModelCaps;
struct TavikDocFlags;
class CCmdUI;

// Commands of the Function menu and of the framework asked about.
enum : UINT {
    ID_FEAT_RADINFO = 33885,
    ID_FEAT_RADCFG = 34001,
    ID_FEAT_CNV_BUTTONS = 34002,
    ID_FEAT_LTR_BUTTONS = 34003,
    ID_FEAT_MENU_ITEMS = 34004,
    ID_FEAT_ONE_TOUCH = 33900,
    ID_FEAT_CNV_PERS = 34000,
    ID_FEAT_LTR_SITE = 35007,
    ID_FEAT_LTR_PERS = 35010,
    ID_FEAT_UNIV_ID = 35008,
    ID_FEAT_SIG_CFG = 33887,
    ID_FEAT_ZUV_SYS = 33888,
    ID_FEAT_PILVAN_SYS = 34005,
    ID_FEAT_DTMF_SYS = 36007,
    ID_FEAT_CALL_LIST = 33871,
    ID_FEAT_ZUV_CALL = 33882,
    ID_FEAT_PILVAN_CALL = 33889,
    ID_FEAT_DTMF_CALL = 33884,
    ID_FEAT_ZUV_MESSAGE = 33901,
    ID_FEAT_ZUV_STATUS = 33902,
    ID_FEAT_PHONE_LIST = 36003,
    ID_FEAT_PHONE_SYS = 36002,
    ID_FEAT_SCAN = 36006,
    ID_FEAT_PER_ASGNMT = 35009,
    ID_FEAT_PER_ASGNMT_WIZARD = 33911,
    ID_FEAT_ZUV_FLAG = 33870,   // sets the Zuv flag through SetMenuEnableFlag
    ID_FIND_FIELD = 32783,
    ID_INVALID_FIELDS = 32808,
    ID_CHECK_INFORMATION = 32818,
};

// The message a capability formula sends to the main frame (command id in
// the first parameter, the status in the second).
constexpr UINT WM_SET_MENU_ENABLE_FLAG = 0x659;

// The commands that have an update handler in the document, in the
// message map's order.
extern const UINT kFeatureUpdateCommands[20];

// What the update handler of a command shows: true enables the menu item.
// `handled` is false for a command the document has no update handler for.
bool IsFeatureCommandUpdateEnabled(const TavikDocFlags& flags, const ModelCaps& caps, UINT id, bool& handled);
// The update handler: enables or disables the item; FALSE when the document
// has no update handler for the command (it is left to the framework).
BOOL UpdateFeatureCommand(const TavikDocFlags& flags, const ModelCaps& caps, CCmdUI* ui);

// The framework's question: 0 or 1.
int IsFeatureCommandEnabled(const TavikDocFlags& flags, const ModelCaps& caps, UINT id);

// Stores the flag of a command (1 for any non-zero status) and returns the
// status; an id without a flag stores nothing and shows "Это меню не
// поддерживается". The caller then refreshes the find-fields view.
int SetMenuEnableFlag(TavikDocFlags& flags, UINT id, int status);
