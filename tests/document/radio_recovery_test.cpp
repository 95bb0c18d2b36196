// Radio recovery: the offer and its choices, the exact match of a sample
// file by model, identity and version (names in any case), the refusal of a
// sample that is no whole codeplug of the radio's model, the write of its
// read-write region to the simulated radio and a write that breaks off; the
// small helpers.
#include <algorithm>
#include <gtest/gtest.h>

#include <fstream>

#include "document/radio_recovery.h"
#include "document/roads_fixture.h"
#include "identity/identity_image.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/dump.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"
#include "platform/win/window.h"

using roadstest::Bytes;
using roadstest::ScopedScriptedRadio;

namespace { namespace TAVIK_TEST_FILE {

// Takes recovery from the question to the user up to the bytes in the radio, with scripted replies
// for the decisions and the simulated radio for the writes. OfferRadioRecovery reads the status
// byte, asks the prompt, shows the battery box and starts the restore. The restore reads model,
// identity and version, finds a file of that name in the samples folder, checks its image and
// writes what follows the first 128 bytes. Program path, prompt and message boxes are replaced for
// the whole process, so their helpers must be set up before the code under test runs and undone
// after it.
const char* const kDone =
    "Программа Gim завершила восстановление радиостанции. Убедитесь, что восстановление прошло успешно.\n"
    "Если радиостанция по-прежнему неисправна, обратитесь за помощью в Службу поддержки Orvanta!";
// The box texts are compared whole, so a change of wording in the program has to be made here as
// well.
const char* const kNoInfo =
    "Сбой восстановления - Не удалость получить необходимую информацию о радиостанции!\n"
    "Обратитесь за помощью в Службу поддержки Orvanta!";
const char* const kNoSample =
    "Сбой восстановления - Не удалось найти стандартный блок параметров для данной радиостанции!\n"
    "Попробуйте переустановить программу Gim\nили обратитесь за помощью в Службу поддержки Orvanta!";
// Shown after restore is chosen and before a sample is looked for. Cancel here ends the command
// with nothing read from the samples folder.
const char* const kBattery =
    "Убедитесь, что аккумулятор радиостанции не разряжен! \nЩелкните \"OK\" для продолжения, \"Отмена\" для выхода.";

// The program folder of a test: <temp>/prog, with prog/samples.
class ProgramFolder {
public:
    ProgramFolder() {
        std::filesystem::create_directories(dir.path() / "prog" / "samples");
        // The path names the program itself, not its folder; the samples folder is looked for
        // beside it. No file of that name has to exist.
        win::SetProgramPath(dir.path() / "prog" / "tavik");
    }
    // The body runs before the member dir is destroyed, so the program path is cleared before its
    // folder goes away.
    ~ProgramFolder() { win::SetProgramPath({}); }
    std::filesystem::path Samples() const { return dir.path() / "prog" / "samples"; }
    // An empty file under a name (for the search alone).
    std::filesystem::path Touch(const std::string& name) const {
        const auto path = Samples() / name;
        std::ofstream(path) << "x";
        return path;
    }
    roadstest::TempDir dir;
};

// A whole codeplug image of a model: the identity blocks, one read-write
// block, its size in bytes 62-63 of (0,0).
Bytes SampleImage(const std::string& model, int versionBcd = 0x06, bool withRwBlock = true, int sizeDelta = 0) {
    // The version is given in BCD, so version 11 is passed as 0x11. A sizeDelta other than 0 makes
    // the size field disagree with the real length, and withRwBlock false leaves an image with
    // nothing to write.
    identity_test::IdentityBytes bytes;
    bytes.ModelNumber(model);
    bytes.Info(30, static_cast<unsigned>(versionBcd));
    if (withRwBlock)
        bytes.rwBlocks[CcgBlockID(1, 1)] = std::string(40, '\x21');
    // This first image is built only to learn its length, which has to be known before the size
    // field can be filled.
    Bytes image = identity_test::IdentityImage(bytes);
    const std::size_t size = image.size() + static_cast<std::size_t>(sizeDelta);
    // The size field belongs to (0,0): build again with it set.
    bytes.Info(62, static_cast<unsigned>(size >> 8));
    // High byte first: a length of 300, 0x012C, is stored as 01 and 2C. The field is right only as
    // long as setting these two bytes does not change the length of the second image.
    bytes.Info(63, static_cast<unsigned>(size & 0xFF));
    return identity_test::IdentityImage(bytes);
}

// Stores the image the way the reader expects it: five characters of format text, then the image
// from offset 5 on. ASSERT_TRUE leaves just this helper when the write fails, so the calling test
// still runs on.
void WriteSample(const std::filesystem::path& path, const Bytes& image) {
    CFhHeader header;
    const std::string format = "03.00";
    Bytes data(format.size() + image.size());
    std::copy(format.begin(), format.end(), data.begin());
    std::copy(image.begin(), image.end(), data.begin() + static_cast<std::ptrdiff_t>(format.size()));
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Write(path, header, data, error)) << error;
}

// A radio behind the component that answers the recovery queries.
struct RadioAnswers {
    int status = 0x02;
    std::string model = "H25KDF9PW5AN";
    std::string identity = "CH00000001";
    int version = 6;
    std::function<Bytes(const Bytes&)> Answer() const {
        // The lambda holds a copy of the struct, so it may outlive it. Fields must be set before
        // Answer() is called; later changes do not reach the replies.
        return [*this](const Bytes& request) -> Bytes {
            if (request == Bytes{0xF2, 0x23, 0x05})
                return {0xF3, 0x23, 0x05, static_cast<std::uint8_t>(status), 0x11};
            if (request == Bytes{0xF2, 0x23, 0x00})
                return roadstest::TextReply({0xF0, 0x13, 0x23, 0x00, 0x10}, model, 16);
            if (request == Bytes{0xF5, 0x11, 0x0A, 0x00, 0x02, 0xC5})
                return roadstest::TextReply({0xF0, 0x0F, 0x11, 0x0A, 0x00, 0x02, 0xC5}, identity, 10);
            if (request == Bytes{0xF5, 0x11, 0x02, 0x00, 0x02, 0xA3})
                return {0xF0, 0x06, 0x11, 0x02, 0x00, 0x02, 0xA3, static_cast<std::uint8_t>(version), 0x11};
            // A request not listed above gets an empty reply, which the queries take as no answer.
            return {};
        };
    }
};

class ScriptedPrompt : public IRadioRecoveryPrompt {
public:
    // Installs itself as the prompt in place of the dialog; the destructor puts null back, and
    // then the dialog is used again. Two of these must not overlap, as the first one destroyed
    // would remove the other.
    ScriptedPrompt(bool ok, int choice) : ok_(ok), choice_(choice) { SetRadioRecoveryPrompt(this); }
    ~ScriptedPrompt() override { SetRadioRecoveryPrompt(nullptr); }
    bool Ask(int& choice) override {
        ++asked;
        // The choice is filled in even when the result is false, so the caller has to test the
        // result before it uses the choice.
        choice = choice_;
        return ok_;
    }
    int asked = 0;

private:
    bool ok_;
    int choice_;
};

TEST(RadioRecovery, TheStatusByteDecidesWhetherRecoveryIsOffered)
{
    struct Case {
        int status;  // -1: no answer
        int needed;
    };
    // Bit 0x02 alone decides: FF contains it, while FD has every bit except that one and gives 0.
    // A silent radio counts as not needing recovery.
    for (const Case& c : {Case{0x02, 1}, Case{0xFF, 1}, Case{0xFD, 0}, Case{0x00, 0}, Case{-1, 0}}) {
        ScopedScriptedRadio radio;
        RadioAnswers answers;
        answers.status = c.status;
        if (c.status >= 0)
            radio.answer = answers.Answer();
        EXPECT_EQ(IsRadioRecoveryNeeded(), c.needed) << c.status;
        // The odd start value shows that a failed query sets the byte to 0 instead of leaving it
        // as it was.
        std::uint8_t byte = 0x55;
        EXPECT_EQ(QueryRadioStatusByte(byte), c.status >= 0 ? 1 : 0);
        EXPECT_EQ(byte, c.status >= 0 ? c.status : 0);
    }
}

TEST(RadioRecovery, TheOfferAndItsChoices)
{
    struct Case {
        const char* name;
        int status;
        bool ok;
        int choice;
        std::deque<int> answers;  // to the message boxes
        RecoveryOffer result;
        std::vector<std::string> texts;
        int asked;
    };
    const Case cases[] = {
        {"undamaged radio: no question", 0x00, true, 0, {}, RecoveryOffer::Continue, {}, 0},
        {"closed without OK", 0x02, false, 1, {}, RecoveryOffer::Stop, {}, 1},
        {"leave", 0x02, true, kRecoveryExit, {}, RecoveryOffer::Stop, {}, 1},
        {"go on without recovery", 0x02, true, kRecoveryContinue, {}, RecoveryOffer::Continue, {}, 1},
        {"restore, then Cancel", 0x02, true, kRecoveryRestore, {IDCANCEL}, RecoveryOffer::Stop, {kBattery}, 1},
        // No sample in an empty folder: the restore fails, and the command
        // stops all the same.
        {"restore without a sample", 0x02, true, kRecoveryRestore, {IDOK}, RecoveryOffer::Stop, {kBattery, kNoSample}, 1},
    };
    for (const Case& c : cases) {
        // The new folder holds no samples, so a restore that gets past the battery box ends with
        // kNoSample. All helpers are built anew for each case and undone in reverse order at its
        // end.
        ProgramFolder folder;
        ScopedScriptedRadio radio;
        RadioAnswers answers;
        answers.status = c.status;
        radio.answer = answers.Answer();
        ScriptedPrompt prompt(c.ok, c.choice);
        win::ScopedRecordingMessageBoxes boxes;
        // Only the battery box needs a queued answer: the case without a sample shows two boxes
        // but queues one IDOK.
        boxes.answers = c.answers;
        EXPECT_EQ(OfferRadioRecovery(), c.result) << c.name;
        EXPECT_EQ(boxes.Texts(), c.texts) << c.name;
        EXPECT_EQ(prompt.asked, c.asked) << c.name;
    }
}

TEST(RadioRecovery, TheDialogOffersThreeChoicesWithRestoreFirst)
{
    // No ScriptedPrompt is set up in this test, so OfferRadioRecovery opens the real dialog.
    ScopedScriptedRadio radio;
    RadioAnswers answers;
    radio.answer = answers.Answer();
    win::ScopedModalScript script;
    // The steps are used one per dialog in the order they are added: the first serves the first
    // OfferRadioRecovery call below, the Escape step the second.
    script.Add([](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RECOVERY_RESTORE), BST_CHECKED);
        EXPECT_NE(win::GetText(GetDlgItem(dialog, IDC_RECOVERY_NOTE)).find("Замечание"), std::string::npos);
        win::input::Click(GetDlgItem(dialog, IDC_RECOVERY_CONTINUE));
        win::input::Click(GetDlgItem(dialog, IDOK));
    });
    script.Add([](HWND) { win::input::PressKey(VK_ESCAPE); });
    EXPECT_EQ(OfferRadioRecovery(), RecoveryOffer::Continue);
    EXPECT_EQ(OfferRadioRecovery(), RecoveryOffer::Stop);  // closed without OK
    EXPECT_EQ(script.seen, (std::vector<std::string>{"Восстановление радиостанции", "Восстановление радиостанции"}));
    EXPECT_EQ(script.unexpected, 0);
}

TEST(RadioRecovery, SampleNamesMatchExactlyInAnyCase)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        SampleKey radio;
        const char* found;  // null: none
    };
    // Model, identity and version must each match as a whole, and an empty part on one side does
    // not match a filled one on the other. A file model longer than ten characters is also tried
    // cut to ten, ABCDEFGHIJKL as ABCDEFGHIJ, but a file that matches uncut wins. Two files that
    // match equally well give no result, so no sample is picked by chance.
    const Case cases[] = {
        {"exact, other case", {"h25kdf9pw5an_ch00000001.CPG"}, {"H25KDF9PW5AN", "CH00000001", ""},
         "h25kdf9pw5an_ch00000001.CPG"},
        {"a model that is only part of the radio's", {"H25_CH00000001.cpg"}, {"H25KDF9PW5AN", "CH00000001", ""}, nullptr},
        {"an identity that is only part of the radio's", {"H25KDF9PW5AN_CH.cpg"}, {"H25KDF9PW5AN", "CH00000001", ""},
         nullptr},
        {"an empty model part", {"_CH00000001.cpg"}, {"H25KDF9PW5AN", "CH00000001", ""}, nullptr},
        {"an empty identity part", {"H25KDF9PW5AN.cpg"}, {"H25KDF9PW5AN", "CH00000001", ""}, nullptr},
        {"no version in the name of a radio that has one", {"TP25LDC9AA_CH1.cpg"}, {"TP25LDC9AA", "CH1", "11"}, nullptr},
        {"the version chooses", {"TP25LDC9AA_CH1_6.cpg", "TP25LDC9AA_CH1_11.cpg"}, {"TP25LDC9AA", "CH1", "11"},
         "TP25LDC9AA_CH1_11.cpg"},
        {"a version in the name of a radio that has none", {"H25KDF9PW5AN_CH1_6.cpg"}, {"H25KDF9PW5AN", "CH1", ""},
         nullptr},
        {"a long file model cut to ten", {"ABCDEFGHIJKL_ID1.cpg"}, {"ABCDEFGHIJ", "ID1", ""}, "ABCDEFGHIJKL_ID1.cpg"},
        {"the whole name before the cut one", {"ABCDEFGHIJKL_ID1.cpg", "ABCDEFGHIJ_ID1.cpg"}, {"ABCDEFGHIJ", "ID1", ""},
         "ABCDEFGHIJ_ID1.cpg"},
        {"only the extension", {".cpg", ".CPG"}, {"", "", ""}, nullptr},
        {"not a codeplug file", {"H25KDF9PW5AN_CH1.cpg.bak", "H25KDF9PW5AN_CH1.txt"}, {"H25KDF9PW5AN", "CH1", ""},
         nullptr},
        {"two files that differ only in case", {"H25_X.cpg", "h25_x.cpg"}, {"H25", "X", ""}, nullptr},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        // The case with H25_X.cpg and h25_x.cpg needs a file system that tells upper from lower
        // case. Elsewhere the second Touch would open the first file again and leave a single
        // match.
        for (const std::string& f : c.files)
            folder.Touch(f);
        // Preset so that the check below shows the path being emptied when nothing is found.
        std::filesystem::path path = "unchanged";
        EXPECT_EQ(FindSampleCodeplugFile(c.radio, path), c.found ? 1 : 0) << c.name;
        EXPECT_EQ(path, c.found ? folder.Samples() / c.found : std::filesystem::path()) << c.name;
    }
}

TEST(RadioRecovery, TheSamplesFolderIsFoundInAnyCaseAndANameIsSplitAtItsFirstTwoUnderscores)
{
    // ProgramFolder is not used because it creates the folder as samples; here the spelling
    // Samples is the point. The program path therefore has to be cleared by hand below.
    roadstest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Samples");
    std::ofstream(dir.path() / "Samples" / "M1_ID_7.cpg") << "x";
    win::SetProgramPath(dir.path() / "tavik");
    std::filesystem::path path;
    // This form takes the name as one string. Outer spaces are dropped, case is ignored and the
    // extension is not part of it.
    EXPECT_EQ(FindSampleCodeplugFile(" m1_id_7 ", path), 1);
    EXPECT_EQ(path, dir.path() / "Samples" / "M1_ID_7.cpg");
    win::SetProgramPath({});

    const SampleKey key = SplitSampleName(" ab_cd_ef_gh ");
    EXPECT_EQ(key.model, "AB");
    EXPECT_EQ(key.identity, "CD");
    // Everything after the second underscore belongs to the version, further underscores included.
    EXPECT_EQ(key.version, "EF_GH");
}

TEST(RadioRecovery, ASampleMustBeAWholeCodeplugOfTheRadiosModel)
{
    struct Case {
        const char* name;
        Bytes image;
        SampleKey expect;
        bool accepted;
    };
    // The version byte is read as two decimal digits: 0x11 is 11, while 0x0B, although 11 in
    // binary, has no decimal digit B and is refused. A region prefix is taken off before models
    // are compared, so LAH25KDF9PW5 fits H25KDF9PW5. With an empty expected version the image may
    // carry 6, but still not an unsupported one.
    const Case cases[] = {
        {"whole codeplug of the model", SampleImage("H25KDF9PW5AN"), {"H25KDF9PW5AN", "X", ""}, true},
        {"model with a region prefix", SampleImage("LAH25KDF9PW5"), {"H25KDF9PW5", "X", ""}, true},
        {"another model", SampleImage("H45KDF9PW5AN"), {"H25KDF9PW5AN", "X", ""}, false},
        {"the version the radio has", SampleImage("TP25LDC9AA", 0x11), {"TP25LDC9AA", "X", "11"}, true},
        {"another version", SampleImage("TP25LDC9AA", 0x06), {"TP25LDC9AA", "X", "11"}, false},
        {"an unsupported version", SampleImage("H25KDF9PW5AN", 0x08), {"H25KDF9PW5AN", "X", ""}, false},
        {"a version byte that is no decimal (not 11)", SampleImage("TP25LDC9AA", 0x0B), {"TP25LDC9AA", "X", ""},
         false},
        {"no read-write blocks", SampleImage("H25KDF9PW5AN", 0x06, false), {"H25KDF9PW5AN", "X", ""}, false},
        {"its size field names a longer codeplug", SampleImage("H25KDF9PW5AN", 0x06, true, 200),
         {"H25KDF9PW5AN", "X", ""}, false},
    };
    for (const Case& c : cases) {
        roadstest::TempDir dir;
        WriteSample(dir.path() / "s.cpg", c.image);
        // Filled beforehand to show that a refused file empties the buffer, so a caller cannot go
        // on to write old bytes.
        Bytes bytes = {1, 2, 3};
        EXPECT_EQ(ReadSampleCodeplugFile(dir.path() / "s.cpg", bytes, &c.expect), c.accepted ? 1 : 0) << c.name;
        if (c.accepted)
            EXPECT_EQ(bytes, Bytes(c.image.begin() + 128, c.image.end())) << c.name;
        else
            EXPECT_TRUE(bytes.empty()) << c.name;
    }
}

TEST(RadioRecovery, AFileThatIsNoCodeplugFileIsRefused)
{
    roadstest::TempDir dir;
    Bytes bytes;
    std::ofstream(dir.path() / "junk.cpg") << "not a codeplug file";
    // No expected key is passed, so the refusals in this test come from the file itself and not
    // from a model that differs.
    EXPECT_EQ(ReadSampleCodeplugFile(dir.path() / "junk.cpg", bytes), 0);
    // A codeplug file whose data part is no longer than the skipped part.
    CFhHeader header;
    Bytes data = {'0', '3', '.', '0', '0'};
    // 133 is the 5 characters of format text plus the 128 bytes that are skipped, which leaves
    // nothing to write.
    data.resize(133, 0);
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Write(dir.path() / "short.cpg", header, data, error)) << error;
    EXPECT_EQ(ReadSampleCodeplugFile(dir.path() / "short.cpg", bytes), 0);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadSampleCodeplugFile(dir.path() / "missing.cpg", bytes), 0);
}

TEST(RadioRecovery, ARadioThatDoesNotTellItsIdentityGetsNothingWritten)
{
    struct Case {
        const char* name;
        std::function<Bytes(const Bytes&)> answer;
    };
    RadioAnswers answers;
    // Each case below takes this function and silences one request, so the rest of the radio still
    // answers as usual.
    const auto full = answers.Answer();
    const Case cases[] = {
        {"no model number", [full](const Bytes& r) { return r == Bytes{0xF2, 0x23, 0x00} ? Bytes() : full(r); }},
        {"no identity text",
         [full](const Bytes& r) { return r == Bytes{0xF5, 0x11, 0x0A, 0x00, 0x02, 0xC5} ? Bytes() : full(r); }},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        // A sample that fits is present, so the missing reply is the one thing that can stop the
        // recovery.
        WriteSample(folder.Samples() / "H25KDF9PW5AN_CH00000001.cpg", SampleImage("H25KDF9PW5AN"));
        ScopedScriptedRadio radio;
        radio.answer = c.answer;
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(RecoverRadioWithSample(), 0) << c.name;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNoInfo}) << c.name;
        // The type also carries the button flags, so the icon bits are masked out before
        // comparing.
        EXPECT_EQ(boxes.shown[0].type & MB_ICONMASK, MB_ICONERROR) << c.name;
    }
}

TEST(RadioRecovery, SmallHelpers)
{
    // A dot at the very start does not begin an extension, so .cpg has none, and a.b.cpg is split
    // at its last dot.
    const struct {
        const char* path;
        const char* ext;
    } extensions[] = {{"COM4.tmpQelDevice", "tmpQelDevice"}, {"a.b.cpg", "cpg"}, {".cpg", ""}, {"noext", ""},
                      {"trailing.", ""}};
    for (const auto& c : extensions)
        EXPECT_EQ(GetFileExtension(c.path), c.ext) << c.path;

    // The port setting outlives this test, so it is kept here and put back after the loop.
    const std::string previous = dev::GetPortSetting();
    // Digits count only directly after COM, in any case; everything else gives 0, which therefore
    // means no COM port.
    const struct {
        const char* port;
        int number;
    } ports[] = {{"COM4", 4}, {"COM12", 12}, {"com7", 7}, {"COM", 0}, {"CO", 0}, {"/dev/pts/3", 0}, {"XYZ5", 0},
                 {"COMx3", 0}};
    for (const auto& c : ports) {
        dev::SetPortSetting(c.port);
        EXPECT_EQ(GetPortNumber(), c.number) << c.port;
    }
    dev::SetPortSetting(previous);

    win::SetProgramPath("/opt/tavik/bin/tavik");
    // The folder is returned with its closing slash, so a file name can be appended as it is.
    EXPECT_EQ(GetProgramFolder(), "/opt/tavik/bin/");
    win::SetProgramPath({});

    // Only the prefix LA is removed. LX stays, and a text shorter than the prefix comes back
    // unchanged.
    EXPECT_EQ(ModelNumberWithoutRegion("LAH25KDF9PW5"), "H25KDF9PW5");
    EXPECT_EQ(ModelNumberWithoutRegion("LXH25KDF9PW5"), "LXH25KDF9PW5");
    EXPECT_EQ(ModelNumberWithoutRegion("L"), "L");
}

// ---- Against the simulated radio

class RecoverySim : public roadstest::SimRadioTest {
protected:
    // A damaged radio of `model` (8128 bytes of codeplug memory).
    void StartDamaged(const std::string& model, int version = 6) {
        dev::SimImageShape imageShape;
        imageShape.model = model;
        imageShape.chassis = "CH00000001";
        // A plain number here, unlike the BCD of SampleImage: version 11 of the radio goes with
        // 0x11 in the sample.
        imageShape.version = version;
        StartSim(dev::BuildSimImage(imageShape));
        sim->SetDamaged(true);
    }
    // Gives the bytes from 128 up to size, the part a recovery writes. The size must be at least
    // 128 and no larger than the image; the tests pass the sample's length, because the radio's
    // memory may be longer.
    Bytes RwOf(const Bytes& image, std::size_t size) const {
        return Bytes(image.begin() + 128, image.begin() + static_cast<long>(size));
    }
};

TEST_F(RecoverySim, TheMatchingSampleIsWrittenAndTheRadioIsWholeAgain)
{
    StartDamaged("H25KDF9PW5AN");
    ProgramFolder folder;
    const Bytes sample = SampleImage("H25KDF9PW5AN");
    WriteSample(folder.Samples() / "h25kdf9pw5an_ch00000001.cpg", sample);
    // A second sample with another identity and version, so that a search by model alone could
    // pick the wrong file.
    WriteSample(folder.Samples() / "H25KDF9PW5AN_CH00000002.cpg", SampleImage("H25KDF9PW5AN", 0x05));
    ScriptedPrompt prompt(true, kRecoveryRestore);
    win::ScopedRecordingMessageBoxes boxes;
    // Stop is returned after a successful recovery too, so the command that made the offer does
    // not go on.
    EXPECT_EQ(OfferRadioRecovery(), RecoveryOffer::Stop);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kBattery, kDone}));
    EXPECT_EQ(RwOf(sim->Image(), sample.size()), RwOf(sample, sample.size()));
    EXPECT_FALSE(sim->Damaged());
    // Asks the radio again over the line, so the cleared status is also seen by the query and not
    // just in the simulator.
    EXPECT_EQ(IsRadioRecoveryNeeded(), 0);
}

TEST_F(RecoverySim, ASampleOfAnotherModelUnderTheRadiosNameIsNotWritten)
{
    StartDamaged("H25KDF9PW5AN");
    ProgramFolder folder;
    // The file name fits the radio while the image holds another model, so it is the check of the
    // contents that has to stop the write.
    WriteSample(folder.Samples() / "H25KDF9PW5AN_CH00000001.cpg", SampleImage("H45KDF9PW5AN"));
    const Bytes before = sim->Image();
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_EQ(RecoverRadioWithSample(), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kRecoverySampleUnfitText});
    EXPECT_EQ(sim->Image(), before);
    EXPECT_TRUE(sim->Damaged());
}

TEST_F(RecoverySim, AVersionedModelTakesTheSampleOfItsVersion)
{
    StartDamaged("TP25LDC9AA", 11);
    ProgramFolder folder;
    const Bytes sample = SampleImage("TP25LDC9AA", 0x11);
    WriteSample(folder.Samples() / "TP25LDC9AA_CH00000001.cpg", SampleImage("TP25LDC9AA", 0x11));
    {
        // The inner block ends this recorder before the next one is set up, so the second attempt
        // starts with an empty list.
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(RecoverRadioWithSample(), 0);  // no version in the name
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNoSample});
    }
    WriteSample(folder.Samples() / "TP25LDC9AA_CH00000001_11.cpg", sample);
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_EQ(RecoverRadioWithSample(), 1);
    // RecoverRadioWithSample shows no box on success; the closing text kDone comes from
    // OfferRadioRecovery.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(RwOf(sim->Image(), sample.size()), RwOf(sample, sample.size()));
}

TEST_F(RecoverySim, AWriteThatBreaksOffIsReportedAndNotCalledARecovery)
{
    StartDamaged("H25KDF9PW5AN");
    ProgramFolder folder;
    WriteSample(folder.Samples() / "H25KDF9PW5AN_CH00000001.cpg", SampleImage("H25KDF9PW5AN"));
    // The radio disappears after two written blocks, so the write has begun and its result is
    // incomplete.
    sim->VanishAfterWriteBlocks(2, false);
    ScriptedPrompt prompt(true, kRecoveryRestore);
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_EQ(OfferRadioRecovery(), RecoveryOffer::Stop);
    const std::vector<std::string> texts = boxes.Texts();
    // The number of boxes shown during the broken write is left open; just the first and the last
    // are fixed. Stopping here also keeps front() and back() from being called on an empty list.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.front(), kBattery);
    EXPECT_EQ(texts.back(), kRecoveryWriteFailedText);
    for (const std::string& t : texts)
        EXPECT_NE(t, kDone);
}

}} // namespace
