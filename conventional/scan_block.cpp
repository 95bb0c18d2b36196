// Scan lists in the codeplug: block (2,1), one 7-byte entry per scan list,
// and block (2,0), a row of sixteen 2-byte member entries per scan list;
// their transfers, the conversions of the stored personality, group and
// all-groups codes into the display lists after a load and back before a
// pack, and what a load keeps of codes it cannot show.
#include "conventional/scan_db.h"

#include "common/doc_state.h"
#include "common/pack_lib.h"
#include "common/per_ref.h"
#include "conventional/conventional.h"
#include "identity/block_xfer.h"
#include "platform/db/db_user_set.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// What a load remembers on a record that it could not show as stored.
constexpr Am_Slot_Key kLoadMarked = 0xFE40;       // bool
constexpr Am_Slot_Key kLoadPerIndex = 0xFE41;     // the display list's index after the load
constexpr Am_Slot_Key kLoadGroupIndex = 0xFE42;   // the group's index after the load
constexpr Am_Slot_Key kRawAllGroups = 0xFE43;     // a member's stored all-groups bit
// On the scan-list set: the load brought block (2,1), block (2,0). A codeplug
// without them keeps the new lists' choices.
constexpr Am_Slot_Key kListsLoaded = 0xFE46;
constexpr Am_Slot_Key kMembersLoaded = 0xFE47;
// On a time field: the stored code and the value it loaded as.
constexpr Am_Slot_Key kTimeCode = 0xFE44;
constexpr Am_Slot_Key kTimeValue = 0xFE45;

// One field of an entry: byte, most significant bit, width, codeplug key.
struct ScanField {
    unsigned byte;
    unsigned msb;
    unsigned bits;
    unsigned key;
};

// Block (2,1). Bit 1 of byte 0, bit 7 of byte 1 and byte 6 are not used.
const ScanField kListFields[] = {
    {0, 7, 1, 9530}, {0, 6, 1, 9531}, {0, 5, 2, 9523}, {0, 3, 2, 9527}, {0, 0, 1, 9529},
    {1, 6, 1, 9525}, {1, 5, 1, 9526}, {1, 4, 5, 9528}, {2, 7, 8, 9524}, {3, 7, 4, 9535},
    {3, 3, 1, 9666}, {3, 2, 3, 9668}, {4, 7, 8, 9534}, {5, 7, 8, 9522},
};
constexpr unsigned kListEntrySize = 7;

// Block (2,0).
const ScanField kMemberFields[] = {{0, 7, 4, 9535}, {0, 3, 1, 9670}, {0, 2, 3, 9668}, {1, 7, 8, 9534}};
constexpr unsigned kMemberEntrySize = 2;

// Plain copies of block (2,1): codeplug key, field.
struct Copy {
    unsigned key;
    Am_Slot_Key field;
};
const Copy kListCopies[] = {
    {9530, SCAN_NUISANCE_DELETE}, {9531, SCAN_USER_PROG},       {9529, SCAN_EKTO_LOCKOUT},
    {9525, SCAN_PRIORITY1},       {9526, SCAN_PRIORITY2},       {9666, SCAN_TALKBACK},
    {9668, SCAN_TX_PER_TYPE_CP},
};

// The three times: codeplug key, field, milliseconds per step, the codes
// that name a time of the field's range.
struct TimeCode {
    unsigned key;
    Am_Slot_Key field;
    int step;
    int lowest;
    int highest;
};
const TimeCode kTimes[] = {
    {9528, SCAN_PRIORITY_INTERVAL, 250, 2, 31},
    {9524, SCAN_SIG_WAIT, 25, 2, 255},
    {9522, SCAN_ACTIVITY_SEARCH, 25, 1, 100},
};

CcgBlockLayout* AddFields(CcgBlockLayout* block, CcgEntryLayout* entry, const CcgBlockID& id, unsigned entrySize,
                          const ScanField* fields, std::size_t count)
{
    CcgEntryBuilder builder(entry, entrySize * 8, id, CcgEntryBuilder::CHECK_OVERLAP);
    for (std::size_t i = 0; i < count; ++i)
        builder.Add(fields[i].key, new CcgNumFieldLayout(fields[i].byte, fields[i].bits, fields[i].msb),
                    win::LoadString(fields[i].key));
    return block;
}

bool LtrSupported()
{
    return DbPart(kScanMdfPart).Get_Object(kScanMdfLtrCapable).Get(SLOT_VALUE).AsBool();
}

CDbRecSet Lists() { return CDbRecSet(DbPart(SCAN_RECSET)); }

int Index(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key).Get(SLOT_LIST_INDEX).AsInt(); }
int IntValue(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key).Get(SLOT_VALUE).AsInt(); }
void SetInt(const Am_Object& record, Am_Slot_Key key, int value)
{
    record.Get_Object(key).Set(SLOT_VALUE, Am_Value(value));
}
bool IsMember(const Am_Object& record) { return record.Get_Object(SCAN_MEM_PER).Valid(); }
bool IsMarked(const Am_Object& record) { return record.Get(kLoadMarked).AsBool(); }
Am_Slot_Key GroupKey(const Am_Object& record) { return IsMember(record) ? SCAN_MEM_GROUP : SCAN_TX_GROUP; }
Am_Slot_Key PerKey(const Am_Object& record) { return IsMember(record) ? SCAN_MEM_PER : SCAN_TX_PER; }

bool NamesJx(const Am_Object& record)
{
    return record.Get_Object(PerKey(record)).Get(SLOT_VALUE).AsString().rfind("Транкинг JX-", 0) == 0;
}

void Report(const std::string& what, int count)
{
    if (count > 0)
        win::MessageBox(what + " (записей: " + std::to_string(count) + "). Значения сохраняются без изменений.", {},
                        MB_OK | MB_ICONWARNING);
}

// The personality texts of the records from their stored codes; a record
// whose codes name nothing its list offers keeps them (and the user is told
// once).
void PersonalitiesAfterLoad(const std::vector<Am_Object>& records, const PerRefUser& user)
{
    int unknown = 0;
    for (const Am_Object& record : records) {
        const bool known = PerRefAfterLoad(record, user);
        if (!known || Index(record, user.displayKey) == 0) {
            MarkScanLoadedState(record);
            ++unknown;
        }
    }
    Report(std::string(user.feature) + ": тип или номер персональности не распознан", unknown);
}

// Whether one of the record's stored codes is kept as read: the load found
// the program would write it otherwise, and the user has not changed the
// personality or group it follows (they count as setting it). A save then
// leaves the codes as read, so that the mark stays until the user does.
bool KeepsCodesAsRead(const Am_Object& record)
{
    auto kept = [&](const auto& codes) {
        return std::any_of(std::begin(codes), std::end(codes),
                           [&](Am_Slot_Key key) { return dbIsKeptAsRead(record.Get_Object(key)); });
    };
    return IsMember(record) ? kept(kScanMemberCodes) : kept(kScanListCodes);
}

// The records whose loaded state the user has changed (the others keep
// their stored codes).
std::vector<Am_Object> Touched(const std::vector<Am_Object>& records)
{
    std::vector<Am_Object> touched;
    for (const Am_Object& record : records)
        if (!IsScanLoadedStateUntouched(record) && !KeepsCodesAsRead(record))
            touched.push_back(record);
    return touched;
}

// A member's all-groups flag as stored, while the user has not set the
// personality or the group it follows; once the user has, the flag is what
// its formula gives.
void RestoreRawAllGroups(const Am_Object& member)
{
    const Am_Object flag = member.Get_Object(SCAN_MEM_ALL_GROUPS);
    const Am_Value raw = member.Get(kRawAllGroups);
    if (raw.Valid() && !dbIsSetByUser(flag))
        flag.Set(SLOT_VALUE, Am_Value(raw.AsBool()));
}

// After the unpack of block (2,1): the times stored with codes outside their
// ranges, remembered on their fields. The document names each in the one
// message after the open while it reads invalid: not while it does not
// apply (the priority interval without priority 1).
void NoteTimeCodes(const CudcQelDoc& doc, const CcgBlockID& id)
{
    const CcgUpStdBlock* block = doc.GetUnpackedBlock(id);
    const CDbRecSet lists = Lists();
    if (!block || !lists.Valid())
        return;
    const int count = std::min(static_cast<int>(block->GetNumEntries()), lists.GetNumberOfRecords());
    for (int i = 0; i < count; ++i) {
        const CcgUpEntry* entry = block->GetEntry(static_cast<std::size_t>(i));
        for (const TimeCode& t : kTimes) {
            const int code = GetCgFieldValue(t.key, entry);
            if (code < t.lowest || code > t.highest)
                MarkScanTimeCode(lists.GetRecord(i + 1), t.field, code);
        }
    }
}

// A (2,0) row of another length than a list's members cannot be placed.
bool MemberRowsFit(const CudcQelDoc& doc, const CcgBlockID& id)
{
    const CcgUpStdBlock* block = doc.GetUnpackedBlock(id);
    if (!block)
        return true;
    for (std::size_t r = 0; r < block->GetNumRows(); ++r) {
        const std::size_t n = block->GetRowEntryCount(r);
        if (n != static_cast<std::size_t>(kScanMembersPerList)) {
            win::MessageBox("Блок «" + doc.AppGetBlockName(id) + "» поврежден: строка " + std::to_string(r + 1) +
                                " содержит " + std::to_string(n) + " пунктов вместо " +
                                std::to_string(kScanMembersPerList) + ". Загрузка отменена.",
                            {}, MB_OK | MB_ICONERROR);
            return false;
        }
    }
    return true;
}

} // namespace

// ---- Codes kept through a load

void MarkScanLoadedState(const Am_Object& record)
{
    record.Set(kLoadMarked, Am_Value(true));
    record.Set(kLoadPerIndex, Am_Value(Index(record, PerKey(record))));
    record.Set(kLoadGroupIndex, Am_Value(Index(record, GroupKey(record))));
}

bool IsScanLoadedStateUntouched(const Am_Object& record)
{
    return IsMarked(record) && record.Get(kLoadPerIndex).AsInt() == Index(record, PerKey(record)) &&
           record.Get(kLoadGroupIndex).AsInt() == Index(record, GroupKey(record));
}

void ClearScanLoadedState(const Am_Object& record) { record.Set(kLoadMarked, Am_Value(false)); }

void MarkScanTimeCode(const Am_Object& record, Am_Slot_Key fieldKey, int code)
{
    const Am_Object field = record.Get_Object(fieldKey);
    field.Set(kTimeCode, Am_Value(code));
    field.Set(kTimeValue, Am_Value(field.Get(SLOT_VALUE).AsLong()));
    // The stored code goes back while the value is unchanged: the field reads
    // invalid until the user sets a time of the range.
    dbNoteKeptAsRead(field);
}

// ---- Transfer functions

TAVIK_PACK_FN(packScanTime)
{
    const Am_Object field = first.Get_Object(xform->GetDbKey(0));
    if (field.Valid() && field.Get(kTimeCode).Valid() &&
        field.Get(kTimeValue).AsLong() == field.Get(SLOT_VALUE).AsLong()) {
        Am_Value_List out;
        out.Add(Am_Value(static_cast<long>(field.Get(kTimeCode).AsInt())));
        return out;
    }
    return PackNumericDivide(xform, first, second, doc, entryNo);
}

// ---- Layouts

CcgBlockLayout* BuildScanBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_6, UNIT_TYPE_BYTES, 1,
                                           kListEntrySize, doc.AppGetBlockName(id), lastArg);
    return AddFields(block, entry, id, kListEntrySize, kListFields, std::size(kListFields));
}

CcgBlockLayout* BuildScanMemBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_23, UNIT_TYPE_BYTES, 1,
                                           kScanMembersPerList, kMemberEntrySize, doc.AppGetBlockName(id), lastArg);
    return AddFields(block, entry, id, kMemberEntrySize, kMemberFields, std::size(kMemberFields));
}

// ---- Transfers

int TransferScanBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                      CcgXchgInfo* info)
{
    if (direction == 1) {
        PrepareScanForPack();
        if (LtrSupported())
            PrepareScanRecRefForPack();
    }
    CBlockTransfer x(doc, id, layout, direction);
    for (const Copy& c : kListCopies)
        x->Add(c.key, c.field);
    x->Add(9535, SCAN_TX_GROUP_CP, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    x->Add(9534, SCAN_TX_PER_INDEX_CP, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    x->Add(9527, SCAN_EKTO_TYPE, unpackRecCgValToIndex, packRecCgValFromIndex, "unpackRecCgValToIndex",
           "packRecCgValFromIndex", 0);
    x->Add(9523, SCAN_SIG_TYPE, unpackRecCgValToIndex, packRecCgValFromIndex, "unpackRecCgValToIndex",
           "packRecCgValFromIndex", 0);
    for (const TimeCode& t : kTimes)
        x->Add(t.key, t.field, UnpackNumericMultiple, packScanTime, "UnpackNumericMultiple", "packScanTime",
               static_cast<CudcXchgParam>(t.step));
    const int result = x.Run(SCAN_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id)) {
        Lists().Set(kListsLoaded, Am_Value(true));
        NoteTimeCodes(doc, id);
    }
    return result;
}

int TransferScanMemBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                         CcgXchgInfo* info)
{
    if (direction == 1) {
        PrepareScanMemForPack();
        if (LtrSupported())
            PrepareScanMemRecRefForPack();
        else
            for (const Am_Object& member : PerRefRecords(SCAN_RECSET, SCAN_MEM_RECSET))
                RestoreRawAllGroups(member);
    }
    if (udcIsUnpackDirection(direction) && !MemberRowsFit(doc, id))
        return 0;
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9670, SCAN_MEM_ALL_GROUPS);
    x->Add(9668, SCAN_MEM_PER_TYPE_CP);
    x->Add(9534, SCAN_MEM_PER_INDEX_CP, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    x->Add(9535, SCAN_MEM_GROUP_CP, unpackRecCgValToIndex, PackReferenceCode, "unpackRecCgValToIndex",
           "PackReferenceCode", 1);
    const int result = x.Run(SCAN_MEM_RECSET, BLOCK_DIM_TWO, {}, SCAN_RECSET, 0, info);
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id))
        Lists().Set(kMembersLoaded, Am_Value(true));
    return result;
}

// ---- After a load

namespace {
bool Loaded(Am_Slot_Key flag) { return Lists().Get(flag).AsBool(); }
} // namespace

void FixupScanAfterLoad()
{
    if (!Loaded(kListsLoaded))
        return;
    PersonalitiesAfterLoad(PerRefRecords(SCAN_RECSET), GetPerRefUser(PerRefFeature::ScanTx));
}

void FixupScanMemAfterLoad()
{
    if (!Loaded(kMembersLoaded))
        return;
    const std::vector<Am_Object> members = PerRefRecords(SCAN_RECSET, SCAN_MEM_RECSET);
    // The all-groups bit as stored, before its formula takes the field over.
    for (const Am_Object& member : members)
        member.Set(kRawAllGroups, Am_Value(member.Get_Object(SCAN_MEM_ALL_GROUPS).Get(SLOT_VALUE).AsBool()));
    PersonalitiesAfterLoad(members, GetPerRefUser(PerRefFeature::ScanMember));
}

void FixupScanRecRefAfterLoad()
{
    if (!Loaded(kListsLoaded))
        return;
    int past = 0;
    for (const Am_Object& list : PerRefRecords(SCAN_RECSET)) {
        const CDbRecRefIndex ref(list.Get_Object(SCAN_TX_GROUP));
        const int stored = IntValue(list, SCAN_TX_GROUP_CP);
        const bool placed = ref.Valid() && ref.SetIndex(stored + 1);
        if (!placed && NamesJx(list)) {
            ++past;
            MarkScanLoadedState(list);
        } else if (IsMarked(list)) {
            MarkScanLoadedState(list);
        }
    }
    Report("Список сканирования: номер группы вне групп персональности", past);
}

void FixupScanMemRecRefAfterLoad()
{
    if (!Loaded(kMembersLoaded))
        return;
    int past = 0;
    for (const Am_Object& member : PerRefRecords(SCAN_RECSET, SCAN_MEM_RECSET)) {
        const CDbListInfo group(member.Get_Object(SCAN_MEM_GROUP));
        if (!group.Valid())
            continue;
        bool placed = true;
        if (IntValue(member, SCAN_MEM_PER_TYPE_CP) != 2)
            group.RemoveSelection();
        else if (member.Get_Object(SCAN_MEM_ALL_GROUPS).Get(SLOT_VALUE).AsBool())
            placed = group.SetIndex(1);
        else
            placed = group.SetIndex(IntValue(member, SCAN_MEM_GROUP_CP) + 1);
        if (!placed && NamesJx(member)) {
            ++past;
            MarkScanLoadedState(member);
        } else if (IsMarked(member)) {
            MarkScanLoadedState(member);
        }
    }
    Report("Пункт списка сканирования: номер группы вне групп персональности", past);
}

// ---- Before a pack

void PrepareScanForPack()
{
    PreparePerRefForPack(Touched(PerRefRecords(SCAN_RECSET)), GetPerRefUser(PerRefFeature::ScanTx));
}

void PrepareScanMemForPack()
{
    PreparePerRefForPack(Touched(PerRefRecords(SCAN_RECSET, SCAN_MEM_RECSET)),
                         GetPerRefUser(PerRefFeature::ScanMember));
}

void PrepareScanRecRefForPack()
{
    for (const Am_Object& list : Touched(PerRefRecords(SCAN_RECSET))) {
        const Am_Object group = list.Get_Object(SCAN_TX_GROUP);
        const int index = group.Get(SLOT_LIST_INDEX).AsInt();
        SetInt(list, SCAN_TX_GROUP_CP, group.Get(SLOT_APPLICABLE).AsBool() && index > 0 ? index - 1 : 0);
    }
}

void PrepareScanMemRecRefForPack()
{
    for (const Am_Object& member : PerRefRecords(SCAN_RECSET, SCAN_MEM_RECSET)) {
        if (IsScanLoadedStateUntouched(member)) {
            RestoreRawAllGroups(member);
            continue;
        }
        if (KeepsCodesAsRead(member))
            continue;
        const Am_Object group = member.Get_Object(SCAN_MEM_GROUP);
        const int index = group.Get(SLOT_LIST_INDEX).AsInt();
        // The stored group plus 1: no group, and all groups, are stored as
        // group 0 and read back as 1.
        SetInt(member, SCAN_MEM_GROUP_CP, group.Get(SLOT_APPLICABLE).AsBool() && index > 1 ? index - 1 : 1);
    }
}
