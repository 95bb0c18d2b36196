// A codeplug holding an invalid field (here the edit mode's lower frequency
// above its upper one) is not written: the system says why and the radio
// keeps what it held. (It is saved, as work in progress.)
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "radiocfg/editmode.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace {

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

TEST_F(InvalidFields, StopTheWrite)
{
    // A model with edit mode: its lower frequency must stay below its upper.
    const std::string path = folder.File("cp.cpg");
    Preset editMode{};
    for (const Preset& p : Presets())
        if (p.editMode && p.family == 1 && p.version == 6)
            editMode = p;
    ASSERT_TRUE(editMode.editMode);
    ASSERT_TRUE(NewPresetDocument(editMode)->OnSaveDocument(path.c_str()));
    {
        CTavikDoc opened;  // as it saves once opened (its size field and image agree)
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        ASSERT_TRUE(opened.OnSaveDocument(path.c_str()));
    }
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
    EXPECT_EQ(sim->Image(), radio);
}

} // namespace
