// The channel details of the zone-data section: a JX personality with its
// repeater, Zuv systems and talk groups, and a conventional personality as
// a numbered channel.
#include "report/report.h"
#include "report/summary_internal.h"

#include "conventional/cnvper_db.h"

#include <cstdio>

using namespace summary;

namespace {

// JX personality and its groups.
constexpr Am_Slot_Key kSite = 5101;
constexpr Am_Slot_Key kHomeRepeater = 5102;
constexpr Am_Slot_Key kScanAll = 5107;
constexpr Am_Slot_Key kLtrScanList = 5112;
constexpr Am_Slot_Key kLtrPhone = 5115;
constexpr Am_Slot_Key kRxSystem = 5119;
constexpr Am_Slot_Key kTxSystem = 5121;
// This record set hangs under each personality, not under the root; the kGroup keys below are
// fields of its records.
constexpr Am_Slot_Key kGroups = 5133;
constexpr Am_Slot_Key kGroupAlias = 5134;
constexpr Am_Slot_Key kGroupRxLow = 5135;
constexpr Am_Slot_Key kGroupRxHigh = 5136;
constexpr Am_Slot_Key kGroupTx = 5139;
constexpr Am_Slot_Key kGroupCallLight = 5143;
constexpr Am_Slot_Key kGroupInterconnect = 5144;
constexpr Am_Slot_Key kGroupAutoScan = 5146;
constexpr Am_Slot_Key kGroupSignalling = 5152;
// Site repeaters.
constexpr Am_Slot_Key kRepeaters = 5301;
constexpr Am_Slot_Key kRptrInterconnect = 5316;
constexpr Am_Slot_Key kRptrSpacing = 5317;
constexpr Am_Slot_Key kRptrExpansion = 5323;
// Zuv systems.
constexpr Am_Slot_Key kZuvPttIdType = 6502;
constexpr Am_Slot_Key kZuvPrimaryId = 6507;
constexpr Am_Slot_Key kZuvGroupId = 6508;
constexpr Am_Slot_Key kZuvRadioCheck = 6509;
constexpr Am_Slot_Key kZuvRindo = 6517;
constexpr Am_Slot_Key kZuvCallAlert = 6518;
// Conventional personality.
constexpr Am_Slot_Key kAlias = 4207;
constexpr Am_Slot_Key kRxSquelch = 4208;
constexpr Am_Slot_Key kRxRuvioFreq = 4209;
constexpr Am_Slot_Key kRxRuvioCode = 4210;
constexpr Am_Slot_Key kRxNemraCode = 4211;
constexpr Am_Slot_Key kTxSquelch = 4212;
constexpr Am_Slot_Key kTxRuvioFreq = 4213;
constexpr Am_Slot_Key kTxRuvioCode = 4214;
constexpr Am_Slot_Key kTxNemraCode = 4215;
constexpr Am_Slot_Key kRxFreq = 4216;
constexpr Am_Slot_Key kTxFreq = 4217;
constexpr Am_Slot_Key kTalkaround = 4218;
constexpr Am_Slot_Key kVox = 4219;
constexpr Am_Slot_Key kPower = 4223;
constexpr Am_Slot_Key kCnvScanList = 4239;
constexpr Am_Slot_Key kCnvPhone = 4240;
constexpr Am_Slot_Key kExpansion = 4242;
constexpr Am_Slot_Key kSpacing = 4244;

// Lowercase hexadecimal without leading zeros: 31 gives "1f". Only zero gets a fixed-width form,
// which the caller supplies because the ids differ in width.
std::string Hex(long value, const char* zero)
{
    if (value == 0)
        return zero;
    // Room for the 16 digits of a 64-bit value and the terminating null.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(value));
    return buffer;
}

// Shortens the list's text to fit the summary. The match is on the exact wording, so a list text
// that is reworded elsewhere falls through to "Выкл.", as does an empty text.
std::string Expansion(const std::string& text)
{
    if (text == "Расширение низк. уровня") return "Расш. низк. уровня";
    if (text == "Полное расширение") return "Полн.";
    if (text == "Режим АРУ") return "АРУ";
    return "Выкл.";
}

// The format must take exactly one double. Output longer than the buffer is cut, not overrun.
std::string Decimals(double value, const char* format)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The field's text-or-"-" views.
std::string NumberOr(const Am_Object& f) { return Applies(f) ? std::to_string(Number(f)) : "-"; }
std::string TextOr(const Am_Object& f) { return Applies(f) ? Text(f) : "-"; }
// Only the value 1 reads as "Да" here; the conventional channel below accepts any value but 0.
std::string YesNoOr(const Am_Object& f) { return Applies(f) ? YesNo(f) : "-"; }

// The Zuv system a signalling list points at (index k > 1: system k - 1);
// null for none and for a system that is not there.
Am_Object ZuvSystem(const Am_Object& listField)
{
    // Item 1 of the list is "none", so item 3 means system record 2. An absent field reads as
    // index 0 and also ends as null.
    const int index = Index(listField);
    return index > 1 ? RootRecord(kZuvSystems, index - 1) : Am_Object();
}

std::string Squelch(const Am_Object& per, Am_Slot_Key type, Am_Slot_Key ruvioCode, Am_Slot_Key ruvioFreq,
                    Am_Slot_Key nemraCode)
{
    const Am_Object field = FieldOf(per, type);
    if (!Applies(field))
        return "-";
    // The kind by its place in the personality's own list ("CSQ", "RUVIO",
    // "NEMRA"), written as the list shows it.
    const std::string kind = Text(field);
    // The list's own text comes first, then the code and the frequency with one decimal, joined by
    // commas without blanks: a frequency of 67 is written "67.0".
    if (Index(field) == CNVPER_SQ_RUVIO)
        return kind + "," + Text(FieldOf(per, ruvioCode)) + "," +
               Decimals(FieldOf(per, ruvioFreq).Get(SLOT_VALUE).AsDouble(), "%.1f");
    if (Index(field) == CNVPER_SQ_NEMRA)
        return kind + ", " + Text(FieldOf(per, nemraCode));
    return kind;
}

} // namespace

std::string CPrintSummaryDlg::BuildLtrChannelInfo(int ltrPersonality)
{
    // Callers pass 0 when a zone or channel names no personality; that finds no record and gives
    // the single "-" line.
    const Am_Object per = RootRecord(kLtrPers, ltrPersonality);
    if (!per.Valid())
        return std::string("-") + kCrLf;

    // The list index is used as the site's record number as it is, with no "none" item to
    // subtract.
    const int site = Index(FieldOf(per, kSite));
    const Am_Object homeField = FieldOf(per, kHomeRepeater);
    std::string home;
    Am_Object repeater;
    // The home repeater's number is also its record number within the site. When the field is not
    // valid the number stays blank and the repeater null, so the three repeater values below keep
    // their "-".
    if (IsValid(homeField)) {
        home = std::to_string(Number(homeField));
        repeater = RecordOf(RootRecord(kLtrSites, site), kRepeaters, static_cast<int>(Number(homeField)));
    }
    std::string spacing = "-", expansion = "-", interconnect = "-";
    if (repeater.Valid()) {
        const Am_Object s = FieldOf(repeater, kRptrSpacing);
        const Am_Object e = FieldOf(repeater, kRptrExpansion);
        const Am_Object i = FieldOf(repeater, kRptrInterconnect);
        // On a repeater that exists, a spacing that does not apply shows "-", while expansion and
        // interconnect show nothing. A "-" in those two therefore means that no repeater was
        // found.
        spacing = Applies(s) ? Text(s) : "-";
        expansion = Applies(e) ? Expansion(Text(e)) : "";
        interconnect = Applies(i) ? YesNo(i) : "";
    }
    const Am_Object scanAll = FieldOf(per, kScanAll), scan = FieldOf(per, kLtrScanList),
                    phone = FieldOf(per, kLtrPhone);
    const std::string scanAllText = Applies(scanAll) ? YesNo(scanAll) : "-";
    const std::string scanText = Applies(scan) ? Assigned(scan) : "-";
    const std::string phoneText = Applies(phone) ? Assigned(phone) : "-";

    // The transmit system supplies only its id and the PTT ID type, the receive system all the
    // rest. The two are looked up separately, so one may be missing while the other is shown.
    std::string txId = "-", ptt = "-", rxId = "-", groupId = "-", alert = "-", rindo = "-", radioCheck = "-";
    if (const Am_Object tx = ZuvSystem(FieldOf(per, kTxSystem)); tx.Valid()) {
        txId = Hex(Number(FieldOf(tx, kZuvPrimaryId)), "0000");
        ptt = Text(FieldOf(tx, kZuvPttIdType));
    }
    if (const Am_Object rx = ZuvSystem(FieldOf(per, kRxSystem)); rx.Valid()) {
        rxId = Hex(Number(FieldOf(rx, kZuvPrimaryId)), "0000");
        groupId = Hex(Number(FieldOf(rx, kZuvGroupId)), "000");
        // A list and not a flag: its first item means no alert, hence the index test in place of
        // YesNo.
        alert = Index(FieldOf(rx, kZuvCallAlert)) > 1 ? "Да" : "Нет";
        rindo = YesNo(FieldOf(rx, kZuvRindo));
        radioCheck = YesNo(FieldOf(rx, kZuvRadioCheck));
    }

    // The second column starts after 34 characters and the third after 63 (34 + 29), as long as
    // the texts before them fit.
    const auto line = [](const std::string& a, const std::string& b, const std::string& c) {
        return Pad(a, 34) + Pad(b, 29) + c + kCrLf;
    };
    std::string s;
    s += line("Шаг сетки частот канала: " + spacing, "Сайт системы: " + std::to_string(site),
              "ID Zuv прием/передача: " + rxId + "/" + txId);
    s += line("Скан. всех групп: " + scanAllText, "ID баз. ретранслятора: " + home, "ID группы Zuv: " + groupId);
    s += line("Сканирование: " + scanText, "Интеркон. ретр.: " + interconnect, "PTT ID Zuv: " + ptt);
    s += line("Тип расшир.: " + expansion, "", "Оповещение о вызове: " + alert);
    s += line("Тел.: " + phoneText, "", "Селект. вызов: " + rindo);
    // The extra line end leaves an empty line before the group table.
    s += line("", "", "Проверка радиостанции: " + radioCheck) + kCrLf;

    s += std::string("Информация о разг. группе:") + kCrLf + Hyphens(26) + kCrLf;
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    // The two heading lines, the rules and the rows share the column widths 3, 21, 12, 9, 9, 19,
    // 16 and 10, with the last column open. Here "Передача" is 8 characters plus 4 blanks, which
    // makes 12. Change a width in all four places together.
    s += "#" + blanks(2) + "Имя (Псевдоним)" + blanks(6) + "Передача" + blanks(4) + "Прием" + blanks(4) + "Прием" +
         blanks(4) + "Вызов" + blanks(14) + "Авто" + blanks(12) + "Интер-" + blanks(4) + "Сигналинг" + kCrLf;
    s += blanks(24) + "ID" + blanks(10) + "Низк." + blanks(4) + "Выс." + blanks(5) + "Свет. индикация" + blanks(4) +
         "Сканирование" + blanks(4) + "Соед. " + blanks(4) + "Вкл." + kCrLf;
    // The same widths again, each as hyphens plus a gap: 16 + 5 = 21, 8 + 4 = 12, 5 + 4 = 9, 15 +
    // 4 = 19, 12 + 4 = 16, 6 + 4 = 10.
    s += "-  " + Hyphens(16) + "     " + Hyphens(8) + "    " + Hyphens(5) + "    " + Hyphens(5) + "    " +
         Hyphens(15) + "    " + Hyphens(12) + "    " + Hyphens(6) + "    " + Hyphens(9) + kCrLf;

    const int groups = RecordCount(per, kGroups);
    for (int g = 1; g <= groups; ++g) {
        const Am_Object group = RecordOf(per, kGroups, g);
        // Each row begins with its line end instead of closing with one. The first row thus leaves
        // an empty line under the rules, and the last stays open for the caller to end. A
        // personality without groups shows just the headings.
        s += kCrLf + Pad(std::to_string(g), 3) + Pad(TextOr(FieldOf(group, kGroupAlias)), 21) +
             Pad(NumberOr(FieldOf(group, kGroupTx)), 12) + Pad(NumberOr(FieldOf(group, kGroupRxLow)), 9) +
             Pad(NumberOr(FieldOf(group, kGroupRxHigh)), 9) + Pad(YesNoOr(FieldOf(group, kGroupCallLight)), 19) +
             Pad(YesNoOr(FieldOf(group, kGroupAutoScan)), 16) + Pad(YesNoOr(FieldOf(group, kGroupInterconnect)), 10) +
             YesNoOr(FieldOf(group, kGroupSignalling));
    }
    return s;
}

std::string CPrintSummaryDlg::BuildCnvChannelInfo(int channel, int cnvPersonality)
{
    // The channel line is written before the personality is looked up, so a channel without one
    // still shows its number, with "-" below it.
    std::string s = "Канал" + std::to_string(channel) + kCrLf;
    const Am_Object per = RootRecord(kCnvPers, cnvPersonality);
    if (!per.Valid())
        return s + "-" + kCrLf;

    // Runs the view only on a field that applies, so the views below need no check of their own;
    // otherwise the value is "-".
    const auto value = [&](Am_Slot_Key key, auto&& view) {
        const Am_Object f = FieldOf(per, key);
        return Applies(f) ? std::string(view(f)) : std::string("-");
    };
    const auto text = [](const Am_Object& f) { return Text(f); };
    // Always five decimals: 450.0125 is written "450.01250".
    const auto mhz = [](const Am_Object& f) { return Decimals(f.Get(SLOT_VALUE).AsDouble(), "%.5f"); };
    const auto yesNo = [](const Am_Object& f) { return YesNo(f, true); };
    const auto assigned = [](const Am_Object& f) { return Assigned(f); };
    const auto expansion = [](const Am_Object& f) { return Expansion(Text(f)); };

    // Squelch is prepared apart from the other values because it combines up to three fields,
    // which the one-field helper cannot do.
    const std::string txSquelch = Squelch(per, kTxSquelch, kTxRuvioCode, kTxRuvioFreq, kTxNemraCode);
    const std::string rxSquelch = Squelch(per, kRxSquelch, kRxRuvioCode, kRxRuvioFreq, kRxNemraCode);
    // The pads only keep neighbouring values apart; longer values are not cut. Every line here
    // closes with its own line end, unlike the JX text, whose last group row is left open.
    s += "Имя (Псевдоним): " + Pad(value(kAlias, text), 18) + "ШП передачи: " + Pad(txSquelch, 13) + "Тел.: " +
         value(kCnvPhone, assigned) + kCrLf;
    s += "Част. передачи: " + Pad(value(kTxFreq, mhz), 17) + "Шаг сетки частот канала: " +
         Pad(value(kSpacing, text), 13) + "Мощность: " + value(kPower, text) + kCrLf;
    s += "Част. приема: " + Pad(value(kRxFreq, mhz), 17) + "Прямая связь: " + Pad(value(kTalkaround, yesNo), 12) +
         "Тип расшир.: " + value(kExpansion, expansion) + kCrLf;
    s += "ШП приема: " + Pad(rxSquelch, 14) + "Vox: " + Pad(value(kVox, yesNo), 19) + "Сканирование: " +
         value(kCnvScanList, assigned) + kCrLf;
    return s;
}
