// The document's commands and services: the write road against the
// simulated radio (the queries before and after the framework's write, the
// firmware version), the zone channel limit, the recovery offer and the
// whole-codeplug check before a write; the summary files; the options forced
// while a radio is read; title, description, mail; the JX-site refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "common/doc_state.h"
#include "document/doc_commands.h"
#include "document/radio_recovery.h"
#include "document/roads_fixture.h"
#include "identity/model_caps.h"
#include "platform/db/db.h"
#include "platform/dev/line_frame.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/services.h"

using roadstest::Bytes;

namespace { namespace TAVIK_TEST_FILE {

// Compared with the whole list of boxes shown, so the wording must match exactly and the box must
// come up just once.
const char* const kTooMany = "Вы пытаетесь сохранить более 255 каналов в зонах назначения персональностей!";

// A new string field holding the text in SLOT_VALUE, the slot the tests read back.
Am_Object Text(const char* text) { return qelStringObj.Create().Set(SLOT_VALUE, Am_Value(text)); }

// 6301 with serial, model and firmware; 5400 zones of `channels` channels each.
struct CommandDb {
    // Each record set is made with its minimum and its maximum, and starts with the minimum. The
    // defaults give 2 zones of 3 channels, 6 in all, far below the limit of 255; the limit tests
    // pass 85 or 86 zones to land on 255 or 258.
    explicit CommandDb(int zones = 2, int channels = 3)
    {
        root = qelValueHolder.Create("root");
        info = qelValueHolder.Create("info");
        info.Add_Part(6302, Text("492TKD0001"));
        info.Add_Part(6303, Text("H25KDF9PW5AN"));
        // The firmware version starts empty, so a test can tell a command that filled it in from
        // one that stopped before reaching it.
        info.Add_Part(6352, Text(""));
        root.Add_Part(6301, info);
        Am_Object channel = qelValueHolder.Create();
        channel.Add_Part(5402, qelIntObj.Create());
        Am_Object zone = qelValueHolder.Create();
        zone.Add_Part(5401, CDbRecSet::Make(channels, 99, channel));
        root.Add_Part(5400, CDbRecSet::Make(zones, 200, zone));
        Am_Object repeater = qelValueHolder.Create();
        repeater.Add_Part(5314, qelIntObj.Create());
        Am_Object site = qelValueHolder.Create();
        site.Add_Part(5301, CDbRecSet::Make(20, 20, repeater));
        // Kept as a member too: it is the same set that hangs under 5300, so records a test adds
        // or deletes through it are what the import command counts.
        sites = CDbRecSet::Make(0, 15, site);
        root.Add_Part(5300, sites);
    }
    // Destroying the root is enough, because the info object and the record sets were added as its
    // parts.
    ~CommandDb() { root.Destroy(); }
    Am_Object Firmware() const { return info.Get_Part(6352); }
    Am_Object root, info;
    CDbRecSet sites;
};

// A device document whose packed codeplug is given (the framework's own
// checks accept every radio).
class PackedDoc : public CudcDrQelDoc {
public:
    // Tests that never look at the packed bytes pass {} and get an empty image.
    explicit PackedDoc(Bytes packed) : m_packed(std::move(packed)) {}
    // Hands out the stored bytes as they are, so a test knows exactly which image a write must
    // leave in the radio, whatever the database holds.
    BOOL PackCodeplug(std::vector<uint8_t>& image) override
    {
        image = m_packed;
        return TRUE;
    }

private:
    Bytes m_packed;
};

// Stands in for the application around the commands. Each overridden step adds its name to
// `calls`, so one string shows which steps ran, how often and in which order. The document and the
// database are held by reference and must outlive the host.
class TestHost : public CDocCommandHost {
public:
    TestHost(CudcDrQelDoc& doc, CommandDb& db) : CDocCommandHost(doc), m_db(db) {}
    Am_Object GetDatabase() override { return m_db.root; }
    // A result of 0 makes the write command stop here; 1, the default, lets it go on.
    int CheckWholeCodeplug() override
    {
        calls += "check ";
        return checkResult;
    }
    void RunPerAsgnmtWizard() override { calls += "wizard "; }
    std::string calls;
    int checkResult = 1;

private:
    CommandDb& m_db;
};

// The first body byte and the next of each request the radio got.
std::vector<std::string> RequestNames(const std::vector<Bytes>& frames)
{
    std::vector<std::string> names;
    for (const Bytes& f : frames) {
        // The framing is taken off first, so the request F4 22 00 00 00 is named "22 00".
        const Bytes body = dev::FrameBody(f);
        char text[16];
        // A byte the body does not have prints as 00, so an empty body reads "00 00" rather than
        // being read past its end.
        std::snprintf(text, sizeof text, "%02X %02X", body.size() > 0 ? body[0] : 0, body.size() > 1 ? body[1] : 0);
        names.push_back(text);
    }
    return names;
}

// Runs the write commands against a simulated radio holding one image while the document packs
// another; comparing the simulator's image with `written` then tells whether the write took place.
class WriteCommandSim : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        // Set before the test body runs, because SetCallingFileType and the commands work on the
        // current document state.
        stateScope = std::make_unique<ScopedCurrentDocState>(state);
        StartSim(dev::BuildSimImage({}));
        sim->SetFirmwareVersion("R05.01.02");
        // Starts from the radio's own image, so the size and the first 128 bytes agree with what
        // the radio already holds.
        Bytes packed = sim->Image();
        // The value moves on every third byte: offsets 130 and 131 give 43, 132 gives 44. The cast
        // keeps the low byte, so the count starts again at 0 after 255. A block written to the
        // wrong place would thus show in the comparison.
        for (std::size_t i = 130; i < packed.size(); ++i)
            packed[i] = static_cast<std::uint8_t>(i / 3);
        packed[128] = 0xFF;  // still a radio without blocks
        packed[129] = 0xFF;
        doc = std::make_unique<PackedDoc>(packed);
        host = std::make_unique<TestHost>(*doc, db);
        written = packed;
    }
    // The order of the members matters, as they are destroyed in reverse: the host goes before the
    // document and database it refers to, and the scope ends before the state it made current.
    TavikDocState state;
    std::unique_ptr<ScopedCurrentDocState> stateScope;
    CommandDb db;
    std::unique_ptr<PackedDoc> doc;
    std::unique_ptr<TestHost> host;
    Bytes written;
};

// Follows a whole successful write: the notice to the radio, the write itself, the queries after
// it, the restart, and the firmware field filled from the radio's answer.
TEST_F(WriteCommandSim, TheRadioIsToldOfTheWriteAndLetGoAfterIt)
{
    SetCallingFileType(4);  // the codeplug came from a radio
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_TRUE(WriteWithChecks(*host, kWriteNormal));
    EXPECT_TRUE(boxes.shown.empty()) << testing::PrintToString(boxes.Texts());
    EXPECT_EQ(sim->Image(), written);
    // The restart is sent without waiting for a reply: let it arrive.
    sim->WaitForRequests(sim->Requests().size() + 1, 2000);
    const std::vector<std::string> names = RequestNames(sim->Requests());
    // One request before the write, at least one for the write and three after it make five. The
    // assertion also keeps names.end() - 3 below from reaching before the first name.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names.front(), "22 00");  // F4 22 00 00 00 before anything else
    // After the write: the firmware version, the after-write query, the restart.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"23 03", "23 0D", "10 00"}));
    // The version given to the simulator in SetUp has come back through the 23 03 query. The field
    // is then closed to editing and its maximum length is 9, the length of "R05.01.02".
    EXPECT_EQ(db.Firmware().Get(SLOT_VALUE).AsString(), "R05.01.02");
    EXPECT_FALSE(db.Firmware().Get(SLOT_EDITABLE).AsBool());
    EXPECT_EQ(db.Firmware().Get(SLOT_MAX_LENGTH).AsInt(), 9);
}

// The simulator still reports R05.01.02, yet the field says unknown: what decides is where the
// codeplug came from, not what the radio could answer.
TEST_F(WriteCommandSim, ACodeplugFromAFileGetsAnUnknownFirmwareVersion)
{
    SetCallingFileType(1);
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_TRUE(WriteWithChecks(*host, kWriteDirect));
    EXPECT_EQ(db.Firmware().Get(SLOT_VALUE).AsString(), "Неизвестно");
}

// The limit is tested after the radio has been told of the write, so the refusal must still send
// the closing query; otherwise the radio would be left expecting a write.
TEST_F(WriteCommandSim, TooManyZoneChannelsWriteNothingButTheRadioIsLetGo)
{
    CommandDb crowded(86, 3);  // 258 channels
    // Shares the fixture's document, whose image would write normally, so the refusal can come
    // only from the zones in the crowded database.
    TestHost crowdedHost(*doc, crowded);
    const Bytes before = sim->Image();
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_FALSE(WriteWithChecks(crowdedHost, kWriteNormal));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kTooMany});
    EXPECT_EQ(sim->Image(), before);
    // Told of a write, asked after it; nothing was written, so no restart.
    EXPECT_EQ(RequestNames(sim->Requests()), (std::vector<std::string>{"22 00", "23 0D"}));
}

TEST_F(WriteCommandSim, TheWriteCommandOffersRecoveryAndChecksTheCodeplugFirst)
{
    // Chooses to leave whenever it is asked, so a damaged radio ends the command at the offer.
    struct Prompt : IRadioRecoveryPrompt {
        bool Ask(int& choice) override
        {
            choice = kRecoveryExit;
            return true;
        }
    } prompt;
    SetRadioRecoveryPrompt(&prompt);
    sim->SetDamaged(true);
    win::ScopedRecordingMessageBoxes boxes;
    // The first of three runs. The radio reports damage, the prompt answers exit, and the
    // whole-codeplug check is not reached.
    OnWriteDevice(*host, false);
    EXPECT_EQ(host->calls, "");  // left at the recovery offer
    sim->SetDamaged(false);
    host->checkResult = 0;
    // The radio is sound now, so no offer is made and the check runs; its result of 0 ends the
    // command.
    OnWriteDevice(*host, false);
    EXPECT_EQ(host->calls, "check ");
    // One status query for each of the two runs and no "22 00": neither got as far as telling the
    // radio of a write.
    EXPECT_EQ(RequestNames(sim->Requests()), (std::vector<std::string>{"23 05", "23 05"}));
    host->checkResult = 1;
    // With a sound radio and a check that passes, the same command goes through to the write.
    OnWriteDevice(*host, true);
    EXPECT_EQ(sim->Image(), written);
    // The prompt is a local object registered by its address, so it has to be taken out before the
    // test returns. The checks above are EXPECTs, which do not leave the test early and skip this
    // line.
    SetRadioRecoveryPrompt(nullptr);
}

// Both sides of the limit without any radio: 85 zones of 3 channels make exactly 255 and pass, 86
// make 258 and are refused.
TEST(DocCommands, TheCheckBeforeASaveKeepsTheZoneChannelLimit)
{
    TavikDocState state;
    ScopedCurrentDocState scope(state);
    roadstest::ScopedScriptedRadio radio;  // a save asks the radio nothing
    PackedDoc doc({});
    {
        CommandDb db(85, 3);  // 255 channels
        TestHost host(doc, db);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_TRUE(WriteWithChecks(host, kWriteCheckForSave));
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(db.Firmware().Get(SLOT_VALUE).AsString(), "Неизвестно");
    }
    {
        CommandDb db(86, 3);
        TestHost host(doc, db);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_FALSE(WriteWithChecks(host, kWriteCheckForSave));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kTooMany});
        // Still empty: the limit is checked before the firmware field is touched, so a refused
        // save leaves the codeplug unchanged.
        EXPECT_EQ(db.Firmware().Get(SLOT_VALUE).AsString(), "");
    }
    EXPECT_TRUE(radio.calls.empty());
}

TEST(DocCommands, TheFeatureMarkerSetsTheRadioFeatureFlag)
{
    ModelCaps caps;
    ScopedCurrentModelCaps scope(caps);
    struct Case {
        Bytes reply;
        int flag;
    };
    // The fifth byte decides: 0xFE sets the flag, 0x00 or no reply leaves it. The case that sets
    // it has to stay last, because all cases share one ModelCaps and the flag does not go back to
    // 0 between them.
    const Case cases[] = {{{0xF4, 0x23, 0x0E, 0x01, 0x00, 0x33}, 0}, {{}, 0}, {{0xF4, 0x23, 0x0E, 0x01, 0xFE, 0x33}, 1}};
    for (const Case& c : cases) {
        roadstest::ScopedScriptedRadio radio;
        radio.answer = [&](const Bytes&) { return c.reply; };
        CheckRadioFeatureMarker();
        EXPECT_EQ(GetModelRadioFeFlag(), c.flag);
    }
    // Only the constructor clears it.
    roadstest::ScopedScriptedRadio silent;
    CheckRadioFeatureMarker();
    EXPECT_EQ(GetModelRadioFeFlag(), 1);
}

// ---- Summary files

class SummaryFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The builder counts its calls, so tests can see how often the text was asked for. It
        // captures the fixture, which is why TearDown must put the earlier builder back before the
        // fixture is gone.
        previousBuilder = SetSummaryTextBuilder([this] {
            ++built;
            return std::string("Сводка\r\nстрока 2\r\n");
        });
    }
    void TearDown() override
    {
        SetSummaryTextBuilder(previousBuilder);
        // Back to the default source, the registry, since the sources set by tests refer to their
        // own local variables.
        SetExtAppPathSource(nullptr);
    }
    // Reads in binary mode so that \r\n is compared as written. A file that does not exist reads
    // as an empty string, so a match with the summary text also proves that the file is there.
    std::string Read(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    roadstest::TempDir dir;
    SummaryTextBuilder previousBuilder;
    int built = 0;
};

TEST_F(SummaryFiles, EachApplicationFolderGetsTheSummaryWithItsOwnLineEnds)
{
    std::filesystem::create_directories(dir.path() / "app1");
    std::filesystem::create_directories(dir.path() / "app2");
    const std::string base = dir.path().string();
    SetExtAppPathSource([&] {
        // Two usable folders, one of them split from its file name by a backslash, one folder that
        // does not exist, a bare file name and a path with a drive letter.
        return std::vector<std::string>{base + "/app1/one.exe", base + "/missing/two.exe", base + "/app2\\three.exe",
                                        "four.exe", "C:\\Apps\\five.exe"};
    });
    const auto cwdBefore = std::filesystem::current_path();
    win::ScopedRecordingMessageBoxes boxes;
    WriteSummaryTextFiles();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Read(dir.path() / "app1" / "Telvyn.txt"), "Сводка\r\nстрока 2\r\n");
    EXPECT_EQ(Read(dir.path() / "app2" / "Telvyn.txt"), "Сводка\r\nстрока 2\r\n");
    // A folder that is missing is passed over without a message box and is not created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    // Paths without an absolute folder put nothing into the working directory.
    EXPECT_FALSE(std::filesystem::exists(cwdBefore / "Telvyn.txt"));
    // Where a backslash is an ordinary character in file names, a careless write would make one
    // file with this whole name in the working directory.
    EXPECT_FALSE(std::filesystem::exists(cwdBefore / "C:\\Apps\\Telvyn.txt"));
    // The three are app1, missing and app2; the bare name and the drive path are dropped before
    // any text is built.
    EXPECT_EQ(built, 3);  // the text is built anew for each folder tried
    // No temporary file is left behind.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "app1")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// No path source is set here, so the list comes from the registry, for which a temporary one
// stands in.
TEST_F(SummaryFiles, TheApplicationsComeFromTheRegistryByDefault)
{
    win::ScopedTemporaryRegistry registry;
    std::filesystem::create_directories(dir.path() / "b");
    const std::string key = "HKLM\\SOFTWARE\\Orvanta\\Telvyn\\ExternalApps\\";
    ASSERT_TRUE(win::registry::SetString(key + "App1", "ExternalAppName", "Первая"));
    ASSERT_TRUE(win::registry::SetString(key + "App1", "ExternalAppPath", dir.path().string() + "/b/b.exe"));
    // App2 has a name but no path, so the list read below holds App1's program alone.
    ASSERT_TRUE(win::registry::SetString(key + "App2", "ExternalAppName", "Вторая"));
    EXPECT_EQ(ReadExtAppPathsFromRegistry(), std::vector<std::string>{dir.path().string() + "/b/b.exe"});
    WriteSummaryTextFiles();
    EXPECT_EQ(Read(dir.path() / "b" / "Telvyn.txt"), "Сводка\r\nстрока 2\r\n");
}

TEST_F(SummaryFiles, AnEmptySummaryWritesNoFileAndLeavesAnOldOneAsItWas)
{
    std::filesystem::create_directories(dir.path() / "fresh");
    std::filesystem::create_directories(dir.path() / "used");
    { std::ofstream(dir.path() / "used" / "Telvyn.txt", std::ios::binary) << "Сводка прошлого раза\r\n"; }
    const std::string base = dir.path().string();
    SetExtAppPathSource([&] { return std::vector<std::string>{base + "/fresh/a.exe", base + "/used/b.exe"}; });
    // Replaces the fixture's builder but keeps counting. TearDown still restores the right one, as
    // previousBuilder was saved in SetUp.
    SetSummaryTextBuilder([this] {
        ++built;
        return std::string();
    });
    win::ScopedRecordingMessageBoxes boxes;
    WriteSummaryTextFiles();
    // The text is asked for once per folder even though it is empty; the old file must not be
    // opened for writing before that is known, or it would be cut to nothing.
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "fresh"));
    EXPECT_EQ(Read(dir.path() / "used" / "Telvyn.txt"), "Сводка прошлого раза\r\n");
}

// ---- Options forced while a radio is read

TEST(DocCommands, OptionsForcedForAReadComeBackAsTheUserHadThem)
{
    win::ScopedTemporaryRegistry registry;
    // The options are shared by the whole program, so they are reset here and again at the end to
    // keep the values out of other tests.
    CUiMFrmWnd::ResetOptions();
    CUiMFrmWnd::SaveOptionValue("TX_BO_RX", "TRUE");
    CUiMFrmWnd::SaveOptionValue("TX_BO_RX_NEMRA_RUVIO", "TRUE");
    // The values are mixed on purpose of the check: a restore that merely put TRUE everywhere
    // would not give this one back.
    CUiMFrmWnd::SaveOptionValue("TX_BO_RX_SIG_SYS", "FALSE");
    CUiMFrmWnd::SaveOptionValue("ENTER_CHN_NUMBER", "TRUE");
    CUiMFrmWnd::SaveOptionValue("TX_FREQ_OFF", "5.0");
    // Reads the options afresh at each call, in the order of kReadForcedOptions, so two results
    // can be compared as lists.
    auto values = [] {
        std::vector<std::string> out;
        for (const char* key : kReadForcedOptions)
            out.push_back(CUiMFrmWnd::GetOptionValue(key).GetString());
        return out;
    };
    const std::vector<std::string> user = values();
    // Restoring without a read before changes nothing (a new document).
    RestoreOptions();
    EXPECT_EQ(values(), user);
    ForceOptionsForRead();
    EXPECT_EQ(values(), std::vector<std::string>(4, "FALSE"));
    EXPECT_EQ(std::string(CUiMFrmWnd::GetOptionValue("TX_FREQ_OFF").GetString()), "5.0");
    // A read that failed never restored; the next read must not take
    // "FALSE" for the user's values.
    ForceOptionsForRead();
    // A single restore undoes both forcings, because the values saved at the first one were kept
    // through the second.
    RestoreOptions();
    EXPECT_EQ(values(), user);
    CUiMFrmWnd::ResetOptions();
}

// ---- Title, description, mail, wizard, JX sites

TEST(DocCommands, TitleAndDescription)
{
    // A path wins whatever the serial is. Without one the serial serves as the title if it has
    // ASCII letters and digits only; a space, a hyphen or a Cyrillic letter gives the general
    // word, and an empty serial an empty title.
    const struct {
        const char* path;
        const char* serial;
        const char* title;
    } cases[] = {
        {"/home/u/a.cpg", "492 TKD", "/home/u/a.cpg"},
        {"", "492TKD0001", "492TKD0001"},
        {"", "492 TKD", "Устройство"},
        {"", "492-TKD", "Устройство"},
        {"", "492ТКД", "Устройство"},  // Cyrillic letters are not ASCII
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDeviceTitle(c.path, c.serial), c.title) << c.serial;
    CommandDb db;
    EXPECT_EQ(GetDeviceTitle("", db.root), "492TKD0001");
    // The \n\r order and the two spaces before the model number are part of the expected text.
    EXPECT_EQ(GetDeviceDescription(db.root), "Серийный номер: 492TKD0001\n\rНомер модели:  H25KDF9PW5AN");
}

TEST(DocCommands, MailSendsACodeplugFileAndRefusesInvalidFields)
{
    CommandDb db;
    PackedDoc doc(dev::BuildSimImage({}));
    TestHost host(doc, db);
    // Records the programs that would be started instead of starting them, so no mail program
    // opens.
    win::ScopedRecordingProcesses processes;
    {
        win::ScopedRecordingMessageBoxes boxes;
        OnSendMail(host);
        ASSERT_EQ(processes.started.size(), 1u);
        EXPECT_EQ(processes.started[0].program, "xdg-email");
        const auto& args = processes.started[0].arguments;
        ASSERT_EQ(args.size(), 4u);
        // The attachment is the last argument. It is read back as a codeplug below, so a file that
        // merely exists would not pass.
        const std::filesystem::path file = args[3];
        EXPECT_EQ(file.filename(), "Codeplug.cpg");
        CFhHeader header;
        std::vector<std::uint8_t> data;
        std::string error;
        EXPECT_TRUE(CFhFileHandler::Read(file, CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
        // Removes the whole parent folder, which relies on the command putting the file into a
        // folder of its own.
        std::filesystem::remove_all(file.parent_path());
        EXPECT_TRUE(boxes.shown.empty());
    }
    {
        processes.started.clear();
        // The start is still recorded but reported as failed, which is how the file's path can be
        // found for the clean-up.
        processes.succeed = false;
        win::ScopedRecordingMessageBoxes boxes;
        OnSendMail(host);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The type also carries the button bits, so it is masked down to the icon before the
        // comparison.
        EXPECT_EQ(boxes.shown[0].type & MB_ICONMASK, MB_ICONERROR);
        std::filesystem::remove_all(std::filesystem::path(processes.started.at(0).arguments[3]).parent_path());
    }
    {
        processes.started.clear();
        // One invalid field is enough: the command refuses before it starts any program.
        doc.SetFieldInvalid(db.info.Get_Part(6302), true);
        win::ScopedRecordingMessageBoxes boxes;
        OnSendMail(host);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                     "Перед отправкой блока параметров необходимо исправить недействительное поле(я)"});
        EXPECT_TRUE(processes.started.empty());
    }
}

TEST(DocCommands, TheWizardCommandRunsTheWizardOnly)
{
    CommandDb db;
    PackedDoc doc({});
    TestHost host(doc, db);
    OnPerAsgnmtWizard(host);
    // The exact string also shows that the whole-codeplug check was not run.
    EXPECT_EQ(host.calls, "wizard ");
}

TEST(DocCommands, JxSiteExportAndImportRefusals)
{
    CommandDb db;
    PackedDoc doc({});
    TestHost host(doc, db);
    ModelCaps caps;
    ScopedCurrentModelCaps scope(caps);
    win::ScopedScriptedFileDialogs dialogs;
    {
        win::ScopedRecordingMessageBoxes boxes;
        OnExportLTRSite(host);
        OnImportLTRSite(host);
        // One box from the export and one from the import, with the same text.
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>(2, "Загруженный блок параметров не поддерживает транкинг JX"));
    }
    caps.ltrCapable = 1;
    {
        // Fills the set to the maximum of 15 it was made with, so the import has no room and must
        // refuse before showing a file dialog.
        db.sites.AddRecordsAtEnd(15);
        win::ScopedRecordingMessageBoxes boxes;
        OnImportLTRSite(host);
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{"У вас уже имеется 15 сайтов транкинга JX. Это максимально допустимое число."});
        EXPECT_TRUE(dialogs.requests.empty());
    }
    {
        // 14 sites: the file is asked for; a cancelled prompt leaves the
        // repeaters' minimum as it was.
        db.sites.DeleteRecords(15, 1);
        dialogs.Cancel();
        win::ScopedRecordingMessageBoxes boxes;
        OnImportLTRSite(host);
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].filter, "Файлы lss (*.lss)|*.lss|Все файлы (*.*)|*.*||");
        // Read from the prototype, from which new sites are made: a minimum left changed there
        // would carry over to sites added later.
        EXPECT_EQ(CDbRecSet(db.sites.GetPrototype().Get_Part(5301)).GetMinRecords(), 20);
    }
    {
        // A damaged file: the import fails, and the minimum comes back.
        roadstest::TempDir dir;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the import opens the file.
        std::ofstream(dir.path() / "bad.lss") << "not a site";
        dialogs.Answer(dir.path() / "bad.lss");
        win::ScopedRecordingMessageBoxes boxes;
        OnImportLTRSite(host);
        EXPECT_FALSE(boxes.shown.empty());
        EXPECT_EQ(CDbRecSet(db.sites.GetPrototype().Get_Part(5301)).GetMinRecords(), 20);
        // Still 14: the failed import leaves no half-filled site behind.
        EXPECT_EQ(db.sites.GetNumberOfRecords(), 14);
    }
}

}} // namespace
