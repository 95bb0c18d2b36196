// Phone systems, the phone list, the call list and the call stack: slot
// keys and the helpers their files share.
#pragma once

#include "platform/db/db.h"

#include <string>

// ---- Phone systems (record set 5700)
constexpr Am_Slot_Key PHNSYS_RECSET = 5700;
constexpr Am_Slot_Key PHNSYS_DIAL_TYPE = 5701;
constexpr Am_Slot_Key PHNSYS_ACC_DEACC_TYPE = 5702;
constexpr Am_Slot_Key PHNSYS_EKTO_REQD = 5703;
constexpr Am_Slot_Key PHNSYS_EKTO_REMOVE = 5704;
constexpr Am_Slot_Key PHNSYS_TBL_5705 = 5705;   // named by the table window only
constexpr Am_Slot_Key PHNSYS_IGNORE_BUSY_LOCKOUT = 5706;
constexpr Am_Slot_Key PHNSYS_ACCESS_CODE = 5707;
constexpr Am_Slot_Key PHNSYS_DEACCESS_CODE = 5708;
constexpr Am_Slot_Key PHNSYS_TBL_5709 = 5709;   // named by the table window only
constexpr Am_Slot_Key PHNSYS_TONE_RANGE = 5710;
constexpr Am_Slot_Key PHNSYS_PTT_SIDETONE = 5711;
constexpr Am_Slot_Key PHNSYS_SHORT_PTT_SIDETONE = 5712;
constexpr Am_Slot_Key PHNSYS_CANCEL_ACC_DEACC_TONE = 5713;
constexpr Am_Slot_Key PHNSYS_TX_PAUSE = 5714;
constexpr Am_Slot_Key PHNSYS_PAUSE_DUR = 5715;
constexpr Am_Slot_Key PHNSYS_DELAY = 5716;
constexpr Am_Slot_Key PHNSYS_TONE_DUR = 5717;
constexpr Am_Slot_Key PHNSYS_TONE_INTERVAL = 5718;
constexpr Am_Slot_Key PHNSYS_BASE_GRP_ALIAS = 5725;
constexpr Am_Slot_Key PHNSYS_BASE_GRP = 5728;
constexpr Am_Slot_Key PHNSYS_BASE_PER = 5730;
constexpr Am_Slot_Key PHNSYS_LTR_PER = 5731;
constexpr Am_Slot_Key PHNSYS_BASE_PER_TYPE = 5732;
constexpr Am_Slot_Key PHNSYS_BASE_PER_INDEX = 5733;
constexpr Am_Slot_Key PHNSYS_BASE_GRP_INDEX = 5735;
constexpr Am_Slot_Key PHNSYS_DEACC_DELAY = 5736;

// ---- Call stack (record set 7800)
constexpr Am_Slot_Key CALLSTACK_RECSET = 7800;
constexpr Am_Slot_Key CALLSTACK_CALL_TYPE = 7801;
constexpr Am_Slot_Key CALLSTACK_STATUS = 7802;
constexpr Am_Slot_Key CALLSTACK_VALID = 7803;
constexpr Am_Slot_Key CALLSTACK_PER_PTR = 7804;
constexpr Am_Slot_Key CALLSTACK_ID = 7805;
constexpr Am_Slot_Key CALLSTACK_TIME_STAMP = 7806;

constexpr int IDS_PHNSYS = 9518;   // "Тел. сист."

void RegisterPhoneStrings();
std::string PhoneString(int id);

// ---- Phone list (5719, as the user edits it) and its codeplug side (5723:
// the version row first, then one row per entry)
constexpr Am_Slot_Key PHONELIST_RECSET = 5719;
constexpr Am_Slot_Key PHONELIST_NUMBER = 5720;
constexpr Am_Slot_Key PHONELIST_ALIAS = 5721;
constexpr Am_Slot_Key PHONELISTCP_NUMBER = 5722;
constexpr Am_Slot_Key PHONELISTCP_RECSET = 5723;
constexpr Am_Slot_Key PHONELISTCP_ALIAS = 5724;

// The 16-character code of a phone number: "0" ":", "*" ";", "#" "<",
// "-" "=", "P" ">", digits 1-9 as they are, anything else "?"; padded with
// "?" to 16.
std::string EncodePhoneNumber(const std::string& number);
// The number of a 16-character code: empty when it begins with two "?",
// else its valid characters in order (fillers and unknown codes skipped).
// gaps: set when a filler or unknown code stands before a valid character.
std::string DecodePhoneNumber(const std::string& code, bool* gaps = nullptr);
// The phone-list size a model allows: {minimum, maximum}.
std::pair<int, int> PhoneListLimits(bool mainErgo, int keypadType, bool plain, bool popular, bool preferred);
