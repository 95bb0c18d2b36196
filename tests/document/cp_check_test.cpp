// The whole-codeplug check: its rule table (knobs against buttons and menu,
// the emergency filter, Borvik data on JX personalities), each section only
// with its capability, at most one message, nothing changed.
#include <gtest/gtest.h>

#include "document/cp_check.h"
#include "identity/model_caps.h"
#include "platform/db/db.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

namespace { namespace TAVIK_TEST_FILE {

// The order matters: Knobs() chooses by position, so 1 is the fixed channel knob, 2 the zone knob
// and 3 the continuous one.
const char* const kKnobs[] = {"Выбр. канал (фиксир.)", "Выбор зоны (фиксир.)", "Выбор канала (непрерывн.)"};

// A field (valid and applicable, as every new field) holding v.
Am_Object Value(const Am_Value& v)
{
    // The conditional picks among existing prototypes, so the reference copies nothing. A number
    // falls through to the int field.
    const Am_Object& proto = v.IsBool() ? qelBoolObj : v.IsString() ? qelStringObj : qelIntObj;
    return proto.Create().Set(SLOT_VALUE, v);
}

// The index counts from 1, so List({"Сайт 1", "Сайт 2"}, 1) has "Сайт 1" chosen.
Am_Object List(std::initializer_list<const char*> items, int index)
{
    Am_Value_List list;
    for (const char* item : items)
        list.Add(Am_Value(item));
    return CDbListInfo::Make(list, index);
}

CDbRecSet Set(int count, const std::vector<std::pair<Am_Slot_Key, Am_Object>>& fields)
{
    Am_Object proto = qelValueHolder.Create();
    for (const auto& [key, field] : fields)
        proto.Add_Part(key, field);
    // The count is the set's minimum, so that a record's own copy of a child
    // set holds as many records as the prototype's.
    return CDbRecSet::Make(count, 20, proto);
}

// A codeplug whose every rule holds: knobs continuous, no filter, Borvik off.
struct CheckDb {
    // The handles kept as members refer to the same objects that hang below root. A case can
    // change db.cnv or db.sigcfg, and the check, which is given only root, sees it.
    CheckDb()
    {
        root = qelValueHolder.Create("root");
        cnv = qelValueHolder.Create();
        ltr = qelValueHolder.Create();
        cnv.Add_Part(4401, List({kKnobs[0], kKnobs[1], kKnobs[2]}, 3));
        ltr.Add_Part(4501, List({kKnobs[0], kKnobs[1], kKnobs[2]}, 3));
        // Fourteen button fields for each side, with a function that no knob rule objects to. The
        // cases below show the layout: 4402 is the top button's short press, 4412 the short press
        // of front button 2, and 4515 the long press of front button 3 on the JX side.
        for (Am_Slot_Key k = 4402; k <= 4415; ++k)
            cnv.Add_Part(k, Value("Монитор"));
        for (Am_Slot_Key k = 4502; k <= 4515; ++k)
            ltr.Add_Part(k, Value("Монитор"));
        root.Add_Part(4400, cnv);
        root.Add_Part(4500, ltr);
        radcfg = qelValueHolder.Create();
        radcfg.Add_Part(4121, Value(0));
        // The simple board would clash with the emergency filter, but the filter starts off in
        // 6439, so the starting codeplug still passes.
        radcfg.Add_Part(4138, Value("Простой интерфейс"));
        root.Add_Part(4100, radcfg);
        menu = qelValueHolder.Create();
        menu.Add_Part(4606, Value(0));
        root.Add_Part(4600, menu);
        sigcfg = qelValueHolder.Create();
        sigcfg.Add_Part(6439, Value(false));
        root.Add_Part(6401, sigcfg);
        // Two JX personalities on site 1, home repeater 2, no universal-ID list.
        ltrPers = Set(2, {{5163, Value(0)},
                          {5101, List({"Сайт 1", "Сайт 2"}, 1)},
                          {5102, Value(2)},
                          {5111, List({"Нет", "Список 1"}, 1)}});
        root.Add_Part(5100, ltrPers);
        // Two sites with three repeaters each, nested as a set within a set. Home repeater 2 is
        // therefore in range on both sites, and it is assigned, without compression, expansion,
        // correction or interconnect.
        sites = Set(2, {{5301, Set(3, {{5313, Value(1)},
                                       {5322, Value("Выкл.")},
                                       {5323, Value("Выкл.")},
                                       {5321, Value("Нет")},
                                       {5316, Value(0)}})}});
        root.Add_Part(5300, sites);
        // A single list with two IDs whose three flags are all off. The personalities stand on
        // "Нет", so a case has to select index 2 to bring this list into play.
        lists = Set(1, {{5201, Set(2, {{5206, Value(0)}, {5209, Value(0)}, {5210, Value(0)}})}});
        root.Add_Part(5200, lists);
    }
    ~CheckDb() { root.Destroy(); }

    // c sets the conventional knob and j the JX one. Unequal values break a rule of their own, so
    // a case aimed at another rule gives both the same index.
    void Knobs(int c, int j) const
    {
        CDbListInfo(cnv.Get_Part(4401)).SetIndex(c);
        CDbListInfo(ltr.Get_Part(4501)).SetIndex(j);
    }
    Am_Object Per(int n) const { return ltrPers.GetRecord(n); }
    // Both numbers count from 1, as in the message texts: Repeater(2, 2) is the second repeater of
    // the second site.
    Am_Object Repeater(int site, int n) const { return CDbRecSet(sites.GetRecord(site).Get_Part(5301)).GetRecord(n); }
    // Replaces the value only. Whether the field is valid or applicable stays as it was, and cases
    // that need that changed set those slots directly.
    static void SetValue(const Am_Object& object, Am_Slot_Key key, const Am_Value& v)
    {
        object.Get_Part(key).Set(SLOT_VALUE, v);
    }

    Am_Object root, cnv, ltr, radcfg, menu, sigcfg;
    CDbRecSet ltrPers, sites, lists;
};

// Everything is on by default, so that each section of the check runs. A case switches off the one
// capability it is about.
struct Caps {
    bool fixedZone = true, emerFilter = true, borvik = true;
};

class CpCheck : public ::testing::Test {
protected:
    void SetUp() override { RegisterCpCheckStrings(); }
    // Runs the check; the texts shown.
    std::vector<std::string> Run(const CheckDb& db, const Caps& c, int expected)
    {
        ModelCaps caps;
        caps.fixedZoneCapable = c.fixedZone;
        caps.emerFilterCapable = c.emerFilter;
        caps.borvikCapable = c.borvik;
        // Makes these capabilities the current ones until Run returns. CheckWholeCodeplug takes
        // only the codeplug, so this is how a case's capabilities reach it.
        ScopedCurrentModelCaps scope(caps);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(CheckWholeCodeplug(db.root), expected);
        EXPECT_LE(boxes.shown.size(), 1u);
        // The type also carries the button bits, so it is masked down to the icon. The icons are
        // appended and not reset, which means that a test running the check several times must
        // clear them itself.
        for (const auto& box : boxes.shown)
            icons.push_back(box.type & MB_ICONMASK);
        return boxes.Texts();
    }
    // Fills the %s places from left to right, one part for each. The text needs at least as many
    // places as there are parts, since replace() throws when find() comes back without a position.
    // A part must not contain %s itself, because each search starts again from the beginning.
    std::string Format(UINT id, const std::vector<std::string>& s)
    {
        std::string text = win::LoadString(id);
        for (const std::string& part : s) {
            const auto at = text.find("%s");
            text.replace(at, 2, part);
        }
        return text;
    }
    std::vector<unsigned> icons;
};

TEST_F(CpCheck, ACodeplugThatKeepsEveryRulePasses)
{
    CheckDb db;
    EXPECT_TRUE(Run(db, Caps(), 1).empty());
}

TEST_F(CpCheck, KnobRules)
{
    // These texts must match the button functions that the check looks for, as the fields hold the
    // function's text and not an index.
    const std::string zone = "Зона";
    const std::string previous = "Предыдущ. канал/группа или зона";
    struct Case {
        const char* name;
        std::function<void(CheckDb&)> change;
        bool fixedZone;
        // Also decides the expected result: an empty text means that the check returns 1 without a
        // box, any other that it returns 0 with exactly this message.
        std::string text;  // empty: passes
    };
    const std::vector<Case> cases = {
        {"zone knob with a zone button, first in table order",
         [&](CheckDb& db) {
             db.Knobs(2, 2);
             // Set before the top button on purpose. The message still has to name the top button,
             // so the order of the rule's table decides and not the order of the changes.
             CheckDb::SetValue(db.cnv, 4404, zone);  // side 1 short: later in the table
             CheckDb::SetValue(db.cnv, 4402, zone);  // top short
         },
         true, Format(IDS_CHECK_ZONE_BUTTON, {"Конвенциональные кнопки", "Верхняя кнопка - коротк. нажатие"})},
        {"the same without the capability", [&](CheckDb& db) {
             // The knobs differ here as well, 2 against 1, and the check still passes: without the
             // capability the comparison of the knobs is skipped along with the zone button rule.
             db.Knobs(2, 1);
             CheckDb::SetValue(db.cnv, 4405, zone);
         },
         false, ""},
        {"JX zone knob with a zone button",
         [&](CheckDb& db) {
             db.Knobs(2, 2);
             // Only the JX side has the zone button, so the conventional buttons pass and the
             // message must carry the JX heading.
             CheckDb::SetValue(db.ltr, 4515, zone);
         },
         true, Format(IDS_CHECK_ZONE_BUTTON, {"Кнопки транкинга JX", "Передн. кнопка 3 - длит. нажатие"})},
        {"fixed channel with 'previous' on front button 2",
         [&](CheckDb& db) {
             db.Knobs(1, 1);
             CheckDb::SetValue(db.cnv, 4412, previous);
         },
         true,
         Format(IDS_CHECK_FIXED_CHANNEL_BUTTON, {"Конвенциональные кнопки", "Передн. кнопка 2 - коротк. нажатие", previous})},
        {"... unless talk groups are on the knob",
         [&](CheckDb& db) {
             db.Knobs(1, 1);
             CheckDb::SetValue(db.cnv, 4412, previous);
             // The one difference from the case before. With talk groups on the knob, 'previous'
             // on a button no longer clashes with the fixed channel.
             CheckDb::SetValue(db.radcfg, 4121, 1);
         },
         true, ""},
        {"JX fixed channel with 'previous'",
         [&](CheckDb& db) {
             db.Knobs(1, 1);
             CheckDb::SetValue(db.ltr, 4512, previous);
         },
         true,
         Format(IDS_CHECK_FIXED_CHANNEL_BUTTON, {"Кнопки транкинга JX", "Передн. кнопка 2 - коротк. нажатие", previous})},
        {"knobs differ", [](CheckDb& db) { db.Knobs(1, 2); }, true, win::LoadString(IDS_CHECK_KNOBS_DIFFER)},
        {"zone knobs with the zone menu item",
         [](CheckDb& db) {
             db.Knobs(2, 2);
             CheckDb::SetValue(db.menu, 4606, 1);
             // Breaks the talk group rule too, and the menu message is the one expected, so the
             // menu rule comes first. The next case drops the menu item and gets the talk group
             // message.
             CheckDb::SetValue(db.radcfg, 4121, 1);
         },
         true, win::LoadString(IDS_CHECK_ZONE_MENU)},
        {"zone knobs with talk groups on the knob",
         [](CheckDb& db) {
             db.Knobs(2, 2);
             CheckDb::SetValue(db.radcfg, 4121, 1);
         },
         true, win::LoadString(IDS_CHECK_KNOB_TALKGROUP)},
        {"fixed channel knobs with talk groups: rule 3 never fires",
         [](CheckDb& db) {
             // The same talk group setting as in the case before, now with both knobs at 1 instead
             // of 2: the clash belongs to the zone knob only.
             db.Knobs(1, 1);
             CheckDb::SetValue(db.radcfg, 4121, 1);
         },
         true, ""},
    };
    for (const Case& c : cases) {
        // A new codeplug for each case, so that no change carries over into the next one.
        CheckDb db;
        c.change(db);
        Caps caps;
        caps.fixedZone = c.fixedZone;
        const auto texts = Run(db, caps, c.text.empty() ? 1 : 0);
        // Compares the whole list of messages, so a second box would fail the case just as a wrong
        // text would.
        EXPECT_EQ(texts, c.text.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.text}) << c.name;
    }
}

TEST_F(CpCheck, EmergencyFilterNeedsAnAdvancedOptionBoard)
{
    struct Case {
        const char* type;
        // When false, the board type is not applicable and its text must not count: the fourth
        // case names an advanced board and is still refused.
        bool typeApplies;
        bool filter;
        bool capable;
        int result;
    };
    const Case cases[] = {
        {"Простой интерфейс", true, true, true, 0},
        {"Продвинутый интерфейс", true, true, true, 1},
        {"Продвин. и голосовая память", true, true, true, 1},
        {"Продвинутый интерфейс", false, true, true, 0},
        {"Простой интерфейс", true, false, true, 1},
        {"Простой интерфейс", true, true, false, 1},
    };
    for (const Case& c : cases) {
        CheckDb db;
        CheckDb::SetValue(db.radcfg, 4138, c.type);
        db.radcfg.Get_Part(4138).Set(SLOT_APPLICABLE, c.typeApplies);
        CheckDb::SetValue(db.sigcfg, 6439, c.filter);
        Caps caps;
        caps.emerFilter = c.capable;
        // Run() appends to the icons, so without this the second refused case would find two of
        // them instead of one.
        icons.clear();
        const auto texts = Run(db, caps, c.result);
        if (c.result == 0) {
            EXPECT_EQ(texts, std::vector<std::string>{win::LoadString(IDS_CHECK_EMER_FILTER)}) << c.type;
            // The emergency filter is refused with an error icon, unlike the differing knobs,
            // which give a warning.
            EXPECT_EQ(icons, std::vector<unsigned>{MB_ICONERROR});
        }
    }
}

TEST_F(CpCheck, BorvikDataRules)
{
    // Switches Borvik data on for personality n alone. The section looks only at personalities
    // that have it on, so each case needs this before its own change can have an effect.
    auto borvik = [](CheckDb& db, int n) { CheckDb::SetValue(db.Per(n), 5163, 1); };
    struct Case {
        const char* name;
        std::function<void(CheckDb&)> change;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"Borvik off: an invalid site is not looked at",
         [](CheckDb& db) { db.Per(2).Get_Part(5101).Set(SLOT_VALID, false); }, ""},
        {"no site",
         [&](CheckDb& db) {
             // Uses the second personality while the first has Borvik off, so the check must go
             // through all of them and put the right number into the text.
             borvik(db, 2);
             db.Per(2).Get_Part(5101).Set(SLOT_VALID, false);
         },
         "Для персональности LTR - 2 не выбран сайт системы!"},
        {"no home repeater",
         [&](CheckDb& db) {
             borvik(db, 1);
             db.Per(1).Get_Part(5102).Set(SLOT_VALID, false);
         },
         "Для персональности LTR - 1 не выбран базовый ретранслятор!"},
        {"a home repeater out of the site's range",
         [&](CheckDb& db) {
             // The site has three repeaters, so 9 points at none of them. The message is the same
             // as for a field that is not valid.
             borvik(db, 1);
             CheckDb::SetValue(db.Per(1), 5102, 9);
         },
         "Для персональности LTR - 1 не выбран базовый ретранслятор!"},
        {"home repeater not assigned",
         [&](CheckDb& db) {
             borvik(db, 1);
             // Moves personality 1 to site 2, where its home repeater is still 2. Clearing the
             // assignment on Repeater(2, 2) must therefore be found through the chosen site, while
             // site 1 keeps its assigned repeater.
             CDbListInfo(db.Per(1).Get_Part(5101)).SetIndex(2);
             CheckDb::SetValue(db.Repeater(2, 2), 5313, 0);
         },
         "В сайте LTR - 2 не назначен базовый ретранслятор персональности LTR - 1!"},
        {"compression on",
         [&](CheckDb& db) {
             borvik(db, 2);
             // Repeater 2 of site 1 is the home repeater of both personalities, but only
             // personality 2 has Borvik on, so the message names that one.
             CheckDb::SetValue(db.Repeater(1, 2), 5322, "Вкл.");
         },
         "Для ретранслятора - 2 (сайт LTR - 1) в поле \"Тип сжатия\" должна быть установлена опция \"Выкл.\", когда "
         "ретранслятор выбран в качестве базового ретранслятора персональности LTR - 2, для которой активирована "
         "\"Передача данных (Borvik)\"!"},
        {"expansion on",
         [&](CheckDb& db) {
             borvik(db, 1);
             CheckDb::SetValue(db.Repeater(1, 2), 5323, "Вкл.");
         },
         "Для ретранслятора - 2 (сайт LTR - 1) в поле \"Тип расширения\" должна быть установлена опция \"Выкл.\", "
         "когда ретранслятор выбран в качестве базового ретранслятора персональности LTR - 1, для которой "
         "активирована \"Передача данных (Borvik)\"!"},
        {"correction chosen",
         [&](CheckDb& db) {
             borvik(db, 1);
             CheckDb::SetValue(db.Repeater(1, 2), 5321, "Да");
         },
         "Для ретранслятора - 2 (сайт LTR - 1) в поле \"Выбор коррекции\" должна быть установлена опция \"Нет\", "
         "когда ретранслятор выбран в качестве базового ретранслятора персональности LTR - 1, для которой "
         "активирована \"Передача данных (Borvik)\"!  "},
        {"interconnect on",
         [&](CheckDb& db) {
             borvik(db, 1);
             CheckDb::SetValue(db.Repeater(1, 2), 5316, 1);
         },
         "Для ретранслятора - 2 (сайт LTR - 1) в поле \"Интерконнект\" должна быть установлена опция \"Выкл.\", "
         "когда ретранслятор выбран в качестве базового ретранслятора персональности LTR - 1, для которой "
         "активирована \"Передача данных (Borvik)\"!"},
        {"no universal-ID list choice",
         [&](CheckDb& db) {
             borvik(db, 1);
             db.Per(1).Get_Part(5111).Set(SLOT_VALID, false);
         },
         "Для персональности LTR - 1 не выбран список универсальных ID!"},
        {"list 'Нет' with interconnect IDs elsewhere: nothing checked",
         [&](CheckDb& db) {
             borvik(db, 1);
             // The flag sits in list 1, but the personality stands on "Нет" at index 1, so the
             // list is not consulted.
             CheckDb::SetValue(CDbRecSet(db.lists.GetRecord(1).Get_Part(5201)).GetRecord(2), 5209, 1);
         },
         ""},
        {"list 1 with a signalling ID",
         [&](CheckDb& db) {
             borvik(db, 1);
             // Index 2 stands for list 1, because "Нет" takes the first place. The list number is
             // the index less one: 2 gives record 1 of the 5200 set.
             CDbListInfo(db.Per(1).Get_Part(5111)).SetIndex(2);
             // The flag is on the second ID, so looking at the first one alone would miss it.
             CheckDb::SetValue(CDbRecSet(db.lists.GetRecord(1).Get_Part(5201)).GetRecord(2), 5209, 1);
         },
         "Для персональности транкинга JX - 1 активирована передача данных Borvik, \n поэтому для этой "
         "персональности нельзя назначить список универсальных ID - 1 с активацией interconnect, sigEnable или "
         "sigsquelch!"},
    };
    for (const Case& c : cases) {
        CheckDb db;
        c.change(db);
        const auto texts = Run(db, Caps(), c.text.empty() ? 1 : 0);
        EXPECT_EQ(texts, c.text.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.text}) << c.name;
        // Without the capability the section is skipped whole.
        Caps off;
        off.borvik = false;
        // Runs on the same changed codeplug, so the capability is the only difference between the
        // two runs.
        EXPECT_TRUE(Run(db, off, 1).empty()) << c.name;
    }
}

TEST_F(CpCheck, TheFirstFailingRuleIsTheOnlyMessage)
{
    CheckDb db;
    // Three rules from different sections are broken at once: knobs, emergency filter and Borvik.
    // Only the earliest may speak.
    db.Knobs(1, 2);                                           // rule 5
    CheckDb::SetValue(db.sigcfg, 6439, true);                 // rule 7
    // Borvik must be on for the invalid site below to count as broken; without it that rule would
    // not be looked at.
    CheckDb::SetValue(db.Per(1), 5163, 1);
    db.Per(1).Get_Part(5101).Set(SLOT_VALID, false);          // rule 9
    EXPECT_EQ(Run(db, Caps(), 0), std::vector<std::string>{win::LoadString(IDS_CHECK_KNOBS_DIFFER)});
    // Exactly one icon, and it is the warning of the knob rule, so neither of the later rules
    // showed a box.
    EXPECT_EQ(icons, std::vector<unsigned>{MB_ICONWARNING});
    // The check changed nothing.
    EXPECT_EQ(CDbListInfo(db.cnv.Get_Part(4401)).GetIndex(), 1);
    // The filter that clashes with the board is still on afterwards: the check reports a conflict
    // and does not resolve it.
    EXPECT_TRUE(db.sigcfg.Get_Part(6439).Get(SLOT_VALUE).AsBool());
}

}} // namespace
