// A radio read, its cycle delay changed in the signalling-configuration
// window, and written back: blocks (6,2) and (4,7) go back as the radio had
// them but for that nibble.
#include "tests/signalling/sigcfg_fixture.h"
#include "tests/signalling/sig_radio_fixture.h"

#include "platform/ud/ud.h"
#include "platform/win/input.h"
#include "document/write_checks.h"
#include "signalling/sigcfg_windows.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;

// Adds the window resources of the signalling configuration to the radio fixture, so that a test
// can create the real property sheet over a document read from the simulated radio.
class SigCfgRadio : public SigRadioTest {
protected:
    void SetUp() override
    {
        SigRadioTest::SetUp();
        RegisterSigCfgWindowResources();
    }
};

TEST_F(SigCfgRadio, AReadRadioWrittenBackChangesOnlyTheEditedNibble)
{
    const std::string path = folder.File("radio.cpg");
    // The order matters: the revert list offers only personalities that transmit on Zuv, so
    // conventional 1 gets ZUV-1 before it is chosen as the revert personality.
    MakeCodeplug(path, Model{}, [](CTavikDoc& doc) {
        ASSERT_TRUE(Choose(doc, SIGCFG_EMER_TYPE, "Станд."));
        const Am_Object tx = CnvPer(doc, 1).Get_Object(CNVPER_TX_HSS);
        ASSERT_TRUE(CDbListInfo(tx).SetIndex(CDbListInfo(tx).GetIndexForValue(Am_Value("ZUV-1"))));
        ASSERT_TRUE(Choose(doc, SIGCFG_EMER_RVT_PER, "Конвенциональн-1"));
        Put(doc, SIGCFG_EMER_OPEN_MIC_DUR, 100);
        ASSERT_TRUE(Choose(doc, EMER_MODE, "Сигнал/Вызов"));
        Put(doc, EMER_PTT_ID_EN, true);
        Put(doc, EMER_PTT_ID, 0x1234L);
        Put(doc, EMER_TX_CYCLES, 3);
    });
    const Bytes image = doctest::FileImage(path);
    const Bytes sigBefore = SigCfgEntry(image);
    const Bytes emerBefore = EmerEntry(image);
    // These checks prove that the settings reached the image; otherwise the comparisons after the
    // write could pass on defaults alone. Personality codes count from 0, and no revert
    // personality would be 255.
    ASSERT_EQ(sigBefore[14], 0);          // conventional personality 1
    ASSERT_EQ(sigBefore[9] >> 5, 5);      // 100 s
    ASSERT_EQ(emerBefore[1], 0x12);
    StartSim(image);

    SimWriteDoc doc;
    // Entry 1 is Family::Mobile, the default family of Model and so the one the image was made
    // with.
    doc.SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(Text(doc, SIGCFG_EMER_RVT_PER), "Конвенциональн-1");
    EXPECT_EQ(Value(doc, SIGCFG_EMER_OPEN_MIC_DUR), Am_Value(100));

    // The cycle delay, typed into the emergency page.
    AfxMakeDocumentCurrent(&doc);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                              nullptr));
    auto* sheet = new CSigCfgPSheet(ID_FUNC_SIGCFG, IDS_SIGCFG, &host, 0);
    ASSERT_EQ(sheet->GetPageCount(), 3);
    // Pages count from 0. A property page gets its window when it is first activated, so this must
    // come before GetDlgItem uses m_hWnd.
    sheet->SetActivePage(2);
    CPropertyPage* page = sheet->GetPage(2);
    ASSERT_TRUE(win::input::ReplaceText(::GetDlgItem(page->m_hWnd, 9753), "30"));
    // Takes the focus away from the edit just typed into, before its field is read.
    ASSERT_TRUE(win::input::Focus(::GetDlgItem(page->m_hWnd, 9749)));
    EXPECT_EQ(Value(doc, EMER_TX_CYC_DELAY), Am_Value(30));
    // The sheet goes before its parent window, and both while doc is still the current document.
    sheet->DestroyWindow();
    host.DestroyWindow();
    win::PumpMessages();
    AfxMakeDocumentCurrent(nullptr);

    boxes.shown.clear();
    // Answers each message box of the write with OK.
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(SigCfgEntry(sim->Image()), sigBefore);
    Bytes expected = emerBefore;
    // A delay of 30 is stored as 6 in the high nibble, and the low one is kept: 0x03 would become
    // 0x63.
    expected[3] = static_cast<uint8_t>(6 << 4 | (expected[3] & 0x0F));
    EXPECT_EQ(EmerEntry(sim->Image()), expected);
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// An emergency without a revert personality while a personality cannot
// transmit on Zuv: the write to the radio is refused and the radio keeps
// what it had.
TEST_F(SigCfgRadio, AWriteRefusesAnEmergencyWithoutRevert)
{
    const std::string path = folder.File("refuse.cpg");
    // With no edit, conventional 1 is not given ZUV-1 here; the refusal depends on that.
    MakeCodeplug(path, Model{});
    const Bytes image = doctest::FileImage(path);
    StartSim(image);

    SimWriteDoc doc;
    doc.SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    ASSERT_TRUE(Choose(doc, SIGCFG_EMER_TYPE, "Станд."));
    ASSERT_EQ(Text(doc, SIGCFG_EMER_RVT_PER), "Без базового");
    boxes.shown.clear();
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    EXPECT_FALSE(doc.OnQelWriteDevice());
    EXPECT_THAT(boxes.Texts(), ::testing::Contains(win::LoadString(IDS_WRITE_EMER_REVERT_CNV)));
    // Compares the whole image, so a write broken off halfway would show too.
    EXPECT_EQ(sim->Image(), image);
}

}} // namespace
