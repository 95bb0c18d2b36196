// Dynamic voice storage: the record set 4800, its names, and the fitting of
// the directory before a save or a write.
#include "radiocfg/voicestor.h"

#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <iterator>
#include <string>

const char* const kVoiceStorDeleteFailText = "Не удается удалить лишние записи из голосовой памяти.";

namespace {

constexpr unsigned IDS_VOICESTOR = 9441;   // "Динамич. голосовая память"

// A slot of the record set: what the directory's fitting depends on, as the
// codeplug was read (see RememberVoiceStorAsLoaded).
constexpr Am_Slot_Key SLOT_VOICESTOR_AS_LOADED = 4805;

const win::StringEntry kStrings[] = {
    {IDS_VOICESTOR, "Динамич. голосовая память"},
    {9547, "Длительность сообщения"},
    {9548, "Тип сообщения"},
    {9276, "Временная метка"},
    {9277, "ID вызывающего абонента"},
};

// Field and the string of its name (also its codeplug field key).
const struct {
    Am_Slot_Key key;
    unsigned nameId;
} kFields[] = {{VOICESTOR_DURATION, 9547}, {VOICESTOR_TYPE, 9548}, {VOICESTOR_TIME_STAMP, 9276},
               {VOICESTOR_CALLER_ID, 9277}};

// Deletes `count` records at `position`, one at a time; a refused deletion
// is said and the next is still tried.
void DeleteRecords(const CDbRecSet& set, int position, int count)
{
    for (int i = 0; i < count; ++i)
        if (!set.DeleteRecords(position, 1))
            win::MessageBox(kVoiceStorDeleteFailText, {}, MB_OK);
}

// The option board, the two capacity fields and the number of records, in
// one text.
std::string FittingState(const CDbRecSet& set, const Am_Object& radcfg)
{
    std::string state = radcfg.Get_Object(RADCFG_OPTNBOARD_TYPE).Get(SLOT_VALUE).AsString();
    for (const Am_Slot_Key key : {RADCFG_VS_TOTAL_TIME, RADCFG_VS_MAX_MSG_LEN})
        state += '\x1F' + radcfg.Get_Object(key).Get(SLOT_VALUE).AsString();
    return state + '\x1F' + std::to_string(set.GetNumberOfRecords());
}

} // namespace

void RegisterVoiceStorStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

void RegisterVoiceStorSlotKeys(int, int)
{
    RegisterVoiceStorStrings();
    Am_Register_Slot_Key(VOICESTOR_RECSET, win::LoadString(IDS_VOICESTOR));
    for (const auto& f : kFields)
        Am_Register_Slot_Key(f.key, MakeSlotKeyName(IDS_VOICESTOR, static_cast<int>(f.nameId)));
}

Am_Object DefineVoiceStorDb()
{
    Am_Object prototype = qelValueHolder.Create("Динамич. голосовая память");
    for (const auto& f : kFields)
        prototype.Add_Part(f.key, qelIntObj.Create().Set(SLOT_VALUE, 0));
    return CDbRecSet::Make(0, kVoiceStorMaxRecords, prototype);
}

void RememberVoiceStorAsLoaded()
{
    const CDbRecSet set(DbPart(VOICESTOR_RECSET));
    const Am_Object radcfg = DbPart(RADCFG_OBJ);
    if (set.Valid() && radcfg.Valid())
        set.Set(SLOT_VOICESTOR_AS_LOADED, FittingState(set, radcfg));
}

// Without a voice-storage board (and not on a Main radio, which stores voice
// itself) the directory is emptied; otherwise it is cut or topped up to the
// capacity: total recording time / maximum message length. A maximum length
// of 0 or less gives no capacity: the directory stays as it is. A directory
// read with a board and capacity that do not give its number of entries is
// the radio's own: it stays as read until the user changes one of them.
void PrepareVoiceStorForPack()
{
    const CDbRecSet set(DbPart(VOICESTOR_RECSET));
    const Am_Object radcfg = DbPart(RADCFG_OBJ);
    if (!set.Valid() || !radcfg.Valid())
        return;
    if (set.Is_Slot_Local(SLOT_VOICESTOR_AS_LOADED) &&
        set.Get(SLOT_VOICESTOR_AS_LOADED).AsString() == FittingState(set, radcfg))
        return;
    const int n = set.GetNumberOfRecords();
    const std::string board = radcfg.Get_Object(RADCFG_OPTNBOARD_TYPE).Get(SLOT_VALUE).AsString();
    if (board != "Голосовая память" && board != "Продвин. и голосовая память" && !ModelIsMainErgo()) {
        DeleteRecords(set, 1, n);
        return;
    }
    const int total = radcfg.Get_Object(RADCFG_VS_TOTAL_TIME).Get(SLOT_VALUE).AsInt();
    const int length = radcfg.Get_Object(RADCFG_VS_MAX_MSG_LEN).Get(SLOT_VALUE).AsInt();
    if (length <= 0)
        return;
    const int capacity = total / length;
    if (n > capacity) {
        DeleteRecords(set, capacity + 1, n - capacity);
    } else if (capacity > n) {
        // The set takes at most its maximum; beyond it nothing is added.
        const int room = set.GetMaxRecords() - n;
        const int add = capacity - n < room ? capacity - n : room;
        if (add > 0)
            set.AddRecordsAtEnd(add);
    }
}
