// Filling zones from personalities, and the capacity tests of a drop.
#include "conventional/perasgnmt_fill.h"

#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "conventional/perasgnmt_db.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/win/msgbox.h"

#include <algorithm>
#include <string>

namespace {

// Parts 4200 and 5100 are record sets of the database in use; 5133 is a field inside one JX
// personality's record and holds that personality's own group set.
constexpr Am_Slot_Key kCnvPerPart = 4200;
constexpr Am_Slot_Key kLtrPerPart = 5100;
constexpr Am_Slot_Key kLtrGroups = 5133;

// A missing part counts as zero records, so callers need no validity test of their own.
int RecordCount(Am_Slot_Key part)
{
    const CDbRecSet set(DbPart(part));
    return set.Valid() ? set.GetNumberOfRecords() : 0;
}

// Gives an empty record set when the part or the personality is missing; callers test Valid()
// before counting.
CDbRecSet GroupsOf(int personality)
{
    const CDbRecSet personalities(DbPart(kLtrPerPart));
    const Am_Object record = personalities.Valid() ? personalities.GetRecord(personality) : Am_Object();
    return record.Valid() ? CDbRecSet(record.Get_Object(kLtrGroups)) : CDbRecSet();
}

void ReportLeftOut(int count)
{
    if (count > 0)
        win::MessageBox("Не все персональности поместились в зоны: не назначено персональностей - " +
                            std::to_string(count) + ".",
                        {}, MB_OK | MB_ICONWARNING);
}

// The number of personalities placed in the zone; -1 when it does not exist.
int PlaceCnvChannels(const std::vector<int>& numbers, int zone, bool reuseLast)
{
    const Am_Object record = PerAsgnmtZones().Valid() ? PerAsgnmtZones().GetRecord(zone) : Am_Object();
    if (!record.Valid())
        return -1;
    // The type is set before any channel is touched: on a radio with a display, the channel-set
    // formula answers a change to conventional by setting the channel limits and, if channel 1 was
    // stored as JX, deleting channels 2 onward. Setting it later could delete channels just
    // filled.
    record.Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(kZoneTypeCnv));
    const CDbRecSet channels = PerAsgnmtChannels(record);
    int placed = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Only the first number can go into an existing channel; every later one appends its own.
        // When no further channel fits, the loop ends and the channels already filled stay.
        if (!(i == 0 && reuseLast)) {
            if (!channels.CanAdd(1) || !channels.AddRecordsAtEnd(1))
                break;
        }
        const Am_Object last = channels.GetRecord(channels.GetNumberOfRecords());
        // A channel whose list does not take the number stays in the zone but is not counted, so
        // the caller reports that personality as left out.
        if (SelectCnvPerRefInList(CDbListInfo(last.Get_Object(PERASGNMT_CHAN_PER)), numbers[i]))
            ++placed;
    }
    return placed;
}

// The number of JX personalities placed in the zone; -1 when it does not
// exist.
int PlaceLtrChannels(const std::vector<int>& numbers, int zone, bool reuseFirst)
{
    const CDbRecSet channels = GetZoneChannelRecSet(zone);
    if (!channels.Valid())
        return -1;
    int placed = 0;
    for (int d : numbers) {
        const CDbRecSet groups = GroupsOf(d);
        const int g = groups.Valid() ? groups.GetNumberOfRecords() : 0;
        // A personality without groups takes no channels and leaves reuseFirst pending for the
        // next one; it still ends up in the caller's left-out count.
        if (g < 1)
            continue;
        int start = channels.GetNumberOfRecords();
        int add = g;
        // Channel 1 is overwritten, so one channel fewer is appended. With one channel present and
        // personalities of 3 and 2 groups, the first adds 2 and fills channels 1 to 3; the second
        // starts after 3, adds 2 and fills 4 and 5.
        if (reuseFirst) {
            reuseFirst = false;
            start = 0;
            add = g - 1;
        }
        // The groups of a personality go in together or not at all, so a zone never ends with part
        // of them.
        if (!channels.CanAdd(add) || (add > 0 && !channels.AddRecordsAtEnd(add)))
            break;
        for (int i = 1; i <= g; ++i) {
            const Am_Object channel = channels.GetRecord(start + i);
            // The personality goes in before the group, because the channel's group list is built
            // from the personality it names.
            SelectLtrPerRefInList(CDbListInfo(channel.Get_Object(PERASGNMT_CHAN_PER)), d);
            SetListIndexByNumber(CDbListInfo(channel.Get_Object(PERASGNMT_CHAN_GROUP)), i);
        }
        ++placed;
    }
    return placed;
}

} // namespace

bool AddCnvPerChannelsToZone(const std::vector<int>& numbers, int zone, bool reuseLast)
{
    CDbUserAction action;  // the fill and what follows from it are the user's
    const int placed = PlaceCnvChannels(numbers, zone, reuseLast);
    if (placed < 0)
        return false;
    ReportLeftOut(static_cast<int>(numbers.size()) - placed);
    return placed > 0;
}

bool AddCnvPerZones(std::vector<int>& numbers)
{
    CDbUserAction action;  // the fill and what follows from it are the user's
    const auto perZone = static_cast<std::size_t>(GetModelMaxChannelsPerZone());
    bool note = false;
    int leftOut = 0;
    // Cuts the numbers into zone-sized groups: with 16 channels per zone, 20 numbers make groups
    // of 16 and 4. A group that gets no zone is added to the left-out total and the loop goes on,
    // so the user sees one message at the end.
    while (!numbers.empty()) {
        const std::size_t take = std::min(perZone, numbers.size());
        const std::vector<int> group(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(take));
        numbers.erase(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(take));
        // Cleared on each pass, so the result speaks for the last group alone.
        note = false;
        if (AddZoneRecord(1).Valid()) {
            // The zone just appended is the last record, hence the record count as its number.
            // Passing true puts the group's first personality into the channel the new zone
            // already has.
            const int placed = PlaceCnvChannels(group, PerAsgnmtZones().GetNumberOfRecords(), true);
            leftOut += static_cast<int>(group.size()) - std::max(placed, 0);
            note = true;
        } else {
            leftOut += static_cast<int>(group.size());
        }
    }
    ReportLeftOut(leftOut);
    return note;
}

bool AddLTRPerChannelsToZone(const std::vector<int>& numbers, int zone, bool reuseFirst)
{
    CDbUserAction action;  // the fill and what follows from it are the user's
    const int placed = PlaceLtrChannels(numbers, zone, reuseFirst);
    if (placed < 0)
        return false;
    ReportLeftOut(static_cast<int>(numbers.size()) - placed);
    return placed > 0;
}

bool AddLTRPerZones(const std::vector<int>& numbers)
{
    CDbUserAction action;  // the fill and what follows from it are the user's
    bool note = false;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const Am_Object zone = AddZoneRecord(1);
        if (!zone.Valid()) {
            // Unlike the conventional fill, this stops at the first zone that cannot be added.
            // With 5 numbers and a failure at i = 2, 3 are reported left out and the two zones
            // already made stay.
            ReportLeftOut(static_cast<int>(numbers.size() - i));
            return false;
        }
        // The type comes before the reference, because a type change makes the reference's formula
        // put it back on the first personality. The channels are not written here: on a radio with
        // a display, the zone's formula builds them from the personality's groups.
        zone.Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(kZoneTypeLtr));
        const CDbRecRefIndex ref(zone.Get_Object(PERASGNMT_ZONE_LTR_PER));
        if (ref.Valid())
            ref.SetIndex(numbers[i]);
        note = true;
    }
    return note;
}

Am_Object AddZoneRecord(int count)
{
    const CDbRecSet zones = PerAsgnmtZones();
    // CanAdd is asked for the whole count, so a request that does not fit adds no zones.
    if (!zones.Valid() || count < 1 || !zones.CanAdd(count) || !zones.AddRecordsAtEnd(count))
        return Am_Object();
    return zones.GetRecord(zones.GetNumberOfRecords());
}

void GetRecNumberArray(std::vector<int>& numbers, Am_Slot_Key partKey)
{
    numbers.clear();
    const int n = RecordCount(partKey);
    for (int i = 1; i <= n; ++i)
        numbers.push_back(i);
}

CDbRecSet GetZoneChannelRecSet(int zone)
{
    const CDbRecSet zones = PerAsgnmtZones();
    return zones.Valid() ? PerAsgnmtChannels(zones.GetRecord(zone)) : CDbRecSet();
}

// This is the number of channels the personalities would need, one per group; a number listed
// twice counts twice, and one without a record adds nothing.
int CountLTRPerGroups(const std::vector<int>& numbers)
{
    int total = 0;
    for (int d : numbers) {
        const CDbRecSet groups = GroupsOf(d);
        total += groups.Valid() ? groups.GetNumberOfRecords() : 0;
    }
    return total;
}

bool CanAddZonesForChannels(int channels)
{
    // Rounds up to whole zones: with 16 channels per zone, 16 channels need (15 / 16) + 1 = 1 zone
    // and 17 need (16 / 16) + 1 = 2.
    return CanAddZones((channels - 1) / GetModelMaxChannelsPerZone() + 1);
}

// The count is in channels, so for JX personalities it is their total of groups, not the number of
// personalities.
bool CanAddChannelsToZone(int count, int zone)
{
    const CDbRecSet channels = GetZoneChannelRecSet(zone);
    return channels.Valid() && channels.CanAdd(count);
}

bool CanAddZones(int count)
{
    const CDbRecSet zones = PerAsgnmtZones();
    return zones.Valid() && zones.CanAdd(count);
}

// Also false for a zone that does not exist, so false alone does not mean a JX zone.
bool IsCnvZone(int zone)
{
    const CDbRecSet zones = PerAsgnmtZones();
    const Am_Object record = zones.Valid() ? zones.GetRecord(zone) : Am_Object();
    return record.Valid() && record.Get_Object(PERASGNMT_ZONE_TYPE).Get(SLOT_LIST_INDEX).AsInt() == kZoneTypeCnv;
}

int GetMaxZoneCount()
{
    const CDbRecSet zones = PerAsgnmtZones();
    return zones.Valid() ? zones.GetMaxRecords() : 0;
}

// The comparison is strict: with 5 personalities, 4 gives true and 5 gives false; with none, 0
// gives false.
bool IsBelowCnvPerCount(int n) { return n < RecordCount(kCnvPerPart); }
bool IsBelowLtrPerCount(int n) { return n < RecordCount(kLtrPerPart); }
