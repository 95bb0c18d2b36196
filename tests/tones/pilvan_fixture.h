// Test fixture of the Pilvan features: codeplug documents of a Pilvan model
// made new, saved and opened again (so that the after-open formulas are in
// place), and the entries of blocks (6,4) and (4,2) of a saved file.
#pragma once

#include "tests/document/doc_fixture.h"
#include "tests/ui/sheet_probes.h"

#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/cg/cg.h"
#include "platform/mfc/mfc_dialog.h"
#include "platform/win/window.h"
#include "conventional/cnvper_db.h"
#include "tones/callfamily.h"
#include "tones/dtmf.h"
#include "tones/pilvan.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pilvantest {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

const CcgBlockID kSysBlock(6, 4), kCallBlock(4, 2), kDtmfSysBlock(6, 5), kDtmfCallBlock(4, 3);

// Model-property indexes of an operation mode: 1 none, 2 decode, 3 encode, 4 both.
struct PilvanModel {
    bool pilvan = true;
    int display = 2;
    int callAlert = 4;
    int callAlertVoice = 1;
    int rindo = 4;
    int radioCheck = 4;
    bool russian = false;
    bool dtmf = true;
    int pttId = 4;
};

inline void SetModel(CTavikDoc& doc, const PilvanModel& m)
{
    const Am_Object mdf = Part(doc, MDF_PART);
    mdf.Get_Object(MDF_PILVAN).Set(SLOT_VALUE, m.pilvan);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, m.display);
    mdf.Get_Object(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, m.callAlert);
    mdf.Get_Object(MDF_CALL_ALERT_VOICE).Set(SLOT_LIST_INDEX, m.callAlertVoice);
    mdf.Get_Object(MDF_RINDO).Set(SLOT_LIST_INDEX, m.rindo);
    mdf.Get_Object(MDF_RADIO_CHECK).Set(SLOT_LIST_INDEX, m.radioCheck);
    mdf.Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, m.russian);
    mdf.Get_Object(MDF_DTMF).Set(SLOT_VALUE, m.dtmf);
    mdf.Get_Object(MDF_PTT_ID).Set(SLOT_LIST_INDEX, m.pttId);
}

// Makes a new codeplug one of version 3, whose radio configuration and
// phone systems hold the fields of the later versions (a base channel among
// them); the save writes version 3.
inline void SetVersionThree(CTavikDoc& doc)
{
    doc.GetModelCaps().origCpVer = 3;
    Part(doc, RADINFO_PART).Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("03"));
    doc.SetSaveAsVersionIndex(3);
}

// Saves the codeplug file at path again with every block its model has. A
// new codeplug whose model fields a test sets after making it is saved with
// the blocks of the model it was made as; an open then keeps the file's
// blocks as they are, so the blocks of the model the file names are added
// here, as by a save that does not start from what was read.
inline void AddEveryBlockOfItsModel(const std::string& path)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.GetLoadedPack() = {};
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
}

// A new codeplug of the model, saved to path and opened again.
inline std::unique_ptr<CTavikDoc> OpenPilvanDoc(const std::string& path, const PilvanModel& model = {},
                                                const std::function<void(CTavikDoc&)>& edit = {})
{
    {
        auto fresh = NewDocument(GetRadioModels()[0].guid);
        SetModel(*fresh, model);
        if (edit)
            edit(*fresh);
        EXPECT_TRUE(fresh->OnSaveDocument(path.c_str()));
    }
    auto doc = std::make_unique<CTavikDoc>();
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    doc->MakeContextCurrent();
    return doc;
}

// A test of new codeplugs of a model, each saved to a file of its own and
// opened again.
class PilvanDocTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    std::unique_ptr<CTavikDoc> Open(const PilvanModel& model = {}, const std::function<void(CTavikDoc&)>& edit = {})
    {
        path = folder.File("cp" + std::to_string(++files) + ".cpg");
        return OpenPilvanDoc(path, model, edit);
    }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::string path;
    int files = 0;
};

inline CDbRecSet Set(CTavikDoc& doc, Am_Slot_Key key) { return CDbRecSet(Part(doc, key)); }
inline Am_Object Rec(CTavikDoc& doc, Am_Slot_Key key, int n) { return Set(doc, key).GetRecord(n); }
inline Am_Object Field(CTavikDoc& doc, Am_Slot_Key set, int n, Am_Slot_Key key)
{
    return Rec(doc, set, n).Get_Object(key);
}
inline Am_Object Sys(CTavikDoc& doc, int n, Am_Slot_Key key) { return Field(doc, PILVANSYS_RECSET, n, key); }
inline Am_Object Call(CTavikDoc& doc, int n, Am_Slot_Key key) { return Field(doc, PILVANCALL_RECSET, n, key); }
inline Am_Object DSys(CTavikDoc& doc, int n, Am_Slot_Key key) { return Field(doc, DTMFSYS_RECSET, n, key); }
inline Am_Object DCall(CTavikDoc& doc, int n, Am_Slot_Key key) { return Field(doc, DTMFCALL_RECSET, n, key); }

// Whether a load report names a field of record 1: the document names a
// value outside its choices "name (<record set> 1)" as the tree names the
// record, a block's own note "name (1)".
inline bool NamesRecordOne(const std::string& report, const std::string& field)
{
    return doctest::ReportNamesRecord(report, field, 1);
}

inline bool Applicable(const Am_Object& field) { return field.Get(SLOT_APPLICABLE).AsBool(); }
inline bool Valid(const Am_Object& field) { return field.Get(SLOT_VALID).AsBool(); }
inline int Index(const Am_Object& field) { return field.Get(SLOT_LIST_INDEX).AsInt(); }
inline std::string Text(const Am_Object& field) { return field.Get(SLOT_VALUE).AsString(); }
inline double Hz(const Am_Object& field) { return field.Get(SLOT_VALUE).AsDouble(); }
// The titles of a sheet's tabs, and a control of the page on a dialog.
using uitest::TabTitles;
inline HWND Control(CPropertySheet* sheet, UINT dialog, UINT id)
{
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i)->m_nIDTemplate == dialog)
            return ::GetDlgItem(sheet->GetPage(i)->m_hWnd, static_cast<int>(id));
    return nullptr;
}

inline std::vector<std::string> Choices(const Am_Object& field)
{
    std::vector<std::string> out;
    const Am_Value_List list = CDbListInfo(field).GetChoices();
    for (std::size_t i = 0; i < list.Length(); ++i)
        out.push_back(list.Get_Nth(i).AsString());
    return out;
}

// The bytes of one entry of a one-dimensional block, or of one row of a
// two-dimensional block (its elements counted in bits or in bytes).
inline unsigned EntryBytes(const CcgImageBlockInfo& info)
{
    if (info.dim != 2)
        return info.entrySize;
    const unsigned size = info.entriesPerRow * info.entrySize;
    return info.unit == 1 ? (size + 7) / 8 : size;
}

// The entries (or rows) of a block of an image (none when the image lacks
// the block).
inline std::vector<Bytes> ImageEntries(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    CcgImageBlockInfo info;
    if (!up.GetBlockInfo(id, info))
        return {};
    const unsigned size = EntryBytes(info);
    std::vector<Bytes> entries;
    for (unsigned i = 0; i < info.count; ++i) {
        const auto first = image.begin() + info.dataAddress + i * size;
        entries.emplace_back(first, first + size);
    }
    return entries;
}

inline std::vector<Bytes> Entries(const std::string& path, const CcgBlockID& id)
{
    return ImageEntries(FileImage(path), id);
}

// Writes the entry bytes of a block in a saved file.
inline void EditEntries(const std::string& path, const CcgBlockID& id,
                        const std::function<void(std::vector<Bytes>&)>& edit)
{
    EditFileImage(path, [&](std::vector<uint8_t>& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(id, info));
        std::vector<Bytes> entries = ImageEntries(image, id);
        edit(entries);
        for (std::size_t i = 0; i < entries.size(); ++i)
            std::copy(entries[i].begin(), entries[i].end(), image.begin() + info.dataAddress + i * EntryBytes(info));
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
}

// The base-personality family over the keys of a call feature; the DTMF
// calls run the same table over theirs.
inline void RunBasePersonalityScenarios(CTavikDoc& doc, const CallFamilyKeys& keys)
{
    const CDbRecSet personalities(Part(doc, CNVPER_RECSET));
    const CDbRecSet calls(Part(doc, keys.setKey));
    while (personalities.GetNumberOfRecords() < 3)
        ASSERT_TRUE(personalities.AddRecordsAtEnd(1));
    while (calls.GetNumberOfRecords() < 3)
        ASSERT_TRUE(calls.AddRecordsAtEnd(1));
    auto field = [&](int call, Am_Slot_Key key) { return calls.GetRecord(call).Get_Object(key); };
    auto choose = [&](int call, const std::string& text) {
        const CDbListInfo list(field(call, keys.displayKey));
        const int index = list.GetIndexForValue(Am_Value(text));
        ASSERT_GT(index, 0) << text;
        list.SetIndex(index);
    };
    auto rxOnly = [&](int personality, bool on) {
        personalities.GetRecord(personality).Get_Object(CNVPER_RX_ONLY).Set(SLOT_VALUE, on);
    };
    const std::vector<std::string> all = {"Без базового", "Конвенциональн-1", "Конвенциональн-2",
                                          "Конвенциональн-3"};
    EXPECT_EQ(Choices(field(1, keys.displayKey)), all);

    // A receive-only personality leaves every call's choices, and the call
    // that chose it loses its selection.
    choose(1, "Конвенциональн-2");
    choose(2, "Конвенциональн-3");
    EXPECT_EQ(Text(field(1, keys.allKey)), "Конвенциональн-2");
    rxOnly(2, true);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(Choices(field(c, keys.displayKey)),
                  (std::vector<std::string>{"Без базового", "Конвенциональн-1", "Конвенциональн-3"}))
            << c;
    EXPECT_EQ(Index(field(1, keys.displayKey)), 0);
    EXPECT_EQ(Text(field(2, keys.displayKey)), "Конвенциональн-3");
    rxOnly(2, false);
    EXPECT_EQ(Choices(field(3, keys.displayKey)), all);

    // Deleting the personality a call points at leaves it "Без базового";
    // the others follow the renumbering.
    choose(1, "Конвенциональн-1");
    ASSERT_TRUE(personalities.DeleteRecords(1));
    EXPECT_EQ(Text(field(1, keys.displayKey)), "Без базового");
    EXPECT_EQ(Text(field(2, keys.displayKey)), "Конвенциональн-2");
    EXPECT_EQ(Text(field(3, keys.displayKey)), "Без базового");

    // Inserting a call renames the generated names after it; a name the
    // user gave stays.
    field(3, keys.nameKey).Set(SLOT_VALUE, std::string("ДИСПЕТЧЕР"));
    ASSERT_TRUE(calls.InsertRecords(2));
    char second[32], third[32];
    std::snprintf(second, sizeof second, keys.nameFormat, 2);
    std::snprintf(third, sizeof third, keys.nameFormat, 3);
    EXPECT_EQ(Text(field(2, keys.nameKey)), second);
    EXPECT_EQ(Text(field(3, keys.nameKey)), third);
    EXPECT_EQ(Text(field(4, keys.nameKey)), "ДИСПЕТЧЕР");
}

} // namespace pilvantest
