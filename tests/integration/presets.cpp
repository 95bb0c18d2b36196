/*
 * Builds codeplug files from presets for the tests and offers ways to walk, change, describe and
 * compare their databases. A preset becomes a new document saved to a scratch file; that file is
 * reopened, its record sets filled to a share of their maximum, its fields moved, and the result
 * saved under the wanted path, the share falling by ten until a save succeeds. MakePresetFile puts
 * a store of made files in front of this, with one lock file per preset. The codeplug sizes are
 * state outside the documents, so making and copying both set them.
 */
#include "tests/integration/presets.h"

#include "common/doc_state.h"
#include "platform/cg/cg_bits.h"
#include "platform/db/db_fields.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/codepage.h"
#include "radiocfg/radcfg_db.h"
#include "radiocfg/radiocfg.h"
#include "signalling/sigcfg_db.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

namespace integ {

namespace {

// Leaves the document's context current, so later reads and sets through the returned part run in
// it.
Am_Object PartOf(CTavikDoc& doc, Am_Slot_Key key)
{
    doc.MakeContextCurrent();
    return doc.GetDatabase().Get_Part(key);
}

// A field without the slot counts as applicable; it takes a slot that exists and holds false to
// rule it out. IsValid and Editable read their slots in the same way.
bool Applies(const Am_Object& field)
{
    const Am_Value v = field.Get(SLOT_APPLICABLE);
    return !v.Exists() || v.AsBool();
}

bool IsValid(const Am_Object& field)
{
    const Am_Value v = field.Get(SLOT_VALID);
    return !v.Exists() || v.AsBool();
}

bool Editable(const Am_Object& field)
{
    const Am_Value v = field.Get(SLOT_EDITABLE);
    return !v.Exists() || v.AsBool();
}

// Calls `visit` for every field of the object (a field: a part with a
// value), in records of record sets too; `path` names where it is.
void VisitFields(const Am_Object& object, const std::string& path,
                 const std::function<void(const Am_Object&, const std::string&)>& visit)
{
    for (Am_Slot_Key key : object.Get_Part_Keys()) {
        const Am_Object part = object.Get_Part(key);
        if (!part.Valid())
            continue;
        // Keys are joined with "/" and a record is added as "#" and its number from 1: "12/7#2/5"
        // is part 5 in record 2 of the set 7 within part 12. ObjectAtPath reads this form back, so
        // the two must change together.
        const std::string where = path + "/" + std::to_string(key);
        if (CDbRecSet::Is(part)) {
            const CDbRecSet set(part);
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                VisitFields(set.GetRecord(r), where + "#" + std::to_string(r), visit);
        } else if (part.Has_Slot(SLOT_VALUE) || CDbListInfo::Is(part) || CDbRange::Is(part)) {
            visit(part, where);
        } else {
            VisitFields(part, where, visit);
        }
    }
}

// These two parts hold the model data that NewPresetDocument writes from the preset. Leaving them
// out keeps the moves from turning the codeplug into one for another model.
bool IsIdentityPart(Am_Slot_Key key) { return key == MDF_PART || key == RADINFO_PART; }

// The fields of every part but the identity parts.
void VisitFeatureFields(CTavikDoc& doc, const std::function<void(const Am_Object&, const std::string&)>& visit)
{
    doc.MakeContextCurrent();
    const Am_Object root = doc.GetDatabase();
    for (Am_Slot_Key key : root.Get_Part_Keys()) {
        if (IsIdentityPart(key))
            continue;
        const Am_Object part = root.Get_Part(key);
        if (!part.Valid())
            continue;
        if (CDbRecSet::Is(part)) {
            const CDbRecSet set(part);
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                VisitFields(set.GetRecord(r), std::to_string(key) + "#" + std::to_string(r), visit);
        } else if (part.Has_Slot(SLOT_VALUE) && part.Get_Part_Count() == 0) {
            visit(part, std::to_string(key));
        } else {
            VisitFields(part, std::to_string(key), visit);
        }
    }
}

// What is needed to take one move back. The index has a meaning for lists alone and is 0 for other
// fields.
struct Saved {
    Am_Object field;
    Am_Value value;
    int index;
    bool list;
};

// Must run before Move, which overwrites what is kept here.
Saved Keep(const Am_Object& field)
{
    const bool list = CDbListInfo::Is(field);
    return {field, field.Get(SLOT_VALUE), list ? CDbListInfo(field).GetIndex() : 0, list};
}

// A list goes back by its index alone; its kept value is not written.
void Restore(const Saved& s)
{
    if (s.list)
        s.field.Set(SLOT_LIST_INDEX, s.index);
    else
        s.field.Set(SLOT_VALUE, s.value);
}

// One move of the field away from its value; false when there is none.
bool Move(const Am_Object& field)
{
    if (CDbListInfo::Is(field)) {
        const CDbListInfo list(field);
        if (list.GetRecRef().Valid())
            return false;  // references follow the records they name
        // Goes to the last item, or to the first when the last is chosen: of 5 items, 2 goes to 5
        // and 5 goes to 1. With fewer than two items there is nowhere to go.
        const int n = list.GetCount();
        const int i = list.GetIndex();
        if (n < 2)
            return false;
        return list.SetIndex(i == n ? 1 : n);
    }
    if (CDbRange::Is(field)) {
        const CDbRange range(field);
        if (range.IsHybrid())
            return false;
        const Am_Value value = range.GetValue();
        const Am_Value max = range.GetMax();
        const Am_Value min = range.GetMin();
        // The values are compared as text. In a range from 10 to 50, both 10 and 30 go to 50, and
        // 50 goes to 10.
        const Am_Value target = value.AsString() == max.AsString() ? min : max;
        return range.SetValue(target) && range.GetCurIndex() != 0;
    }
    const Am_Value value = field.Get(SLOT_VALUE);
    if (value.type() == Am_BOOL) {
        field.Set(SLOT_VALUE, Am_Value(!value.AsBool()));
        return true;
    }
    if (value.type() == Am_STRING) {
        const Am_Value max = field.Get(SLOT_MAX_LENGTH);
        // A missing maximum counts as 0 and the field stays as it is. A maximum of 3 gives "777";
        // one of 16 is cut to 5 and gives "77777".
        const int length = max.Exists() ? std::min(max.AsInt(), 5) : 0;
        if (length <= 0)
            return false;
        field.Set(SLOT_VALUE, Am_Value(std::string(static_cast<std::size_t>(length), '7')));
        return true;
    }
    return false;
}

// The read-write size is what the read-only region leaves of the total, so the total must be set
// first. Both are reached through references to state outside any document, which is why
// MakePresetFile has to call this even when it merely copies files.
void UseSixteenKilobyteRadio()
{
    CodeplugTotalSize() = 16384;
    RwRegionSize() = CodeplugTotalSize() - RoRegionSize();
}

} // namespace

bool Compared(Am_Slot_Key key)
{
    // The emergency revert's type and index are codeplug fields the
    // formulas bring in step with the selection (6462) when the codeplug is
    // packed; an opened codeplug holds -1 in them until then.
    return key != SIGCFG_EMER_RVT_PER_TYPE && key != SIGCFG_EMER_RVT_PER_INDEX;
}

// The capabilities and the model's GUID are set before OnNewDocument, and the database parts are
// fetched and filled after it. The caller owns the document, which is not saved yet. A failing
// OnNewDocument is reported to the test but does not stop the function.
std::unique_ptr<CTavikDoc> NewPresetDocument(const Preset& p)
{
    auto doc = std::make_unique<CTavikDoc>();
    ModelCaps& caps = doc->GetModelCaps();
    caps.origCpVer = static_cast<std::uint8_t>(p.version);
    caps.portable = p.Portable() ? 1 : 0;
    caps.ergoType = p.ergo;
    caps.displayType = p.display;
    caps.ltrCapable = p.ltrPers > 0;
    caps.maxLtrPers = p.ltrPers;
    caps.maxCnvPers = p.cnvPers;
    caps.zuvCnvCapable = p.zuvCnv;
    caps.zuvLtrCapable = p.zuvLtr;
    caps.zuvMsgStatusCapable = p.msgStatus;
    caps.zuvRttCapable = p.rtt;
    caps.pilvanCapable = p.pilvan;
    caps.dtmfCapable = p.dtmf;
    caps.editModeCapable = p.editMode;
    caps.oneTouchCapable = p.oneTouch;
    caps.remoteMonitorMode = p.remoteMonitorEncode ? 3 : 0;
    caps.russianSupport = p.russian && HasLongModelEntry(p.version);
    doc->SetCurUUID(GetRadioModels()[p.family].guid);
    EXPECT_TRUE(doc->OnNewDocument()) << PresetName(p);
    doc->SetSaveAsVersionIndex(static_cast<unsigned char>(p.version));
    const Am_Object mdf = PartOf(*doc, MDF_PART);
    // Writes the index slot directly instead of going through CDbListInfo::SetIndex.
    auto index = [&](Am_Slot_Key key, int i) { mdf.Get_Object(key).Set(SLOT_LIST_INDEX, i); };
    auto value = [&](Am_Slot_Key key, const Am_Value& v) { mdf.Get_Object(key).Set(SLOT_VALUE, v); };
    index(MDF_RADIO_FORM, p.Portable() ? 2 : 1);
    // The preset counts from 0 and list items count from 1, an index of 0 meaning no choice: ergo
    // 0 picks item 1.
    index(MDF_ERGOTYPE, p.ergo + 1);
    index(MDF_DISPLAY, p.display + 1);
    index(MDF_REMOTE_MONITOR, p.remoteMonitorEncode ? 4 : 2);
    for (Am_Slot_Key key : {MDF_CALL_ALERT, MDF_RINDO, MDF_RADIO_CHECK, MDF_PTT_ID, MDF_EMERGENCY, MDF_RPTR_ACCESS})
        index(key, 4);
    value(MDF_CNV_CAPABLE, p.cnv);
    value(MDF_LTR_CAPABLE, p.ltrPers > 0);
    value(MDF_ZUV_CNV, p.zuvCnv);
    value(MDF_ZUV_LTR, p.zuvLtr);
    value(MDF_ZUV_MSG_STATUS, p.msgStatus);
    value(MDF_ZUV_RTT, p.rtt);
    value(MDF_PILVAN, p.pilvan);
    value(MDF_DTMF, p.dtmf);
    value(MDF_EDIT_MODE, p.editMode);
    value(MDF_ONE_TOUCH, p.oneTouch);
    value(MDF_RUSSIAN, p.russian);
    value(MDF_MAX_ZONES, 99);
    // A preset with 0 in ltrPers writes 15 here, while the capability set above keeps the 0.
    value(MDF_MAX_LTR_PERS, p.ltrPers > 0 ? p.ltrPers : 15);
    value(MDF_MAX_CNV_PERS, p.cnvPers);
    const Am_Object info = PartOf(*doc, RADINFO_PART);
    // The version is text of at least two digits: 7 becomes "07" and 12 stays "12".
    info.Get_Object(RADINFO_ORIG_MAIN_VER)
        .Set(SLOT_VALUE, Am_Value((p.version < 10 ? "0" : "") + std::to_string(p.version)));
    // A 16 KB radio: the size field and the image packed agree (a file whose
    // size field names another length than its image's is refused).
    info.Get_Object(RADINFO_CP_SIZE).Set(SLOT_VALUE, 16384L);
    UseSixteenKilobyteRadio();
    // The keypad list follows the ergotype; where it keeps no choice the
    // technician picks the first item.
    const CDbListInfo keypad(PartOf(*doc, RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG));
    if (keypad.GetIndex() == 0)
        keypad.SetIndex(1);
    return doc;
}

// Counts the top-level record sets only; sets nested inside records are not in the map.
// MakePresetFileAnew compares such maps to find the sets that a save drops.
std::map<Am_Slot_Key, int> RecordCounts(CTavikDoc& doc)
{
    std::map<Am_Slot_Key, int> counts;
    doc.MakeContextCurrent();
    const Am_Object root = doc.GetDatabase();
    for (Am_Slot_Key key : root.Get_Part_Keys())
        if (CDbRecSet::Is(root.Get_Part(key)))
            counts[key] = CDbRecSet(root.Get_Part(key)).GetNumberOfRecords();
    return counts;
}

// The share is a percentage of each set's maximum. Sets already at or above it keep their records,
// since nothing is removed. A key in `outside` names a top-level set, which is skipped together
// with the sets nested in its records.
void FillRecordSets(CTavikDoc& doc, int share, const std::set<Am_Slot_Key>& outside)
{
    // Held in a std::function so that the lambda can call itself for nested sets.
    std::function<void(const CDbRecSet&)> fill = [&](const CDbRecSet& set) {
        if (set.IsNull())
            return;
        // Whole-number division rounds down: a maximum of 15 at share 50 gives 7, so a set holding
        // 2 records gets 5 more.
        const int room = set.GetMaxRecords() * share / 100 - set.GetNumberOfRecords();
        if (room > 0)
            set.AddRecordsAtEnd(room);
        // Runs after the adding, so nested sets are filled in the new records as well as in those
        // that were there.
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
            const Am_Object record = set.GetRecord(r);
            for (Am_Slot_Key key : record.Get_Part_Keys())
                if (CDbRecSet::Is(record.Get_Part(key)))
                    fill(CDbRecSet(record.Get_Part(key)));
        }
    };
    doc.MakeContextCurrent();
    const Am_Object root = doc.GetDatabase();
    for (Am_Slot_Key key : root.Get_Part_Keys()) {
        const Am_Object part = root.Get_Part(key);
        if (CDbRecSet::Is(part) && !outside.count(key))
            fill(CDbRecSet(part));
    }
}

// Works in passes whose order matters: note what is invalid already, give lists without a choice
// their first item, move each field that can be moved, then take moves back if the whole no longer
// holds. When every move is taken back the result is 0.
int MoveFieldsAwayFromDefaults(CTavikDoc& doc)
{
    // Fields already invalid in the codeplug as opened are not ours to mend.
    std::set<std::string> invalidBefore;
    // Fields are remembered by path, which stays usable through the later passes because no
    // records are added or removed here.
    VisitFeatureFields(doc, [&](const Am_Object& field, const std::string& path) {
        if (Applies(field) && !IsValid(field))
            invalidBefore.insert(path);
    });
    // Lists of added records start with nothing selected: the technician
    // picks the first item.
    VisitFeatureFields(doc, [&](const Am_Object& field, const std::string&) {
        // These choices are not entered in `moved`, so taking the moves back returns such a list
        // to its first item, not to nothing selected.
        if (Applies(field) && CDbListInfo::Is(field) && CDbListInfo(field).GetIndex() == 0 &&
            CDbListInfo(field).GetCount() > 0)
            CDbListInfo(field).SetIndex(1);
    });
    std::vector<Saved> moved;
    VisitFeatureFields(doc, [&](const Am_Object& field, const std::string&) {
        // Asked at the moment of the visit, so an earlier move can decide whether a later field
        // takes part.
        if (!Applies(field) || !Editable(field) || !IsValid(field))
            return;
        Saved before = Keep(field);
        if (!Move(field))
            return;
        // A move that makes its own field invalid is undone at once, before the next field is
        // tried. Effects on other fields are looked at after the pass.
        if (!IsValid(field))
            Restore(before);
        else
            moved.push_back(std::move(before));
    });
    // A move may have left another field invalid (a formula across
    // fields): the moves whose field is invalid are taken back, then, while
    // any field is still invalid, the moves last first.
    auto anyInvalid = [&] {
        bool any = false;
        VisitFeatureFields(doc, [&](const Am_Object& field, const std::string& path) {
            // The walk cannot be stopped early, so once one invalid field is found the remaining
            // visits skip their checks.
            if (!any && Applies(field) && !IsValid(field) && !invalidBefore.count(path))
                any = true;
        });
        return any;
    };
    // Nor may the moves leave the emergency revert without a base where
    // some personality has no Zuv (the write refuses that).
    auto refused = [&] { return anyInvalid() || doc.HasEmergencyRevertConflict(); };
    if (refused()) {
        // Newest first, and validity is asked again at each step: one move taken back may make an
        // older one valid again, and that one then stays.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            if (!IsValid(it->field))
                Restore(*it);
        // If that was not enough, all moves are taken back. Going in reverse ends each field at
        // the value it had before its first move.
        if (refused()) {
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                Restore(*it);
            moved.clear();
        }
    }
    return static_cast<int>(moved.size());
}

// Unlike MoveFieldsAwayFromDefaults, this neither checks validity afterwards nor keeps the old
// value; a caller that needs either must see to it.
bool MoveField(const Am_Object& field) { return Move(field); }

// Takes in the identity parts, which VisitFeatureFields leaves out.
void VisitAllFields(CTavikDoc& doc, const std::function<void(const Am_Object&, const std::string&)>& visit)
{
    doc.MakeContextCurrent();
    const Am_Object root = doc.GetDatabase();
    for (Am_Slot_Key key : root.Get_Part_Keys()) {
        const Am_Object part = root.Get_Part(key);
        if (!part.Valid())
            continue;
        if (CDbRecSet::Is(part)) {
            const CDbRecSet set(part);
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                VisitFields(set.GetRecord(r), std::to_string(key) + "#" + std::to_string(r), visit);
        } else {
            VisitFields(part, std::to_string(key), visit);
        }
    }
}

// The path "12/7#2/5" is taken in the steps "12", "7#2" and "5". A part that is not there ends the
// walk with an invalid object, as do an empty path and a trailing "/". A step that does not start
// with a number makes std::stoul throw.
Am_Object ObjectAtPath(CTavikDoc& doc, const std::string& path)
{
    doc.MakeContextCurrent();
    Am_Object object = doc.GetDatabase();
    std::size_t at = 0;
    while (at <= path.size() && object.Valid()) {
        // At the last step find returns npos and min turns it into the path's length; `at` then
        // becomes one more than that and the loop ends.
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string step = path.substr(at, end - at);
        const std::size_t hash = step.find('#');
        if (step.empty() || hash == 0)
            return Am_Object();
        object = object.Get_Part(static_cast<Am_Slot_Key>(std::stoul(step.substr(0, hash))));
        if (hash != std::string::npos && object.Valid())
            object = CDbRecSet(object).GetRecord(std::stoi(step.substr(hash + 1)));
        at = end + 1;
    }
    return object;
}

// Gives the record counts of the top-level sets first, then the fields: "12 records 3", then
// "12#1/5 text #2" for a list with item 2 chosen. Fields that do not apply, and those Compared
// rejects, are left out.
std::vector<std::string> Describe(CTavikDoc& doc)
{
    std::vector<std::string> out;
    doc.MakeContextCurrent();
    const Am_Object root = doc.GetDatabase();
    for (Am_Slot_Key key : root.Get_Part_Keys()) {
        const Am_Object part = root.Get_Part(key);
        if (!part.Valid())
            continue;
        if (CDbRecSet::Is(part))
            out.push_back(std::to_string(key) + " records " + std::to_string(CDbRecSet(part).GetNumberOfRecords()));
    }
    VisitAllFields(doc, [&](const Am_Object& field, const std::string& path) {
        if (!Applies(field) || !Compared(field.Get_Key()))
            return;
        std::string text = path + " " + field.Get(SLOT_VALUE).AsString();
        // The index tells apart two items that read the same.
        if (CDbListInfo::Is(field))
            text += " #" + std::to_string(CDbListInfo(field).GetIndex());
        out.push_back(text);
    });
    return out;
}

// Each side gets half of the limit: 10 allows five lines from each, and 1 allows none. Only
// presence counts, so a line found twice in one list and once in the other gives nothing; the
// preset test compares the sizes as well.
std::vector<std::string> Differences(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                     std::size_t limit)
{
    // Lines of one side the other lacks, in order: "- line" in a only,
    // "+ line" in b only.
    std::multiset<std::string> inA(a.begin(), a.end()), inB(b.begin(), b.end());
    std::vector<std::string> out;
    for (const std::string& x : a)
        if (out.size() < limit / 2 && !inB.count(x))
            out.push_back("- " + x);
    // What side a leaves unused does not pass to b: with a limit of 10 and two lines from a, the
    // output stops at seven.
    const std::size_t half = out.size();
    for (const std::string& y : b)
        if (out.size() < half + limit / 2 && !inA.count(y))
            out.push_back("+ " + y);
    return out;
}

// When one image is the beginning of the other, the place reported is the shorter size: sizes 4
// and 6 with four equal bytes differ at 4.
std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    if (a == b)
        return "same";
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(i);
}

// The region starts at byte 128, with its length at offset 4 and its checksum at offset 6, both
// big-endian. The image must hold that header and as many bytes as the length says. Any later
// change within the region calls for sealing again.
void SealReadWriteRegion(Bytes& image)
{
    uint8_t* base = image.data() + 128;
    // The checksum field lies inside the bytes summed, so it is zeroed before the sum is taken.
    cgPutBE32(base + 6, 0);
    cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
}

// Turns on, in place, the entry bits that no field of the layout claims, and returns how many were
// off before. Without a layout it returns 0 and leaves the image as it was.
int SetUncoveredBits(CTavikDoc& doc, Bytes& image)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    doc.MakeContextCurrent();
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(
        doc.GetCurUUID(), static_cast<signed char>(doc.GetSaveAsVersionIndex()), doc.GetModelIndexByte(), "integ"));
    if (!layout)
        return 0;
    int set = 0;
    for (const CcgBlockLayout* block : layout->GetAllBlocks()) {
        CcgImageBlockInfo info;
        if (block->GetDim() != BLOCK_DIM_ONE || !up.GetBlockInfo(block->GetBlockID(), info) ||
            info.headerAddress == 0)
            continue;
        const CcgEntryLayout* entry = block->GetEntryLayout();
        const unsigned bits = block->GetEntrySizeInBits();
        // Bit positions are worked out from the entry size, so a block whose entries in the image
        // differ in size from the layout's is passed over.
        if (!entry || bits == 0 || info.entryBits != bits)
            continue;
        std::vector<bool> covered(bits, false);
        for (size_t f = 0; f < entry->GetCount(); ++f) {
            const CcgFieldLayout* field = entry->GetFieldAt(f);
            // The end bit is not part of the field: start 3 and end 6 cover bits 3, 4 and 5.
            for (size_t b = field->GetStartBit(); b < field->GetEndBit() && b < bits; ++b)
                covered[b] = true;
        }
        for (unsigned e = 0; e < info.count; ++e)
            for (unsigned b = 0; b < bits; ++b) {
                if (covered[b])
                    continue;
                // Bits count from the start of the image, the highest bit of a byte first. With
                // data at 200, 12-bit entries, entry 2 and bit 5, this is 1600 + 24 + 5 = 1629:
                // byte 203, bit 5, mask 0x04.
                const size_t at = static_cast<size_t>(info.dataAddress) * 8 + static_cast<size_t>(e) * bits + b;
                if (at / 8 >= image.size())
                    continue;
                const uint8_t mask = static_cast<uint8_t>(0x80u >> (at % 8));
                if (!(image[at / 8] & mask)) {
                    image[at / 8] |= mask;
                    ++set;
                }
            }
    }
    SealReadWriteRegion(image);
    return set;
}

// Returns the share that could be saved, or 0 with the reason in `why`. The scratch file keeps the
// new, unfilled codeplug, and each attempt starts again from it.
int MakePresetFileAnew(const Preset& p, const std::string& path, const std::string& scratch, std::string& why,
                       std::vector<std::string>* described)
{
    {
        // The block ends this document's life before the scratch file is opened in another.
        auto doc = NewPresetDocument(p);
        if (!doc->OnSaveDocument(scratch.c_str())) {
            why = "the new codeplug could not be saved";
            return 0;
        }
    }
    for (int share = 100; share > 0; share -= 10) {
        // The sets of features the model has no block for are not saved:
        // found by a first save, they keep their count.
        std::set<Am_Slot_Key> outside;
        {
            CTavikDoc doc;
            if (!doc.OnOpenDocument(scratch.c_str())) {
                why = "the new codeplug could not be opened";
                return 0;
            }
            const auto before = RecordCounts(doc);
            FillRecordSets(doc, share, {});
            const auto filled = RecordCounts(doc);
            // If the trial save fails, this share is given up and the next lower one tried.
            if (!doc.OnSaveDocument(path.c_str()))
                continue;
            CTavikDoc opened;
            if (!opened.OnOpenDocument(path.c_str())) {
                why = "the filled codeplug could not be opened";
                return 0;
            }
            // A set that had 1 record, was filled to 16 and comes back with 1 was not saved, so it
            // goes to `outside`. A set the filling did not enlarge shows nothing either way and is
            // not marked.
            for (const auto& [key, count] : RecordCounts(opened))
                if (filled.count(key) && before.count(key) && filled.at(key) > before.at(key) &&
                    count == before.at(key))
                    outside.insert(key);
        }
        // Opened afresh, so nothing of the trial filling carries over and the sets in `outside`
        // keep their first counts.
        CTavikDoc doc;
        if (!doc.OnOpenDocument(scratch.c_str())) {
            why = "the new codeplug could not be opened";
            return 0;
        }
        FillRecordSets(doc, share, outside);
        MoveFieldsAwayFromDefaults(doc);
        if (doc.OnSaveDocument(path.c_str())) {
            // Describes the document in memory just after its save, not the file read back.
            if (described)
                *described = Describe(doc);
            return share;
        }
    }
    why = "no share of the record sets could be saved";
    return 0;
}

namespace {

// Making a preset's file is the slow part of the tests that open one: the
// database of the model built, filled and saved several times over. With
// the date fixed it gives the same files every time, so the first test of
// the program to want a preset makes it into a folder of the build and
// the others copy it. The folder is named after the test program as built
// (its time and size): a program built again makes its files again.
std::filesystem::path MadeFilesFolder()
{
#ifdef TAVIK_BINARY_DIR_PATH
    // An empty path tells MakePresetFile to do without stored files. Setting the variable to
    // "anew" asks for that; a clock that is not a FixedDate leads to it too, because the files
    // would then depend on the day.
    if (const char* mode = std::getenv("TAVIK_PRESET_FILES"); mode && std::string(mode) == "anew")
        return {};
    if (!dynamic_cast<FixedDate*>(&win::Clock()))
        return {};
    std::error_code ec;
    // The link leads to the running program. The error_code forms are used throughout, so a
    // failure here means no store instead of an exception.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const auto size = std::filesystem::file_size(self, ec);
    if (ec)
        return {};
    const auto time = std::filesystem::last_write_time(self, ec);
    if (ec)
        return {};
    return std::filesystem::path(TAVIK_BINARY_DIR_PATH) / "preset-files" /
           (self.filename().string() + "-" + std::to_string(time.time_since_epoch().count()) + "-" +
            std::to_string(size));
#else
    return {};
#endif
}

// The folder made, and the folders of the program's earlier builds removed.
bool PrepareMadeFilesFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    // create_directories returns true when it made the folder, so the clearing below is left to
    // the process that made it. A folder already there is enough for success.
    if (!std::filesystem::create_directories(folder, ec))
        return !ec && std::filesystem::is_directory(folder);
    const std::string program = folder.filename().string();
    // From "tests-17-900" this takes "tests-", so "tests-16-880" is removed while "other-16-880"
    // stays.
    const std::string prefix = program.substr(0, program.find('-') + 1);
    for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != program && name.rfind(prefix, 0) == 0)
            std::filesystem::remove_all(entry.path(), ec);
    }
    return true;
}

// An exclusive lock on a file for the life of the object: one test makes a
// preset while the others that want it wait.
class FileLock {
public:
    // Waits until the present holder lets go. If the file cannot be opened or locked, the object
    // tests false and holds nothing. The lock file itself is left in place.
    explicit FileLock(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_CREAT | O_RDWR, 0644))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // closing lets go of the lock
    }
    // A copy would close the same descriptor a second time and drop the lock early.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// For the paths callers pass in, which are in code page 1251 as the document functions take them.
// Paths in the store are built as filesystem paths and do not go through here.
std::filesystem::path DocPath(const std::string& cp1251) { return std::filesystem::u8path(win::Cp1251ToUtf8(cp1251)); }

// A file written whole under a passing name, then given its own: a reader
// finds it whole or not at all.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes)
{
    const std::filesystem::path passing = path.string() + ".part";
    {
        // The block closes the stream before the rename, so the file has its bytes when it gets
        // its name. The passing name is in the same folder, which keeps the rename within one file
        // system.
        std::ofstream out(passing, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(passing, path, ec);
    return !ec;
}

bool ReadWhole(const std::filesystem::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// What a making answers besides its two files: the share of the record
// sets and the database as saved, one length-prefixed line after another.
std::string WriteMaking(int share, const std::vector<std::string>& described)
{
    // Share 80 with the lines "ab" and "c d" gives 80, 2, 2, ab, 3, c d, each followed by a
    // newline. The length in front lets a described line hold newlines of its own.
    std::string text = std::to_string(share) + "\n" + std::to_string(described.size()) + "\n";
    for (const std::string& line : described)
        text += std::to_string(line.size()) + "\n" + line + "\n";
    return text;
}

bool ReadMaking(const std::string& text, int& share, std::vector<std::string>& described)
{
    std::istringstream in(text);
    std::size_t lines = 0;
    // A share of 0 or less is refused, as MakePresetFile stores successful makings alone.
    if (!(in >> share >> lines) || share <= 0)
        return false;
    described.clear();
    for (std::size_t i = 0; i < lines; ++i) {
        std::size_t length = 0;
        // Reading the number stops before its newline; get() takes that newline so that the read
        // below starts at the line's first byte.
        if (!(in >> length) || in.get() != '\n')
            return false;
        std::string line(length, '\0');
        if (!in.read(line.data(), static_cast<std::streamsize>(length)) || in.get() != '\n')
            return false;
        described.push_back(std::move(line));
    }
    return true;
}

} // namespace

// Copies the stored files if they are complete, and otherwise makes them and stores them for the
// next caller. Trouble with the store never fails the call: it falls back to making the files
// directly under the caller's paths.
int MakePresetFile(const Preset& p, const std::string& path, const std::string& scratch, std::string& why,
                   std::vector<std::string>* described)
{
    const std::filesystem::path folder = MadeFilesFolder();
    if (folder.empty() || !PrepareMadeFilesFolder(folder))
        return MakePresetFileAnew(p, path, scratch, why, described);
    const std::string name = PresetName(p);
    // Held until the function returns, so looking, making and storing are one step to other
    // processes. With a lock per preset, different presets can be made at the same time.
    const FileLock lock(folder / (name + ".lock"));
    if (!lock)
        return MakePresetFileAnew(p, path, scratch, why, described);
    const std::filesystem::path madeFile = folder / (name + ".cpg"), madeNew = folder / (name + ".new.cpg"),
                                madeMaking = folder / (name + ".txt");

    std::string file, newFile, making;
    int share = 0;
    std::vector<std::string> lines;
    // The text file is read first: it is written last, so its presence means the two codeplugs
    // were stored before it. If any read or copy fails, the making below starts over and
    // overwrites what was copied.
    if (ReadWhole(madeMaking, making) && ReadMaking(making, share, lines) && ReadWhole(madeFile, file) &&
        ReadWhole(madeNew, newFile) && WriteWhole(DocPath(path), file) && WriteWhole(DocPath(scratch), newFile)) {
        // What making the new codeplug leaves behind besides the files.
        UseSixteenKilobyteRadio();
        if (described)
            *described = std::move(lines);
        return share;
    }

    // The description is asked for even when the caller wants none, because the stored text must
    // serve later callers that do.
    share = MakePresetFileAnew(p, path, scratch, why, &lines);
    if (share > 0 && ReadWhole(DocPath(path), file) && ReadWhole(DocPath(scratch), newFile) &&
        WriteWhole(madeFile, file) && WriteWhole(madeNew, newFile))
        WriteWhole(madeMaking, WriteMaking(share, lines));  // last: it says the making is whole
    if (described)
        *described = std::move(lines);
    return share;
}

} // namespace integ
