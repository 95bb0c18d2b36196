// A name the program generates for a record ("Conv Pers 3", "Per Asgnmt 2",
// "Zuv Call 5"...) follows its record's number through every edit, whether
// the program made it in this session or read it from the file; any other
// name stays with its record: one the user typed, and one the file holds,
// even when it has the generated form with another record's number. What
// the window shows is what the save writes and what the reopened file
// holds. The edits are the windows' own: the table's append, the
// navigator's insert and delete, the tree's drops.
#include "tests/integration/preset_shell.h"
#include "tests/document/roads_fixture.h"

#include "common/generated_name.h"
#include "conventional/cnvper_db.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_windows.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_tree.h"
#include "platform/ud/ud_views.h"
#include "platform/ud/ud_xchg.h"
#include "platform/ui/ui_doc.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvmsg.h"
#include "tones/callfamily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// A record set whose records the program names from a format with the
// record number, and the block that stores the names.
struct Kind {
    const char* what;
    Am_Slot_Key part;
    Am_Slot_Key nameKey;
    std::string format;
    CcgBlockID block;
};

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"personality", CNVPER_RECSET, CNVPER_ALIAS, kCnvPerAliasFormat, CcgBlockID(6, 1)},
        {"zone", PERASGNMT_ZONE_RECSET, PERASGNMT_ZONE_ALIAS, kPerAsgnmtZoneNameFormat, CcgBlockID(1, 3)},
        {"Zuv call", ZUVCALL_RECSET, ZUVCALL_NAME, "Zuv Call %d", CcgBlockID(4, 1)},
        {"Zuv message", kZuvMsgKeys.set, kZuvMsgKeys.text, kZuvMsgKeys.recordFormat, CcgBlockID(4, 4)},
        {"Zuv status", kZuvStatusKeys.set, kZuvStatusKeys.text, kZuvStatusKeys.recordFormat, CcgBlockID(4, 5)},
        {"Pilvan call", kPilvanCallFamily.setKey, kPilvanCallFamily.nameKey, kPilvanCallFamily.nameFormat,
         CcgBlockID(4, 2)},
        {"DTMF call", kDtmfCallFamily.setKey, kDtmfCallFamily.nameKey, kDtmfCallFamily.nameFormat, CcgBlockID(4, 3)},
    };
    return kinds;
}

// A name of the user's own, in the letters the model's names take: the
// Cyrillic capitals where the radio shows them.
std::string Typed() { return CurrentModelCaps().russianSupport ? "СВОЙ КАНАЛ" : "Own channel"; }

// The sanitizer build (several times slower) saves and reopens after the
// last edit of each set only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFileAfterEveryEdit = false;
#else
constexpr bool kFileAfterEveryEdit = true;
#endif

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(win::Cp1251ToUtf8(path)), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The first entry or row of every kind's name block in an image, as
// (offset, size); (0, 0) where the image does not hold the block.
std::vector<std::pair<std::size_t, std::size_t>> FirstEntries(const Bytes& image)
{
    CcgQelUp up;
    std::string error;
    const bool loaded = up.LoadImage(image, error);
    std::vector<std::pair<std::size_t, std::size_t>> entries;
    for (const Kind& k : Kinds()) {
        CcgImageBlockInfo info;
        if (loaded && up.GetBlockInfo(k.block, info))
            entries.emplace_back(info.dataAddress, std::size_t{info.entriesPerRow} * info.entrySize);
        else
            entries.emplace_back(0, 0);
    }
    return entries;
}

// Where a text is in an entry of the image (npos: not there).
std::size_t Find(const Bytes& image, const std::pair<std::size_t, std::size_t>& entry, const std::string& text)
{
    const auto first = image.begin() + static_cast<std::ptrdiff_t>(entry.first);
    const auto end = first + static_cast<std::ptrdiff_t>(entry.second);
    const auto at = std::search(first, end, text.begin(), text.end());
    return at == end ? std::string::npos : static_cast<std::size_t>(at - image.begin());
}

// The codeplug file stores, on the first record of every kind its image
// holds, the generated name of the second record: the name's '1' made a
// '2' (its length kept, as the two-dimensional alias blocks keep it in
// their rows). Answers the kinds (their places in Kinds()).
std::vector<std::size_t> StoreSecondNameOnFirstRecords(const std::string& path)
{
    std::vector<std::size_t> stored;
    doctest::EditFileImage(path, [&](Bytes& image) {
        const auto entries = FirstEntries(image);
        for (std::size_t i = 0; i < Kinds().size(); ++i) {
            if (entries[i].second == 0)
                continue;
            const Kind& k = Kinds()[i];
            const std::string one = GeneratedName(k.format.c_str(), 1);
            const std::size_t at = Find(image, entries[i], one);
            ASSERT_NE(at, std::string::npos) << k.what << ": the first record's name in its block";
            image[at + one.find('1')] = '2';
            stored.push_back(i);
        }
        SealReadWriteRegion(image);
    });
    return stored;
}

// The program on a preset, with the windows' edits of a named set and what
// the windows show of its names.
class NameWindows : public PresetShell {
public:
    CDbRecSet Set(Am_Slot_Key part) const { return CDbRecSet(doc->GetDatabase().Get_Part(part)); }

protected:

    // The set's window, in its table or its record view.
    CView* View(Am_Slot_Key part, bool table)
    {
        const HTREEITEM node = TreeView()->FindRecSetNode(part);
        const CudTreeRecSetNodeInfo* info = node ? TreeView()->GetNodeRecSetInfo(node) : nullptr;
        if (!info)
            return nullptr;
        if (!Window(info->GetWindowId()))
            Command(info->GetWindowId());
        CUiMChWnd* window = Window(info->GetWindowId());
        if (!window || !window->GetActiveView())
            return nullptr;
        ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND,
                      MAKEWPARAM(table ? ID_UI_VIEW_TABLE : ID_UI_VIEW_SINGLE_RECORD, 0), 0);
        win::PumpMessages();
        doc->MakeContextCurrent();
        return Window(info->GetWindowId())->GetActiveView();
    }
    CudTblDlg* Table(Am_Slot_Key part)
    {
        auto* view = DYNAMIC_DOWNCAST(CudTblVw, View(part, true));
        return view ? view->GetTblDlg() : nullptr;
    }
    CudSingleRecVw* Navigator(Am_Slot_Key part) { return DYNAMIC_DOWNCAST(CudSingleRecVw, View(part, false)); }

    bool Done(bool ok)
    {
        win::PumpMessages();
        doc->MakeContextCurrent();
        return ok;
    }

public:
    // The edits, as the windows make them.
    // The table's append, or the navigator's where the set has no table.
    bool Append(Am_Slot_Key part)
    {
        if (CudTblDlg* table = Table(part))
            return Done(table->AppendRows(1));
        CudSingleRecVw* navigator = Navigator(part);
        return Done(navigator && navigator->AppendRecord());
    }
    bool InsertFirst(Am_Slot_Key part)
    {
        CudSingleRecVw* navigator = Navigator(part);
        return Done(navigator && navigator->GoToRecord(1) && navigator->InsertRecord());
    }
    bool Delete(Am_Slot_Key part, int number)
    {
        CudSingleRecVw* navigator = Navigator(part);
        return Done(navigator && navigator->GoToRecord(number) && navigator->DeleteRecord());
    }
    // Deletes the records past the first `count`: the table's delete of
    // them, or the navigator's one by one.
    bool KeepFirst(Am_Slot_Key part, int count)
    {
        const CDbRecSet set = Set(part);
        if (set.GetNumberOfRecords() <= count)
            return true;
        if (CudTblDlg* table = Table(part)) {
            std::vector<int> rows;
            for (int n = count + 1; n <= set.GetNumberOfRecords(); ++n)
                rows.push_back(n);
            return Done(table->DeleteRows(rows));
        }
        while (set.GetNumberOfRecords() > count)
            if (!Delete(part, set.GetNumberOfRecords()))
                return false;
        return true;
    }
    // The tree's drop of record `from` onto record `onto` (0: the last).
    bool Drop(Am_Slot_Key part, int from, int onto)
    {
        CTavikView* view = TreeView();
        CTreeCtrl& tree = view->GetTreeCtrl();
        const HTREEITEM set = view->FindRecSetNode(part);
        tree.Expand(set, TVE_EXPAND);
        std::vector<HTREEITEM> items;
        for (HTREEITEM item = tree.GetChildItem(set); item; item = tree.GetNextSiblingItem(item))
            items.push_back(item);
        const auto at = [&](int n) { return items[static_cast<std::size_t>(n == 0 ? items.size() : n) - 1]; };
        view->SelectItems({at(from)});
        return Done(view->BeginDrag(at(from)) && view->DropOnItem(at(onto), DROPEFFECT_MOVE));
    }
    // Types a name into a record's name field, as its window does.
    bool Type(Am_Slot_Key part, Am_Slot_Key nameKey, int number, const std::string& text)
    {
        CDbUserAction action;
        return Done(udWriteFieldText(Set(part).GetRecord(number).Get_Object(nameKey), text).IsStored());
    }
    // An edit of another field of the record, as its window makes it: the
    // first check box that can be changed, or else the first list that
    // offers another choice (no reference), turned and left valid.
    bool EditAnotherField(Am_Slot_Key part, Am_Slot_Key nameKey, int number)
    {
        const Am_Object record = Set(part).GetRecord(number);
        for (const bool flags : {true, false}) {
            for (Am_Slot_Key key : record.Get_Part_Keys()) {
                const Am_Object field = record.Get_Part(key);
                if (key == nameKey || !udIsApplicable(field) || !udIsEditable(field) || !udIsValid(field))
                    continue;
                CDbUserAction action;
                if (flags && field.Get(SLOT_VALUE).type() == Am_BOOL && !CDbListInfo::Is(field)) {
                    if (udWriteFieldBool(field, !field.Get(SLOT_VALUE).AsBool()).IsStored() && udIsValid(field))
                        return Done(true);
                } else if (!flags && CDbListInfo::Is(field) && !CDbListInfo(field).GetRecRef().Valid()) {
                    const std::vector<std::string> choices = udFieldChoices(field);
                    const int index = CDbListInfo(field).GetIndex();
                    if (choices.size() >= 2 && udWriteFieldChoice(field, index == 1 ? 1 : 0).IsStored() &&
                        udIsValid(field))
                        return Done(true);
                }
            }
        }
        return Done(false);
    }

protected:
    // What the windows show of the names: the name field's text as its
    // control shows it, the tree's records, the table's name column.
    static std::vector<std::string> Shown(const CDbRecSet& set, Am_Slot_Key nameKey)
    {
        std::vector<std::string> names;
        for (int n = 1; n <= set.GetNumberOfRecords(); ++n)
            names.push_back(udFieldText(set.GetRecord(n).Get_Object(nameKey)));
        return names;
    }
    std::vector<std::string> TreeNames(Am_Slot_Key part)
    {
        const CTreeCtrl& tree = TreeView()->GetTreeCtrl();
        std::vector<std::string> names;
        for (HTREEITEM item = tree.GetChildItem(TreeView()->FindRecSetNode(part)); item;
             item = tree.GetNextSiblingItem(item))
            names.push_back(tree.GetItemText(item).str());
        return names;
    }
    std::vector<std::string> TableNames(const CudTblDlg& table, Am_Slot_Key part, Am_Slot_Key nameKey) const
    {
        const CDbRecSet set = Set(part);
        std::vector<std::string> names;
        for (int row = 1; row <= set.GetNumberOfRecords(); ++row) {
            const Am_Object field = set.GetRecord(row).Get_Object(nameKey);
            for (int column = 1; column <= table.GetNoOfColumns(); ++column)
                if (table.GetCellField(row, column) == field)
                    names.push_back(table.GetCellText(row, column));
        }
        return names;
    }
    // The records whose name field reads invalid.
    static std::vector<int> InvalidNames(const CDbRecSet& set, Am_Slot_Key nameKey)
    {
        std::vector<int> invalid;
        for (int n = 1; n <= set.GetNumberOfRecords(); ++n)
            if (uiIsFieldInvalid(set.GetRecord(n).Get_Object(nameKey)))
                invalid.push_back(n);
        return invalid;
    }

    // What each record should be named: the name it keeps (typed, or read
    // from the file in place of its own generated name), else the generated
    // name of its number.
    std::vector<std::string> Expected(Am_Slot_Key part, const std::string& format) const
    {
        std::vector<std::string> names;
        const CDbRecSet set = Set(part);
        for (int n = 1; n <= set.GetNumberOfRecords(); ++n) {
            const Am_Object record = set.GetRecord(n);
            const auto kept = std::find_if(keptNames.begin(), keptNames.end(),
                                           [&](const auto& k) { return k.first == record; });
            names.push_back(kept != keptNames.end() ? kept->second : GeneratedName(format.c_str(), n));
        }
        return names;
    }
    void Keep(Am_Slot_Key part, int number, const std::string& name)
    {
        keptNames.emplace_back(Set(part).GetRecord(number), name);
    }

    // The window's names, the tree's, the table's, and the file's after a
    // save and a reopen are the expected ones, and none reads invalid.
    void ExpectNamesEverywhere(Am_Slot_Key part, Am_Slot_Key nameKey, const std::string& format, bool inTheFile)
    {
        const std::vector<std::string> expected = Expected(part, format);
        EXPECT_EQ(Shown(Set(part), nameKey), expected) << "the window";
        EXPECT_EQ(TreeNames(part), expected) << "the tree";
        if (const CudTblDlg* table = Table(part)) {
            EXPECT_EQ(TableNames(*table, part, nameKey), expected) << "the table";
        }
        EXPECT_EQ(InvalidNames(Set(part), nameKey), std::vector<int>{}) << "names read invalid";
        if (!inTheFile)
            return;
        const std::string out = files.File("edited.cpg");
        std::filesystem::remove(out);
        boxes->shown.clear();
        const bool saved = doc->OnSaveDocument(out.c_str());
        for (const win::MessageBoxRequest& r : boxes->shown)
            if (std::find(savingNotices.begin(), savingNotices.end(), r.text) == savingNotices.end())
                ADD_FAILURE() << win::Cp1251ToUtf8(r.text);
        ASSERT_TRUE(saved);
        CTavikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(out.c_str()));
        const CDbRecSet again(reopened.GetDatabase().Get_Part(part));
        EXPECT_EQ(Shown(again, nameKey), expected) << "reopened";
        EXPECT_EQ(InvalidNames(again, nameKey), std::vector<int>{}) << "names read invalid after the reopen";
        doc->MakeContextCurrent();
    }

    // Makes the preset's named sets small enough for an append and an
    // insert (ten records at most), saved as `path`.
    void SaveWithRoom(const std::string& path)
    {
        Open(presetFile);
        for (const Kind& k : Kinds())
            ASSERT_TRUE(KeepFirst(k.part, std::min(10, Set(k.part).GetMaxRecords() - 2))) << k.what;
        boxes->shown.clear();
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        savingNotices = boxes->Texts();
        boxes->shown.clear();
    }

    FixedDate date;
    RightPassword password;
    std::vector<std::pair<Am_Object, std::string>> keptNames;
    // What the preset's save says whatever the names (a recommendation on
    // its buttons, say).
    std::vector<std::string> savingNotices;
};

// ---- A stored name of the generated form on another number, and a typed one

// A preset whose names go through the Cyrillic coding and one whose names
// are copied as they are; both hold every kind of generated name.
const Preset kNamePresets[] = {FindPreset(1, 6), FindPreset(2, 5)};

class StoredNames : public NameWindows, public ::testing::WithParamInterface<Preset> {
protected:
    void SetUp() override
    {
        NameWindows::SetUp();
        StartOnPreset(GetParam());
    }
};

// Every kind of generated name is one of the table's: the sets the tree
// names by a field whose appended record is named with its number.
TEST_P(StoredNames, EveryKindOfGeneratedNameIsOneOfTheSeven)
{
    Open(presetFile);
    const std::vector<Kind>& kinds = Kinds();
    std::vector<Am_Slot_Key> generated;
    const CTreeCtrl& tree = TreeView()->GetTreeCtrl();
    std::vector<std::pair<Am_Slot_Key, Am_Slot_Key>> named;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            if (TreeView()->IsRecSetNode(item)) {
                const CudTreeRecSetNodeInfo* info = TreeView()->GetNodeRecSetInfo(item);
                if (info && info->GetNameFieldKey())
                    named.emplace_back(info->GetPartKey(), info->GetNameFieldKey());
            } else {
                walk(tree.GetChildItem(item));
            }
        }
    };
    walk(tree.GetRootItem());
    for (const auto& [part, nameKey] : named) {
        ASSERT_TRUE(KeepFirst(part, std::min(10, Set(part).GetMaxRecords() - 1)));
        ASSERT_TRUE(Append(part)) << part;
        const CDbRecSet set = Set(part);
        const int last = set.GetNumberOfRecords();
        const std::string name = udFieldText(set.GetRecord(last).Get_Object(nameKey));
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.part == part; });
        if (name.find(std::to_string(last)) == std::string::npos) {
            EXPECT_EQ(kind, kinds.end()) << "set " << part << " names a new record " << win::Cp1251ToUtf8(name);
            continue;
        }
        generated.push_back(part);
        ASSERT_NE(kind, kinds.end()) << "set " << part << " names its records like " << win::Cp1251ToUtf8(name);
        EXPECT_EQ(kind->nameKey, nameKey) << kind->what;
        EXPECT_EQ(name, GeneratedName(kind->format.c_str(), last)) << kind->what;
    }
    EXPECT_EQ(generated.size(), kinds.size()) << "every kind on this preset";
}

// A codeplug that stores, on the first record of every kind, the generated
// name of the second record: the window shows it as stored, not invalid and
// with no message, through an edit of another field of the record, a typed
// name on another record, an append and an insert at the first; the save
// writes it, and the reopened file holds what the window showed.
TEST_P(StoredNames, ANameOfTheFormOnAnotherNumberIsShownAndSavedAsStored)
{
    const std::string base = files.File("base.cpg");
    ASSERT_NO_FATAL_FAILURE(SaveWithRoom(base));
    const std::string poked = files.File("poked.cpg");
    std::filesystem::copy_file(std::filesystem::u8path(win::Cp1251ToUtf8(base)),
                               std::filesystem::u8path(win::Cp1251ToUtf8(poked)));
    ASSERT_EQ(StoreSecondNameOnFirstRecords(poked).size(), Kinds().size());

    Open(base);
    const std::vector<std::string> boxesOfTheBase = boxes->Texts();
    boxes->shown.clear();
    Open(poked);
    EXPECT_EQ(boxes->Texts(), boxesOfTheBase) << "the open says nothing of the names";
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.what);
        const std::string stored = GeneratedName(k.format.c_str(), 2);
        Keep(k.part, 1, stored);
        ExpectNamesEverywhere(k.part, k.nameKey, k.format, false);

        const int last = Set(k.part).GetNumberOfRecords();
        const struct {
            const char* name;
            std::function<bool()> apply;
        } edits[] = {
            {"another field of the record", [&] { return EditAnotherField(k.part, k.nameKey, 1); }},
            {"a name typed on another record",
             [&] {
                 Keep(k.part, last, Typed());
                 return Type(k.part, k.nameKey, last, Typed());
             }},
            {"append", [&] { return Append(k.part); }},
            {"insert at 1", [&] { return InsertFirst(k.part); }},
        };
        for (const auto& edit : edits) {
            SCOPED_TRACE(edit.name);
            ASSERT_TRUE(edit.apply());
            ExpectNamesEverywhere(k.part, k.nameKey, k.format, kFileAfterEveryEdit || &edit == &edits[3]);
        }
        EXPECT_EQ(Shown(Set(k.part), k.nameKey)[1], stored) << "the stored name moved with its record";
    }
}

// A name of the generated form typed for another record's number stays
// with its record through an append, an insert at the first and a reopen,
// and after the reopen through the next append.
TEST_P(StoredNames, ANameOfTheFormTypedForAnotherNumberStays)
{
    const std::string base = files.File("base.cpg");
    ASSERT_NO_FATAL_FAILURE(SaveWithRoom(base));
    Open(base);
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.what);
        const std::string typed = GeneratedName(k.format.c_str(), 5);
        ASSERT_TRUE(Type(k.part, k.nameKey, 3, typed));
        Keep(k.part, 3, typed);
        ExpectNamesEverywhere(k.part, k.nameKey, k.format, false);
        ASSERT_TRUE(Append(k.part));
        ExpectNamesEverywhere(k.part, k.nameKey, k.format, false);
        ASSERT_TRUE(InsertFirst(k.part));
        ExpectNamesEverywhere(k.part, k.nameKey, k.format, true);
        EXPECT_EQ(Shown(Set(k.part), k.nameKey)[3], typed);
    }
    const std::string saved = files.File("typed.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    Open(saved);
    keptNames.clear();
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.what);
        Keep(k.part, 4, GeneratedName(k.format.c_str(), 5));
        ExpectNamesEverywhere(k.part, k.nameKey, k.format, false);
        ASSERT_TRUE(Append(k.part));
        ExpectNamesEverywhere(k.part, k.nameKey, k.format, true);
    }
}

// Zones made by a drop of the personalities onto the zones in the tree, and
// by the zone wizard, are named by their numbers beside the stored name of
// another number, which stays with its zone while the zone is there.
TEST_P(StoredNames, ZonesMadeByADropAndByTheWizardAreNamedByTheirNumber)
{
    const std::string poked = files.File("poked.cpg");
    ASSERT_NO_FATAL_FAILURE(SaveWithRoom(poked));
    ASSERT_EQ(StoreSecondNameOnFirstRecords(poked).size(), Kinds().size());
    Open(poked);
    const Kind& zones = *std::find_if(Kinds().begin(), Kinds().end(),
                                      [](const Kind& k) { return k.part == PERASGNMT_ZONE_RECSET; });
    Keep(zones.part, 1, GeneratedName(zones.format.c_str(), 2));
    const int before = Set(zones.part).GetNumberOfRecords();
    CTavikView* view = TreeView();
    const HTREEITEM personalities = view->FindRecSetNode(CNVPER_RECSET);
    view->SelectItems({personalities});
    ASSERT_TRUE(Done(view->BeginDrag(personalities) &&
                     view->DropOnItem(view->FindRecSetNode(zones.part), DROPEFFECT_MOVE)));
    ASSERT_GT(Set(zones.part).GetNumberOfRecords(), before) << "the drop makes zones";
    ExpectNamesEverywhere(zones.part, zones.nameKey, zones.format, true);

    BuildWizardZones(0, {2, 3, 2});
    ASSERT_TRUE(Done(true));
    ASSERT_EQ(Set(zones.part).GetNumberOfRecords(), 3);
    ExpectNamesEverywhere(zones.part, zones.nameKey, zones.format, true);
}

INSTANTIATE_TEST_SUITE_P(Presets, StoredNames, ::testing::ValuesIn(kNamePresets),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

// ---- What the radio gets

class NamesInTheRadio : public roadstest::SimRadioTest, public ::testing::WithParamInterface<Preset> {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    PresetSession session;
};

// On every preset, the same codeplug in a radio, read from its file and
// written back with no edit: the radio's name of every first record is the
// one the window showed.
TEST_P(NamesInTheRadio, AWriteGivesTheRadioTheNamesTheWindowShows)
{
    const std::string path = session.folder.File("poked.cpg");
    std::string why;
    ASSERT_NE(MakePresetFile(GetParam(), path, session.folder.File("scratch.cpg"), why), 0) << why;
    const std::vector<std::size_t> stored = StoreSecondNameOnFirstRecords(path);
    ASSERT_FALSE(stored.empty());
    StartSim(doctest::FileImage(path));
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    std::vector<std::string> shown;
    for (const std::size_t i : stored) {
        const Kind& k = Kinds()[i];
        shown.push_back(udFieldText(CDbRecSet(doc.GetDatabase().Get_Part(k.part)).GetRecord(1).Get_Object(k.nameKey)));
    }
    session.boxes.shown.clear();
    session.boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(session.boxes.Texts());
    const Bytes radio = sim->Image();
    const auto entries = FirstEntries(radio);
    for (std::size_t n = 0; n < stored.size(); ++n) {
        const Kind& k = Kinds()[stored[n]];
        SCOPED_TRACE(k.what);
        EXPECT_EQ(shown[n], GeneratedName(k.format.c_str(), 2)) << "the window";
        EXPECT_NE(Find(radio, entries[stored[n]], shown[n]), std::string::npos) << "the radio";
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, NamesInTheRadio, ::testing::ValuesIn(PresetsToCheck()),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

// ---- Generated names follow their record through every edit

// A set whose records the tree names by a field.
struct NamedSet {
    Am_Slot_Key part;
    Am_Slot_Key nameKey;
    std::string format;   // learnt from an appended record
};

class GeneratedNames : public NameWindows, public ::testing::WithParamInterface<Preset> {
protected:
    void SetUp() override
    {
        NameWindows::SetUp();
        StartOnPreset(GetParam());
    }

    // The sets the tree names by a field, everywhere in the tree.
    std::vector<NamedSet> TreeNamedSets()
    {
        std::vector<NamedSet> out;
        const CTreeCtrl& tree = TreeView()->GetTreeCtrl();
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                if (TreeView()->IsRecSetNode(item)) {
                    const CudTreeRecSetNodeInfo* info = TreeView()->GetNodeRecSetInfo(item);
                    if (info && info->GetNameFieldKey())
                        out.push_back({info->GetPartKey(), info->GetNameFieldKey(), {}});
                } else {
                    walk(tree.GetChildItem(item));
                }
            }
        };
        walk(tree.GetRootItem());
        return out;
    }
};

struct Edit {
    const char* name;
    std::function<bool(GeneratedNames&, Am_Slot_Key)> apply;
};

// On every set of generated names the tree shows: a name typed on record 2,
// and on record 3 a name of the generated form that names the last record,
// saved and read back (kept as read, and saved again with no edit, the same
// bytes); then the windows' edits, after each of which the generated names
// are those of their records' numbers (no two alike) and the two others
// stayed with their records, in the window, the tree, the table and the file.
TEST_P(GeneratedNames, FollowTheirRecordThroughEveryEditInTheTreeTheTableAndTheFile)
{
    Open(presetFile);
    std::vector<NamedSet> sets = TreeNamedSets();
    ASSERT_FALSE(sets.empty());
    // What a save of the preset says whatever the names.
    for (const NamedSet& each : sets)
        ASSERT_TRUE(KeepFirst(each.part, std::min(10, Set(each.part).GetMaxRecords() - 2)));
    boxes->shown.clear();
    ASSERT_TRUE(doc->OnSaveDocument(files.File("cut.cpg").c_str()));
    savingNotices = boxes->Texts();
    int generated = 0;
    for (NamedSet& s : sets) {
        SCOPED_TRACE("set " + std::to_string(s.part));
        keptNames.clear();
        // The preset's names as read from its file; room for an append and
        // an insert, and eight records at least.
        Open(presetFile);
        const CDbRecSet set = Set(s.part);
        // Room in the codeplug too: the named sets cut to their first ten.
        for (const NamedSet& each : sets)
            ASSERT_TRUE(KeepFirst(each.part, std::min(10, Set(each.part).GetMaxRecords() - 2)));
        ASSERT_TRUE(Append(s.part)) << "the window appends";
        const int last = set.GetNumberOfRecords();
        const std::string name = set.GetRecord(last).Get_Object(s.nameKey).Get(SLOT_VALUE).AsString();
        const std::size_t at = name.rfind(std::to_string(last));
        if (at == std::string::npos)
            continue;   // not a set of generated names
        ++generated;
        s.format = name.substr(0, at) + "%d" + name.substr(at + std::to_string(last).size());
        while (set.GetNumberOfRecords() < 8 && Append(s.part)) {
        }
        ASSERT_GE(set.GetNumberOfRecords(), 8) << "a drop onto the eighth record";
        ASSERT_LT(set.GetNumberOfRecords(), set.GetMaxRecords()) << "room for an insert";

        ASSERT_TRUE(Type(s.part, s.nameKey, 2, Typed()));
        Keep(s.part, 2, Typed());
        const std::string other = GeneratedName(s.format.c_str(), set.GetNumberOfRecords());
        ASSERT_TRUE(Type(s.part, s.nameKey, 3, other));
        Keep(s.part, 3, other);
        const std::vector<std::string> asTyped = Expected(s.part, s.format);
        const std::string made = files.File("named.cpg");
        ASSERT_TRUE(doc->OnSaveDocument(made.c_str()));
        {
            CTavikDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(made.c_str()));
            EXPECT_EQ(Shown(CDbRecSet(reopened.GetDatabase().Get_Part(s.part)), s.nameKey), asTyped) << "as read";
            const std::string again = files.File("again.cpg");
            ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
            EXPECT_EQ(FirstDifference(FileBytes(again), FileBytes(made)), "same") << "saved with no edit";
        }
        doc->MakeContextCurrent();

        const Edit edits[] = {
            {"append", [](GeneratedNames& t, Am_Slot_Key p) { return t.Append(p); }},
            {"insert at 1", [](GeneratedNames& t, Am_Slot_Key p) { return t.InsertFirst(p); }},
            {"move the last to the first", [](GeneratedNames& t, Am_Slot_Key p) { return t.Drop(p, 0, 1); }},
            {"drop the first onto the eighth", [](GeneratedNames& t, Am_Slot_Key p) { return t.Drop(p, 1, 8); }},
            {"delete the first", [](GeneratedNames& t, Am_Slot_Key p) { return t.Delete(p, 1); }},
            {"delete the last", [](GeneratedNames& t, Am_Slot_Key p) {
                 return t.Delete(p, t.Set(p).GetNumberOfRecords());
             }},
        };
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.name);
            ASSERT_TRUE(edit.apply(*this, s.part));
            ExpectNamesEverywhere(s.part, s.nameKey, s.format,
                                  kFileAfterEveryEdit || &edit == &edits[std::size(edits) - 1]);
        }
    }
    EXPECT_GE(generated, 2) << "personalities and zones at least";
}

INSTANTIATE_TEST_SUITE_P(Presets, GeneratedNames, ::testing::ValuesIn(kNamePresets),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
