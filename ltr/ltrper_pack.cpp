// JX personalities: the pack and unpack functions of blocks (5,0) and (5,1)
// and the steps that run around their transfers: the references resolved
// after a load and the home data channel handed to the groups before a pack.
#include "ltr/ltrper_pack.h"

#include "ltr/ltr.h"

#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltr_xfer.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

#include <algorithm>

// The home data channel's codeplug field (9862 "Баз. канал данных").
constexpr unsigned kDataChanCgKey = 9862;

const char* const kLtrHomeRptrPackErrorText =
    "Не выбран действительный базовый ретранслятор LTR. Упаковка отменена…";

namespace {

constexpr Am_Slot_Key kUnivIdPart = 5200;
const CcgBlockID kLtrPerBlock(5, 0);
// Bytes of a (5,0) entry that hold the references resolved after a load.
constexpr std::size_t kSiteByte = 3, kHomeRptrByte = 4, kUnivIdByte = 5;
constexpr int kAccessRateDefault = 5;   // "600"
constexpr unsigned kAccessRateKey = 9853;

Am_Value_List One(const Am_Value& value)
{
    Am_Value_List list;
    list.Add(value);
    return list;
}

// An invalid record gives an invalid object, so the pack functions need only one Valid() test on
// the result.
Am_Object Field(const cgDbXchgTransform* xform, const Am_Object& record)
{
    return record.Valid() ? record.Get_Object(xform->GetDbKey()) : Am_Object();
}

std::string FieldName(Am_Slot_Key key)
{
    const std::string name = Am_Get_Slot_Key_Name(key);
    // A slot without a registered name is reported by its number, so the message still identifies
    // the field.
    return name.empty() ? std::to_string(key) : name;
}

void Note(std::vector<std::string>& names, Am_Slot_Key key)
{
    const std::string name = FieldName(key);
    // A field that falls back in several personalities is listed once, in the order first met.
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

} // namespace

// Packs the number of the chosen repeater, not its place in the list: if the third choice is
// repeater 5, the result is 4. A record without the list field gives no value and no message; an
// unusable choice is refused with the message.
TAVIK_PACK_FN(packLtrHomeRptr)
{
    const CDbListInfo list(Field(xform, first));
    if (!list.Valid())
        return Am_Value_List();
    const int index = list.GetIndex();
    const Am_Value value = list.GetValue();
    // The index must lie in 1..count and the value must be a whole number of at least 1, so the
    // subtraction below cannot give a negative code.
    if (!list.Get(SLOT_VALID).AsBool() || index < 1 || index > list.GetCount() || !value.IsIntegral() ||
        value.AsInt() < 1) {
        udcRefusePack(kLtrHomeRptrPackErrorText, MB_OK | MB_ICONERROR);
        return Am_Value_List();
    }
    return One(Am_Value(value.AsInt() - 1));
}

TAVIK_PACK_FN(packLtrDataRevertZone)
{
    Am_Value_List zone = packRecCgValFromZoneIndex(xform, first, second, doc, entryNo);
    if (zone.Length() == 0)
        return zone;
    const Am_Object channel = first.Get_Object(LTRPER_DATA_CHAN);
    // PackChosenCode is called here only for its refusal; its code is dropped, since the channel
    // is written with the groups. The check comes after the zone's, so a refused zone returns
    // before the channel is looked at.
    if (channel.Valid() && PackChosenCode(channel, channel.Get(SLOT_LIST_INDEX).AsInt(), first, kDataChanCgKey).Length() == 0)
        return Am_Value_List();
    return zone;
}

TAVIK_PACK_FN(packLtrPerOptionBoardCfgIndex)
{
    const Am_Object pointer = Field(xform, first);
    if (!pointer.Valid())
        return Am_Value_List();
    const Am_Value value = pointer.Get(SLOT_VALUE);
    // Applicability is tested along with the value, so a number still held by a field that does
    // not apply is packed as 255. An applicable value 3 gives 2; a text value or a number below 1
    // gives 255.
    const bool off = !IsFieldApplicable(pointer) || value.IsString() || !value.IsIntegral() || value.AsInt() < 1;
    return One(Am_Value(off ? 255 : value.AsInt() - 1));
}

TAVIK_PACK_FN(packIndexPlusOne)
{
    const Am_Object field = Field(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    const int index = field.Get(SLOT_LIST_INDEX).AsInt();
    if (index < 1) {
        // Nothing chosen: stored 0 (the default rate) while the field does
        // not apply, else refused by name.
        return PackChosenCode(field, index, first, xform->GetCgKey());
    }
    return One(Am_Value(index + 1));
}

// Reverses packIndexPlusOne for 2..15, so 6 gives index 5. Stored 0 gives index 5 as well, and the
// index alone cannot tell the two apart; NoteLTRPerCodesReadAsValues notes the zeros for that
// reason. Stored 1 or 16 gives index 0.
TAVIK_UNPACK_FN(unpackIndexMinusOne)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    if (v == 0)
        return One(Am_Value(kAccessRateDefault));
    return One(Am_Value(v >= 2 && v <= 15 ? v - 1 : 0));
}

void NoteLTRPerCodesReadAsValues(const CcgUpStdBlock& block)
{
    // Each entry names the codeplug key, the database field and the stored code to note. The 0
    // before the list stands where the group variant passes its child record set, as these fields
    // sit on the personality itself.
    NoteStoredCodesReadAsValues(block, CDbRecSet(DbPart(LTRPER_RECSET)), 0,
                                {{kAccessRateKey, LTRPER_ACCESS_RATE, 0}});
}

void NoteLTRGroupCodesReadAsValues(const CcgUpStdBlock& block)
{
    // The receive and transmit IDs stored as 0 read as ID 1, the inhibit IDs
    // as "Выкл.".
    NoteStoredCodesReadAsValues(block, CDbRecSet(DbPart(LTRPER_RECSET)), LTRPER_GROUP_RECSET,
                                {{9452, LTRGRP_RX_ID_LOW, 0},
                                 {9453, LTRGRP_RX_ID_HIGH, 0},
                                 {9454, LTRGRP_TX_INH_ID_LOW, 0},
                                 {9455, LTRGRP_TX_INH_ID_HIGH, 0},
                                 {9456, LTRGRP_TX_ID, 0}});
}

void FixupLTRPerRefsAfterLoad()
{
    const CDbRecSet set(DbPart(LTRPER_RECSET));
    if (!set.Valid())
        return;
    const CDbRecSet sites(DbPart(LTRSITE_RECSET));
    const CDbRecSet univIds(DbPart(kUnivIdPart));
    std::vector<std::string> defaulted;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const Am_Value raw = record.Get(udcRawSlotKey(kLtrPerBlock));
        if (!record.Is_Slot_Local(udcRawSlotKey(kLtrPerBlock)) || !raw.IsString())
            continue;   // a personality the image did not hold
        const std::string bytes = raw.Text();
        // Byte 5 is the highest one read, so this single length test covers all three references.
        if (bytes.size() <= kUnivIdByte)
            continue;
        // The casts keep bytes above 127 positive; with a signed char, 255 would become -1 and
        // miss the "none" test below. Site and repeater are turned into 1-based numbers here,
        // while the universal ID stays as stored because 255 is a marker.
        const int site = static_cast<unsigned char>(bytes[kSiteByte]) + 1;
        const int repeater = static_cast<unsigned char>(bytes[kHomeRptrByte]) + 1;
        const int univId = static_cast<unsigned char>(bytes[kUnivIdByte]);

        const CDbRecRefIndex siteRef(record.Get_Object(LTRPER_SITE));
        // A site number beyond the existing sites falls back to site 1, and to 0 if that is not
        // accepted either. With 4 sites, a stored 9 asks for site 10 and gets 1; the comparison
        // below then sees the difference and reports the field.
        if (siteRef.Valid() && !siteRef.SetIndex(sites.Valid() && site <= sites.GetNumberOfRecords() ? site : 1))
            siteRef.SetIndex(0);
        if (siteRef.Valid() && siteRef.GetIndex() != site)
            Note(defaulted, LTRPER_SITE);

        // The choices follow the site just set.
        const CDbListInfo home(record.Get_Object(LTRPER_HOME_RPTR));
        if (home.Valid()) {
            // The repeater is looked up by value, since its position depends on which choices the
            // list offers.
            const int at = home.GetIndexForValue(Am_Value(repeater));
            if (at > 0) {
                home.SetIndex(at);
            } else {
                // If not even the first choice can be selected, the index slot is set to 0
                // directly to leave nothing chosen.
                if (!home.SetIndex(1))
                    home.Set(SLOT_LIST_INDEX, Am_Value(0));
                Note(defaulted, LTRPER_HOME_RPTR);
            }
        }

        const CDbListInfo list(record.Get_Object(LTRPER_UNIVID_LIST));
        if (list.Valid()) {
            // 255 none, else list v + 1 (the fixed "Нет" comes first).
            const int index = univId == 255 ? 1 : univId + 2;
            // The ID must exist as a record and its position must also lie within the list. Stored
            // 4 needs at least 5 universal IDs and selects index 6; stored 0 selects index 2.
            const bool known = univId == 255 || (univIds.Valid() && univId + 1 <= univIds.GetNumberOfRecords());
            if (known && index <= list.GetCount()) {
                list.SetIndex(index);
            } else {
                list.SetIndex(1);
                Note(defaulted, LTRPER_UNIVID_LIST);
            }
        }
    }
    ReportDefaultedFields(LtrString(IDS_LTRPER_BLOCK), defaulted);
}

void PrepareLTRPerForPack()
{
    const CDbRecSet set(DbPart(LTRPER_RECSET));
    if (!set.Valid())
        return;
    Am_Edit_Scope scope;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const Am_Object channel = record.Get_Object(LTRPER_DATA_CHAN);
        // Stays 0 without an applicable channel. The max keeps index 0 from becoming -1; index 3
        // gives 2.
        int stored = 0;
        if (channel.Valid() && IsFieldApplicable(channel))
            stored = std::max(0, channel.Get(SLOT_LIST_INDEX).AsInt() - 1);
        const CDbRecSet groups(record.Get_Part(LTRPER_GROUP_RECSET));
        // The channel is chosen once per personality but stored with each group, so every group
        // receives the same number.
        for (int g = 1; g <= groups.GetNumberOfRecords(); ++g)
            groups.GetRecord(g).Get_Object(LTRGRP_DATA_CHAN_CP).Set(SLOT_VALUE, Am_Value(stored));
    }
}

// Reverses PrepareLTRPerForPack. That step gives all groups of a personality the same number, so
// reading the first group is enough. A personality without groups has no stored number, and its
// channel is left as it is.
void FixupLTRPerAfterLoad()
{
    const CDbRecSet set(DbPart(LTRPER_RECSET));
    if (!set.Valid())
        return;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const CDbRecRefIndex channel(record.Get_Object(LTRPER_DATA_CHAN));
        const CDbRecSet groups(record.Get_Part(LTRPER_GROUP_RECSET));
        if (!channel.Valid() || groups.GetNumberOfRecords() < 1)
            continue;
        // Stored c is channel c + 1, channel 1 (stored 0) included.
        const int c = groups.GetRecord(1).Get_Object(LTRGRP_DATA_CHAN_CP).Get(SLOT_VALUE).AsInt();
        // Stored 2 selects channel 3. A 0 that was packed for a channel that did not apply comes
        // back as channel 1.
        channel.Set(SLOT_LIST_INDEX, Am_Value(c + 1));
    }
}
