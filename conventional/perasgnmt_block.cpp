// Zones in the codeplug: block (1,2), one row per zone and one 2-byte entry
// per channel (group, personality type, personality number), and block
// (1,3), one row of alias characters per zone. After a load the stored codes
// become the texts the user picks from; before a pack the texts become codes
// again.
#include "conventional/perasgnmt_db.h"

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/load_notes.h"
#include "common/pack_lib.h"
#include "common/per_ref.h"
#include "common/xfer_text.h"
#include "conventional/conventional.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <string>

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kMdfLtrCapable = 4303;
constexpr Am_Slot_Key kMdfDisplay = 4311;

// Block (1,2): the fields of an entry, bits numbered 7..0 from the most
// significant bit of each byte. Bit 3 of byte 0 is unused.
struct ChannelField {
    unsigned byte;
    unsigned msb;
    unsigned bits;
    unsigned key;
    Am_Slot_Key slot;
};
const ChannelField kChannelFields[] = {
    {0, 7, 4, 9485, PERASGNMT_CHAN_GROUP_CP},   // "Указатель группы"
    {0, 2, 3, 9477, PERASGNMT_CHAN_TYPE},       // "Тип персональности"
    {1, 7, 8, 9480, PERASGNMT_CHAN_POINTER},    // "Указатель персональности"
};
constexpr unsigned kChannelEntrySize = 2;
constexpr unsigned kAliasKey = 9285;   // "Имя (Псевдоним)"

bool JxTrunking() { return DbPart(kMdfPart).Get_Object(kMdfLtrCapable).Get(SLOT_VALUE).AsBool(); }
// Display type list index above 1: the radio has a display (index 1 is none).
bool HasDisplay() { return DbPart(kMdfPart).Get_Object(kMdfDisplay).Get(SLOT_LIST_INDEX).AsInt() > 1; }

// Runs a before-pack step with the alias flag set on radios with Russian
// support, as the alias transfers do.
template <class Step>
void WithAliasFlag(Step step)
{
    const bool russian = CurrentModelCaps().russianSupport != 0;
    if (russian)
        g_bAliasConversionActive = 1;
    step();
    if (russian)
        g_bAliasConversionActive = 0;
}

// The channels of every zone, in order.
template <class Visit>
void ForEachChannel(Visit visit)
{
    const CDbRecSet zones = PerAsgnmtZones();
    for (int z = 1; zones.Valid() && z <= zones.GetNumberOfRecords(); ++z) {
        const CDbRecSet channels = PerAsgnmtChannels(zones.GetRecord(z));
        for (int c = 1; channels.Valid() && c <= channels.GetNumberOfRecords(); ++c)
            visit(channels.GetRecord(c));
    }
}

int IntOf(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key).Get(SLOT_VALUE).AsInt(); }

} // namespace

// A channel's stored code no choice of the window can show: noted for the
// document's one message after the load; the block goes back as read until
// the zone is edited.
void NotePerAsgnmtLoadFault(std::vector<std::string>& faults, unsigned key, int zone, int channel)
{
    faults.push_back(win::LoadString(key) + " (зона " + std::to_string(zone) + ", канал " + std::to_string(channel) +
                     ")");
}

void NotePerAsgnmtLoadFaults(const std::vector<std::string>& faults)
{
    NoteLoadFields("Блок назначения персональности", faults);
}

namespace {

// A channel whose personality was deleted shows none: the save names it
// and stops, rather than keep the stored number, which now names another
// personality (or none the radio has).
bool PersonalityDeleted(const Am_Object& channel)
{
    return ReferenceLostItsRecord(channel.Get_Object(PERASGNMT_CHAN_PER));
}

} // namespace

// ---- Personality type of a channel

TAVIK_UNPACK_FN(unpackChanPerType)
{
    const int type = GetCgFieldValueChecked(entry, xform);
    // The zone takes the type of its first channel, on radios with a display
    // (a radio without one has one zone, which holds every kind).
    if (HasDisplay() && entryNo == 1) {
        const Am_Object zone = PerAsgnmtZones().GetRecord(row);
        // A type other than 1 is a JX zone.
        if (zone.Valid())
            zone.Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(type == 1 ? kZoneTypeCnv : kZoneTypeLtr));
    }
    Am_Value_List values;
    values.Add(Am_Value(type));
    return values;
}

TAVIK_PACK_FN(packChanPerType)
{
    // In the two-dimensional block the channel is the child record.
    Am_Value_List values;
    const Am_Object channel = second.Valid() ? second : first;
    if (PersonalityDeleted(channel)) {
        // Named by the channel's own field, as its zone window shows it.
        constexpr unsigned kChannelPersonalityName = 9655;   // "Персональность канала"
        CudcRefusal refusal =
            CudcRefusal::Because(channel, kChannelPersonalityName, "Персональность удалена, выберите другую");
        refusal.type = MB_OK;
        udcRefuse(refusal);
        return values;
    }
    const Am_Object field = channel.Get_Object(PERASGNMT_CHAN_TYPE);
    if (field.Valid())
        values.Add(Am_Value(field.Get(SLOT_VALUE).AsInt()));
    return values;
}

// ---- Conversions around a load and a pack

void FixupPerAsgnmtAfterLoad()
{
    const CDbRecSet zones = PerAsgnmtZones();
    if (!zones.Valid())
        return;
    const PerRefUser& user = GetPerRefUser(PerRefFeature::ZoneChannel);
    if (zones.Get(SLOT_ZONES_LOAD_FAULTS).AsInt() < 0)
        return;   // the image held no zones
    std::vector<std::string> faults;
    const bool display = HasDisplay();
    for (int z = 1; z <= zones.GetNumberOfRecords(); ++z) {
        const Am_Object zone = zones.GetRecord(z);
        const CDbRecSet channels = PerAsgnmtChannels(zone);
        int firstJx = 1;
        bool jxSeen = false;
        for (int c = 1; channels.Valid() && c <= channels.GetNumberOfRecords(); ++c) {
            const Am_Object channel = channels.GetRecord(c);
            const int type = IntOf(channel, PERASGNMT_CHAN_TYPE);
            const int pointer = IntOf(channel, PERASGNMT_CHAN_POINTER);
            // A type other than 1 and 2 loads as JX; a number past the
            // personalities leaves the channel without a selection.
            const std::string text = PerRefTextFromCodes(user, type, pointer);
            const CDbListInfo per(channel.Get_Object(PERASGNMT_CHAN_PER));
            const int index = per.Valid() ? per.GetIndexForValue(Am_Value(text)) : 0;
            if (per.Valid())
                per.Set(SLOT_LIST_INDEX, Am_Value(index));
            // Channels of an unknown type were noted before the zones
            // were rebuilt.
            if ((type == 1 || type == 2) && index == 0)
                NotePerAsgnmtLoadFault(faults, 9480, z, c);
            if (type != 1 && !jxSeen && display) {
                jxSeen = true;
                firstJx = pointer + 1;
            }
        }
        const CDbRecRefIndex ref(zone.Get_Object(PERASGNMT_ZONE_LTR_PER));
        if (ref.Valid() && !ref.SetIndex(firstJx))
            ref.SetIndex(ref.GetRecSet().GetNumberOfRecords() >= 1 ? 1 : 0);
    }
    NotePerAsgnmtLoadFaults(faults);
}

void FixupPerAsgnmtRecRefAfterLoad()
{
    if (PerAsgnmtZones().Get(SLOT_ZONES_LOAD_FAULTS).AsInt() < 0)
        return;   // the image held no zones
    std::vector<std::string> faults;
    const CDbRecSet zones = PerAsgnmtZones();
    for (int z = 1; zones.Valid() && z <= zones.GetNumberOfRecords(); ++z) {
        const CDbRecSet channels = PerAsgnmtChannels(zones.GetRecord(z));
        for (int c = 1; channels.Valid() && c <= channels.GetNumberOfRecords(); ++c) {
            const Am_Object channel = channels.GetRecord(c);
            const CDbListInfo group(channel.Get_Object(PERASGNMT_CHAN_GROUP));
            if (!group.Valid())
                continue;
            const bool jx = IntOf(channel, PERASGNMT_CHAN_TYPE) == 2;
            int index = IntOf(channel, PERASGNMT_CHAN_GROUP_CP) + 1 + (jx ? 1 : 0);
            if (index > group.GetCount()) {
                // A group past the personality's groups: its first group.
                index = group.GetCount() >= 2 ? 2 : 1;
                NotePerAsgnmtLoadFault(faults, 9485, z, c);
            }
            group.Set(SLOT_LIST_INDEX, Am_Value(index));
        }
    }
    NotePerAsgnmtLoadFaults(faults);
}

int PreparePerAsgnmtForPack()
{
    std::vector<Am_Object> channels;
    ForEachChannel([&](const Am_Object& channel) { channels.push_back(channel); });
    // Whole prefixes and numbers in range; a text that cannot be read keeps
    // its stored codes and is reported.
    return PreparePerRefForPack(channels, GetPerRefUser(PerRefFeature::ZoneChannel));
}

void PreparePerAsgnmtRecRefForPack()
{
    ForEachChannel([](const Am_Object& channel) {
        const Am_Object group = channel.Get_Object(PERASGNMT_CHAN_GROUP);
        int stored = 0;
        if (group.Valid() && group.Get(SLOT_APPLICABLE).AsBool())
            stored = std::max(group.Get(SLOT_LIST_INDEX).AsInt() - 2, 0);
        channel.Get_Object(PERASGNMT_CHAN_GROUP_CP).Set(SLOT_VALUE, Am_Value(stored));
    });
}

// ---- Block (1,2)

CcgBlockLayout* BuildPerAsgnmtBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_21, UNIT_TYPE_BYTES, 0,
                                           static_cast<unsigned char>(GetModelMaxChannelsPerZone()),
                                           kChannelEntrySize, doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kChannelEntrySize * 8, id,
                            CcgEntryBuilder::CHECK_OUTSIDE | CcgEntryBuilder::CHECK_OVERLAP);
    for (const ChannelField& f : kChannelFields)
        builder.Add(f.key, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.key));
    return block;
}

int TransferPerAsgnmtBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                           CcgXchgInfo* info)
{
    if (direction == UDC_PACK) {
        WithAliasFlag([] { PreparePerAsgnmtForPack(); });
        if (JxTrunking())
            WithAliasFlag([] { PreparePerAsgnmtRecRefForPack(); });
    }
    const CDbRecSet zones = PerAsgnmtZones();
    if (direction == UDC_UNPACK && zones.Valid() && doc.GetUnpackedBlock(id))
        zones.Set(SLOT_ZONES_LOADING, Am_Value(1));
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9477, PERASGNMT_CHAN_TYPE, unpackChanPerType, packChanPerType, "unpackChanPerType", "packChanPerType", 0);
    x->Add(9480, PERASGNMT_CHAN_POINTER);
    x->Add(9485, PERASGNMT_CHAN_GROUP_CP, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    return x.Run(PERASGNMT_CHAN_RECSET, BLOCK_DIM_TWO, {}, PERASGNMT_ZONE_RECSET, 0, info);
}

// ---- Block (1,3)

CcgBlockLayout* BuildPerAsgnmtZoneAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int,
                                                   unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_18, UNIT_TYPE_BYTES, 1,
                                           static_cast<unsigned char>(GetModelMaxAliasLen()), 1,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, 8, id, CcgEntryBuilder::CHECK_OUTSIDE | CcgEntryBuilder::CHECK_OVERLAP);
    builder.Add(kAliasKey, new CcgCharFieldLayout(0, 7, CG_CHAR_TYPE_BYTE), win::LoadString(kAliasKey));
    return block;
}

int TransferPerAsgnmtZoneAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int,
                                    int, CcgXchgInfo* info)
{
    const CDbRecSet zones = PerAsgnmtZones();
    if (CurrentModelCaps().russianSupport != 0 && udcIsPackDirection(direction) && zones.Valid()) {
        // Every pack stores the radio's coding; the block dispatcher turns
        // the texts back after the block, seeing the flag.
        g_bAliasConversionActive = 1;
        const auto limit = static_cast<std::size_t>(GetModelMaxAliasLen());
        for (int z = 1; z <= zones.GetNumberOfRecords(); ++z) {
            const Am_Object alias = zones.GetRecord(z).Get_Object(PERASGNMT_ZONE_ALIAS);
            const std::string text = alias.Get(SLOT_VALUE).AsString();
            if (!text.empty())
                alias.Set(SLOT_VALUE, Am_Value(CyrillicAliasToRadio(text, limit)));
        }
    }
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(kAliasKey, PERASGNMT_ZONE_ALIAS);
    return x.Run(PERASGNMT_ZONE_ALIAS, BLOCK_DIM_TWO, {}, PERASGNMT_ZONE_RECSET, 1, info);
}
