// The notes of values kept from a load.
#include "tones/tones_notes.h"

#include "common/doc_state.h"
#include "identity/mdf_db.h"

// Turns stored values that fall outside their allowed range into fault texts of the form "name
// (record)". NoteLongDelays appends to a list its caller owns, while NoteCallSystemPointers
// gathers its own list and hands it to NoteLoadFields once, after the last call.
void NoteTonesFault(std::vector<std::string>& faults, const CDbRecSet&, int r, Am_Slot_Key key)
{
    faults.push_back(Am_Get_Slot_Key_Name(key) + " (" + std::to_string(r) + ")");
}

namespace {
bool Decodes(int index) { return index == 2 || index == 4; }
} // namespace

int ToneCallAlertTypes()
{
    const Am_Object mdf = DbPart(MDF_PART);
    // Starts at 1 for the type that needs no decoding; indexes 2 and 3 in the two fields then give
    // 2.
    int count = 1;
    if (Decodes(mdf.Get_Object(MDF_CALL_ALERT).Get(SLOT_LIST_INDEX).AsInt()))
        ++count;
    if (Decodes(mdf.Get_Object(MDF_CALL_ALERT_VOICE).Get(SLOT_LIST_INDEX).AsInt()))
        ++count;
    return count;
}

void NoteLongDelays(std::vector<std::string>& faults, const CDbRecSet& systems, int r,
                    std::initializer_list<Am_Slot_Key> delays)
{
    const Am_Object sys = systems.GetRecord(r);
    for (Am_Slot_Key key : delays)
        if (sys.Get_Object(key).Get(SLOT_VALUE).AsInt() > 4500)
            NoteTonesFault(faults, systems, r, key);
}

void NoteCallSystemPointers(Am_Slot_Key callSetKey, Am_Slot_Key pointerKey, int systems,
                            const std::string& callBlockName)
{
    const CDbRecSet calls(DbPart(callSetKey));
    std::vector<std::string> pointers;
    for (int r = 1; calls.Valid() && r <= calls.GetNumberOfRecords(); ++r) {
        const int sys = calls.GetRecord(r).Get_Object(pointerKey).Get(SLOT_LIST_INDEX).AsInt();
        // Pointers count from 1, so with systems at 0 every call is noted.
        if (sys < 1 || sys > systems)
            NoteTonesFault(pointers, calls, r, pointerKey);
    }
    NoteLoadFields(callBlockName, pointers);
}
