// The codeplug document with its roads in place, driven through the document
// itself (its commands, its roads, the framework's questions): a save runs
// the whole-codeplug check and the check before a save; a radio read offers
// recovery to a damaged radio, forces the read options and takes the
// radio's firmware version and feature marker; a write through the
// document's command runs the write checks; command enabling answers from
// the document's flags; an option-board file is imported by the document's
// command and its entry width reaches the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "document/cmd_enable.h"
#include "document/cp_check.h"
#include "document/doc_commands.h"
#include "document/doc_fixture.h"
#include "document/obd_import.h"
#include "document/radio_recovery.h"
#include "document/roads_fixture.h"
#include "document/write_checks.h"
#include "platform/db/db.h"
#include "platform/dev/line_frame.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

using roadstest::Bytes;

namespace { namespace TAVIK_TEST_FILE {

constexpr Am_Slot_Key kRadInfo = 6301, kFirmware = 6352;
const char* const kTooManyChannels = "Вы пытаетесь сохранить более 255 каналов в зонах назначения персональностей!";

// Sends a command to the document as the framework routes it.
BOOL Command(CTavikDoc& doc, UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

std::string Firmware(CTavikDoc& doc) { return doctest::FieldValue(doc, kRadInfo, kFirmware).AsString(); }

// The read-only region's checksum made right after an edit.
void Seal(Bytes& image)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < 128; ++i)
        sum += image[i];
    image[127] = static_cast<std::uint8_t>(-static_cast<int>(sum) & 0xFF);
}

// The first two body bytes of each request the radio got ("23 05" ...).
std::vector<std::string> RequestNames(const std::vector<Bytes>& frames)
{
    std::vector<std::string> names;
    for (const Bytes& frame : frames) {
        const Bytes body = dev::FrameBody(frame);
        char text[8];
        std::snprintf(text, sizeof text, "%02X %02X", body.size() > 0 ? body[0] : 0, body.size() > 1 ? body[1] : 0);
        names.push_back(text);
    }
    return names;
}

bool Contains(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// A list field standing in for a feature's field: its 1-based index.
Am_Object IndexField(int index)
{
    Am_Object field = qelIntObj.Create();
    field.Set(SLOT_LIST_INDEX, index);
    return field;
}

// The four options a read forces, kept and given back by the test.
class SavedUserOptions {
public:
    SavedUserOptions()
    {
        for (int i = 0; i < 4; ++i)
            values_[i] = CUiMFrmWnd::GetOptionValue(kReadForcedOptions[i]).GetString();
    }
    ~SavedUserOptions()
    {
        for (int i = 0; i < 4; ++i)
            CUiMFrmWnd::SaveOptionValue(kReadForcedOptions[i], values_[i].c_str());
    }

private:
    std::string values_[4];
};

std::string Option(const char* key) { return CUiMFrmWnd::GetOptionValue(key).GetString(); }

class DocWiring : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        RegisterCpCheckStrings();
        RegisterWriteCheckStrings();
        RegisterDocCommandStrings();
        SetExtAppPathSource([] { return std::vector<std::string>(); });
        SetSummaryTextBuilder([] { return std::string("summary"); });
    }
    void TearDown() override
    {
        SetExtAppPathSource(nullptr);
        SetSummaryTextBuilder(nullptr);
        SetRadioRecoveryPrompt(nullptr);
        roadstest::SimRadioTest::TearDown();
    }
    static GUID Model() { return GetRadioModels()[0].guid; }

    doctest::TempFolder folder;
};

// ---- Save

TEST_F(DocWiring, SaveRunsTheWholeCodeplugCheckAndTheCheckBeforeASave)
{
    auto doc = doctest::NewDocument(Model());
    doc->MakeContextCurrent();
    const Am_Object root = doc->GetDatabase();
    // A radio whose knob can be fixed to a zone, with different knob
    // functions for the conventional and the JX buttons.
    doc->GetModelCaps().fixedZoneCapable = 1;
    const Am_Object cnvButtons = root.Get_Part(4400);
    cnvButtons.Add_Part(4401, IndexField(2));
    const Am_Object ltrButtons = root.Get_Part(4500);
    ltrButtons.Add_Part(4501, IndexField(3));
    const std::string path = folder.File("saved.cpg");
    const std::filesystem::path file = std::filesystem::u8path(win::Cp1251ToUtf8(path));

    {
        win::ScopedScriptedFileDialogs dialogs;
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_TRUE(Command(*doc, ID_FILE_SAVE_CODEPLUG));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{win::LoadString(IDS_CHECK_KNOBS_DIFFER)});
        EXPECT_TRUE(dialogs.requests.empty());  // refused before the file dialog
        EXPECT_FALSE(std::filesystem::exists(file));
    }

    // The same knob function for both, and the zone menu off as that knob
    // function asks: saved, with the firmware version the check before a
    // save gives a codeplug file.
    ltrButtons.Get_Part(4501).Set(SLOT_LIST_INDEX, 2);
    root.Get_Part(4600).Get_Object(4606).Set(SLOT_VALUE, false);
    doctest::Part(*doc, kRadInfo).Get_Part(kFirmware).Set(SLOT_VALUE, Am_Value("R01.00.00"));
    {
        win::ScopedScriptedFileDialogs dialogs;
        dialogs.Answer(file);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_TRUE(Command(*doc, ID_FILE_SAVE_CODEPLUG));
        EXPECT_TRUE(boxes.shown.empty()) << testing::PrintToString(boxes.Texts());
        EXPECT_EQ(dialogs.requests.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(Firmware(*doc), "Неизвестно");
    }

    // Zones holding more than 255 channels: Save As is refused by the check
    // before a save and writes nothing.
    Am_Object channel = qelValueHolder.Create("channel");
    channel.Add_Part(5402, qelIntObj.Create());
    Am_Object zone = qelValueHolder.Create("zone");
    zone.Add_Part(5401, CDbRecSet::Make(3, 99, channel));
    root.Add_Part(5400, CDbRecSet::Make(86, 200, zone));
    const std::filesystem::path other = folder.Path() / "other.cpg";
    {
        win::ScopedScriptedFileDialogs dialogs;
        dialogs.Answer(other);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_TRUE(Command(*doc, ID_FILE_SAVE_AS_CODEPLUG));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kTooManyChannels});
        EXPECT_EQ(dialogs.requests.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(other));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1);  // no temporary file left either
    }
}

// ---- Open and read

struct RecoveryPrompt : IRadioRecoveryPrompt {
    bool Ask(int& answer) override
    {
        ++asked;
        answer = choice;
        return ok;
    }
    int asked = 0;
    int choice = kRecoveryContinue;
    bool ok = true;
};

// A document that notes the read options while the framework reads, and
// the radio feature flag when the database of the identified image is built.
class ProbeDoc : public CTavikDoc {
public:
    BOOL OpenFromImage(std::vector<uint8_t> image, int fileType) override
    {
        optionDuringRead = Option("TX_BO_RX");
        return CTavikDoc::OpenFromImage(std::move(image), fileType);
    }
    Am_Object CreateDatabase(int a, int b) override
    {
        feFlagAtDatabase = GetModelCaps().radioFeFlag;
        return CTavikDoc::CreateDatabase(a, b);
    }
    std::string optionDuringRead;
    int feFlagAtDatabase = -1;
};

TEST_F(DocWiring, ADamagedRadioIsOfferedRecoveryBeforeItIsRead)
{
    const std::string source = folder.File("radio.cpg");
    doctest::MakeCodeplugFile(source);
    StartSim(doctest::FileImage(source));
    sim->SetDamaged(true);
    RecoveryPrompt prompt;
    SetRadioRecoveryPrompt(&prompt);
    SavedUserOptions saved;
    CUiMFrmWnd::SaveOptionValue("TX_BO_RX", "TRUE");

    struct Case {
        const char* name;
        bool ok;
        int choice;
        int battery;  // the answer to the battery question (0: not asked)
    };
    const Case refusals[] = {
        {"closed without OK", false, kRecoveryContinue, 0},
        {"leave", true, kRecoveryExit, 0},
        {"restore, then Cancel", true, kRecoveryRestore, IDCANCEL},
    };
    for (const Case& c : refusals) {
        prompt.asked = 0;
        prompt.ok = c.ok;
        prompt.choice = c.choice;
        sim->ClearRequests();
        win::ScopedRecordingMessageBoxes boxes;
        if (c.battery)
            boxes.answers = {c.battery};
        ProbeDoc doc;
        doc.SetCurUUID(Model());
        EXPECT_FALSE(doc.OnOpenDocument("COM1.tmpQelDevice")) << c.name;
        EXPECT_EQ(prompt.asked, 1) << c.name;
        EXPECT_EQ(RequestNames(sim->Requests()), std::vector<std::string>{"23 05"}) << c.name;  // status only
        EXPECT_TRUE(doc.optionDuringRead.empty()) << c.name;  // never read
        EXPECT_EQ(boxes.shown.size(), c.battery ? 1u : 0u) << c.name;
        EXPECT_EQ(Option("TX_BO_RX"), "TRUE") << c.name;
    }

    // Going on without recovery reads the radio.
    prompt.asked = 0;
    prompt.ok = true;
    prompt.choice = kRecoveryContinue;
    sim->ClearRequests();
    sim->SetFirmwareVersion("R05.01.02");
    sim->SetFeatureMarker(true);
    ProbeDoc doc;
    doc.SetCurUUID(Model());
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice"));
    EXPECT_EQ(prompt.asked, 1);
    const std::vector<std::string> names = RequestNames(sim->Requests());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "23 05");
    EXPECT_TRUE(Contains(names, "23 03"));  // firmware version
    EXPECT_TRUE(Contains(names, "23 0E"));  // feature marker
    EXPECT_EQ(Firmware(doc), "R05.01.02");
    EXPECT_EQ(doc.GetModelCaps().radioFeFlag, 1);
    EXPECT_EQ(doc.feFlagAtDatabase, 1);  // known as soon as the image is identified
    EXPECT_EQ(doc.GetDocState().callingFileType, CudcDrQelDoc::kFileTypeRadio);
    // Forced while the radio was read, the user's again after it.
    EXPECT_EQ(doc.optionDuringRead, "FALSE");
    EXPECT_EQ(Option("TX_BO_RX"), "TRUE");
}

TEST_F(DocWiring, AFileOpenAsksTheRadioNothingAndAFailedOpenGivesTheOptionsBack)
{
    const std::string source = folder.File("file.cpg");
    doctest::MakeCodeplugFile(source);
    SavedUserOptions saved;
    CUiMFrmWnd::SaveOptionValue("ENTER_CHN_NUMBER", "TRUE");
    roadstest::ScopedScriptedRadio radio;
    {
        ProbeDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
        EXPECT_TRUE(radio.calls.empty());
        EXPECT_EQ(Firmware(doc), "Неизвестно");
        EXPECT_EQ(doc.GetModelCaps().radioFeFlag, 0);
        EXPECT_EQ(Option("ENTER_CHN_NUMBER"), "TRUE");
    }
    {
        // A damaged file: the open fails after the options were forced.
        const std::string damaged = folder.File("damaged.cpg");
        std::ofstream(std::filesystem::u8path(win::Cp1251ToUtf8(damaged)), std::ios::binary) << "not a codeplug";
        win::ScopedRecordingMessageBoxes boxes;
        CTavikDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(damaged.c_str()));
        EXPECT_FALSE(boxes.shown.empty());
        EXPECT_EQ(Option("ENTER_CHN_NUMBER"), "TRUE");
        EXPECT_TRUE(radio.calls.empty());
    }
}

// ---- Write

TEST_F(DocWiring, TheWriteCommandRunsTheWriteChecks)
{
    auto doc = doctest::NewDocument(Model());
    Bytes own;
    ASSERT_TRUE(doc->PackCodeplug(own));

    // A radio of another model: refused with its message, nothing written.
    Bytes otherModel = own;
    std::fill(otherModel.begin() + 12, otherModel.begin() + 28, 0);
    const std::string model = "ZZ99XXXXXXXX";
    std::copy(model.begin(), model.end(), otherModel.begin() + 12);
    Seal(otherModel);
    StartSim(otherModel);
    {
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_TRUE(Command(*doc, ID_WRITE_DEVICE));
        EXPECT_TRUE(Contains(boxes.Texts(), win::LoadString(IDS_WRITE_MODEL_MISMATCH)))
            << testing::PrintToString(boxes.Texts());
        EXPECT_EQ(sim->Image(), otherModel);
    }

    // A radio holding this codeplug takes the write.
    sim->SetImage(own);
    {
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_TRUE(Command(*doc, ID_WRITE_DEVICE_DIRECT));
        EXPECT_FALSE(Contains(boxes.Texts(), win::LoadString(IDS_WRITE_MODEL_MISMATCH)));
        EXPECT_EQ(sim->Image(), own);
        EXPECT_TRUE(doc->GetRoads().WriteChecks().PropsIdentical());
        EXPECT_TRUE(doc->GetRoads().WriteChecks().BandIdentical());
        EXPECT_EQ(doc->GetRoads().WriteChecks().RadioSerial(), std::string(own.begin(), own.begin() + 10));
    }
}

// What the pack stamps into the radio information: the latest programming
// source and date.
std::vector<std::string> ProgrammingStamp(CTavikDoc& doc)
{
    doc.MakeContextCurrent();
    const Am_Object info = doc.GetDatabase().Get_Part(6301);
    std::vector<std::string> out{std::to_string(info.Get_Object(6328).Get(SLOT_LIST_INDEX).AsInt())};
    for (Am_Slot_Key key : {6338, 6339, 6340, 6341, 6342})
        out.push_back(info.Get_Object(key).Get(SLOT_VALUE).AsString());
    return out;
}

TEST_F(DocWiring, ACancelledWriteIsABrokenWriteAndKeepsNoProgrammingDate)
{
    auto doc = doctest::NewDocument(Model());
    Bytes own;
    ASSERT_TRUE(doc->PackCodeplug(own));
    StartSim(own);
    SYSTEMTIME later;
    later.wYear = 2031;
    later.wMonth = 7;
    later.wDay = 9;
    later.wHour = 14;
    later.wMinute = 5;
    win::ScopedFixedClock clock(later);
    const std::vector<std::string> before = ProgrammingStamp(*doc);
    const BOOL modified = doc->IsModified();
    ASSERT_NE(before[1], "2031");
    {
        win::ScopedRecordingMessageBoxes boxes;
        win::ScopedRecordingProgress dialog;
        dialog.cancelAtPercent = 60;  // in the write, past the read of the radio
        EXPECT_TRUE(Command(*doc, ID_WRITE_DEVICE_DIRECT));
        const std::vector<std::string> texts = boxes.Texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) { return t.find("может быть записан не полностью") != std::string::npos; }),
                  1)
            << testing::PrintToString(texts);
        EXPECT_EQ(dialog.begun, 1);
        EXPECT_EQ(dialog.ended, 1);
    }
    EXPECT_EQ(ProgrammingStamp(*doc), before);
    EXPECT_EQ(doc->IsModified(), modified);
    EXPECT_TRUE(sim->Damaged());  // the radio knows its codeplug is incomplete

    // The same write let run (to a radio mended meanwhile) keeps the date of
    // the moment it was written.
    sim->SetDamaged(false);
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingProgress dialog;
    EXPECT_TRUE(Command(*doc, ID_WRITE_DEVICE_DIRECT));
    EXPECT_EQ(ProgrammingStamp(*doc)[1], "2031") << testing::PrintToString(boxes.Texts());
    EXPECT_FALSE(sim->Damaged());
}

// ---- Command enabling

// A view that notes the hints its document sends.
class HintView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
    std::vector<LPARAM> hints;
};

TEST_F(DocWiring, CommandEnablingAnswersThroughTheDocument)
{
    auto doc = doctest::NewDocument(Model());
    doc->m_bAutoDelete = FALSE;
    HintView view;
    doc->AddView(&view);
    auto update = [&](UINT id, bool& enabled) {
        CTestCmdUI ui;
        ui.m_nID = id;
        const BOOL handled = doc->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        enabled = ui.m_bEnabled != FALSE;
        return handled && ui.m_bEnableChanged;
    };

    // Every Function-menu command with a document update handler reaches it.
    bool enabled = false;
    for (UINT id : kFeatureUpdateCommands)
        EXPECT_TRUE(update(id, enabled)) << id;
    // Commands the document has no handler for are left to the framework.
    EXPECT_FALSE(update(ID_FEAT_RADINFO, enabled));

    // A formula switches the phone commands off and on again.
    EXPECT_EQ(doc->SetMenuEnableFlag(ID_FEAT_PHONE_SYS, 0), 0);
    for (UINT id : {ID_FEAT_PHONE_SYS, ID_FEAT_PHONE_LIST}) {
        ASSERT_TRUE(update(id, enabled));
        EXPECT_FALSE(enabled) << id;
        EXPECT_EQ(doc->IsFeatureCommandEnabled(id, 0, 0), 0) << id;
    }
    EXPECT_EQ(doc->SetMenuEnableFlag(ID_FEAT_PHONE_LIST, 7), 7);
    for (UINT id : {ID_FEAT_PHONE_SYS, ID_FEAT_PHONE_LIST}) {
        ASSERT_TRUE(update(id, enabled));
        EXPECT_TRUE(enabled) << id;
        EXPECT_EQ(doc->IsFeatureCommandEnabled(id, 0, 0), 1) << id;
    }
    EXPECT_EQ(view.hints, (std::vector<LPARAM>{UI_HINT_FIND_FIELDS, UI_HINT_FIND_FIELDS}));

    // No signalling system: the menu item is off, the framework's question
    // still answers 1.
    for (UINT id : {ID_FEAT_ZUV_FLAG, ID_FEAT_PILVAN_SYS, ID_FEAT_DTMF_SYS})
        doc->SetMenuEnableFlag(id, 0);
    ASSERT_TRUE(update(ID_FEAT_SIG_CFG, enabled));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(doc->IsFeatureCommandEnabled(ID_FEAT_SIG_CFG, 0, 0), 1);
    EXPECT_EQ(doc->IsFeatureCommandEnabled(ID_INVALID_FIELDS, 0, 0), 0);

    // An id without a flag changes nothing and says so; the view still hears.
    const TavikDocFlags before = doc->GetDocFlags();
    view.hints.clear();
    {
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(doc->SetMenuEnableFlag(ID_FEAT_ZUV_SYS, 1), 1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Это меню не поддерживается"});
    }
    EXPECT_EQ(std::memcmp(&before, &doc->GetDocFlags(), sizeof before), 0);
    EXPECT_EQ(view.hints.size(), 1u);
    doc->RemoveView(&view);
}

TEST_F(DocWiring, TitleAndDescriptionComeFromTheDocument)
{
    auto doc = doctest::NewDocument(Model());
    Am_Object info = doctest::Part(*doc, kRadInfo);
    info.Get_Part(6302).Set(SLOT_VALUE, Am_Value("492TKD0001"));
    info.Get_Part(6303).Set(SLOT_VALUE, Am_Value("H25KDF9PW5AN"));
    EXPECT_EQ(std::string(doc->GetDeviceTitle().GetString()), "492TKD0001");
    EXPECT_EQ(std::string(doc->GetDeviceDescription().GetString()),
              "Серийный номер: 492TKD0001\n\rНомер модели:  H25KDF9PW5AN");
    doc->SetPathName(folder.File("a.cpg").c_str(), FALSE);
    EXPECT_EQ(std::string(doc->GetDeviceTitle().GetString()), std::string(doc->GetPathName().GetString()));

    // Asked of a document in the background, the questions leave the active
    // document's context current.
    auto active = doctest::NewDocument(Model());
    AfxMakeDocumentCurrent(active.get());
    doc->GetDeviceTitle();
    doc->GetDeviceDescription();
    EXPECT_EQ(CDocument::GetCurrentContext(), active.get());
    EXPECT_EQ(&CurrentModelCaps(), &active->GetModelCaps());
}

// Saving over a file the user made read-only asks nothing and replaces
// nothing: the save is refused with the reason and the file keeps its bytes.
TEST_F(DocWiring, ASaveOverAReadOnlyFileIsRefusedWithTheReason)
{
    auto doc = doctest::NewDocument(Model());
    const std::string path = folder.File("readonly.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::filesystem::path file = win::TextToPath(path);
    const Bytes before = doctest::FileImage(path);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    doc->SetModifiedFlag(TRUE);
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    const std::vector<std::string> texts = doctest::OtherThanButtonCheck(boxes.Texts());
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_NE(texts[0].find("только для чтения"), std::string::npos) << texts[0];
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doctest::FileImage(path), before);
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// ---- Option-board import

TEST_F(DocWiring, TheOptionBoardCommandImportsIntoTheDocument)
{
    auto doc = doctest::NewDocument(Model());
    EXPECT_EQ(doc->GetOptnBoardEntryWidth(), 2);
    doc->MakeContextCurrent();
    const Am_Object root = doc->GetDatabase();
    Am_Object prototype = qelValueHolder.Create("board");
    prototype.Add_Part(OPTNBOARD_DATA, qelStringObj.Create());
    const CDbRecSet records = CDbRecSet::Make(0, 255, prototype);
    root.Add_Part(OPTNBOARD_RECSET, records);

    const std::filesystem::path file = folder.Path() / "board.obd";
    {
        std::ofstream out(file, std::ios::binary);
        const std::string header(CFhFileHandler::GetHeaderSize(), '\x5A');
        const Bytes data = {0x03, 0x02, 0x01, 0xAB, 0x2F, 0x00, 0xFF, 0x10};
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    {
        win::ScopedScriptedFileDialogs dialogs;
        dialogs.Answer(file);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_TRUE(Command(*doc, ID_IMPORT_OPTNBOARD));
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_TRUE(dialogs.requests[0].open);
        EXPECT_EQ(dialogs.requests[0].defaultExtension, "obd");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Импорт функциональной платы выполнен"});
    }
    ASSERT_EQ(records.GetNumberOfRecords(), 2);
    EXPECT_EQ(records.GetRecord(1).Get_Part(OPTNBOARD_DATA).Get(SLOT_VALUE).AsString(), "01:;2?");
    EXPECT_EQ(records.GetRecord(2).Get_Part(OPTNBOARD_DATA).Get(SLOT_VALUE).AsString(), "00??10");
    EXPECT_EQ(doc->GetOptnBoardEntryWidth(), 6);

    // Opening an image gives the width the image stores (2 without an
    // option-board block); an image refused after it was identified (a
    // version the program does not take) leaves it alone.
    const std::string source = folder.File("plain.cpg");
    doctest::MakeCodeplugFile(source);
    {
        Bytes unsupported = doctest::FileImage(source);
        unsupported[30] = 0x07;
        Seal(unsupported);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_FALSE(doc->OpenFromImage(unsupported, CFhFileHandler::FH_CODEPLUG));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{DocString(IDS_UNSUPPORTED_CP_VERSION)});
        EXPECT_EQ(doc->GetOptnBoardEntryWidth(), 6);
    }
    ASSERT_TRUE(doc->OnOpenDocument(source.c_str()));
    EXPECT_EQ(doc->GetOptnBoardEntryWidth(), 2);
}

// An import that changed the codeplug makes it modified, so that closing
// asks to save it; an import refused, or one that clears nothing, does not.
TEST_F(DocWiring, AnOptionBoardImportThatChangesTheCodeplugIsAskedAboutOnClose)
{
    const struct {
        const char* name;
        Bytes before;   // a first import, whose change is saved
        Bytes data;     // the import under test
        bool modified;
    } cases[] = {
        {"two records", {}, {0x03, 0x02, 0x01, 0xAB, 0x2F, 0x00, 0xFF, 0x10}, true},
        {"records cleared", {0x01, 0x01, 0x7F}, {0x00, 0x00}, true},
        {"nothing to clear", {}, {0x00, 0x00}, false},
        {"a damaged file", {}, {0x03, 0x02, 0x01}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = doctest::NewDocument(Model());
        doc->MakeContextCurrent();
        if (!doc->GetDatabase().Get_Part(OPTNBOARD_RECSET).Valid()) {
            Am_Object prototype = qelValueHolder.Create("board");
            prototype.Add_Part(OPTNBOARD_DATA, qelStringObj.Create());
            doc->GetDatabase().Add_Part(OPTNBOARD_RECSET, CDbRecSet::Make(0, 255, prototype));
        }
        auto import = [&](const Bytes& data) {
            const std::filesystem::path file = folder.Path() / "board.obd";
            {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                const std::string header(CFhFileHandler::GetHeaderSize(), '\x5A');
                out.write(header.data(), static_cast<std::streamsize>(header.size()));
                out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            }
            win::ScopedScriptedFileDialogs dialogs;
            dialogs.Answer(file);
            win::ScopedRecordingMessageBoxes boxes;
            EXPECT_TRUE(Command(*doc, ID_IMPORT_OPTNBOARD));
        };
        if (!c.before.empty()) {
            import(c.before);
            doc->SetModifiedFlag(FALSE);  // as after a save
        }
        ASSERT_FALSE(doc->IsModified());
        import(c.data);
        EXPECT_EQ(doc->IsModified() != FALSE, c.modified);

        // Closing: the question is asked of a changed codeplug only.
        win::ScopedRecordingMessageBoxes boxes;
        boxes.answers = {IDNO};
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(boxes.shown.size(), c.modified ? 1u : 0u);
        if (c.modified && !boxes.shown.empty()) {
            EXPECT_EQ(boxes.shown[0].type & 0x0F, static_cast<unsigned>(MB_YESNOCANCEL));
        }
    }
}

}} // namespace
