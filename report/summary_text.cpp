// The summary dialog's text: the five sections joined in order, and the
// readers and conventions every section shares.
#include "report/report.h"
#include "report/summary_internal.h"

#include "common/doc_state.h"

namespace summary {

const char kCrLf[] = "\r\n";

// The string is built on the first call and lives until the program ends, so callers may keep the
// reference. StarRule works the same way.
const std::string& ReportRule()
{
    static const std::string rule(108, '_');
    return rule;
}

const std::string& StarRule()
{
    static const std::string rule(108, '*');
    return rule;
}

std::string Hyphens(std::size_t n) { return std::string(n, '-'); }

// Fills on the right and never cuts: Pad("abc", 5) adds two spaces, while a text of five or more
// bytes comes back whole and pushes the next column to the right.
std::string Pad(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

Am_Object RootPart(Am_Slot_Key key)
{
    const Am_Object root = DbRoot();
    return root.Valid() ? root.Get_Part(key) : Am_Object();
}

int RecordCount(const Am_Object& owner, Am_Slot_Key setKey)
{
    if (!owner.Valid())
        return 0;
    const Am_Object set = owner.Get_Part(setKey);
    if (!set.Valid() || !CDbRecSet::Is(set))
        return 0;
    return CDbRecSet(set).GetNumberOfRecords();
}

// Records are numbered from 1. RecordCount gives 0 for an invalid owner or a part that is not a
// record set, so the range test also guards the conversion after it. With three records, both 0
// and 4 give an empty object.
Am_Object RecordOf(const Am_Object& owner, Am_Slot_Key setKey, int n)
{
    if (n < 1 || n > RecordCount(owner, setKey))
        return Am_Object();
    return CDbRecSet(owner.Get_Part(setKey)).GetRecord(n);
}

Am_Object RootRecord(Am_Slot_Key setKey, int n)
{
    const Am_Object root = DbRoot();
    return RecordOf(root, setKey, n);
}

int RootRecordCount(Am_Slot_Key setKey) { return RecordCount(DbRoot(), setKey); }

Am_Object FieldOf(const Am_Object& object, Am_Slot_Key key)
{
    return object.Valid() ? object.Get_Part(key) : Am_Object();
}

std::string Text(const Am_Object& field)
{
    if (!field.Valid())
        return {};
    const Am_Value v = field.Get(SLOT_VALUE);
    return v.Valid() ? v.AsString() : std::string();
}

int Index(const Am_Object& field) { return field.Valid() ? field.Get(SLOT_LIST_INDEX).AsInt() : 0; }

long Number(const Am_Object& field) { return field.Valid() ? field.Get(SLOT_VALUE).AsLong() : 0; }

// An unset slot counts as applicable; a set one must hold exactly 1. IsValid treats its own slot
// alike when unset.
bool Applies(const Am_Object& field)
{
    if (!field.Valid())
        return false;
    const Am_Value v = field.Get(SLOT_APPLICABLE);
    return !v.Valid() || v.AsInt() == 1;
}

bool IsValid(const Am_Object& field)
{
    if (!field.Valid())
        return false;
    const Am_Value v = field.Get(SLOT_VALID);
    return !v.Valid() || v.AsBool();
}

// The flag decides how values other than 0 and 1 read: a stored 2 is "Да" with nonZero set and
// "Нет" without it.
std::string YesNo(const Am_Object& field, bool nonZero)
{
    const long v = Number(field);
    return (nonZero ? v != 0 : v == 1) ? "Да" : "Нет";
}

std::string Assigned(const Am_Object& field) { return Index(field) == 1 ? "Нет" : "Да"; }

} // namespace summary

BEGIN_MESSAGE_MAP(CPrintSummaryDlg, CDialog)
    ON_BN_CLICKED(IDC_SUMMARY_PRINT, OnPrintText)
    ON_BN_CLICKED(IDC_SUMMARY_SAVE, OnSaveToFile)
END_MESSAGE_MAP()

CPrintSummaryDlg::CPrintSummaryDlg(CWnd* parent) : CDialog(IDD_PRINT_SUMMARY, parent) { RegisterSummaryResources(); }

CPrintSummaryDlg::~CPrintSummaryDlg() = default;

// The operands fix the order of the text, but C++ leaves the order of the five calls open, so no
// section may count on another having been built before it.
std::string CPrintSummaryDlg::BuildSummaryText()
{
    return BuildGeneralInfoSection() + BuildZoneSummarySection() + BuildZoneDataSection() + BuildButtonSection() +
           BuildPhoneListSection();
}
