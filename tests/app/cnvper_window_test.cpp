// The conventional-personality and zone windows and the wizard in the
// application: their menu entries, the switch between the personality sheet
// and its table, and a technician's whole session on a mobile codeplug: a
// frequency and an alias edited, the zones rebuilt by the wizard, saved,
// opened again, written to the radio and read back.
#include "tests/app/app_fixture.h"

#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_windows.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "ltr/ltrper_db.h"
#include "platform/db/db_user_set.h"
#include "identity/mdf_db.h"
#include "platform/dev/radio_sim.h"
#include "platform/dev/radio_writer.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

#include "platform/udc/fh_file_handler.h"

#include <cstdio>
#include <memory>

namespace { namespace TAVIK_TEST_FILE {

using namespace apptest;

// Starts the application before each test, so a test body only has to make or open a codeplug
// before it sends commands.
class CnvPerShell : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // the running application without checking for it again.
        ASSERT_TRUE(Start());
    }
};

TEST_F(CnvPerShell, TheMenusOfferTheWindowsAndTheWizard)
{
    ASSERT_NE(NewCodeplug(), nullptr);
    const HMENU menu = app->GetTemplate(0)->m_hMenuShared;
    // Each key text is looked for inside the item's text, so the caption around it may change
    // while the shortcut must stay. The bare number 33911 is the command that the session test
    // sends to run the wizard.
    const std::pair<UINT, const char*> entries[] = {{ID_FUNC_CNVPER, "Ctrl+Alt+V"},
                                                   {ID_FUNC_PER_ASGNMT, "Ctrl+Alt+A"},
                                                   {33911, "Ctrl+Alt+W"}};
    for (const auto& [id, keys] : entries) {
        const win::MenuItem* item = win::FindMenuCommand(menu, id);
        // Fatal because the next line dereferences the item; the streamed id tells which of the
        // entries is missing.
        ASSERT_NE(item, nullptr) << id;
        EXPECT_NE(item->text.find(keys), std::string::npos) << item->text;
    }
    Command(ID_FUNC_PER_ASGNMT);
    CUiMChWnd* zones = Window(ID_FUNC_PER_ASGNMT);
    ASSERT_NE(zones, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CPerAsgnmtSRecVw, zones->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSheet()->GetPageCount(), 2);
}

TEST_F(CnvPerShell, TheTableSwitchesBackToTheSheet)
{
    ASSERT_NE(NewCodeplug(), nullptr);
    Command(ID_FUNC_CNVPER);
    CUiMChWnd* window = Window(ID_FUNC_CNVPER);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(DYNAMIC_DOWNCAST(CCnvPerSRecVw, window->GetActiveView()), nullptr);
    // Both commands must lead from the table to the sheet. The passes are chained: the second
    // starts from the sheet that the first one returned to, so a failed return would also spoil
    // the next pass.
    for (UINT back : {ID_UI_VIEW_SINGLE_RECORD, ID_FUNC_CNVPER}) {
        SCOPED_TRACE(back);
        ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
        win::PumpMessages();
        // The active view is fetched anew after each switch, because the sheet and the table are
        // different view classes and a pointer taken earlier may no longer be the window's view.
        auto* table = DYNAMIC_DOWNCAST(CCnvPerTblVw, Window(ID_FUNC_CNVPER)->GetActiveView());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetTable()->GetNoOfColumns(), 47);
        ::SendMessage(table->m_hWnd, WM_COMMAND, MAKEWPARAM(back, 0), 0);
        win::PumpMessages();
        EXPECT_NE(DYNAMIC_DOWNCAST(CCnvPerSRecVw, Window(ID_FUNC_CNVPER)->GetActiveView()), nullptr);
    }
}

// The personalities and the zones of a codeplug as text.
std::vector<std::string> Describe(CTavikDoc& doc)
{
    // DbPart and PerAsgnmtZones take no document, so they read whichever database context is
    // current. Without this call, describing a second document could report the first one's data.
    // The described document stays current after the return.
    doc.MakeContextCurrent();
    std::vector<std::string> out;
    const CDbRecSet personalities(DbPart(CNVPER_RECSET));
    // Records are numbered from 1 up to and including the count; the same holds for the zones and
    // channels below.
    for (int n = 1; n <= personalities.GetNumberOfRecords(); ++n) {
        const Am_Object p = personalities.GetRecord(n);
        char line[128];
        // Six decimals make a frequency step such as 0.0125 show in full, as 0.012500, so a small
        // change in either frequency alters the text.
        std::snprintf(line, sizeof line, "P%d %s %.6f %.6f", n,
                      p.Get_Object(CNVPER_ALIAS).Get(SLOT_VALUE).AsString().c_str(),
                      p.Get_Object(CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble(),
                      p.Get_Object(CNVPER_TX_FREQ).Get(SLOT_VALUE).AsDouble());
        out.push_back(line);
    }
    const CDbRecSet zones = PerAsgnmtZones();
    for (int z = 1; z <= zones.GetNumberOfRecords(); ++z) {
        const Am_Object zone = zones.GetRecord(z);
        // A zone of two channels becomes one line: its number, its type index, a colon, then the
        // names of the assigned personalities in channel order. Comparing these lines therefore
        // checks the order of the channels as well as their contents.
        std::string line = "Z" + std::to_string(z) + " type " +
                           std::to_string(zone.Get_Object(PERASGNMT_ZONE_TYPE).Get(SLOT_LIST_INDEX).AsInt()) + ":";
        const CDbRecSet channels = PerAsgnmtChannels(zone);
        for (int c = 1; c <= channels.GetNumberOfRecords(); ++c)
            line += " " + channels.GetRecord(c).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_VALUE).AsString();
        out.push_back(line);
    }
    return out;
}

// The image inside a codeplug file.
std::vector<std::uint8_t> FileImage(const std::filesystem::path& path)
{
    CFhHeader header;
    std::vector<std::uint8_t> data;
    std::string error;
    // EXPECT is used because ASSERT can only return from a void function; after a failed read the
    // size check below decides what is returned.
    EXPECT_TRUE(CFhFileHandler::Read(path, CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
    // The data begins with a format version that is not part of the radio's image, so it is cut
    // off. Data shorter than that gives an empty image, since the begin iterator would otherwise
    // pass the end.
    if (data.size() < CFhFileHandler::kFormatVersionSize)
        return {};
    return std::vector<std::uint8_t>(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
}

TEST_F(CnvPerShell, ATechniciansSessionOnAMobileSurvivesSaveOpenAndTheRadio)
{
    // Declared first and so destroyed last, after the documents and the simulator declared below.
    TempFolder folder;
    // A mobile JX codeplug with a display, as a file.
    {
        // Made mobile before its database is built, so that its button
        // blocks are laid out for a mobile radio.
        auto fresh = std::make_unique<CTavikDoc>();
        fresh->GetModelCaps().portable = 0;
        fresh->SetCurUUID(GetRadioModels()[0].guid);
        ASSERT_TRUE(fresh->OnNewDocument());
        fresh->MakeContextCurrent();
        const Am_Object mdf = DbPart(MDF_PART);
        mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, Am_Value(1));
        mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(2));
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, Am_Value(true));
        mdf.Get_Object(MDF_CNV_CAPABLE).Set(SLOT_VALUE, Am_Value(true));
        ASSERT_TRUE(fresh->OnSaveDocument(folder.Text("mobile.cpg").c_str()));
        // Leaves the file opened next as the application's only codeplug.
        app->CloseAllDocuments(TRUE);
        win::PumpMessages();
    }
    auto* doc = DYNAMIC_DOWNCAST(CTavikDoc, app->OpenDocumentFile(folder.Text("mobile.cpg").c_str()));
    ASSERT_NE(doc, nullptr);
    win::PumpMessages();
    // The block above made another document's context current, and the DbPart calls below must
    // read this one.
    doc->MakeContextCurrent();
    // The capability was set by hand on the earlier document; here it has to come from what the
    // file holds.
    ASSERT_EQ(doc->GetModelCaps().portable, 0);

    // The sheet: seven tabs; a frequency and an alias typed in.
    Command(ID_FUNC_CNVPER);
    CUiMChWnd* window = Window(ID_FUNC_CNVPER);
    ASSERT_NE(window, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CCnvPerSRecVw, window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSheet()->GetPageCount(), 7);
    view->GetSheet()->SetActivePage(0);
    CPropertyPage* basic = view->GetSheet()->GetPage(0);
    const double rx = DbPart(CNVPER_RECSET).Valid()
                          ? CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(1).Get_Object(CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble()
                          : 0.0;
    char typed[32];
    // Four decimals are just enough for the added 0.0125: a starting value of 450 would be typed
    // as 450.0125. The comparison within 1e-6 below relies on the starting value needing no more
    // decimals than that.
    std::snprintf(typed, sizeof typed, "%.4f", rx + 0.0125);
    ASSERT_TRUE(win::input::ReplaceText(::GetDlgItem(basic->m_hWnd, 4003), std::string("\b") + typed));
    ASSERT_TRUE(win::input::ReplaceText(::GetDlgItem(basic->m_hWnd, 4001), "\bOFFICE"));
    // Takes the focus away from the alias field before the database is read.
    ASSERT_TRUE(win::input::Focus(::GetDlgItem(basic->m_hWnd, 4005)));
    const Am_Object first = CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(1);
    EXPECT_NEAR(first.Get_Object(CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble(), rx + 0.0125, 1e-6);
    EXPECT_EQ(first.Get_Object(CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), "OFFICE");
    // To the table and back.
    ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    auto* table = DYNAMIC_DOWNCAST(CCnvPerTblVw, Window(ID_FUNC_CNVPER)->GetActiveView());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTable()->GetCellText(1, 1), "OFFICE");
    EXPECT_FALSE(table->GetTable()->IsColumnHidden(44));
    ::SendMessage(table->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_SINGLE_RECORD, 0), 0);
    win::PumpMessages();
    ASSERT_NE(DYNAMIC_DOWNCAST(CCnvPerSRecVw, Window(ID_FUNC_CNVPER)->GetActiveView()), nullptr);

    // The wizard: 2 JX zones, 3 conventional zones of 2 channels.
    win::ScopedModalScript script;
    // Queued before the command is sent, because the wizard is modal: Command does not return
    // until it closes, so the steps have to run from inside its message loop. An ASSERT in here
    // leaves only the lambda, not the test.
    script.Add([&](HWND h) {
        auto* wizard = dynamic_cast<CPerAsgnmtWizardPropertySheet*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(wizard, nullptr);
        wizard->m_page1.Spin(0).SetPos(3);
        wizard->m_page1.Spin(1).SetPos(2);
        wizard->PressButton(PSBTN_NEXT);
        ASSERT_EQ(wizard->GetActiveIndex(), 1);
        // The second page's spins are counted from 1, one for each of the three conventional
        // zones.
        for (int k = 1; k <= 3; ++k)
            wizard->m_page2.Spin(k)->SetPos(2);
        wizard->PressButton(PSBTN_FINISH);
    });
    // Answers OK to message boxes from here on, including those shown during the save and the
    // radio transfer.
    boxes->responder = [](const win::MessageBoxRequest&) { return IDOK; };
    // The edits typed earlier could already have marked the document, so the flag is cleared to
    // make the later IsModified check speak for the wizard alone.
    doc->SetModifiedFlag(FALSE);
    Command(33911);
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_TRUE(doc->IsModified());
    doc->MakeContextCurrent();
    // The reference for the rest of the test: the reopened file and both reads from the radio must
    // give exactly these lines.
    const std::vector<std::string> left = Describe(*doc);
    // 2 JX zones and 3 conventional ones make 5. The JX zones come first, so zone 3 is the first
    // conventional zone, and its second channel is checked below.
    ASSERT_EQ(PerAsgnmtZones().GetNumberOfRecords(), 5);
    EXPECT_EQ(PerAsgnmtZones().GetRecord(1).Get_Object(PERASGNMT_ZONE_TYPE).Get(SLOT_LIST_INDEX).AsInt(), kZoneTypeLtr);
    EXPECT_EQ(PerAsgnmtChannels(PerAsgnmtZones().GetRecord(3)).GetRecord(2).Get_Object(PERASGNMT_CHAN_PER)
                  .Get(SLOT_VALUE).AsString(),
              "Конвенциональн-2");
    // The zone window shows the new zones.
    Command(ID_FUNC_PER_ASGNMT);
    ASSERT_NE(Window(ID_FUNC_PER_ASGNMT), nullptr);

    // Saved, opened again: as left. The wizard pointed every personality's
    // data return, the JX ones' too, at zone 1: the first save writes.
    EXPECT_EQ(CDbRecSet(DbPart(LTRPER_RECSET)).GetRecord(1).Get_Object(LTRPER_DATA_ZONE).Get(SLOT_LIST_INDEX).AsInt(),
              1);
    const std::string saved = folder.Text("session.cpg");
    // Drops the boxes recorded so far, so that a failure message lists only those shown from the
    // save onwards.
    boxes->shown.clear();
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str())) << ::testing::PrintToString(boxes->Texts());
    CTavikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str())) << ::testing::PrintToString(boxes->Texts());
    EXPECT_EQ(Describe(reopened), left);

    // Written to the radio and read back: unchanged.
    const std::vector<std::uint8_t> image = FileImage(folder.Path() / "session.cpg");
    // The simulated radio starts with the saved file's image, so the first read must already match
    // the reference, before anything is written.
    dev::RadioSim sim(image);
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    // The port setting is kept outside the test's own objects, so the old value is remembered and
    // put back at the end.
    const std::string previousPort = dev::GetPortSetting();
    dev::SetPortSetting(sim.DevicePath());
    {
        CTavikDoc radio;
        radio.SetCurUUID(reopened.GetCurUUID());
        ASSERT_TRUE(radio.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes->Texts());
        EXPECT_EQ(Describe(radio), left);
        ASSERT_TRUE(radio.OnQelWriteDeviceDirect()) << ::testing::PrintToString(boxes->Texts());
    }
    // Compares bytes, not descriptions: writing back what was just read must leave the whole image
    // as it was, including fields that Describe does not print.
    EXPECT_EQ(sim.Image(), image);
    {
        // A new document, made after the writing one is destroyed, so its contents can only come
        // from another read of the radio.
        CTavikDoc again;
        again.SetCurUUID(reopened.GetCurUUID());
        ASSERT_TRUE(again.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes->Texts());
        EXPECT_EQ(Describe(again), left);
    }
    sim.Stop();
    dev::SetPortSetting(previousPort);
}

}} // namespace
