// Sections 1-3 of the summary: the radio's identity, the zone counts and
// every zone with its channels.
#include "report/report.h"
#include "report/summary_internal.h"

#include "identity/model_caps.h"

#include <cctype>

using namespace summary;

namespace {

constexpr Am_Slot_Key kSerial = 6302;
constexpr Am_Slot_Key kModelNumber = 6303;
constexpr Am_Slot_Key kFirmware = 6352;
constexpr Am_Slot_Key kZoneChannels = 5401;
constexpr Am_Slot_Key kZoneAlias = 5403;
constexpr Am_Slot_Key kZoneType = 5404;
constexpr Am_Slot_Key kZoneLtrPer = 5405;
constexpr Am_Slot_Key kChannelPer = 5407;
// The channel's conventional personality as a reference: "Нет", then one
// entry per personality, whatever order the display list 5407 has.
constexpr Am_Slot_Key kChannelCnvPer = 5408;

// Only the lengths of these two prefixes are used, to find where the number starts; the text
// itself is not compared. They must stay as long as the prefixes in the channel's display list.
const char kCnvPrefix[] = "Конвенциональн-";
const char kLtrPrefix[] = "Транкинг JX-";

// The first item of the type list is conventional. Anything else, a missing type (index 0)
// included, is treated as LTR throughout the report.
bool IsCnvZone(const Am_Object& zone) { return Index(FieldOf(zone, kZoneType)) == 1; }

// Ends on the hyphens without a line end; the caller adds it.
std::string ZoneHeading(int z, const Am_Object& zone)
{
    return "Зона" + std::to_string(z) + ": " + Text(FieldOf(zone, kZoneAlias)) + kCrLf + Hyphens(24);
}

// The number at the end of a personality's display text: what follows the
// prefix's length, read as leading decimal digits (none: 0).
int TrailingNumber(const std::string& text, std::size_t prefixLength)
{
    // "Транкинг JX-12" has a prefix of 12 characters, so reading starts at the "1" and gives 12. A
    // text no longer than the prefix has no number and gives 0, which names no record.
    if (text.size() <= prefixLength)
        return 0;
    int n = 0;
    // The cast matters: Cyrillic letters are negative where char is signed, and isdigit is
    // undefined for such values.
    for (std::size_t i = prefixLength; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        n = n * 10 + (text[i] - '0');
        // Stops a long run of digits before the int can overflow: n is at most 1000000 when
        // another digit is taken.
        if (n > 1000000)
            break;
    }
    return n;
}

} // namespace

std::string CPrintSummaryDlg::BuildGeneralInfoSection()
{
    const Am_Object info = RootPart(kRadInfo);
    std::string s = "ОБЩАЯ ИНФОРМАЦИЯ О РАДИОСТАНЦИИ:";
    s += kCrLf + Hyphens(26) + kCrLf;
    s += "Серийный номер:  " + Text(FieldOf(info, kSerial)) + "          Версия микро-ПО радиостанции: " +
         Text(FieldOf(info, kFirmware)) + kCrLf;
    s += std::string("Номер модели:  ") + ModelRegionPrefix(CurrentModelCaps().regionId) +
         Text(FieldOf(info, kModelNumber)) + kCrLf;
    s += kCrLf;
    s += ReportRule() + kCrLf;
    return s;
}

std::string CPrintSummaryDlg::BuildZoneSummarySection()
{
    const int total = RootRecordCount(kZones);
    int conventional = 0;
    // Only conventional zones are counted and the rest are reported as LTR: with 5 zones, 2 of
    // them conventional, the LTR figure is 3.
    for (int z = 1; z <= total; ++z)
        if (IsCnvZone(RootRecord(kZones, z)))
            ++conventional;
    std::string s = kCrLf;
    s += std::string("СВОДКА ЗОНЫ:") + kCrLf + Hyphens(13) + kCrLf;
    s += "Всего запрограммировано зон:" + std::to_string(total) + kCrLf;
    s += Hyphens(23) + kCrLf;
    s += "Зоны LTR: " + std::to_string(total - conventional) + "           Конвенциональные зоны: " +
         std::to_string(conventional) + kCrLf;
    // The rule is left without a line end; the zone data section opens with two.
    s += kCrLf + ReportRule();
    return s;
}

std::string CPrintSummaryDlg::BuildZoneDataSection()
{
    std::string s = std::string(kCrLf) + kCrLf + "ДАННЫЕ О ЗОНЕ:" + kCrLf + Hyphens(12) + kCrLf + kCrLf;
    // On such a model the kind belongs to each channel, not to the zone, so the mixed text
    // replaces the zone heading, the protocol line and the star rule as well.
    const bool mixed = ModelIsLtrPopular();
    const int zones = RootRecordCount(kZones);
    for (int z = 1; z <= zones; ++z) {
        const Am_Object zone = RootRecord(kZones, z);
        if (mixed)
            s += BuildMixedZoneInfo(z);
        else if (IsCnvZone(zone))
            s += ZoneHeading(z, zone) + kCrLf + "Протокол зоны: " + " Конвенциональн." + kCrLf +
                 "Информация о канале: " + kCrLf + Hyphens(20) + BuildCnvZoneInfo(z);
        else
            s += ZoneHeading(z, zone) + kCrLf + "Протокол зоны: " + " LTR" + kCrLf + BuildLtrZoneInfo(z);
        s += std::string(kCrLf) + kCrLf;
    }
    return s;
}

std::string CPrintSummaryDlg::BuildLtrZoneInfo(int zone)
{
    // This list has no "none" item to skip: the index is the personality's record number, and 0
    // from a missing zone or field gives "-".
    const int personality = Index(FieldOf(RootRecord(kZones, zone), kZoneLtrPer));
    return BuildLtrChannelInfo(personality) + kCrLf + kCrLf + StarRule();
}

std::string CPrintSummaryDlg::BuildCnvZoneInfo(int zone)
{
    const Am_Object record = RootRecord(kZones, zone);
    std::string s;
    const int channels = RecordCount(record, kZoneChannels);
    for (int c = 1; c <= channels; ++c) {
        const int reference = Index(FieldOf(RecordOf(record, kZoneChannels, c), kChannelCnvPer));
        // Item 1 is "Нет", so reference 3 means personality 2. References 0 and 1 both become 0,
        // which prints as "-".
        const int personality = reference > 1 ? reference - 1 : 0;
        // The line end comes first because the caller stops right after its hyphens.
        s += kCrLf + BuildCnvChannelInfo(c, personality);
    }
    return s + kCrLf + kCrLf + StarRule();
}

std::string CPrintSummaryDlg::BuildMixedZoneInfo(int zone)
{
    const Am_Object record = RootRecord(kZones, zone);
    std::string s;
    // A first channel without a personality text has no kind of its own: it
    // shows as a channel of no personality ("-").
    bool conventional = true;
    // Both the number and the kind outlive a pass of the loop: a channel with an empty text is
    // shown with those of the channel before it.
    int number = 0;
    const int channels = RecordCount(record, kZoneChannels);
    for (int c = 1; c <= channels; ++c) {
        const std::string text = Text(FieldOf(RecordOf(record, kZoneChannels, c), kChannelPer));
        if (!text.empty()) {
            // The first byte alone decides: any text that does not begin with this letter is read
            // as a JX personality. Without the cast a signed char would never equal 0xCA.
            conventional = static_cast<unsigned char>(text[0]) == 0xCA;  // "К"
            number = TrailingNumber(text, conventional ? sizeof kCnvPrefix - 1 : sizeof kLtrPrefix - 1);
        }
        s += kCrLf;
        // The conventional text brings its own channel line, while the JX text has none, so it is
        // written here for that case.
        if (conventional)
            s += kCrLf + BuildCnvChannelInfo(c, number);
        else
            s += "Канал" + std::to_string(c) + kCrLf + BuildLtrChannelInfo(number);
    }
    return s;
}
