// The notes of values kept from a load.
#include "tones/tones_notes.h"

void NoteTonesFault(std::vector<std::string>& faults, const CDbRecSet& set, int r, Am_Slot_Key key)
{
    faults.push_back(Am_Get_Slot_Key_Name(key) + " (" + std::to_string(r) + ")");
}
