// Model properties: the database object MdfPart (part key 4300, "Свойства
// модели") whose 35 fields mirror the fields of codeplug block (0,1), and the
// names of its slot keys.
#pragma once

#include "platform/am/am.h"

#include <cstddef>

constexpr Am_Slot_Key MDF_PART = 4300;
constexpr unsigned IDS_MDF_BLOCK = 9430;   // "Свойства модели"

// Fields of MdfPart (slot keys).
enum : Am_Slot_Key {
    MDF_MAX_ZONES = 4301,
    MDF_CNV_CAPABLE = 4302,
    MDF_LTR_CAPABLE = 4303,
    MDF_ZUV_LTR = 4304,
    MDF_ZUV_CNV = 4305,
    MDF_PILVAN = 4306,
    MDF_DTMF = 4307,
    MDF_RADIO_FORM = 4308,
    MDF_CHAR_SIZE = 4309,
    MDF_LANGUAGE = 4310,
    MDF_DISPLAY = 4311,
    MDF_ERGOTYPE = 4312,
    MDF_CALL_ALERT = 4313,
    MDF_CALL_ALERT_VOICE = 4314,
    MDF_RINDO = 4315,
    MDF_SEL_RAD_INHIBIT = 4316,
    MDF_RADIO_CHECK = 4317,
    MDF_EMERGENCY = 4318,
    MDF_PTT_ID = 4319,
    MDF_RPTR_ACCESS = 4320,
    MDF_SCAN_PRIORITY = 4321,
    MDF_MAX_LTR_PERS = 4322,
    MDF_MAX_CNV_PERS = 4323,
    MDF_ZUV_MSG_STATUS = 4324,
    MDF_ZUV_RTT = 4325,
    MDF_ONE_TOUCH = 4326,
    MDF_EDIT_MODE = 4327,
    MDF_AOBA = 4328,
    MDF_REMOTE_MONITOR = 4330,
    MDF_FIXED_ZONE = 4331,
    MDF_EMER_FILTER = 4332,
    MDF_NARROWBAND = 4333,
    MDF_BORVIK = 4334,
    MDF_REBAND_700 = 4335,
    MDF_RUSSIAN = 4336,
};

// One field of block (0,1) and of MdfPart, in layout order.
struct MdfFieldInfo {
    enum Kind { Int, Bool, List };
    unsigned byte;           // byte of the entry
    unsigned msb;            // its first (most significant) bit
    unsigned bits;           // length in bits
    unsigned cgKey;          // codeplug field key = id of the name string
    const char* name;
    Am_Slot_Key slot;
    Kind kind;
    int initial;             // value, or 1-based list index
    const char* const* items;   // list items (List)
    int itemCount;
};
// The 35 fields in the order of the block layout.
const MdfFieldInfo* GetMdfFields(std::size_t& count);

// Registers the display names of 4300 and of every field.
void RegisterMdfSlotKeys(int a, int b);
// The new model-properties object with its fields and their initial values.
Am_Object DefineMdfDb();

// Registers the texts of block (0,1) (its name and its field names).
void RegisterMdfStrings();
