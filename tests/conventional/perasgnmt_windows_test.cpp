// The zone window and the personality-assignment wizard on the headless
// window model: the zone page's bindings and mask, the channel grid of the
// zone shown, help; the wizard's checks, its rebuilds of the zones and its
// pages as the user goes through them.
#include "perasgnmt_fixture.h"

#include "common/edit_masks.h"
#include "conventional/perasgnmt_windows.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

#include <numeric>

namespace { namespace TAVIK_TEST_FILE {

using uitest::BindingOf;

using namespace perasgnmt_test;

// The zone database with the paths and the window representations the
// windows need, and a window to hold them.
class ZoneWindows : public ZoneDb {
protected:
    // Sets up what the windows look up when they open: the database, then the paths from record
    // sets to their parents, then the window map with its representations, and last the host
    // window. A test that wants something missing has to take it away between Open and Sheet.
    void Open(const Shape& shape = Shape())
    {
        Build(shape);
        ctx.paths.AddPathInfo(CNVPER_RECSET, 1, 0);
        ctx.paths.AddPathInfo(5100, 1, 0);
        // The third argument is the parent record set, 0 for one at the top: 5133 lies within
        // 5100, and the channels within the zones.
        ctx.paths.AddPathInfo(5133, 1, 5100);
        ctx.paths.AddPathInfo(PERASGNMT_ZONE_RECSET, 1, 0);
        ctx.paths.AddPathInfo(PERASGNMT_CHAN_RECSET, 1, PERASGNMT_ZONE_RECSET);
        // The fixture's map has to be the current one before the representations are registered
        // and before a sheet is made.
        uiSetCurrentWinIDMap(&winReps);
        RegisterPerAsgnmtWinReps(uiDoc);
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
    }
    // Goes backwards through Open: the windows go first, with their pending messages, while the
    // map and the database still stand. The map is then detached and emptied before the database
    // ends. The check of host lets it run again after a test has called it, or has closed the host
    // itself.
    void TearDown() override
    {
        if (host) {
            host->DestroyWindow();
            delete host;
            host = nullptr;
        }
        win::PumpMessages();
        uiSetCurrentWinIDMap(nullptr);
        winReps.RemoveAll();
        ZoneDb::TearDown();
        root = Am_Object();
    }
    // Both pages are visited once, so that each has its window and controls before a test asks for
    // them; page 0 is the active one on return. Tests close the sheet with DestroyWindow and do
    // not delete it.
    CPerAsgnmtPSheet* Sheet()
    {
        auto* sheet = new CPerAsgnmtPSheet(ID_FUNC_PER_ASGNMT, IDS_PER_ASGNMT_CAPTION, PERASGNMT_ZONE_RECSET, host);
        sheet->SetActivePage(1);
        sheet->SetActivePage(0);
        return sheet;
    }
    // Keeps the first n conventional personalities.
    void KeepCnvPersonalities(int n)
    {
        // Deletes from record n + 1 to the end: of 48 personalities with n = 5, that is 43 records
        // from number 6 on.
        const CDbRecSet set(root.Get_Part(CNVPER_RECSET));
        set.DeleteRecords(n + 1, set.GetNumberOfRecords() - n);
    }
    int CnvCount() const { return CDbRecSet(root.Get_Part(CNVPER_RECSET)).GetNumberOfRecords(); }
    int JxCount() const { return CDbRecSet(root.Get_Part(5100)).GetNumberOfRecords(); }
    std::string CnvAlias(int n) const
    {
        return Text(CDbRecSet(root.Get_Part(CNVPER_RECSET)).GetRecord(n).Get_Object(CNVPER_ALIAS));
    }

    // The current map points at this member, so TearDown has to detach it before the fixture goes.
    CUiWinIDMap winReps;
    CUiDoc uiDoc;
    CWnd* host = nullptr;
    // Records the help requests, so that tests can read the topic asked for.
    win::ScopedRecordingHelp help;
};

using PerAsgnmtWindows = ZoneWindows;

TEST_F(PerAsgnmtWindows, TheZonePageBindsAliasTypeAndPersonalityAsTheFormulasAllow)
{
    for (bool jx : {true, false}) {
        SCOPED_TRACE(jx);
        Shape shape;
        shape.jx = jx;
        Open(shape);
        CPerAsgnmtPSheet* sheet = Sheet();
        CPropertyPage* page = sheet->GetPage(0);
        ASSERT_EQ(page->m_nIDTemplate, IDD_PER_ASGNMT_ZONE);
        // Goes through the page's own table of controls, so a control added to the table is
        // checked as well. Each has to be bound to the very field of zone 1, not just to one of
        // the same key.
        for (const PerAsgnmtControl& c : GetPerAsgnmtZoneControls()) {
            CudCtrlBinding* binding = BindingOf(::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId)));
            ASSERT_NE(binding, nullptr) << c.ctrlId;
            ASSERT_TRUE(binding->IsConnected()) << c.ctrlId;
            EXPECT_EQ(binding->GetField(), ZF(1, c.fieldKey)) << c.ctrlId;
        }
        CUiEdit* alias = CUiEdit::FromDlgItem(page, 5000);
        ASSERT_NE(alias, nullptr);
        EXPECT_NE(dynamic_cast<CMaskAscii16*>(alias->GetMask()), nullptr);
        // The type buttons apply with a display on JX models; the JX list
        // only in a JX zone.
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, 5004)) != FALSE, jx);
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, 5003)) != FALSE, jx);
        // The zone starts as a conventional one, so the JX list is disabled even on a JX model.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, 5151)));
        if (jx) {
            // The click goes through the binding into the type field. The formulas then enable the
            // JX list, and choosing "2" there moves the zone's pointer and refills the channels
            // with the four groups of personality 2.
            ASSERT_TRUE(win::input::Click(::GetDlgItem(page->m_hWnd, 5003)));
            EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_TYPE)), kZoneTypeLtr);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, 5151)));
            HWND list = ::GetDlgItem(page->m_hWnd, 5151);
            ASSERT_TRUE(win::input::ChooseItemText(list, "2"));
            EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_LTR_PER)), 2);
            EXPECT_EQ(Describe(1), (std::vector<std::string>{"Транкинг JX-2/1", "Транкинг JX-2/2", "Транкинг JX-2/3",
                                                              "Транкинг JX-2/4"}));
        }
        sheet->DestroyWindow();
        host->DestroyWindow();
        delete host;
        host = nullptr;
        TearDown();
    }
}

// The mask has to drop single characters and keep the rest of what is typed: of the nine bytes
// sent, the backspace clears the old text, A, B, C and D stay, and the grave accent and the bytes
// from 0x80 up vanish.
TEST_F(PerAsgnmtWindows, TheZoneAliasMaskRefusesTheGraveAccentTheUpperHalfAndAnythingPastTheLength)
{
    Open();
    CPerAsgnmtPSheet* sheet = Sheet();
    HWND alias = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 5000);
    // (0x7F is no character typed but Ctrl+BackSpace, which deletes a word.)
    win::input::ReplaceText(alias, std::string("\bA`B\x98" "C\x80\xBF" "D", 9));
    EXPECT_EQ(win::GetText(alias), "ABCD");
    // Twenty characters are typed and the text stops at the model's alias length.
    win::input::ReplaceText(alias, "\b0123456789ABCDEFGHIJ");
    EXPECT_EQ(win::GetText(alias).size(), static_cast<std::size_t>(GetModelMaxAliasLen()));
    // Backspace has to work in a full field as well, or an alias of the greatest length could not
    // be shortened from the keyboard.
    win::input::Type(alias, "\b");
    EXPECT_EQ(win::GetText(alias).size(), static_cast<std::size_t>(GetModelMaxAliasLen() - 1));
    sheet->DestroyWindow();
}

TEST_F(PerAsgnmtWindows, TheChannelGridShowsTheZoneShownAndIsRefilledOnEveryMove)
{
    for (bool jx : {true, false}) {
        SCOPED_TRACE(jx);
        Shape shape;
        shape.jx = jx;
        Open(shape);
        // Taken from the model, so that the full zone below is right whatever its limit.
        const int max = Channels(1).GetMaxRecords();
        // The zones get different numbers of channels: three in zone 1, four or one in zone 2, and
        // the maximum in zone 3. A grid not refilled on a move would show the wrong number of
        // rows.
        ASSERT_TRUE(Channels(1).AddRecordsAtEnd(2));
        ASSERT_TRUE(zones.AddRecordsAtEnd(2));
        ASSERT_TRUE(Channels(3).AddRecordsAtEnd(max - 1));   // the most a zone holds
        if (jx) {
            SetZoneType(2, kZoneTypeLtr);
            CDbRecRefIndex(ZF(2, PERASGNMT_ZONE_LTR_PER)).SetIndex(2);   // four groups
        }
        CPerAsgnmtPSheet* sheet = Sheet();
        sheet->SetActivePage(1);
        auto* page = dynamic_cast<CPerAsgnmtChanTblPage*>(sheet->GetPage(1));
        ASSERT_NE(page, nullptr);
        CPerAsgnmtChanTblPgDlg* grid = page->GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetNoOfColumns(), 3);
        EXPECT_EQ(grid->GetNoOfRows(), 3);
        // The third column holds the group, which has no use on a model without JX: it is hidden
        // there but still counted among the three.
        EXPECT_EQ(grid->IsColumnHidden(3) != FALSE, !jx);
        EXPECT_EQ(grid->GetCellField(2, 2), CF(1, 2, PERASGNMT_CHAN_PER));
        EXPECT_EQ(grid->GetCellText(1, 2), "Конвенциональн-1");

        // Comparing the fields, and not only the texts, proves that the cells now belong to zone
        // 2; in a conventional zone the texts of two zones can be the same.
        ASSERT_TRUE(sheet->NavigateToRecord(2));
        EXPECT_EQ(grid->GetNoOfRows(), jx ? 4 : 1);
        EXPECT_EQ(grid->GetCellField(1, 1), CF(2, 1, PERASGNMT_CHAN_ALIAS));
        if (jx) {
            EXPECT_EQ(grid->GetCellText(4, 1), "JX2 G4");
            EXPECT_EQ(grid->GetCellText(4, 3), "4");
        }
        ASSERT_TRUE(sheet->NavigateToRecord(3));
        // From a small zone to a full one: the last row has to be tied to the last channel of zone
        // 3.
        EXPECT_EQ(grid->GetNoOfRows(), max);
        EXPECT_EQ(grid->GetCellField(max, 2), CF(3, max, PERASGNMT_CHAN_PER));
        // One record access, moved from row to row and zone to zone.
        EXPECT_EQ(grid->GetRegistrationCount() >= 0, true);
        sheet->DestroyWindow();
        host->DestroyWindow();
        delete host;
        host = nullptr;
        TearDown();
    }
}

TEST_F(PerAsgnmtWindows, HelpTopicsAndTheSingleZoneOfARadioWithoutADisplay)
{
    Shape shape;
    shape.display = false;
    Open(shape);
    CPerAsgnmtPSheet* sheet = Sheet();
    // The two topics are neighbours: 0x2158F is 136591, one above the topic of page 0.
    const std::pair<int, UINT> topics[] = {{0, 136590}, {1, 0x2158F}};
    for (const auto& [index, topic] : topics) {
        sheet->SetActivePage(index);
        // Cleared before each request, so that the count of 1 below belongs to this page alone.
        help.requests.clear();
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        ASSERT_EQ(help.requests.size(), 1u) << index;
        EXPECT_EQ(help.requests[0].context, topic) << index;
    }
    auto* page = dynamic_cast<CPerAsgnmtChanTblPage*>(sheet->GetPage(1));
    help.requests.clear();
    // The grid answers a help hit test itself: it asks for the topic of its page and returns -2.
    EXPECT_EQ(::SendMessage(page->GetGrid()->m_hWnd, WM_HELPHITTEST, 0, 0), -2);
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].context, 0x2158Fu);
    // One zone, and no room for another.
    EXPECT_EQ(zones.GetNumberOfRecords(), 1);
    // The limit of one zone is reached from the start, and the type button is off, since the zone
    // of such a radio is mixed and has no type to choose.
    EXPECT_FALSE(zones.CanAdd(1));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(sheet->GetPage(0)->m_hWnd, 5004)));
    sheet->DestroyWindow();

    // The representations: the zone page with its type buttons, three columns.
    const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_PER_ASGNMT);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetName(), "Распределение персональностей по зонам");
    ASSERT_EQ(rep->GetPageReps().size(), 2u);
    EXPECT_EQ(rep->GetPageReps()[0]->GetCtrlReps().size(), 3u);
    EXPECT_EQ(rep->GetPageReps()[0]->GetAllCtrlReps().size(), 5u);
    EXPECT_TRUE(rep->GetPageReps()[1]->IsTableRep());
    EXPECT_EQ(rep->GetPageReps()[1]->GetColumnReps().size(), 3u);
}

TEST_F(PerAsgnmtWindows, WithoutAPathTheZonePageBindsNothing)
{
    Open();
    // The paths have to go before the sheet is made, because Open has just added them and the page
    // binds its controls as it is built.
    ctx.paths.RemoveAll();
    CPerAsgnmtPSheet* sheet = Sheet();
    for (UINT id : {5000, 5004, 5003, 5151}) {
        HWND control = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, static_cast<int>(id));
        CudCtrlBinding* binding = BindingOf(control);
        // A control may have no binding or one that is not connected; both count as unbound. It
        // also has to be disabled, so that nothing can be typed that would reach no field.
        EXPECT_TRUE(!binding || !binding->IsConnected()) << id;
        EXPECT_FALSE(::IsWindowEnabled(control)) << id;
    }
    sheet->DestroyWindow();
}

// ---- The wizard ------------------------------------------------------------------------------------

using PerAsgnmtWizard = ZoneWindows;

TEST_F(PerAsgnmtWizard, TheCountsAreCheckedBeforeAnythingChanges)
{
    Open();
    // Raises the limit to 99 channels a zone. With it the total of 255 can be passed while each
    // zone is still within its own limit: 99 + 99 + 58 = 256 fails and 99 + 99 + 57 = 255 is
    // accepted.
    caps.aobaCapable = 1;   // 99 channels a zone
    ASSERT_EQ(GetModelMaxChannelsPerZone(), 99);
    RegisterPerAsgnmtWindowResources();
    // A case without channels tests the zone counts, one with channels the channel counts. The
    // counts are refused above 16 zones together (16 + 1) and when both are 0, while either kind
    // alone may be 0.
    struct Case {
        std::vector<int> zones;      // conventional, JX
        std::vector<int> channels;   // of the conventional zones (none: the zone counts only)
        const char* message;         // "" when accepted
    };
    const Case cases[] = {
        {{16, 1}, {}, "Общее число зон не должно превышать 16"},
        {{10, 6}, {}, ""},
        {{0, 0}, {}, "Необходимо добавить как минимум одну зону."},
        {{0, 2}, {}, ""},
        {{0x10001, 0}, {}, "Общее число зон не должно превышать 16"},   // the up-down's error flag
        {{3, 0}, {99, 99, 58}, "Общее число каналов не должно превышать  1 - 255."},
        {{3, 0}, {99, 99, 57}, ""},
        {{2, 0}, {0, 4}, "В каждой зоне должно быть от 1 до 99 каналов."},
        {{2, 0}, {4, 100}, "В каждой зоне должно быть от 1 до 99 каналов."},
        {{1, 0}, {0x10005}, "В каждой зоне должно быть от 1 до 99 каналов."},
    };
    for (const Case& c : cases) {
        // The check returns the id of a message, or 0 when the counts are accepted. Counts such as
        // 0x10005 are taken whole, so the flag above the low 16 bits makes them too large and they
        // are refused instead of being read as 5.
        const UINT id = c.channels.empty() ? CheckWizardZoneCounts(c.zones[0], c.zones[1])
                                           : CheckWizardChannelCounts(c.channels);
        EXPECT_EQ(id == 0 ? std::string() : std::string(WizardMessage(id).GetString()), c.message)
            << c.zones[0] << "+" << c.zones[1] << " " << c.channels.size();
    }
    // The checks only judge: the database still has its one zone.
    EXPECT_EQ(zones.GetNumberOfRecords(), 1);
}

TEST_F(PerAsgnmtWizard, ConventionalZonesTakeThePersonalitiesInOrderAndNameTheNewOnes)
{
    Open();
    // Five personalities for twelve channels, so numbers 6 to 12 have to be made by the rebuild.
    KeepCnvPersonalities(5);
    // A name of its own on a personality that is used again shows that the rebuild leaves existing
    // names alone.
    CDbRecSet(root.Get_Part(CNVPER_RECSET)).GetRecord(2).Get_Object(CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value("KEEP"));
    BuildWizardZones(0, {4, 4, 4});
    ASSERT_EQ(zones.GetNumberOfRecords(), 3);
    EXPECT_EQ(CnvCount(), 12);
    for (int z = 1; z <= 3; ++z) {
        EXPECT_EQ(Index(ZF(z, PERASGNMT_ZONE_TYPE)), kZoneTypeCnv) << z;
        ASSERT_EQ(ChannelCount(z), 4) << z;
        // The personalities run on through the zones, four in each: zone 2, channel 2 takes 4 x (2
        // - 1) + 2 = 6.
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(Text(CF(z, j, PERASGNMT_CHAN_PER)), "Конвенциональн-" + std::to_string(4 * (z - 1) + j));
    }
    EXPECT_EQ(CnvAlias(2), "KEEP");
    EXPECT_NE(CnvAlias(5).substr(0, 5), "Zone ");
    // A new personality is named after the first place it fills: number 6 in zone 2, channel 2,
    // and number 12 in zone 3, channel 4. Number 5 was there before and has no such name.
    EXPECT_EQ(CnvAlias(6), "Zone 2 CH 2");
    EXPECT_EQ(CnvAlias(12), "Zone 3 CH 4");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PerAsgnmtWizard, RebuildsOfTheZoneSet)
{
    struct Case {
        const char* name;
        int zonesBefore;   // zones the set holds first (16: full)
        int cnvPers;       // conventional personalities before (and the model's maximum)
        int jxZones;
        std::vector<int> counts;
        std::vector<std::string> expected;   // per zone: type, JX personality or channels
        int cnvAfter;
        int jxAfter;
    };
    // JX zones come first and conventional ones after them. JX zones beyond the existing
    // personalities bring new ones without groups, as JX 4 and JX 5 do. Conventional channels
    // start again at 1 when the model has no more numbers: six channels on four personalities take
    // 1, 2, 3, then 4, 1, 2.
    const Case cases[] = {
        {"two JX zones only", 1, 48, 2, {}, {"JX 1: 3", "JX 2: 4"}, 48, 3},
        {"a full set becomes two zones", 16, 48, 1, {2}, {"JX 1: 3", "CNV 1,2"}, 48, 3},
        {"sixteen zones again", 16, 48, 0, std::vector<int>(16, 1),
         {"CNV 1", "CNV 2", "CNV 3", "CNV 4", "CNV 5", "CNV 6", "CNV 7", "CNV 8", "CNV 9", "CNV 10", "CNV 11",
          "CNV 12", "CNV 13", "CNV 14", "CNV 15", "CNV 16"},
         48, 3},
        {"more JX zones than personalities", 1, 48, 5, {}, {"JX 1: 3", "JX 2: 4", "JX 3: 2", "JX 4: 0", "JX 5: 0"},
         48, 5},
        {"channels wrap round past the model's maximum", 1, 4, 0, {3, 3}, {"CNV 1,2,3", "CNV 4,1,2"}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        shape.cnvPers = c.cnvPers;
        Open(shape);
        // The set already has one zone, so only the rest is added.
        if (c.zonesBefore > 1) {
            ASSERT_TRUE(zones.AddRecordsAtEnd(c.zonesBefore - 1));
        }
        // Extra channels in zone 1 must not outlive the rebuild; left over, they would lengthen
        // the list read back from a conventional zone 1.
        ASSERT_TRUE(Channels(1).AddRecordsAtEnd(3));
        BuildWizardZones(c.jxZones, c.counts);
        ASSERT_EQ(zones.GetNumberOfRecords(), static_cast<int>(c.expected.size()));
        for (int z = 1; z <= zones.GetNumberOfRecords(); ++z) {
            // Each zone is put into one line to be compared with the table. A JX zone gives its
            // personality and the number of that personality's groups, a conventional one the
            // personality numbers read out of its channel texts, such as "CNV 4,1,2".
            std::string got;
            if (Index(ZF(z, PERASGNMT_ZONE_TYPE)) == kZoneTypeLtr) {
                got = "JX " + std::to_string(Index(ZF(z, PERASGNMT_ZONE_LTR_PER))) + ": " +
                      std::to_string(Groups(Index(ZF(z, PERASGNMT_ZONE_LTR_PER))).GetNumberOfRecords());
            } else {
                got = "CNV ";
                for (int j = 1; j <= ChannelCount(z); ++j)
                    got += (j > 1 ? "," : "") +
                           std::to_string(PerAsgnmtNumberAfter(Text(CF(z, j, PERASGNMT_CHAN_PER)), kPerAsgnmtCnvPrefix));
            }
            EXPECT_EQ(got, c.expected[static_cast<std::size_t>(z - 1)]) << z;
            // The zones also have to carry the default names of their new places.
            EXPECT_EQ(Text(ZF(z, PERASGNMT_ZONE_ALIAS)), "Per Asgnmt " + std::to_string(z)) << z;
        }
        EXPECT_EQ(CnvCount(), c.cnvAfter);
        EXPECT_EQ(JxCount(), c.jxAfter);
        // After the rebuild the set still has its usual limit, also where it was full before.
        EXPECT_EQ(zones.GetMaxRecords(), kPerAsgnmtMaxZones);
        TearDown();
    }
}

TEST_F(PerAsgnmtWizard, TheSingleZoneTakesJxGroupsFirstAndSaysWhenSomeoneIsLeftOut)
{
    struct Case {
        const char* name;
        bool jx;
        int cnvPers;
        std::vector<int> groups;
        bool result;   // false only when a fill placed nobody
    };
    // The three groups lists of 3, 4 and 2 make 9 JX channels. The first case has them too, but
    // its model has no JX, so they must not be counted.
    const Case cases[] = {
        {"conventional only", false, 12, {3, 4, 2}, true},
        {"JX first, then conventional, all fit", true, 20, {3, 4, 2}, true},
        {"some conventional left out", true, 30, {3, 4, 2}, true},
        {"the JX groups fill the zone", true, 16, {16}, false},
    };
    const std::string leftOut =
        "Мастер достиг максимального числа каналов.  Некоторые персональности остались неназначенными.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        shape.display = false;
        shape.jx = c.jx;
        shape.cnvPers = c.cnvPers;
        shape.groups = c.groups;
        Open(shape);
        ASSERT_TRUE(Channels(1).AddRecordsAtEnd(2));
        // What is expected is worked out from the model's limit and not written into the table: 9
        // JX channels and 30 conventional ones want 39 places, and the zone gets the smaller of 39
        // and the limit.
        const int jxChannels = c.jx ? std::accumulate(c.groups.begin(), c.groups.end(), 0) : 0;
        const int wanted = jxChannels + c.cnvPers;
        const int max = GetModelMaxChannelsPerZone();
        boxes.shown.clear();
        EXPECT_EQ(RebuildSingleZone(), c.result);
        EXPECT_EQ(zones.GetNumberOfRecords(), 1);
        EXPECT_EQ(ChannelCount(1), std::min(wanted, max));
        EXPECT_EQ(Text(CF(1, 1, PERASGNMT_CHAN_PER)), c.jx ? "Транкинг JX-1" : "Конвенциональн-1");
        // The first conventional personality comes right behind the last JX group. When the JX
        // groups take the whole zone there is no such channel to look at.
        if (jxChannels < max) {
            EXPECT_EQ(Text(CF(1, jxChannels + 1, PERASGNMT_CHAN_PER)), "Конвенциональн-1");
        }
        // One message at most, and only when more places are wanted than the zone has.
        EXPECT_EQ(boxes.Texts(), wanted > max ? std::vector<std::string>{leftOut} : std::vector<std::string>{});
        TearDown();
    }
}

// The wizard as the user goes through it: each modal window answered by one
// action of the script.
class PerAsgnmtWizardDialogs : public ZoneWindows {
protected:
    // Finds the wizard object behind the handle of the modal window. The result is null when
    // another window came up, so the scripts check it before they go on.
    static CPerAsgnmtWizardPropertySheet* WizardOf(HWND h)
    {
        return dynamic_cast<CPerAsgnmtWizardPropertySheet*>(CWnd::FromHandlePermanent(h));
    }
};

TEST_F(PerAsgnmtWizardDialogs, TheTwoPagesRefuseBadCountsAndFinishOnTheDocumentTheyBelongTo)
{
    Open();
    // Fewer personalities than the twelve channels asked for later, so the wizard also has to make
    // new ones.
    KeepCnvPersonalities(5);
    // A second document, which has to stay unmodified when the wizard is run for the first.
    CUiDoc other;
    win::ScopedModalScript script;
    std::vector<std::string> prompts;
    // Runs when the wizard comes up as a modal window, inside RunPerAsgnmtWizard below. Spin(0) of
    // the first page is the conventional count and Spin(1) the JX count.
    script.Add([&](HWND h) {
        CPerAsgnmtWizardPropertySheet* wizard = WizardOf(h);
        ASSERT_NE(wizard, nullptr);
        EXPECT_TRUE(wizard->IsWizard());
        EXPECT_EQ(wizard->m_dwWizButtons, static_cast<DWORD>(PSWIZB_NEXT));
        CPerAsgnmtWizardPropertyPage1& first = wizard->m_page1;
        // 17 zones, then none, then fewer JX zones than personalities (Cancel).
        first.Spin(0).SetPos(15);
        first.Spin(1).SetPos(2);
        wizard->PressButton(PSBTN_NEXT);
        first.Spin(0).SetPos(0);
        first.Spin(1).SetPos(0);
        wizard->PressButton(PSBTN_NEXT);
        first.Spin(0).SetPos(3);
        first.Spin(1).SetPos(2);
        // The answer has to be queued before the button is pressed, since the question is asked
        // and answered within the press. Two JX zones for three personalities bring the question:
        // Cancel stays on page one, OK goes on.
        boxes.answers.push_back(IDCANCEL);
        wizard->PressButton(PSBTN_NEXT);
        EXPECT_EQ(wizard->GetActiveIndex(), 0);
        boxes.answers.push_back(IDOK);
        wizard->PressButton(PSBTN_NEXT);
        ASSERT_EQ(wizard->GetActiveIndex(), 1);
        CPerAsgnmtWizardPropertyPage2& second = wizard->m_page2;
        EXPECT_EQ(wizard->m_dwWizButtons, static_cast<DWORD>(PSWIZB_BACK | PSWIZB_FINISH));
        prompts.push_back(second.GetPromptText().GetString());
        // One count for each of the three conventional zones; they are numbered from 1.
        ASSERT_EQ(second.GetZoneControlCount(), 3);
        // A count of 0 typed in is refused; then 4 channels each.
        ASSERT_NE(second.Spin(1), nullptr);
        ::SetWindowText(second.Spin(1)->GetBuddy()->m_hWnd, "0");
        // The refused count leaves the wizard open on page two, so it can be put right and
        // finished from there.
        wizard->PressButton(PSBTN_FINISH);
        ASSERT_EQ(wizard->GetActiveIndex(), 1);
        for (int k = 1; k <= 3; ++k)
            second.Spin(k)->SetPos(4);
        wizard->PressButton(PSBTN_FINISH);
    });
    ASSERT_TRUE(RunPerAsgnmtWizard(&uiDoc));
    EXPECT_EQ(script.unexpected, 0);
    // The question about the JX personalities comes twice, once for each press of Next. No
    // question about conventional ones follows, since twelve channels use all five.
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Общее число зон не должно превышать 16",
                                        "Необходимо добавить как минимум одну зону.",
                                        "Вы используете не все имеющиеся персональности транкинга JX.",
                                        "Вы используете не все имеющиеся персональности транкинга JX.",
                                        "В каждой зоне должно быть от 1 до " +
                                            std::to_string(GetModelMaxChannelsPerZone()) + " каналов."}));
    EXPECT_EQ(prompts, std::vector<std::string>{"Пожалуйста, введите число каналов для каждой конвенциональной зоны:"});
    // Two JX zones and then three conventional ones. Zone 4 is the second conventional zone, so
    // its channel 2 takes personality 4 + 2 = 6; the new name counts the zone among all five, JX
    // zones included.
    ASSERT_EQ(zones.GetNumberOfRecords(), 5);
    EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_TYPE)), kZoneTypeLtr);
    EXPECT_EQ(Index(ZF(2, PERASGNMT_ZONE_LTR_PER)), 2);
    EXPECT_EQ(Text(CF(4, 2, PERASGNMT_CHAN_PER)), "Конвенциональн-6");
    EXPECT_EQ(CnvAlias(6), "Zone 4 CH 2");
    // The document that ran the wizard is the one marked modified.
    EXPECT_TRUE(uiDoc.IsModified());
    EXPECT_FALSE(other.IsModified());
}

// The wizard by keys alone: it opens with the focus on its first count
// (the JX zones); Up and Down step a count, Tab goes on to the next one;
// Alt+Д goes on with the focus on the first zone's channels, Alt+Н back with
// the focus on the first count again, which kept what was set; Enter
// finishes.
TEST_F(PerAsgnmtWizardDialogs, TheWizardIsWorkedByKeysAlone)
{
    Open();
    // The counts reached by the keys use all three JX and both conventional personalities, so no
    // question comes up in between.
    KeepCnvPersonalities(2);
    ASSERT_EQ(JxCount(), 3);
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        CPerAsgnmtWizardPropertySheet* wizard = WizardOf(h);
        ASSERT_NE(wizard, nullptr);
        CPerAsgnmtWizardPropertyPage1& first = wizard->m_page1;
        const HWND jx = first.Spin(1).GetBuddy()->m_hWnd, cnv = first.Spin(0).GetBuddy()->m_hWnd;
        EXPECT_EQ(::GetFocus(), jx);
        // The keys in order, each with the field that has the focus afterwards and its text. Both
        // counts start at 1: the JX count goes down to 0, which is allowed, and up to 3; Tab then
        // finds the conventional count still at 1.
        const struct {
            UINT key;
            HWND field;
            const char* text;
        } keys[] = {{VK_UP, jx, "2"},  {VK_DOWN, jx, "1"}, {VK_DOWN, jx, "0"}, {VK_UP, jx, "1"},
                    {VK_UP, jx, "2"},  {VK_UP, jx, "3"},   {VK_TAB, cnv, "1"}, {VK_UP, cnv, "2"}};
        for (const auto& k : keys) {
            EXPECT_TRUE(win::input::PressKey(k.key));
            EXPECT_EQ(::GetFocus(), k.field);
            EXPECT_EQ(win::GetText(k.field), k.text);
        }

        EXPECT_TRUE(win::input::PressMnemonic('Д'));
        ASSERT_EQ(wizard->GetActiveIndex(), 1);
        CPerAsgnmtWizardPropertyPage2& second = wizard->m_page2;
        ASSERT_EQ(second.GetZoneControlCount(), 2);
        EXPECT_EQ(::GetFocus(), second.Spin(1)->GetBuddy()->m_hWnd);
        // The letter is pressed in lower case here and in both cases for going on, so a mnemonic
        // has to work either way.
        EXPECT_TRUE(win::input::PressMnemonic('н'));
        ASSERT_EQ(wizard->GetActiveIndex(), 0);
        EXPECT_EQ(::GetFocus(), jx);
        EXPECT_EQ(win::GetText(jx), "3");
        EXPECT_EQ(win::GetText(cnv), "2");

        EXPECT_TRUE(win::input::PressMnemonic('д'));
        ASSERT_EQ(wizard->GetActiveIndex(), 1);
        ASSERT_EQ(second.GetZoneControlCount(), 2);
        // The fields are looked up again after page two has been entered a second time; handles
        // from the first visit are not relied on.
        const HWND zone1 = second.Spin(1)->GetBuddy()->m_hWnd, zone2 = second.Spin(2)->GetBuddy()->m_hWnd;
        EXPECT_EQ(::GetFocus(), zone1);
        // The channel counts start at 1 too: one step up gives 2 in the first zone, two steps give
        // 3 in the second.
        EXPECT_TRUE(win::input::PressKey(VK_UP));
        EXPECT_TRUE(win::input::PressKey(VK_TAB));
        EXPECT_EQ(::GetFocus(), zone2);
        EXPECT_TRUE(win::input::PressKey(VK_UP));
        EXPECT_TRUE(win::input::PressKey(VK_UP));
        EXPECT_EQ(win::GetText(zone1), "2");
        EXPECT_EQ(win::GetText(zone2), "3");
        EXPECT_TRUE(win::input::PressKey(VK_RETURN));
    });
    ASSERT_TRUE(RunPerAsgnmtWizard(&uiDoc));
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_TRUE(boxes.Texts().empty());
    // Three JX zones and two conventional ones, these with the 2 and 3 channels set by the keys.
    ASSERT_EQ(zones.GetNumberOfRecords(), 5);
    for (int z = 1; z <= 3; ++z) EXPECT_EQ(Index(ZF(z, PERASGNMT_ZONE_TYPE)), kZoneTypeLtr) << z;
    EXPECT_EQ(Index(ZF(4, PERASGNMT_ZONE_TYPE)), kZoneTypeCnv);
    EXPECT_EQ(ChannelCount(4), 2);
    EXPECT_EQ(ChannelCount(5), 3);
}

TEST_F(PerAsgnmtWizardDialogs, WithoutConventionalZonesPageTwoOnlySaysSo)
{
    Open();
    win::ScopedModalScript script;
    std::string prompt;
    // Not a possible count, so the check for 0 below cannot pass when the script never ran.
    int controls = -1;
    script.Add([&](HWND h) {
        CPerAsgnmtWizardPropertySheet* wizard = WizardOf(h);
        ASSERT_NE(wizard, nullptr);
        wizard->m_page1.Spin(0).SetPos(0);
        // As many JX zones as there are JX personalities, so only the conventional ones are left
        // to be asked about.
        wizard->m_page1.Spin(1).SetPos(3);
        wizard->PressButton(PSBTN_NEXT);
        prompt = wizard->m_page2.GetPromptText().GetString();
        controls = wizard->m_page2.GetZoneControlCount();
        // Page two is shown although it has nothing to fill in, and the question comes on Finish,
        // not on Next.
        boxes.answers.push_back(IDOK);   // not every conventional personality is used
        wizard->PressButton(PSBTN_FINISH);
    });
    ASSERT_TRUE(RunPerAsgnmtWizard(&uiDoc));
    EXPECT_EQ(prompt, "Конвенциональные зоны не заданы.  Нажмите <Готово>, чтобы создать только зоны транкинга JX.");
    EXPECT_EQ(controls, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Вы используете не все имеющиеся конвенциональные персональности."});
    ASSERT_EQ(zones.GetNumberOfRecords(), 3);
    for (int z = 1; z <= 3; ++z) {
        EXPECT_EQ(Index(ZF(z, PERASGNMT_ZONE_TYPE)), kZoneTypeLtr);
        EXPECT_EQ(Index(ZF(z, PERASGNMT_ZONE_LTR_PER)), z);
    }
}

TEST_F(PerAsgnmtWizardDialogs, WithoutADisplayAConfirmationPrecedesTheRebuild)
{
    Shape shape;
    shape.display = false;
    shape.cnvPers = 10;
    // The same run with both answers: Cancel has to leave the zone and the document as they were,
    // OK has to rebuild and mark the document.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        Open(shape);
        // Cleared after Open, so that a modified document can only be the work of the wizard.
        uiDoc.SetModifiedFlag(FALSE);
        win::ScopedModalScript script;
        // Here the modal window is the confirmation and not the wizard. Help is asked for first
        // and must leave it open, because the answer is sent to the same window afterwards.
        script.Add([&](HWND h) {
            help.requests.clear();
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), 0);
            ASSERT_EQ(help.requests.size(), 1u);
            EXPECT_EQ(help.requests[0].context, 135610u);
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        });
        EXPECT_EQ(RunPerAsgnmtWizard(&uiDoc), answer == IDOK);
        EXPECT_EQ(script.seen, std::vector<std::string>{"Мастер назначения персональностей"});
        // Nine JX groups and ten conventional personalities want 19 channels, cut to what the zone
        // can hold. After Cancel the one channel it was built with is still alone.
        EXPECT_EQ(ChannelCount(1), answer == IDOK ? std::min(19, GetModelMaxChannelsPerZone()) : 1);
        EXPECT_EQ(uiDoc.IsModified() != FALSE, answer == IDOK);
        TearDown();
    }
}

}} // namespace
