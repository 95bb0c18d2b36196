// One save says everything that stops it: every field the pack refuses is
// named in one message, by the record set and record the window shows, and
// nothing is written, to a file or to the radio, while any is refused.
#include "tests/integration/mobile_shell.h"

#include "buttons/mobbtn.h"
#include "common/db_assembly.h"
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_windows.h"
#include "conventional/scan_db.h"
#include "document/tavik_view.h"
#include "ltr/ltrper_db.h"
#include "platform/db/db_user_set.h"
#include "platform/dev/radio_sim.h"
#include "platform/dev/radio_writer.h"
#include "platform/ud/ud_xchg.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/udc/udc_xchg.h"
#include "radiocfg/radiocfg.h"
#include "signalling/sigcfg_db.h"
#include "signalling/zuvcall_db.h"
#include "tones/phone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

const char kCnvPrefix[] = "Конвенциональн-";

const char kDeletedPersonality[] = "Персональность удалена, выберите другую: поле «Персональность канала» (";

// A zone channel as the refusals name it: its zone as the tree names it (the
// zone's name beside its number), and its number.
std::string ChannelName(int z, int c)
{
    const std::string zone =
        PerAsgnmtZones().GetRecord(z).Get_Object(PERASGNMT_ZONE_ALIAS).Get(SLOT_VALUE).AsString();
    return "Зона " + std::to_string(z) + " «" + zone + "», канал " + std::to_string(c);
}

// The name of every zone channel on conventional personality n.
std::vector<std::string> ChannelsOn(int n)
{
    std::vector<std::string> names;
    const CDbRecSet zones = PerAsgnmtZones();
    for (int z = 1; zones.Valid() && z <= zones.GetNumberOfRecords(); ++z) {
        const CDbRecSet channels = PerAsgnmtChannels(zones.GetRecord(z));
        for (int c = 1; channels.Valid() && c <= channels.GetNumberOfRecords(); ++c)
            if (PerAsgnmtNumberAfter(channels.GetRecord(c).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_VALUE).AsString(),
                                     kCnvPrefix) == n)
                names.push_back(ChannelName(z, c));
    }
    return names;
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1; }

class SaveRefusal : public MobileSixShell {
protected:
    // Saves to a fresh file: whether the save said it wrote, the messages
    // it showed; the file exists only when it did.
    bool Save(const std::string& name)
    {
        out = files.File(name);
        std::filesystem::remove(out);
        boxes->shown.clear();
        doc->MakeContextCurrent();
        const bool saved = doc->OnSaveDocument(out.c_str()) != FALSE;
        EXPECT_EQ(std::filesystem::exists(out), saved) << "a refused save writes no file";
        doc->MakeContextCurrent();
        return saved;
    }

    std::string Said() const
    {
        std::string text;
        for (const std::string& t : boxes->Texts())
            text += t + "\n";
        return text;
    }

    std::string out;
};

TEST_F(SaveRefusal, DeletingAPersonalityNamesEveryChannelOnItInTheFirstSave)
{
    const std::vector<std::string> onFirst = ChannelsOn(1);
    // Channel 1 of each of the preset's six zones.
    ASSERT_EQ(onFirst.size(), 6u);
    CCnvPerTblDlg* table = PersonalityTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->DeleteRows({1}));

    ASSERT_FALSE(Save("deleted.cpg"));
    ASSERT_EQ(boxes->shown.size(), 1u) << Said();
    const std::string& said = boxes->shown.front().text;
    EXPECT_NE(said.find("(всего: " + std::to_string(onFirst.size()) + ")"), std::string::npos) << said;
    for (const std::string& channel : onFirst)
        EXPECT_NE(said.find(kDeletedPersonality + channel + ")"), std::string::npos) << channel << "\n" << said;
    EXPECT_EQ(said.find("…и ещё"), std::string::npos) << "a short list is shown whole";

    // Each channel given a personality again: the next save writes.
    {
        CDbUserAction action;
        const CDbRecSet zones = PerAsgnmtZones();
        for (const std::string& channel : onFirst) {
            const int z = std::stoi(channel.substr(5));
            const int c = std::stoi(channel.substr(channel.rfind(' ') + 1));
            ASSERT_TRUE(SelectCnvPerRefInList(
                CDbListInfo(PerAsgnmtChannels(zones.GetRecord(z)).GetRecord(c).Get_Object(PERASGNMT_CHAN_PER)), 1));
        }
    }
    EXPECT_TRUE(Save("mended.cpg")) << Said();
    EXPECT_TRUE(boxes->shown.empty()) << Said();
}

// A zone channel's refusal names its zone as the tree does: by the zone's
// name, the one the program gave it or one the technician typed.
TEST_F(SaveRefusal, AZoneChannelIsNamedAsTheTreeNamesItsZone)
{
    CTavikView* view = nullptr;
    for (POSITION pos = doc->GetFirstViewPosition(); pos && !view;)
        view = DYNAMIC_DOWNCAST(CTavikView, doc->GetNextView(pos));
    ASSERT_NE(view, nullptr);
    {
        CDbUserAction action;
        PerAsgnmtZones().GetRecord(1).Get_Object(PERASGNMT_ZONE_ALIAS).Set(SLOT_VALUE, Am_Value("SEVER"));
    }
    win::PumpMessages();
    doc->MakeContextCurrent();
    // Every zone as the tree shows it.
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM set = view->FindRecSetNode(PERASGNMT_ZONE_RECSET);
    ASSERT_NE(set, nullptr);
    tree.Expand(set, TVE_EXPAND);
    std::map<int, std::string> treeNames;
    for (HTREEITEM item = tree.GetChildItem(set); item; item = tree.GetNextSiblingItem(item))
        treeNames[view->GetNodeRecNum(item)] = tree.GetItemText(item).GetString();
    ASSERT_EQ(treeNames[1], "SEVER");

    // The channels on personality 1: the first of each zone.
    const CDbRecSet zones = PerAsgnmtZones();
    std::vector<std::string> expected;
    for (int z = 1; z <= zones.GetNumberOfRecords(); ++z)
        if (PerAsgnmtNumberAfter(PerAsgnmtChannels(zones.GetRecord(z)).GetRecord(1).Get_Object(PERASGNMT_CHAN_PER)
                                     .Get(SLOT_VALUE)
                                     .AsString(),
                                 kCnvPrefix) == 1)
            expected.push_back("Зона " + std::to_string(z) + " «" + treeNames[z] + "», канал 1)");
    ASSERT_GE(expected.size(), 2u) << "a zone with the name typed, and one with the program's";
    {
        CDbUserAction action;
        ASSERT_TRUE(CDbRecSet(DbPart(CNVPER_RECSET)).DeleteRecords(1, 1));
    }
    ASSERT_FALSE(Save("named.cpg"));
    ASSERT_EQ(boxes->shown.size(), 1u) << Said();
    const std::string& said = boxes->shown.front().text;
    for (const std::string& channel : expected)
        EXPECT_NE(said.find(kDeletedPersonality + channel), std::string::npos) << channel << "\n" << said;
    EXPECT_EQ(said.find("Зона 1,"), std::string::npos) << "a zone is never named by its number alone\n" << said;
}

TEST_F(SaveRefusal, TheZoneWizardWithItsDefaultsLeavesACodeplugThatSaves)
{
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        auto* wizard = dynamic_cast<CPerAsgnmtWizardPropertySheet*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(wizard, nullptr);
        wizard->PressButton(PSBTN_NEXT);
        ASSERT_EQ(wizard->GetActiveIndex(), 1);
        wizard->PressButton(PSBTN_FINISH);
    });
    Command(33911);
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_TRUE(script.Done());
    doc->MakeContextCurrent();
    // Every JX personality's data return is on zone 1, as every
    // conventional one's.
    const CDbRecSet jx(DbPart(LTRPER_RECSET));
    ASSERT_GT(jx.GetNumberOfRecords(), 1);
    for (int i = 1; i <= jx.GetNumberOfRecords(); ++i)
        EXPECT_EQ(jx.GetRecord(i).Get_Object(LTRPER_DATA_ZONE).Get(SLOT_LIST_INDEX).AsInt(), 1) << i;
    EXPECT_TRUE(Save("wizard.cpg")) << Said();

    CTavikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(out.c_str())) << Said();
    reopened.MakeContextCurrent();
    const CDbRecSet back(DbPart(LTRPER_RECSET));
    for (int i = 1; i <= back.GetNumberOfRecords(); ++i)
        EXPECT_EQ(back.GetRecord(i).Get_Object(LTRPER_DATA_ZONE).Get(SLOT_LIST_INDEX).AsInt(), 1) << i;
}

TEST_F(SaveRefusal, DeletingAZoneSaysTheFirstLinesAndHowManyMoreInOneMessage)
{
    {
        CDbUserAction action;   // as the zone window's delete
        ASSERT_TRUE(PerAsgnmtZones().DeleteRecords(1, 1));
    }
    ASSERT_FALSE(Save("zone.cpg"));
    ASSERT_EQ(boxes->shown.size(), 1u) << Said();
    const std::string& said = boxes->shown.front().text;
    const std::size_t at = said.find("(всего: ");
    ASSERT_NE(at, std::string::npos) << said;
    const std::size_t total = static_cast<std::size_t>(std::stoul(said.substr(at + 8)));
    ASSERT_GT(total, CudcPackRefusals::kListedLines) << said;
    EXPECT_NE(said.find("…и ещё " + std::to_string(total - CudcPackRefusals::kListedLines) + "."), std::string::npos)
        << said;
    // The heading, the lines shown, how many more.
    EXPECT_EQ(Lines(said), CudcPackRefusals::kListedLines + 2) << said;
    EXPECT_NE(said.find("«Зона баз. канала данных» (Конвенциональная персональность 1 «"), std::string::npos) << said;
}

// The write to the radio packs as the save does: the same one message, and
// not a byte of the radio changed.
TEST_F(SaveRefusal, AWriteToTheRadioIsRefusedWholeWithTheSameMessage)
{
    CFhHeader header;
    std::vector<std::uint8_t> data;
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Read(path, CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
    const std::vector<std::uint8_t> image(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
    dev::RadioSim sim(image);
    ASSERT_TRUE(sim.Start(&error)) << error;
    const std::string previousPort = dev::GetPortSetting();
    dev::SetPortSetting(sim.DevicePath());
    {
        CTavikDoc radio;
        radio.SetCurUUID(doc->GetCurUUID());
        ASSERT_TRUE(radio.OnOpenDocument("COM1.tmpQelDevice")) << Said();
        radio.MakeContextCurrent();
        const std::size_t onFirst = ChannelsOn(1).size();
        {
            CDbUserAction action;
            ASSERT_TRUE(CDbRecSet(DbPart(CNVPER_RECSET)).DeleteRecords(1, 1));
        }
        boxes->shown.clear();
        EXPECT_FALSE(radio.OnQelWriteDeviceDirect());
        std::size_t refusals = 0;
        for (const std::string& t : boxes->Texts())
            refusals += t.find("Упаковка отменена") != std::string::npos ? 1 : 0;
        EXPECT_EQ(refusals, 1u) << Said();
        EXPECT_NE(Said().find("(всего: " + std::to_string(onFirst) + ")"), std::string::npos) << Said();
    }
    EXPECT_EQ(sim.Image(), image) << "the radio keeps every byte";
    sim.Stop();
    dev::SetPortSetting(previousPort);
}

// A refusal of each kind names the record set and the record, as the tree
// and the windows name them, and the save writes nothing.
struct RefusalKind {
    const char* kind;
    std::function<bool()> make;   // under a user's edit; false: the preset has no such record
    const char* named;            // what the message names
};

TEST_F(SaveRefusal, EveryKindOfRefusalNamesTheRecordSetAndRecord)
{
    const auto chooseNothing = [](Am_Slot_Key part, int record, Am_Slot_Key field) {
        const CDbRecSet set(DbPart(part));
        if (!set.Valid() || set.GetNumberOfRecords() < record)
            return false;
        set.GetRecord(record).Get_Object(field).Set(SLOT_LIST_INDEX, Am_Value(0));
        return true;
    };
    const RefusalKind kinds[] = {
        {"zone channel",
         [] {
             const CDbRecSet channels = PerAsgnmtChannels(PerAsgnmtZones().GetRecord(2));
             if (!channels.Valid() || channels.GetNumberOfRecords() < 1)
                 return false;
             const int n = PerAsgnmtNumberAfter(
                 channels.GetRecord(1).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_VALUE).AsString(), kCnvPrefix);
             return n > 0 && CDbRecSet(DbPart(CNVPER_RECSET)).DeleteRecords(n, 1);
         },
         "поле «Персональность канала» (Зона 2 «Per Asgnmt 2», канал 1)"},
        {"JX personality", [&] { return chooseNothing(LTRPER_RECSET, 3, LTRPER_DATA_ZONE); },
         "«Зона баз. канала данных» (Персональность транкинга JX 3)"},
        {"Zuv call", [&] { return chooseNothing(ZUVCALL_RECSET, 2, ZUVCALL_SYS); },
         "«Указатель системы Zuv» (Вызов Zuv 2"},
        {"radio configuration",
         [] {
             DbPart(RADCFG_OBJ).Get_Object(RADCFG_HOME_ZONE).Set(SLOT_LIST_INDEX, Am_Value(0));
             return true;
         },
         "Конфигурация радиостанции"},
    };
    for (const RefusalKind& k : kinds) {
        SCOPED_TRACE(k.kind);
        CTavikDoc edited;
        ASSERT_TRUE(edited.OnOpenDocument(path.c_str()));
        edited.MakeContextCurrent();
        bool made = false;
        {
            CDbUserAction action;
            made = k.make();
        }
        ASSERT_TRUE(made);
        const std::string target = files.File("kind.cpg");
        std::filesystem::remove(target);
        boxes->shown.clear();
        EXPECT_FALSE(edited.OnSaveDocument(target.c_str()));
        EXPECT_FALSE(std::filesystem::exists(target));
        ASSERT_EQ(boxes->shown.size(), 1u) << Said();
        EXPECT_NE(boxes->shown.front().text.find(k.named), std::string::npos) << boxes->shown.front().text;
        EXPECT_EQ(boxes->shown.front().text.find("(запись "), std::string::npos) << boxes->shown.front().text;
    }
}

// A note the pack shows of what it writes (here the recommendation for an
// emergency button on one side only) belongs to a written file: a save that
// writes shows it, a refused save shows its refusal alone, with no box
// before it.
TEST_F(SaveRefusal, ARefusedSaveShowsItsRefusalAloneAndASaveThatWritesItsNotes)
{
    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {{"a save that writes", false}, {"a refused save", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTavikDoc edited;
        ASSERT_TRUE(edited.OnOpenDocument(path.c_str()));
        edited.MakeContextCurrent();
        {
            CDbUserAction action;
            const Am_Object button = DbPart(MOBBTN_CNV_OBJ).Get_Object(7401);
            const std::vector<std::string> choices = udFieldChoices(button);
            const auto emergency = std::find(choices.begin(), choices.end(), "Экстр. режим вкл.");
            ASSERT_NE(emergency, choices.end());
            ASSERT_TRUE(udWriteFieldChoice(button, static_cast<int>(emergency - choices.begin())).IsStored());
            if (c.refused)
                DbPart(RADCFG_OBJ).Get_Object(RADCFG_HOME_ZONE).Set(SLOT_LIST_INDEX, Am_Value(0));
        }
        const std::string target = files.File("noted.cpg");
        std::filesystem::remove(target);
        boxes->shown.clear();
        EXPECT_EQ(edited.OnSaveDocument(target.c_str()) != FALSE, !c.refused);
        EXPECT_EQ(std::filesystem::exists(target), !c.refused);
        const std::vector<std::string> said = boxes->Texts();
        if (c.refused) {
            ASSERT_EQ(said.size(), 1u) << Said();
            EXPECT_NE(said.front().find("Упаковка отменена"), std::string::npos) << said.front();
        } else {
            EXPECT_EQ(std::count(said.begin(), said.end(), std::string(kMobBtnEmerRecommendation)), 1) << Said();
        }
    }
    doc->MakeContextCurrent();
}

// ---- A group reference whose group is deleted

// A reference to a group of the JX personality its record names.
struct GroupReference {
    const char* name;
    std::function<Am_Object()> holder;   // the record (or object) that holds it
    Am_Slot_Key personality;             // its list of personalities
    Am_Slot_Key group;                   // its list of, or reference to, the groups
    const char* none;                    // the list's own none entry; null: it has none
    const char* refused;                 // what the refusal names; null: the list shows a group of its own
};

Am_Object RecordOf(Am_Slot_Key part, int n) { return CDbRecSet(DbPart(part)).GetRecord(n); }

// The emergency mode on, and JX personality n signalling Zuv: the emergency
// revert lists it.
void EmergencyRevertOffers(int n)
{
    ASSERT_TRUE(udWriteFieldChoice(DbPart(SIGCFG_OBJ).Get_Object(SIGCFG_EMER_TYPE), 1).IsStored());
    const Am_Object sig = RecordOf(LTRPER_RECSET, n).Get_Object(LTRPER_TX_SIG_SYS);
    const std::vector<std::string> systems = udFieldChoices(sig);
    const auto zuv = std::find_if(systems.begin(), systems.end(),
                                  [](const std::string& s) { return s.rfind("ZUV-", 0) == 0; });
    ASSERT_NE(zuv, systems.end());
    ASSERT_TRUE(udWriteFieldChoice(sig, static_cast<int>(zuv - systems.begin())).IsStored());
}

// Every group reference on the last group of the last JX personality; the
// group deleted as the window deletes it. A list with a none entry of its
// own shows and saves it; a reference with nothing chosen (the transmit
// group's too: the first group is not the one chosen)
// is refused by name, all of them in the save's one message. Each given a
// group again, the save writes, and the reopen shows what the window did.
TEST_F(SaveRefusal, AGroupReferenceWhoseGroupIsDeletedShowsItsNoneOrIsRefusedByName)
{
    const GroupReference references[] = {
        {"scan list transmit group", [] { return RecordOf(SCAN_RECSET, 1); }, SCAN_TX_PER, SCAN_TX_GROUP, nullptr,
         "(Список сканирования 1"},
        {"scan member group",
         [] { return CDbRecSet(RecordOf(SCAN_RECSET, 1).Get_Object(SCAN_MEM_RECSET)).GetRecord(1); }, SCAN_MEM_PER,
         SCAN_MEM_GROUP, "Все группы", nullptr},
        {"emergency revert group", [] { return DbPart(SIGCFG_OBJ); }, SIGCFG_EMER_RVT_PER, SIGCFG_EMER_RVT_GRP,
         nullptr, "Конфигурация сигналинга: Не выбрано значение поля «Указатель группы экстр. баз. персональности»"},
        {"phone system base group", [] { return RecordOf(PHNSYS_RECSET, 1); }, PHNSYS_BASE_PER, PHNSYS_BASE_GRP,
         nullptr, "«Тел. базовая группа» (Телефонная система 1)"},
        {"Zuv call base group", [] { return RecordOf(ZUVCALL_RECSET, 1); }, ZUVCALL_BASE_PER, ZUVCALL_BASE_GRP,
         nullptr, "(Вызов Zuv 1"},
    };
    const CDbRecSet jx(DbPart(LTRPER_RECSET));
    const int n = jx.GetNumberOfRecords();
    ASSERT_GT(n, 0);
    const CDbRecSet groups(jx.GetRecord(n).Get_Object(LTRPER_GROUP_RECSET));
    ASSERT_GE(groups.GetNumberOfRecords(), 2);
    const std::string personality = "Транкинг JX-" + std::to_string(n);
    {
        CDbUserAction action;
        EmergencyRevertOffers(n);
    }
    for (const GroupReference& r : references) {
        SCOPED_TRACE(r.name);
        const Am_Object holder = r.holder();
        ASSERT_TRUE(holder.Valid());
        CDbUserAction action;
        const Am_Object per = holder.Get_Object(r.personality);
        const std::vector<std::string> choices = udFieldChoices(per);
        const auto at = std::find(choices.begin(), choices.end(), personality);
        ASSERT_NE(at, choices.end());
        ASSERT_TRUE(udWriteFieldChoice(per, static_cast<int>(at - choices.begin())).IsStored());
        const Am_Object group = holder.Get_Object(r.group);
        ASSERT_TRUE(udIsApplicable(group));
        const int last = static_cast<int>(udFieldChoices(group).size()) - 1;
        ASSERT_TRUE(udWriteFieldChoice(group, last).IsStored());
        ASSERT_FALSE(udFieldText(group).empty());
    }
    ASSERT_TRUE(Save("chosen.cpg")) << Said();
    {
        CDbUserAction action;   // as the window's delete
        Am_Edit_Scope scope;
        ASSERT_TRUE(groups.DeleteRecords(groups.GetNumberOfRecords(), 1));
    }

    std::map<std::string, std::string> shown;
    std::size_t refusals = 0;
    for (const GroupReference& r : references) {
        SCOPED_TRACE(r.name);
        const Am_Object group = r.holder().Get_Object(r.group);
        shown[r.name] = udFieldText(group);
        if (r.none) {
            EXPECT_EQ(shown[r.name], r.none) << "its own none entry";
        }
        EXPECT_EQ(shown[r.name].empty(), r.refused != nullptr) << shown[r.name];
        refusals += r.refused ? 1 : 0;
    }
    ASSERT_FALSE(Save("deleted.cpg"));
    ASSERT_EQ(boxes->shown.size(), 1u) << Said();
    const std::string& said = boxes->shown.front().text;
    EXPECT_NE(said.find("(всего: " + std::to_string(refusals) + ")"), std::string::npos) << said;
    for (const GroupReference& r : references)
        if (r.refused) {
            EXPECT_NE(said.find(r.refused), std::string::npos) << r.name << "\n" << said;
        }
    EXPECT_EQ(said.find("(запись "), std::string::npos) << said;

    // Given a group again, as the technician does: the save writes, and the
    // reopen shows every reference as the window did.
    for (const GroupReference& r : references)
        if (r.refused) {
            CDbUserAction action;
            const Am_Object group = r.holder().Get_Object(r.group);
            const std::vector<std::string> choices = udFieldChoices(group);
            const auto first = std::find_if(choices.begin(), choices.end(),
                                            [](const std::string& c) { return !c.empty(); });
            ASSERT_NE(first, choices.end()) << r.name;
            ASSERT_TRUE(udWriteFieldChoice(group, static_cast<int>(first - choices.begin())).IsStored()) << r.name;
            shown[r.name] = udFieldText(group);
        }
    ASSERT_TRUE(Save("mended.cpg")) << Said();
    CTavikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(out.c_str())) << Said();
    reopened.MakeContextCurrent();
    for (const GroupReference& r : references)
        EXPECT_EQ(udFieldText(r.holder().Get_Object(r.group)), shown[r.name]) << r.name;
    doc->MakeContextCurrent();
}

}} // namespace
