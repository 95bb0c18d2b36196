// The list and reference fields whose stored value is the entry chosen (the
// pack stores the chosen index and has nothing to store when none is): each
// is marked as requiring a choice, so that while it applies with nothing
// selected it shows invalid in its window and counts among the document's
// invalid fields, before any save or write refuses it.
#include "document/tavik_doc.h"

#include "identity/radinfo_db.h"
#include "radiocfg/accconn.h"
#include "signalling/sigcfg_db.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvsys_db.h"
#include "tones/dtmf.h"
#include "tones/pilvan.h"
#include "buttons/onetouch.h"
#include "platform/ui/ui_doc.h"

namespace {

struct ChoiceList {
    Am_Slot_Key part;
    Am_Slot_Key field;
};

// Every field a transfer packs with PackListToIndex (the pins' active
// levels of the accessory connector follow below).
const ChoiceList kChoiceLists[] = {
    {RADINFO_PART, RADINFO_ORIG_SOURCE_LIST},
    {RADINFO_PART, RADINFO_BAND},
    {RADINFO_PART, RADINFO_LATEST_SOURCE_LIST},
    {EMER_OBJ, EMER_MODE},
    {SIGCFG_OBJ, SIGCFG_EMER_TYPE},
    {ZUVSYS_RECSET, 6502},
    {ZUVSYS_RECSET, 6513},
    {ZUVSYS_RECSET, 6518},
    {ZUVSYS_RECSET, 6522},
    {ZUVSYS_RECSET, 6531},
    {ZUVSYS_RECSET, 6560},
    {ZUVCALL_RECSET, ZUVCALL_SYS},
    {ZUVCALL_RECSET, ZUVCALL_ID_TYPE},
    {ZUVCALL_RECSET, ZUVCALL_REM_MON_RX_MULT},
    {ZUVCALL_RECSET, ZUVCALL_REM_MON_TX_MULT},
    {ZUVCALL_RECSET, ZUVCALL_REM_MON_TYPE},
    {7315, 7317},   // Zuv messages: their system
    {7330, 7332},   // Zuv statuses: their system
    {DTMFSYS_RECSET, DTMFSYS_PTT_ID_TYPE},
    {DTMFSYS_RECSET, DTMFSYS_AUTO_RESET_TMR_TYPE},
    {DTMFSYS_RECSET, DTMFSYS_CA_TYPE},
    {PILVANSYS_RECSET, PILVANSYS_CALL_FORMAT},
    {PILVANSYS_RECSET, PILVANSYS_ACK_TYPE},
    {PILVANSYS_RECSET, PILVANSYS_AUTO_RESET_TMR_TYPE},
    {PILVANCALL_RECSET, PILVANCALL_SYS_PTR},
    {PILVANCALL_RECSET, PILVANCALL_CALL_FORMAT},
    {DTMFCALL_RECSET, DTMFCALL_SYS_PTR},
    {ACCCONN_OBJ, ACCCONN_IGNITION},
    {ACCCONN_OBJ, ACCCONN_RX_AUDIO},
    {ACCCONN_OBJ, ACCCONN_PACKAGE},
    {ONETOUCH_RECSET, ONETOUCH_TYPE},
};

void Mark(const Am_Object& field)
{
    if (field.Valid() && !field.Get(SLOT_CHOICE_REQUIRED).Valid())
        field.Set(SLOT_CHOICE_REQUIRED, true);
}

// The field of the part, or of the record prototype and every record (a
// record made later is an instance of the prototype and follows it).
void MarkIn(const Am_Object& part, Am_Slot_Key key)
{
    if (!part.Valid())
        return;
    if (!CDbRecSet::Is(part)) {
        Mark(part.Get_Object(key));
        return;
    }
    const CDbRecSet set(part);
    Mark(set.GetPrototype().Get_Object(key));
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        Mark(set.GetRecord(r).Get_Object(key));
}

} // namespace

void MarkListsThatRequireAChoice()
{
    const Am_Object root = DbRoot();
    if (!root.Valid())
        return;
    for (const ChoiceList& c : kChoiceLists)
        MarkIn(root.Get_Part(c.part), c.field);
    std::size_t count = 0;
    const AccConnPin* pins = GetAccConnPins(count);
    for (std::size_t i = 0; i < count; ++i)
        MarkIn(root.Get_Part(ACCCONN_OBJ), pins[i].level);
}
