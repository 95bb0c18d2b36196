// Section 5 of the summary: the phone list as a table of record number,
// name and phone number.
#include "report/report.h"
#include "report/summary_internal.h"

using namespace summary;

namespace {

constexpr Am_Slot_Key kPhoneNumber = 5720;
constexpr Am_Slot_Key kPhoneName = 5721;

} // namespace

std::string CPrintSummaryDlg::BuildPhoneListSection()
{
    std::string s = kCrLf;
    s += std::string("СПИСОК ТЕЛЕФОНОВ:") + kCrLf + Hyphens(11) + kCrLf;
    s += "#" + std::string(3, ' ') + "Имя" + std::string(14, ' ') + "Номер телефона" + kCrLf;
    s += "-   " + Hyphens(16) + "  " + Hyphens(16) + kCrLf;
    const int records = RootRecordCount(kPhoneList);
    for (int n = 1; n <= records; ++n) {
        const Am_Object record = RootRecord(kPhoneList, n);
        const std::string number = Text(FieldOf(record, kPhoneNumber));
        const std::string name = Text(FieldOf(record, kPhoneName));
        const std::string position = Pad(std::to_string(n), 2) + "  ";
        if (number.empty()) {
            // A one-blank name is how an empty entry comes back from the radio.
            if (name != " ")
                s += position + name + kCrLf;
        } else {
            s += position + Pad(name, 16) + "  " + number + kCrLf;
        }
    }
    s += kCrLf + ReportRule() + kCrLf;
    return s;
}
