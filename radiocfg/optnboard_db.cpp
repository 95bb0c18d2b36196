// Option-board data: the record set 5900 and its names.
#include "radiocfg/optnboard.h"

#include "platform/win/resources.h"

#include <iterator>
#include <string>

namespace {

constexpr unsigned IDS_OPTNBOARD_BLOCK = 9570;   // "Блок функциональной платы"
// Same number as the field key in the block layout, so the codeplug field and the slot share one
// text.
constexpr unsigned IDS_OPTNBOARD_DATA = 9571;    // "Данные функциональной платы"

const win::StringEntry kStrings[] = {
    {IDS_OPTNBOARD_BLOCK, "Блок функциональной платы"},
    {IDS_OPTNBOARD_DATA, "Данные функциональной платы"},
};

} // namespace

void RegisterOptnBoardStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

void RegisterOptnBoardSlotKeys(int, int)
{
    RegisterOptnBoardStrings();
    Am_Register_Slot_Key(OPTNBOARD_RECORDS, win::LoadString(IDS_OPTNBOARD_BLOCK));
    Am_Register_Slot_Key(OPTNBOARD_TEXT, win::LoadString(IDS_OPTNBOARD_DATA));
}

// Builds the record set from a prototype whose single part is the digit text, empty at first. The
// bounds given to the set are 0 and 255.
Am_Object DefineOptnBoardDb()
{
    Am_Object prototype = qelValueHolder.Create("Функц. плата");
    // A digit takes one character, so 126 characters hold 504 bits. Digit 10 is kept as 0x3A, not
    // as the letter A.
    prototype.Add_Part(OPTNBOARD_TEXT,
                       qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string())).Set(SLOT_MAX_LENGTH, 126));
    return CDbRecSet::Make(0, 255, prototype);
}
