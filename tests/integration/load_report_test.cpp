// Everything a load has to say about a codeplug comes in one box at its end:
// the notices the blocks and formulas show while the codeplug is unpacked
// (each once), then the values kept as read.
#include "tests/integration/presets.h"
#include "tests/document/doc_fixture.h"
#include "tests/document/image_entries.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class LoadReport : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

TEST_F(LoadReport, WhatTheLoadSaysComesInOneBoxEachNoticeOnce)
{
    // Bytes of the radio information: the band code and the band's lower
    // limit, each of which several formulas check as the codeplug unpacks.
    struct Case {
        unsigned at;
        uint8_t value;
        const char* said;
    };
    const Case cases[] = {
        {39, 0xFF, "Неправильный диапазон частот!"},
        {39, 0x03, "Конвенциональная персональность-Частота приема (Конвенциональная персональность 1 «"},
        {42, 0xFF, "Конвенциональная персональность-Частота приема (Конвенциональная персональность 1 «"},
    };
    const std::string made = folder.File("made.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(FindPreset(0, 4), made, folder.File("model.cpg"), why), 0) << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " = " + std::to_string(c.value));
        const std::string path = folder.File("changed.cpg");
        std::filesystem::copy_file(made, path, std::filesystem::copy_options::overwrite_existing);
        {
            CTavikDoc probe;
            ASSERT_TRUE(probe.OnOpenDocument(made.c_str()));
            doctest::EditFileImage(path, [&](std::vector<uint8_t>& image) {
                image = imagetest::EditEntries(probe, image, CcgBlockID(0, 0),
                                               [&](unsigned, unsigned entry, std::string& raw) {
                                                   if (entry == 1)
                                                       raw[c.at] = static_cast<char>(c.value);
                                               });
                SealReadWriteRegion(image);
            });
        }
        boxes.shown.clear();
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(Occurrences(boxes.shown[0].text, c.said), 1u) << boxes.shown[0].text;
        // Nothing to say twice: a save with no edit raises no box of its own.
        boxes.shown.clear();
        EXPECT_TRUE(doc.OnSaveDocument(folder.File("saved.cpg").c_str())) << ::testing::PrintToString(boxes.Texts());
    }
}

}} // namespace
