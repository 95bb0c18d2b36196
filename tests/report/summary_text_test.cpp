// The summary text: one golden text per kind of radio, compared byte for
// byte, and the edge cases of the sections.
#include "report/report.h"
#include "summary_fixture.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace { namespace TAVIK_TEST_FILE {

using namespace reporttest;

// Checks the summary text at two levels: whole texts against golden files, and short passages from
// single sections. Each test fills the fixture's database root and capabilities first and creates
// the dialog afterwards, calling its build methods directly without opening it. The results pass
// through Readable, which checks the CR LF line ends and the absence of tabs and returns the text
// with LF. Passages are compared in cp1251, where a Cyrillic letter is one character; golden files
// are compared in UTF-8.
std::string ReadFile(const std::string& path)
{
    // Binary mode compares the golden file's line ends as stored. A file that cannot be opened
    // gives an empty string, so a missing golden file shows up as a difference.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares the text with tests/report/golden/<name>.txt (UTF-8, LF);
// TAVIK_UPDATE_GOLDEN=1 writes the file instead.
void ExpectGolden(const std::string& text, const std::string& name)
{
    // Done before the branch, so the line ends and tabs are checked even when the golden file is
    // being written.
    const std::string readable = Readable(text);
    const std::string path = std::string(TAVIK_SOURCE_DIR_PATH) + "/tests/report/golden/" + name + ".txt";
    // The pointer is tested before a string is made from it, as an unset variable gives null. Just
    // the value "1" writes; "0" or an empty value still compares.
    if (const char* update = std::getenv("TAVIK_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << win::Cp1251ToUtf8(readable);
        // Nothing is compared in this mode, so the written file has to be read through before it
        // is kept.
        return;
    }
    EXPECT_EQ(win::Cp1251ToUtf8(readable), ReadFile(path)) << "golden " << name;
}

class SummaryTextTest : public SummaryDb {
public:
    // Handles to the sets placed under the root. A change made through one reaches the database
    // the builders read; setups given as lambdas use them through the fixture reference.
    CDbRecSet cnvPers, ltrPers, sites, zones, zuv, phones;

    // Takes pairs of name and number, stored under 5721 and 5720. An empty list still adds a
    // record set, one with no records, which differs from having no phone list at all.
    void AddPhoneList(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        phones = AddSet(root, 5719, Holder({{5720, ""}, {5721, ""}}), static_cast<int>(entries.size()));
        // Records are numbered from 1.
        int n = 1;
        for (const auto& [name, number] : entries) {
            Put(Rec(phones, n), 5721, name);
            Put(Rec(phones, n), 5720, number);
            ++n;
        }
    }
    std::string Build()
    {
        CPrintSummaryDlg dialog;
        return dialog.BuildSummaryText();
    }
};

TEST_F(SummaryTextTest, PortableConventionalRadio)
{
    caps.regionId = 1;
    AddRadInfo("123ABC4567", "R01.02.03", "AAH25KDC9AA3");
    // Personalities 1 and 2 are changed below; the third keeps the prototype's values, so the text
    // also shows an untouched record.
    cnvPers = AddSet(root, 4200, CnvPerPrototype(), 3);
    Put(Rec(cnvPers, 1), 4207, "ДИСПЕТЧЕР");
    Put(Rec(cnvPers, 2), 4207, "ПОЖАРНЫЕ");
    // Personality 2 uses different squelch kinds for the two directions: RUVIO to transmit, with
    // its code in 4214 and frequency in 4213, and NEMRA to receive, with its code in 4211.
    Put(Rec(cnvPers, 2), 4212, "RUVIO", 2);
    Put(Rec(cnvPers, 2), 4214, "5A");
    Put(Rec(cnvPers, 2), 4213, 103.5);
    Put(Rec(cnvPers, 2), 4208, "NEMRA", 3);
    Put(Rec(cnvPers, 2), 4211, "754");
    Put(Rec(cnvPers, 2), 4218, true);
    Put(Rec(cnvPers, 2), 4239, "Сканирование-1", 2);
    Put(Rec(cnvPers, 2), 4242, "Режим АРУ");
    zones = AddSet(root, 5400, ZonePrototype(2), 2);
    Put(Rec(zones, 1), 5403, "ГОРОД");
    Put(Rec(CDbRecSet(Rec(zones, 1).Get_Part(5401)), 2), 5407, "Конвенциональн-2", 2);
    // 5408 names the same personality as 5407, but its list starts with "Нет", so personality 2
    // has index 3 here and index 2 there.
    Put(Rec(CDbRecSet(Rec(zones, 1).Get_Part(5401)), 2), 5408, "Конвенциональн-2", 3);
    Put(Rec(zones, 2), 5403, "");
    // The prototype gives each zone two channels as its minimum, so they have to be cleared to get
    // a zone without channels.
    Clear(CDbRecSet(Rec(zones, 2).Get_Part(5401)));
    root.Add_Part(4400, Buttons({{4401, 4415}}));
    // Gives the button section a field that does not apply, next to one whose text says that
    // nothing is assigned.
    NotApplicable(root.Get_Part(4400), 4403);
    Put(root.Get_Part(4400), 4404, "Не назначено");
    // Four kinds of record: a full one, a one-blank name without a number, which is left out, an
    // empty one, which prints just its position, and a one-blank name with a number.
    AddPhoneList({{"ДОМ", "5551234"}, {" ", ""}, {"", ""}, {" ", "777"}});
    ExpectGolden(Build(), "portable_conventional");
}

TEST_F(SummaryTextTest, MobileMainRadioWithLtr)
{
    caps.portable = 0;
    caps.ltrCapable = 1;
    // With portable at 0, type 3 is the control head whose function keys are listed.
    caps.ergoType = 3;
    caps.regionId = 3;
    AddRadInfo("987ZYX", "R05.00.00", "AAM50PNJ9AA1");
    cnvPers = AddSet(root, 4200, CnvPerPrototype(), 1);
    NotApplicable(Rec(cnvPers, 1), 4240);
    sites = AddSet(root, 5300, SitePrototype(), 1);
    zuv = AddSet(root, 6501, ZuvSystemPrototype(), 2);
    Put(Rec(zuv, 1), 6507, 0x1A2L);
    // An ID of 0 is a value of its own and is written as zeros, not as "-".
    Put(Rec(zuv, 1), 6508, 0L);
    Put(Rec(zuv, 1), 6518, "Звонок", 2);
    ltrPers = AddSet(root, 5100, LtrPerPrototype(2), 2);
    Put(Rec(ltrPers, 1), 5102, 3);
    // "Нет" is entry 1 of this list, so Zuv system 1 has index 2.
    Put(Rec(ltrPers, 1), 5119, "Zuv-1", 2);
    Put(Rec(ltrPers, 1), 5115, "Тел-1", 2);
    const CDbRecSet groups(Rec(ltrPers, 1).Get_Part(5133));
    Put(Rec(groups, 2), 5134, "ОЧЕНЬ ДЛИННОЕ ИМЯ ГРУППЫ");
    // Group 2 combines a name longer than its column with a field that does not apply, two things
    // that can upset the table's columns.
    NotApplicable(Rec(groups, 2), 5152);
    // Clears validity and leaves applicability alone: the home repeater applies but holds no
    // usable number, so the text has an empty number there.
    Rec(ltrPers, 2).Get_Part(5102).Set(SLOT_VALID, false);
    // Personality 2 has no groups, so its table ends after the heading.
    Clear(CDbRecSet(Rec(ltrPers, 2).Get_Part(5133)));
    zones = AddSet(root, 5400, ZonePrototype(1), 3);
    Put(Rec(zones, 1), 5403, "ТРАНК");
    // Zones 1 and 2 are trunked and use personalities 1 and 2, zone 1 through the prototype's
    // default; zone 3 stays conventional.
    Put(Rec(zones, 1), 5404, "LTR", 2);
    Put(Rec(zones, 2), 5403, "ТРАНК 2");
    Put(Rec(zones, 2), 5404, "LTR", 2);
    Put(Rec(zones, 2), 5405, "Транкинг JX-2", 2);
    Put(Rec(zones, 3), 5403, "КОНВ");
    root.Add_Part(4400, Buttons({{7401, 7436}}));
    root.Add_Part(4500, Buttons({{7440, 7475}}));
    NotApplicable(root.Get_Part(4500), 7441);
    // No records, so just the fixed lines of the phone section remain.
    AddPhoneList({});
    ExpectGolden(Build(), "mobile_main_ltr");
}

TEST_F(SummaryTextTest, DisplayLessPortableWithLtrMixesItsZones)
{
    caps.ltrCapable = 1;
    // A portable of type 1 with LTR gets the mixed layout, where each channel names its own
    // personality instead of following its zone.
    caps.ergoType = 1;
    caps.regionId = 255;
    AddRadInfo("555", "R01.00.00", "AAH25KDC9AA1");
    cnvPers = AddSet(root, 4200, CnvPerPrototype(), 3);
    sites = AddSet(root, 5300, SitePrototype(), 1);
    // Twelve personalities let a channel refer to number 12, so a two-digit number has to be read
    // from the text.
    ltrPers = AddSet(root, 5100, LtrPerPrototype(1), 12);
    zones = AddSet(root, 5400, ZonePrototype(3), 1);
    const CDbRecSet channels(Rec(zones, 1).Get_Part(5401));
    Put(Rec(channels, 1), 5407, "Транкинг JX-12", 12);
    // A channel without text repeats the one before it, here trunked personality 12.
    Put(Rec(channels, 2), 5407, "");
    Put(Rec(channels, 3), 5407, "Конвенциональн-3", 3);
    root.Add_Part(4400, Buttons({{4401, 4415}}));
    root.Add_Part(4500, Buttons({{4501, 4515}}));
    ExpectGolden(Build(), "portable_ltr_mixed");
}

// Each case builds a small database and looks for (or not for) a text in
// what one builder returns.
TEST_F(SummaryTextTest, SectionEdgeCases)
{
    using Setup = std::function<void(SummaryTextTest&)>;
    using Builder = std::function<std::string(CPrintSummaryDlg&)>;
    // Each builder returns one section, so a case needs only the records that section reads and a
    // failure points to one place.
    const Builder general = [](CPrintSummaryDlg& d) { return d.BuildGeneralInfoSection(); };
    const Builder counts = [](CPrintSummaryDlg& d) { return d.BuildZoneSummarySection(); };
    const Builder zoneData = [](CPrintSummaryDlg& d) { return d.BuildZoneDataSection(); };
    const Builder cnv1 = [](CPrintSummaryDlg& d) { return d.BuildCnvChannelInfo(1, 1); };
    const Builder ltr1 = [](CPrintSummaryDlg& d) { return d.BuildLtrChannelInfo(1); };
    const Builder buttons = [](CPrintSummaryDlg& d) { return d.BuildButtonSection(); };
    const Builder phones = [](CPrintSummaryDlg& d) { return d.BuildPhoneListSection(); };
    const auto model = [](int region) {
        // The region is captured by value because the setup runs later, from the loop below, when
        // the factory call has long returned.
        return [region](SummaryTextTest& t) {
            t.caps.regionId = region;
            t.AddRadInfo("1", "2", "MODEL");
        };
    };
    // Text and list index are given separately because the index decides the kind: a zone with
    // text "?" and index 3 is counted as LTR.
    const auto cnvZones = [](int count, const char* typeText, int type) {
        return [=](SummaryTextTest& t) {
            t.zones = AddSet(t.root, 5400, ZonePrototype(0), count);
            for (int z = 1; z <= count; ++z)
                Put(Rec(t.zones, z), 5404, typeText, type);
        };
    };
    // Makes one personality from the prototype and hands it to the edit, so a case states just
    // what differs from the defaults.
    const auto cnvPer = [](std::function<void(const Am_Object&)> edit) {
        return [edit](SummaryTextTest& t) {
            t.cnvPers = AddSet(t.root, 4200, CnvPerPrototype(), 1);
            edit(Rec(t.cnvPers, 1));
        };
    };
    // Adds one site, one Zuv system and one personality without groups. The edit also gets the
    // fixture, since several cases change the site's repeaters or the Zuv system rather than the
    // personality.
    const auto ltrPer = [](std::function<void(SummaryTextTest&, const Am_Object&)> edit) {
        return [edit](SummaryTextTest& t) {
            t.sites = AddSet(t.root, 5300, SitePrototype(), 1);
            t.zuv = AddSet(t.root, 6501, ZuvSystemPrototype(), 1);
            t.ltrPers = AddSet(t.root, 5100, LtrPerPrototype(0), 1);
            edit(t, Rec(t.ltrPers, 1));
        };
    };
    // Pairs are name and number, as in AddPhoneList. The closure keeps its own copy of the list,
    // because the temporary in the table is gone when the setup runs.
    const auto phoneList = [](std::vector<std::pair<std::string, std::string>> entries) {
        return [entries](SummaryTextTest& t) {
            t.phones = AddSet(t.root, 5719, Holder({{5720, ""}, {5721, ""}}), static_cast<int>(entries.size()));
            for (std::size_t i = 0; i < entries.size(); ++i) {
                // The vector counts from 0 and the records from 1, hence the added 1.
                Put(Rec(t.phones, static_cast<int>(i) + 1), 5721, entries[i].first);
                Put(Rec(t.phones, static_cast<int>(i) + 1), 5720, entries[i].second);
            }
        };
    };
    const auto portableButtons = [](bool ltr) {
        return [ltr](SummaryTextTest& t) {
            t.caps.ltrCapable = ltr;
            t.root.Add_Part(4400, Buttons({{4401, 4415}}));
            // The LTR buttons are present even when ltr is false, so a missing LTR heading follows
            // from the capability and not from missing data.
            t.root.Add_Part(4500, Buttons({{4501, 4515}}));
        };
    };
    // The cases below name the ergo values: 0 Plain, 1 Popular, 2 Preferred, 3 Main, 4 no control
    // head. Both button parts are added for each of them.
    const auto mobileButtons = [](int ergo, bool ltr) {
        return [=](SummaryTextTest& t) {
            t.caps.portable = 0;
            t.caps.ergoType = ergo;
            t.caps.ltrCapable = ltr;
            t.root.Add_Part(4400, Buttons({{7401, 7436}}));
            t.root.Add_Part(4500, Buttons({{7440, 7475}}));
        };
    };
    const std::string rule(108, '_');
    // A one-blank name is padded to 16 and followed by two blanks, 18 in all; the case below
    // writes them as 17 and the first character of this string.
    const std::string sixteenBlanks(16, ' ');

    struct Case {
        const char* what;
        Setup setup;
        Builder build;
        // Searched for as a part of the section, so it should hold enough of its surroundings,
        // such as line ends and padding, to match in one place.
        std::string text;     // LF as line end
        // False turns the case round: the text must not occur anywhere in the section.
        bool present = true;
    } cases[] = {
        {"region 1 prefixes the model number", model(1), general, "Номер модели:  LAMODEL\n"},
        {"region 5 prefixes the model number", model(5), general, "Номер модели:  LPMODEL\n"},
        {"region 0 gives no prefix", model(0), general, "Номер модели:  MODEL\n"},
        {"region 6 gives no prefix", model(6), general, "Номер модели:  MODEL\n"},
        {"region 255 gives no prefix", model(255), general, "Номер модели:  MODEL\n"},
        {"no identity part still gives the lines", [](SummaryTextTest&) {}, general,
         "Серийный номер:            Версия микро-ПО радиостанции: \n"},
        {"no zones count 0/0/0", [](SummaryTextTest&) {}, counts,
         "Всего запрограммировано зон:0\n-----------------------\nЗоны LTR: 0           Конвенциональные зоны: 0\n"},
        {"no zones give the heading only", [](SummaryTextTest&) {}, zoneData, "\n\nДАННЫЕ О ЗОНЕ:\n------------\n\n"},
        {"type index 2 counts as JX", cnvZones(2, "LTR", 2), counts, "Зоны LTR: 2           Конвенциональные зоны: 0"},
        {"type index 3 counts as JX", cnvZones(1, "?", 3), counts, "Зоны LTR: 1           Конвенциональные зоны: 0"},
        {"type index 1 counts as conventional", cnvZones(3, "К", 1), counts,
         "Всего запрограммировано зон:3\n-----------------------\nЗоны LTR: 0           Конвенциональные зоны: 3"},
        {"an empty alias leaves the heading bare",
         [](SummaryTextTest& t) {
             t.zones = AddSet(t.root, 5400, ZonePrototype(0), 1);
             Put(Rec(t.zones, 1), 5403, "");
         },
         zoneData, "Зона1: \n------------------------\n"},
        {"a zone without channels has one empty line before its stars", cnvZones(1, "К", 1), zoneData,
         "Информация о канале: \n--------------------\n\n" + std::string(108, '*') + "\n\n"},
        {"a JX zone of a missing personality says -",
         [](SummaryTextTest& t) {
             // No LTR personality is added at all, so number 9 cannot be found; the zone keeps its
             // protocol line and "-" takes the place of the details.
             t.zones = AddSet(t.root, 5400, ZonePrototype(0), 1);
             Put(Rec(t.zones, 1), 5404, "LTR", 2);
             Put(Rec(t.zones, 1), 5405, "Транкинг JX-9", 9);
         },
         zoneData, "Протокол зоны:  LTR\n-\n\n\n" + std::string(108, '*')},
        {"a channel of a missing personality says -",
         [](SummaryTextTest& t) {
             t.zones = AddSet(t.root, 5400, ZonePrototype(1), 1);
             Put(Rec(CDbRecSet(Rec(t.zones, 1).Get_Part(5401)), 1), 5407, "Конвенциональн-7", 7);
             // Index 8 is personality 7 again, shifted by the leading "Нет" of this list.
             Put(Rec(CDbRecSet(Rec(t.zones, 1).Get_Part(5401)), 1), 5408, "Конвенциональн-7", 8);
         },
         zoneData, "--------------------\nКанал1\n-\n\n\n"},
        {"CSQ stands alone", cnvPer([](const Am_Object&) {}), cnv1, "ШП передачи: CSQ          Тел.: Нет\n"},
        {"RUVIO shows code and frequency with commas",
         cnvPer([](const Am_Object& p) {
             // The receive side reads kind, code and frequency from 4208, 4210 and 4209, which
             // gives "RUVIO,1Z,88.5" without blanks.
             Put(p, 4208, "RUVIO", 2);
             Put(p, 4210, "1Z");
             Put(p, 4209, 88.5);
         }),
         cnv1, "ШП приема: RUVIO,1Z,88.5 Vox: "},
        {"NEMRA shows its code after a comma and a blank",
         cnvPer([](const Am_Object& p) {
             // The transmit side takes its kind from 4212 and the NEMRA code from 4215.
             Put(p, 4212, "NEMRA", 3);
             Put(p, 4215, "162");
         }),
         cnv1, "ШП передачи: NEMRA, 162   Тел.: "},
        {"a long alias pushes the line right",
         cnvPer([](const Am_Object& p) { Put(p, 4207, "ОЧЕНЬ ДЛИННОЕ ИМЯ КАНАЛА"); }), cnv1,
         "Имя (Псевдоним): ОЧЕНЬ ДЛИННОЕ ИМЯ КАНАЛАШП передачи: "},
        {"frequencies have five decimals", cnvPer([](const Am_Object&) {}), cnv1,
         "Част. передачи: 455.50000        Шаг сетки частот канала: 12.5"},
        {"a field that does not apply is -",
         cnvPer([](const Am_Object& p) {
             NotApplicable(p, 4219);
             // 4208 is the receive squelch and 4219 the Vox field; each turns into "-" while the
             // columns after it keep their places.
             NotApplicable(p, 4208);
         }),
         cnv1, "ШП приема: -             Vox: -                  Сканирование: Нет\n"},
        {"primary ID 0 is 0000, group ID 0 is 000, 0x1A2 is 1a2",
         ltrPer([](SummaryTextTest& t, const Am_Object& p) {
             Put(Rec(t.zuv, 1), 6507, 0L);
             Put(Rec(t.zuv, 1), 6508, 0L);
             // 5119 chooses the receive system and 5121 the transmit system; both point to system
             // 1, so the primary ID 0 appears on both sides of the slash.
             Put(p, 5119, "Zuv-1", 2);
             Put(p, 5121, "Zuv-1", 2);
         }),
         ltr1, "ID Zuv прием/передача: 0000/0000\n"},
        {"a hex ID is lower case without zeros",
         ltrPer([](SummaryTextTest& t, const Am_Object& p) {
             Put(Rec(t.zuv, 1), 6507, 0x1A2L);
             // Leading zeros are dropped, so 0x0F0 becomes "f0"; the value 0 alone is written at
             // full width.
             Put(Rec(t.zuv, 1), 6508, 0x0F0L);
             Put(p, 5119, "Zuv-1", 2);
         }),
         ltr1, "ID группы Zuv: f0\n"},
        {"no transmit system gives / and -",
         ltrPer([](SummaryTextTest& t, const Am_Object& p) {
             Put(Rec(t.zuv, 1), 6507, 0x1A2L);
             // 5121 keeps its default "Нет", which leaves the transmit side as "-".
             Put(p, 5119, "Zuv-1", 2);
         }),
         ltr1, "ID Zuv прием/передача: 1a2/-\n"},
        {"a missing Zuv system gives -",
         ltrPer([](SummaryTextTest&, const Am_Object& p) { Put(p, 5119, "Zuv-4", 5); }), ltr1,
         "ID Zuv прием/передача: -/-\n"},
        {"repeater fields that do not apply leave empty values, spacing -",
         ltrPer([](SummaryTextTest& t, const Am_Object&) {
             // Repeater 1 of site 1 is the one the personality refers to by default through 5102
             // and 5101, so changes to it reach the channel text.
             const Am_Object r = Rec(CDbRecSet(Rec(t.sites, 1).Get_Part(5301)), 1);
             NotApplicable(r, 5316);
             NotApplicable(r, 5323);
             NotApplicable(r, 5317);
         }),
         ltr1, "Шаг сетки частот канала: -        Сайт системы: 1"},
        {"an interconnect that does not apply is empty",
         ltrPer([](SummaryTextTest& t, const Am_Object&) {
             NotApplicable(Rec(CDbRecSet(Rec(t.sites, 1).Get_Part(5301)), 1), 5316);
         }),
         ltr1, "Сканирование: Нет                 Интеркон. ретр.:             PTT ID Zuv: -\n"},
        {"no valid home repeater: empty number and -",
         ltrPer([](SummaryTextTest&, const Am_Object& p) { p.Get_Part(5102).Set(SLOT_VALID, false); }), ltr1,
         "Скан. всех групп: Да              ID баз. ретранслятора:       ID группы Zuv: -\n"},
        {"a missing site gives - for the repeater",
         ltrPer([](SummaryTextTest&, const Am_Object& p) { Put(p, 5101, "7", 7); }), ltr1,
         "Тип расшир.: -                                                 Оповещение о вызове: -\n"},
        {"a home repeater beyond the site gives -",
         ltrPer([](SummaryTextTest&, const Am_Object& p) { Put(p, 5102, 21); }), ltr1,
         "Шаг сетки частот канала: -        Сайт системы: 1"},
        {"the group table ends after its heading without groups", ltrPer([](SummaryTextTest&, const Am_Object&) {}),
         ltr1,
         "#  Имя (Псевдоним)      Передача    Прием    Прием    Вызов              Авто            Интер-    Сигналинг\n"
         "                        ID          Низк.    Выс.     Свет. индикация    Сканирование    Соед.     Вкл.\n"
         "-  ----------------     --------    -----    -----    ---------------    ------------    ------    ---------\n"},
        {"a portable without JX has one block and one rule", portableButtons(false), buttons, "ИНФОРМАЦИЯ О КНОПКАХ LTR",
         false},
        {"a portable with JX has an empty line before the JX heading", portableButtons(true), buttons,
         rule + "\n\nИНФОРМАЦИЯ О КНОПКАХ LTR:\n------------------------\nПоворотная кнопка: Функция 4501\n"},
        {"a paired line pads the left column to 34 and adds two blanks", portableButtons(false), buttons,
         "Коротк.: Функция 4402" + std::string(15, ' ') + "Коротк.: Функция 4404\n"},
        {"a mobile JX heading follows the rule directly", mobileButtons(1, true), buttons,
         rule + "\nИНФОРМАЦИЯ О КНОПКАХ LTR:\n"},
        {"Plain lists the channel buttons", mobileButtons(0, false), buttons,
         "Кнопки каналов                      Кнопка 3\n---------------                     --------\n"
         "Кнопка 1:Функция 7409               Коротк.: Функция 7413\n"
         "Кнопка 2: Функция 7411              Длит.: Функция 7414\n\nКнопка 4:\n---------\n"
         "Коротк.: Функция 7415\nДлит.: Функция 7416\n\n"},
        {"Plain lists no function keys", mobileButtons(0, false), buttons, "Функциональные кнопки", false},
        {"Main lists the function keys", mobileButtons(3, false), buttons,
         "Функциональные кнопки: \n-----------------\nКнопка 1:                           Кнопка 2:\n"},
        {"Main lists no channel buttons", mobileButtons(3, false), buttons, "Кнопки каналов", false},
        {"Popular lists only the programmable block", mobileButtons(1, false), buttons,
         "---------------------------------\nПрограммируемые кнопки: \n"},
        {"Preferred lists only the programmable block", mobileButtons(2, false), buttons,
         "---------------------------------\nПрограммируемые кнопки: \n"},
        {"no control head lists only the programmable block", mobileButtons(4, false), buttons,
         "---------------------------------\nПрограммируемые кнопки: \n"},
        {"infrared buttons never show", mobileButtons(3, true), buttons, "Функция 7417", false},
        {"JX function keys never show", mobileButtons(3, true), buttons, "Функция 7470", false},
        {"a press that does not apply is -",
         [](SummaryTextTest& t) {
             t.root.Add_Part(4400, Buttons({{4401, 4415}}));
             // 4403 is the long press in the left column, beside 4405. "Длит.: -" has 8
             // characters; 26 blanks fill the column to 34 and two more separate it from the right
             // one.
             NotApplicable(t.root.Get_Part(4400), 4403);
         },
         buttons, "Длит.: -                            Длит.: Функция 4405\n"},
        {"records without a number and with a one-blank name give the fixed lines only",
         phoneList({{" ", ""}, {" ", ""}}), phones,
         "\nСПИСОК ТЕЛЕФОНОВ:\n-----------\n#   Имя              Номер телефона\n-   ----------------  ----------------\n\n" +
             rule + "\n"},
        {"no phone list gives the fixed lines", [](SummaryTextTest&) {}, phones,
         "Номер телефона\n-   ----------------  ----------------\n\n" + rule + "\n"},
        {"an empty record still gives its position", phoneList({{"", ""}}), phones, "----------------\n1   \n\n"},
        {"a one-blank name with a number gives sixteen blanks", phoneList({{" ", "123"}}), phones,
         "1   " + std::string(17, ' ') + sixteenBlanks.substr(0, 1) + "123\n"},
        {"records from 10 on have no blank after the number",
         phoneList({{"A", "1"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""},
                    {"B", "2"}}),
         phones, "1   A                 1\n"},
        {"record 10 starts its name at 4",
         phoneList({{"A", "1"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""},
                    {"B", "2"}}),
         phones, "\n10  B                 2\n"},
        {"a name of 16 or more gets no blanks", phoneList({{"ИМЯ ИЗ ШЕСТНАДЦАТИ", "99"}}), phones,
         "1   ИМЯ ИЗ ШЕСТНАДЦАТИ  99\n"},
    };
    for (const Case& c : cases) {
        // Called by hand so that each case starts with an empty root and default capabilities; a
        // region or button set from one case would otherwise leak into the next. The framework has
        // already called it once before the body, which does no harm because it ends the old
        // capability scope before making a new one.
        SetUp();
        // The database must be filled before the builder runs, as the section is made from what
        // the root holds at that moment.
        c.setup(*this);
        CPrintSummaryDlg dialog;
        const std::string text = Readable(c.build(dialog));
        if (c.present)
            EXPECT_NE(text.find(c.text), std::string::npos) << c.what << "\n" << win::Cp1251ToUtf8(text);
        else
            EXPECT_EQ(text.find(c.text), std::string::npos) << c.what << "\n" << win::Cp1251ToUtf8(text);
        // The framework calls it once more after the test; by then the scope is empty and the root
        // is just cleared again.
        TearDown();
    }
}

TEST_F(SummaryTextTest, MixedZonesReadKindAndNumberFromThePersonalityText)
{
    caps.ltrCapable = 1;
    caps.ergoType = 1;
    cnvPers = AddSet(root, 4200, CnvPerPrototype(), 3);
    // A name of its own makes personality 3 recognisable, as the others share the prototype's
    // "КАНАЛ".
    Put(Rec(cnvPers, 3), 4207, "ТРЕТИЙ");
    sites = AddSet(root, 5300, SitePrototype(), 1);
    ltrPers = AddSet(root, 5100, LtrPerPrototype(0), 12);
    Put(Rec(ltrPers, 12), 5101, "1", 1);
    // The prototype has this field true, so "Скан. всех групп: Нет" can come from personality 12
    // and no other.
    Put(Rec(ltrPers, 12), 5107, false);
    zones = AddSet(root, 5400, ZonePrototype(4), 1);
    const CDbRecSet channels(Rec(zones, 1).Get_Part(5401));
    Put(Rec(channels, 1), 5407, "");                      // first without text: no kind, "-"
    // The list index is 1 although the text says 3, and likewise for JX-12 below. A builder that
    // went by the index would show personality 1 and fail the checks.
    Put(Rec(channels, 2), 5407, "Конвенциональн-3", 1);
    Put(Rec(channels, 3), 5407, "");                      // repeats conventional 3
    Put(Rec(channels, 4), 5407, "Транкинг JX-12", 1);
    CPrintSummaryDlg dialog;
    const std::string text = Readable(dialog.BuildMixedZoneInfo(1));
    // Position 0 ties the passage to the very start: channel 1 has no earlier channel to repeat
    // and shows "-", and channel 2 follows with personality 3.
    EXPECT_EQ(text.find("\n\nКанал1\n-\n\n\nКанал2\nИмя (Псевдоним): ТРЕТИЙ"), 0u) << win::Cp1251ToUtf8(text);
    EXPECT_NE(text.find("\n\nКанал3\nИмя (Псевдоним): ТРЕТИЙ"), std::string::npos) << win::Cp1251ToUtf8(text);
    // The spacing of 25 comes from the site's repeater, which shows that channel 4 was handled as
    // trunked; a conventional one would begin with its name.
    EXPECT_NE(text.find("\nКанал4\nШаг сетки частот канала: 25"), std::string::npos) << win::Cp1251ToUtf8(text);
    EXPECT_NE(text.find("Скан. всех групп: Нет"), std::string::npos) << win::Cp1251ToUtf8(text);
    // No zone heading and no star rule in this layout.
    const std::string all = Readable(dialog.BuildZoneDataSection());
    EXPECT_EQ(all.find("Зона1"), std::string::npos);
    EXPECT_EQ(all.find("Протокол зоны"), std::string::npos);
    EXPECT_EQ(all.find('*'), std::string::npos);
    // The section ends with an empty line. The subtraction relies on a text of at least two
    // characters; a shorter one would make substr throw.
    EXPECT_EQ(all.substr(all.size() - 2), "\n\n");
}

}} // namespace
