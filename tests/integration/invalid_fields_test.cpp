// A codeplug holding an invalid field (here the edit mode's lower frequency
// above its upper one) is not written: the system says why and the radio
// keeps what it held. (It is saved, as work in progress.)
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "radiocfg/editmode.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(win::Cp1251ToUtf8(path)), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class InvalidFields : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

// A codeplug of a model with edit mode, saved as it saves once opened (its
// size field and image agree).
void SaveEditModeCodeplug(const std::string& path)
{
    Preset editMode{};
    for (const Preset& p : Presets())
        if (p.editMode && p.family == 1 && p.version == 6)
            editMode = p;
    ASSERT_TRUE(editMode.editMode);
    ASSERT_TRUE(NewPresetDocument(editMode)->OnSaveDocument(path.c_str()));
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    ASSERT_TRUE(opened.OnSaveDocument(path.c_str()));
}

TEST_F(InvalidFields, StopTheWrite)
{
    // A model with edit mode: its lower frequency must stay below its upper.
    const std::string path = folder.File("cp.cpg");
    ASSERT_NO_FATAL_FAILURE(SaveEditModeCodeplug(path));
    const Bytes file = FileBytes(path);
    StartSim(doctest::FileImage(path));
    const Bytes radio = sim->Image();

    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const Am_Object part = doctest::Part(doc, EDITMODE_OBJ);
    const CDbRange lower(part.Get_Object(EDITMODE_LOWER)), upper(part.Get_Object(EDITMODE_UPPER));
    ASSERT_TRUE(lower.Valid() && upper.Valid());
    lower.SetValue(lower.GetMax());
    upper.SetValue(upper.GetMin());
    ASSERT_FALSE(lower.Get(SLOT_VALID).AsBool());
    boxes.shown.clear();

    // A file keeps it, as work in progress.
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_NE(FileBytes(path), file);
    sim->ClearRequests();
    EXPECT_FALSE(doc.OnQelWriteDevice());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_THAT(boxes.shown[0].text, ::testing::HasSubstr("режима редактирования"));
    // It names the record and the limit the user has to mend, in the write's
    // one message: no box of its own before it.
    EXPECT_THAT(boxes.shown[0].text, ::testing::HasSubstr("Редакт.: Приращение каналов"));
    EXPECT_EQ(std::count_if(boxes.shown.begin(), boxes.shown.end(),
                            [](const win::MessageBoxRequest& r) { return r.text.find("Упаковка") != std::string::npos; }),
              1)
        << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(sim->Image(), radio);
}

// A document whose write skips the radio's identity check: the radio is the
// codeplug's own image.
class SimDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
};

TEST_F(InvalidFields, LimitsTheRadioHeldGoBackAsReadUntilTheUserChangesThem)
{
    const std::string path = folder.File("cp.cpg");
    ASSERT_NO_FATAL_FAILURE(SaveEditModeCodeplug(path));
    const CcgBlockID editModeBlock(3, 2);
    // Edit-mode limits the checks refuse, in a radio: the lower equal to the
    // upper (bytes 2-3 and 4-5 of the entry), and the lower far above the band.
    const struct {
        const char* name;
        bool lowerPastBand;
    } cases[] = {{"lower equal to the upper", false}, {"lower above the band", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = doctest::FileImage(path);
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(editModeBlock, info));
        const unsigned at = info.dataAddress;
        if (c.lowerPastBand) {
            image[at + 2] = 0xFF;
            image[at + 3] = 0xFF;
        } else {
            image[at + 2] = image[at + 4];
            image[at + 3] = image[at + 5];
        }
        SealReadWriteRegion(image);
        if (!sim)
            StartSim(image);
        sim->SetImage(image);

        boxes.shown.clear();
        SimDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
        const CDbRange lower(doctest::Part(doc, EDITMODE_OBJ).Get_Object(EDITMODE_LOWER));
        EXPECT_FALSE(lower.Get(SLOT_VALID).AsBool());
        // A limit past the band is kept as read, and the message after the
        // read names it as the edit mode's field, not by its number.
        if (c.lowerPastBand) {
            ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
            EXPECT_THAT(boxes.shown[0].text,
                        ::testing::HasSubstr("Редакт.-Приращение каналов нижн. пред. част. в режиме ред."));
            EXPECT_THAT(boxes.shown[0].text, ::testing::Not(::testing::HasSubstr("#")));
        }
        boxes.shown.clear();
        boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
        ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
        CcgQelUp read, written;
        ASSERT_TRUE(read.LoadImage(image, error) && written.LoadImage(sim->Image(), error)) << error;
        std::vector<uint8_t> was, now;
        ASSERT_TRUE(read.GetBlockBytes(editModeBlock, was) && written.GetBlockBytes(editModeBlock, now));
        EXPECT_EQ(now, was);

        // The upper limit changed by the user to a value the checks refuse:
        // the write says which limit, and the radio keeps what it held.
        const CDbRange upper(doctest::Part(doc, EDITMODE_OBJ).Get_Object(EDITMODE_UPPER));
        upper.SetValue(upper.GetMin());
        ASSERT_FALSE(upper.Get(SLOT_VALID).AsBool());
        const Bytes radio = sim->Image();
        boxes.shown.clear();
        EXPECT_FALSE(doc.OnQelWriteDevice());
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_THAT(boxes.shown[0].text,
                    ::testing::HasSubstr("Редакт.: Приращение каналов верхн. пред. част. в режиме ред."));
        EXPECT_EQ(sim->Image(), radio);
    }
}

// The zones' block of a model with a display and JX: a channel whose stored
// codes make its zone a JX zone of other channels than the image holds.
TEST_F(InvalidFields, ZoneChannelsTheLoadRebuiltGoBackAsReadUntilEdited)
{
    const Preset* jx = nullptr;
    for (const Preset& p : Presets())
        if (!jx && p.display > 0 && p.ltrPers > 0 && p.cnv)
            jx = &p;
    ASSERT_TRUE(jx);
    const std::string made = folder.File("made.cpg");
    std::string why;
    ASSERT_NE(MakePresetFile(*jx, made, folder.File("scratch.cpg"), why), 0) << why;
    const CcgBlockID zonesBlock(1, 2);
    // Byte 0 of the first channel: group pointer (bits 7-4), type (bits 2-0).
    const struct {
        const char* name;
        uint8_t byte0;
    } cases[] = {{"JX channel of group 9", 0x92}, {"group 15 of an unknown type", 0xFF}, {"type 0", 0x00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("cp.cpg");
        std::filesystem::copy_file(std::filesystem::u8path(win::Cp1251ToUtf8(made)),
                                   std::filesystem::u8path(win::Cp1251ToUtf8(path)),
                                   std::filesystem::copy_options::overwrite_existing);
        doctest::EditFileImage(path, [&](Bytes& image) {
            CcgQelUp up;
            std::string error;
            ASSERT_TRUE(up.LoadImage(image, error)) << error;
            CcgImageBlockInfo info;
            ASSERT_TRUE(up.GetBlockInfo(zonesBlock, info));
            image[info.dataAddress] = c.byte0;
            SealReadWriteRegion(image);
        });
        const Bytes image = doctest::FileImage(path);
        boxes.shown.clear();
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        EXPECT_LE(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
        boxes.shown.clear();
        const std::string saved = folder.File("saved.cpg");
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(boxes.Texts());
        CcgQelUp read, written;
        std::string error;
        ASSERT_TRUE(read.LoadImage(image, error) && written.LoadImage(doctest::FileImage(saved), error)) << error;
        std::vector<uint8_t> was, now;
        ASSERT_TRUE(read.GetBlockBytes(zonesBlock, was) && written.GetBlockBytes(zonesBlock, now));
        EXPECT_EQ(now, was);
    }
}

}} // namespace
