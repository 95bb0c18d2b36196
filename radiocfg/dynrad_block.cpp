// Dynamic radio state: block (1,4) and its pack functions.
#include "radiocfg/block_rows.h"
#include "radiocfg/dynrad.h"

#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <iterator>
#include <string>
#include <vector>

// Lays out the dynamic radio state entry, registers its exchanges and converts the two fields that
// need their own functions, alert disabling and language. The layout builder picks the entry
// length from the model, and the transfer then joins database slots to codeplug keys from the
// tables before it runs. Both pack functions refuse with a message and return an empty list when
// they find no code to store.
const char* const kDisableAlertsPackFailText =
    "Ошибка упаковки поля Выкл. оповещений в блоке DynRad. Упаковка отменена.";
const char* const kLangSetPackFailText = "Ошибка упаковки поля Выбор языка в блоке DynRad. Упаковка отменена.";

namespace {

// This field starts at byte 10, past the end of the ten-byte entry, so the layout builder drops
// its row there.
constexpr unsigned kLtrLockGroup = 2731;   // the 14-byte entry only

// Some rows, such as 2717, 9600 and 2754, have a place in the entry but no exchange below. The 14
// bits of 2752 run from bit 5 of byte 7 through byte 8 and hold up to 16383, enough for the
// password limit of 9999.
const CgFieldRow kLayout[] = {
    {9250, 0, 7, 1},  {9266, 0, 6, 1},  {9268, 0, 5, 1},  {9270, 0, 4, 1},  {9271, 0, 3, 1},  {9272, 0, 2, 1},
    {9542, 0, 1, 1},  {9543, 0, 0, 1},  {9267, 1, 7, 4},  {9269, 1, 3, 4},  {9274, 2, 7, 8},  {9273, 3, 7, 8},
    {9354, 4, 7, 1},  {9262, 4, 6, 1},  {9367, 4, 5, 1},  {2717, 4, 4, 1},  {2718, 4, 3, 4},  {9600, 5, 4, 1},
    {2732, 5, 3, 2},  {2730, 5, 1, 2},  {9390, 6, 7, 4},  {57359, 6, 2, 1}, {2754, 6, 1, 2},  {2751, 7, 6, 1},
    {2752, 7, 5, 14}, {kLtrLockGroup, 10, 7, 8},
};

// The run-time state is written as these constants and read back as them.
const XchgRow kXchg[] = {
    XCHG_FNS(9250, DYNRAD_SCAN_STATE, AlwaysUnpackZero, AlwaysPackZero, 0),
    XCHG_FNS(9266, DYNRAD_MONITOR_STATE, AlwaysUnpackZero, AlwaysPackZero, 0),
    XCHG_FNS(9268, DYNRAD_LOCK_STATE, AlwaysUnpackZero, AlwaysPackZero, 0),
    XCHG_PLAIN(9270, DYNRAD_RTC_FORMAT),
    XCHG_PLAIN(9271, DYNRAD_RTC_ENABLE),
    XCHG_FNS(9272, DYNRAD_OPTNBOARD_ENABLE, AlwaysUnpackOne, AlwaysPackOne, 0),
    XCHG_FNS(9267, DYNRAD_LOCK_ZONE, AlwaysUnpackZero, AlwaysPackZero, 0),
    XCHG_FNS(9269, DYNRAD_LOCK_CHANNEL, AlwaysUnpackZero, AlwaysPackZero, 0),
    XCHG_FNS(9274, DYNRAD_LAST_ZONE, AlwaysUnpackZero, AlwaysPackZero, 0),
    XCHG_FNS(9273, DYNRAD_LAST_CHANNEL, AlwaysUnpackZero, AlwaysPackZero, 0),
    XCHG_PLAIN(9354, DYNRAD_ESCALATING_ALERT),
    XCHG_PLAIN(9262, DYNRAD_KEYPRESS_TONE),
    XCHG_PLAIN(9367, DYNRAD_FIXED_ALERT_VOLUME),
    XCHG_FNS(2751, DYNRAD_PASSWORD_ENABLE, UnpackBool, PackZeroForBoolIfNonapplicable, 0),
    XCHG_PLAIN(2752, DYNRAD_PASSWORD),
    XCHG_FNS(9390, DYNRAD_LANGUAGE, unpackLangSet, packLangSet, 0),
};
// Kept apart so that the alert exchange can be registered between the two tables. That one covers
// two codeplug keys, which an XchgRow cannot express.
const XchgRow kAfterAlerts[] = {
    XCHG_FNS(2730, DYNRAD_BRIGHTNESS, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0),
    XCHG_FNS(57359, DYNRAD_CLOCK_STATUS, AlwaysUnpackZero, AlwaysPackZero, 0),
};

// The position is the stored code, so "Русский" is 4. The order must match the list made for the
// language field, whose index is the code plus one.
const char* const kLanguages[] = {"Английский", "Испанский", "Португальский", "Французский (Канада)", "Русский"};

Am_Value_List Values(std::initializer_list<Am_Value> values)
{
    Am_Value_List list;
    for (const Am_Value& v : values)
        list.Add(v, Am_TAIL, false);
    return list;
}

// Finds the field being packed through the database key of the exchange, and gives an empty object
// when the holder or the transform is missing.
Am_Object PackField(const cgDbXchgTransform* xform, const Am_Object& object)
{
    return object.Valid() && xform ? object.Get_Object(xform->GetDbKey()) : Am_Object();
}

} // namespace

// Index 1 none, 2 backlight/LED, 3 sound, 4 both: the values of 9543, 9542.
TAVIK_PACK_FN(packDisableAlerts)
{
    const int index = PackField(xform, first).Get(SLOT_LIST_INDEX).AsInt();
    if (index < 1 || index > 4) {
        udcRefusePack(kDisableAlertsPackFailText);
        return Am_Value_List();
    }
    // Index 3 gives led 0 and sound 1, and index 4 gives 1 and 1.
    const int led = index == 2 || index == 4 ? 1 : 0;
    const int sound = index == 3 || index == 4 ? 1 : 0;
    // The order must follow the key list in the registration, 9543 and then 9542.
    return Values({Am_Value(led), Am_Value(sound)});
}

TAVIK_UNPACK_FN(unpackDisableAlerts)
{
    const bool led = GetCgFieldValueChecked(9543, entry) != 0;
    const bool sound = GetCgFieldValueChecked(9542, entry) != 0;
    // The reverse of the pack: sound alone gives 1 + 0 + 2 = 3, both give 4, and neither gives 1.
    return Values({Am_Value(1 + (led ? 1 : 0) + (sound ? 2 : 0))});
}

TAVIK_PACK_FN(packLangSet)
{
    const Am_Object field = PackField(xform, first);
    // The text decides the code, not the index, so a model with a shorter list still stores the
    // same codes.
    const std::string text = field.Get(SLOT_VALUE).AsString();
    for (std::size_t i = 0; i < std::size(kLanguages); ++i)
        if (text == kLanguages[i])
            return Values({Am_Value(static_cast<int>(i))});
    // A code read that the model's list has no item for is kept as read,
    // its index one past the code, until the user picks a language.
    if (CDbListInfo::Is(field)) {
        // With four items, a stored code 4 was read as index 5, which is past the count, so 4 is
        // written back.
        const int index = CDbListInfo(field).GetIndex();
        if (index > CDbListInfo(field).GetCount())
            return Values({Am_Value(index - 1)});
    }
    udcRefusePack(kLangSetPackFailText);
    return Am_Value_List();
}

// A code the model's list lacks is kept as read: the field reads invalid and
// the load report names it.
TAVIK_UNPACK_FN(unpackLangSet) { return Values({Am_Value(GetCgFieldValueChecked(entry, xform) + 1)}); }

CcgBlockLayout* BuildDynRadBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterDynRadStrings();
    // Decides both the entry size and whether the last row is kept, and the two must agree.
    const bool longEntry = ModelCpVerHasExtFields();
    std::vector<CgFieldRow> rows;
    for (const CgFieldRow& row : kLayout)
        if (longEntry || row.cgKey != kLtrLockGroup)
            rows.push_back(row);
    return BuildRowsBlockLayout(doc, id, 0, longEntry ? 14 : 10, rows.data(), rows.size(), lastArg);
}

int TransferDynRadBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo*)
{
    CBlockTransfer x(doc, id, layout, direction);
    AddXchgRows(x, kXchg, std::size(kXchg));
    // One slot is fed by two fields here, so the keys go in as a vector and the function names are
    // spelled out by hand.
    x->Add(std::vector<unsigned>{9543, 9542}, DYNRAD_DISABLE_ALERTS, unpackDisableAlerts, packDisableAlerts,
           "unpackDisableAlerts", "packDisableAlerts", 0);
    AddXchgRows(x, kAfterAlerts, std::size(kAfterAlerts));
    return x.Run(DYNRAD_OBJ);
}
