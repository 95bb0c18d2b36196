// The phone list: the list the user edits (5719), its codeplug side (5723)
// and the conversions between them before a pack and after a load.
#include "tones/phone.h"
#include "tones/tones.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/xfer_text.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/msgbox.h"

#include <algorithm>

namespace {

// Keeps two record sets in step: the list the user edits and its codeplug image, which has one
// extra row in front, so entry k is always row k + 1. Before a pack, PreparePhoneListForPack
// encodes the user's entries into the image; after both blocks are loaded, FixupPhoneListAfterLoad
// decodes them back. FixupPhoneListCountAfterLoad must come after that, since it cuts the list to
// what the model allows. The validity formulas also shorten over-long texts while checking them.
constexpr UINT kWindow = 36003;
constexpr std::size_t kCodeLength = 16;
// Must stay exactly kCodeLength characters long. DecodePhoneNumber turns it into an empty number.
const char* const kEmptyCode = "????????????????";

std::string Text(const Am_Value& v) { return v.Exists() ? v.AsString() : std::string(); }

Am_Object TextField(int maxLength)
{
    Am_Object field = qelStringObj.Create().Set(SLOT_VALUE, std::string());
    field.Set(SLOT_MAX_LENGTH, maxLength);
    return field;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '-' || c == 'P'; }

bool IsAliasByte(unsigned char b, bool russian)
{
    // Shuts out control characters, '$', '@' and the six characters from '[' to the backquote; the
    // space passes.
    if (b < 0x20 || b == 0x24 || b == 0x40 || (b >= 0x5B && b <= 0x60))
        return false;
    if (!russian)
        return b <= 0x7A;
    // The upper bound is exclusive: 0xDF passes, 0xE0 does not.
    return b != 0xA8 && b != 0xB8 && b < 0xE0;
}

// Cuts the field's text to limit characters (written back) and returns it.
std::string CutTo(Am_Constraint_Context& cc, Am_Object& self, std::size_t limit)
{
    std::string text = Text(self.Get(cc, SLOT_VALUE));
    // Writes back only when something was cut, so a text that fits is left untouched. Length
    // therefore never makes a field invalid: a 20-character number becomes its first 16 and is
    // then judged by its characters.
    if (text.size() > limit) {
        text.resize(limit);
        self.Set(SLOT_VALUE, text);
    }
    return text;
}

#define PHONE_FORMULA(name, ...)                                                                                  \
    Am_Formula name([]([[maybe_unused]] Am_Constraint_Context& cc, Am_Object& self) -> Am_Value __VA_ARGS__, #name)

// Despite the name, true means valid: the result goes into SLOT_VALID. An empty number passes, as
// all_of is true for no characters.
PHONE_FORMULA(bIsPhoneNumberTooLong, {
    const std::string number = CutTo(cc, self, kCodeLength);
    return std::all_of(number.begin(), number.end(), IsNumberChar);
});

PHONE_FORMULA(bIsPhoneAliasTooLong, {
    const std::string alias = CutTo(cc, self, static_cast<std::size_t>(GetModelMaxAliasLen()));
    const bool russian = CurrentModelCaps().russianSupport != 0;
    return std::all_of(alias.begin(), alias.end(),
                       [&](char c) { return IsAliasByte(static_cast<unsigned char>(c), russian); });
});

// Yields the list's maximum and, as a side effect, fits the records to the limits. With a maximum
// of 9 and 12 records it deletes record 10 three times, and it stops if a deletion is refused.
// With limits {25, 25} and one record it adds 24.
PHONE_FORMULA(updatePhoneListRecNum, {
    const auto [minimum, maximum] =
        PhoneListLimits(ModelIsMainErgo(), nKeypadType(cc, self).AsInt(), bPlainApplicable(cc, self).AsBool(),
                        bPopularApplicable(cc, self).AsBool(), bPreferredApplicable(cc, self).AsBool());
    const CDbRecSet list(self);
    while (list.GetNumberOfRecords() > maximum)
        if (!list.DeleteRecords(maximum + 1, 1))
            break;
    list.SetMinRecords(std::min(minimum, maximum));
    if (list.GetNumberOfRecords() < minimum) {
        // The ceiling has to be in place before records are added up to the minimum.
        list.SetMaxRecords(maximum);
        list.AddRecordsAtEnd(minimum - list.GetNumberOfRecords());
    }
    list.SetMinRecords(minimum);
    return maximum;
});

CDbRecSet UserList() { return CDbRecSet(DbPart(PHONELIST_RECSET)); }
CDbRecSet CpList() { return CDbRecSet(DbPart(PHONELISTCP_RECSET)); }

} // namespace

// Translates a number into code characters and pads it with '?': "120-5" becomes "12:=5" and
// eleven '?'. A character with no code also becomes '?', which decoding reads as a gap. Longer
// input is not cut here; the field's validity formula does that.
std::string EncodePhoneNumber(const std::string& number)
{
    std::string code;
    for (char c : number) {
        switch (c) {
        case '0': code += ':'; break;
        case '*': code += ';'; break;
        case '#': code += '<'; break;
        case '-': code += '='; break;
        case 'P': code += '>'; break;
        default: code += (c >= '1' && c <= '9') ? c : '?'; break;
        }
    }
    if (code.size() < kCodeLength)
        code.append(kCodeLength - code.size(), '?');
    return code;
}

std::string DecodePhoneNumber(const std::string& code, bool* gaps)
{
    if (gaps)
        *gaps = false;
    // Two leading '?' mean no number, whatever follows, and no gap is reported. A single one is
    // only a gap: "?5" gives "5".
    if (code.size() >= 2 && code[0] == '?' && code[1] == '?')
        return {};
    std::string number;
    bool skipped = false;
    for (std::size_t i = 0; i < std::min(code.size(), kCodeLength); ++i) {
        char out = 0;
        switch (code[i]) {
        case ':': out = '0'; break;
        case ';': out = '*'; break;
        case '<': out = '#'; break;
        case '=': out = '-'; break;
        case '>': out = 'P'; break;
        default: out = (code[i] >= '1' && code[i] <= '9') ? code[i] : 0; break;
        }
        if (!out) {
            skipped = true;
            continue;
        }
        // A gap counts only once a valid character follows it: "12?4" gives "124" with gaps set,
        // while the '?' padding after "124" reports nothing.
        if (skipped && gaps)
            *gaps = true;
        number += out;
    }
    return number;
}

// Returns {minimum, maximum}; the first matching rule wins. With k == 2, popular or plain gives
// {1, 9} even if preferred is also set, and preferred alone gives {25, 25}.
std::pair<int, int> PhoneListLimits(bool mainErgo, int k, bool plain, bool popular, bool preferred)
{
    if (mainErgo)
        return {1, 25};
    if (k == 2 && (popular || plain))
        return {1, 9};
    if (preferred && k == 1)
        return {1, 25};
    if (preferred && k == 2)
        return {25, 25};
    return {1, 1};
}

void RegisterPhoneListSlotKeys(int, int)
{
    RegisterPhoneStrings();
    Am_Register_Slot_Key(PHONELIST_RECSET, MakeSlotKeyName(9572, 0));
    Am_Register_Slot_Key(PHONELIST_NUMBER, MakeSlotKeyName(9572, 9573));
    Am_Register_Slot_Key(PHONELIST_ALIAS, MakeSlotKeyName(9572, 9574));
}

void RegisterPhoneListCpSlotKeys(int, int)
{
    RegisterPhoneStrings();
    Am_Register_Slot_Key(PHONELISTCP_RECSET, MakeSlotKeyName(9602, 0));
    Am_Register_Slot_Key(PHONELISTCP_NUMBER, MakeSlotKeyName(9602, 9575));
    Am_Register_Slot_Key(PHONELISTCP_ALIAS, MakeSlotKeyName(9602, 9601));
}

Am_Object DefinePhoneListDb()
{
    Am_Object entry = qelValueHolder.Create("Список телефонов");
    entry.Add_Part(PHONELIST_NUMBER, TextField(static_cast<int>(kCodeLength)));
    entry.Add_Part(PHONELIST_ALIAS, TextField(GetModelMaxAliasLen()));
    const std::pair<Am_Slot_Key, const Am_Formula*> checks[] = {{PHONELIST_NUMBER, &bIsPhoneNumberTooLong},
                                                                {PHONELIST_ALIAS, &bIsPhoneAliasTooLong}};
    for (const auto& [key, formula] : checks) {
        const Am_Object field = entry.Get_Part(key);
        field.Remove_Constraint(SLOT_VALID);
        field.Set_Single_Constraint_Mode(SLOT_VALID, true);
        field.Set(SLOT_VALID, *formula);
        // Switched off last, so that a later plain Set of the slot does not remove the formula.
        field.Set_Single_Constraint_Mode(SLOT_VALID, false);
    }
    const Am_Object alias = entry.Get_Part(PHONELIST_ALIAS);
    alias.Set(SLOT_APPLICABLE, displayApplicable);
    alias.Set(SLOT_EDITABLE, displayApplicable);
    udSetCtrlRepSlot(entry, PHONELIST_NUMBER, kWindow, 1);
    udSetCtrlRepSlot(entry, PHONELIST_ALIAS, kWindow, 2);
    return CDbRecSet::Make(1, 25, entry);
}

Am_Object DefinePhoneListCpDb()
{
    Am_Object row = qelValueHolder.Create("Версия БП списка телефонов");
    // A row holds the code the codeplug stores for no number: a model whose
    // codeplug has the alias rows but no number rows reads its rows back so.
    row.Add_Part(PHONELISTCP_NUMBER,
                 TextField(static_cast<int>(kCodeLength)).Set(SLOT_VALUE, std::string(kEmptyCode)));
    row.Add_Part(PHONELISTCP_ALIAS, TextField(GetModelMaxAliasLen()));
    // Twenty-five entries plus the version row.
    return CDbRecSet::Make(1, 26, row);
}

// The version row (row 1) is this codeplug's own and goes back as it came;
// a codeplug made here gets the empty code.
void PreparePhoneListForPack()
{
    const CDbRecSet user = UserList();
    const CDbRecSet cp = CpList();
    if (!user.Valid() || !cp.Valid())
        return;
    Am_Edit_Scope scope;
    // The rows are written over the records the codeplug was read into (they
    // keep the bytes no field describes, and a row nobody changed goes back
    // as read); only the count is fitted to the user's list.
    cp.SetMinRecords(1);
    const int n = user.GetNumberOfRecords();
    // Keeps the version row and n entry rows: with n = 3, rows 1 to 4 stay and deletion starts at
    // row 5.
    if (cp.GetNumberOfRecords() > n + 1)
        cp.DeleteRecords(n + 2, cp.GetNumberOfRecords() - n - 1);
    // Set after the surplus is gone and before rows are added, so the ceiling fits both steps.
    cp.SetMaxRecords(n + 1);
    const Am_Object version = cp.GetRecord(1).Get_Object(PHONELISTCP_NUMBER);
    if (Text(version.Get(SLOT_VALUE)).size() != kCodeLength)
        version.Set(SLOT_VALUE, std::string(kEmptyCode));
    const bool russian = CurrentModelCaps().russianSupport != 0;
    const std::size_t aliasLength = static_cast<std::size_t>(GetModelMaxAliasLen());
    if (cp.GetNumberOfRecords() < n + 1)
        cp.AddRecordsAtEnd(n + 1 - cp.GetNumberOfRecords());
    for (int k = 1; k <= n; ++k) {
        const Am_Object entry = user.GetRecord(k);
        const Am_Object row = cp.GetRecord(k + 1);
        row.Get_Object(PHONELISTCP_NUMBER)
            .Set(SLOT_VALUE, EncodePhoneNumber(Text(entry.Get_Object(PHONELIST_NUMBER).Get(SLOT_VALUE))));
        dbNoteCopiedFrom(row.Get_Object(PHONELISTCP_NUMBER), entry.Get_Object(PHONELIST_NUMBER));
        std::string alias = Text(entry.Get_Object(PHONELIST_ALIAS).Get(SLOT_VALUE));
        // An empty alias is stored as one space and skips the Cyrillic conversion.
        if (alias.empty())
            alias = " ";
        else if (russian)
            alias = CyrillicAliasToRadio(alias, aliasLength);
        row.Get_Object(PHONELISTCP_ALIAS).Set(SLOT_VALUE, alias);
        dbNoteCopiedFrom(row.Get_Object(PHONELISTCP_ALIAS), entry.Get_Object(PHONELIST_ALIAS));
    }
}

void FixupPhoneListAfterLoad()
{
    const CDbRecSet user = UserList();
    const CDbRecSet cp = CpList();
    if (!user.Valid() || !cp.Valid())
        return;
    Am_Edit_Scope scope;
    const int rows = cp.GetNumberOfRecords();
    // A codeplug without entry rows still leaves the list its one record.
    const int entries = std::max(rows - 1, 1);
    // The ceiling first covers both the present and the wanted count, so the additions fit; it is
    // narrowed to the loaded count afterwards.
    user.SetMaxRecords(std::max(entries, user.GetNumberOfRecords()));
    if (entries > user.GetNumberOfRecords())
        user.AddRecordsAtEnd(entries - user.GetNumberOfRecords());
    user.SetMaxRecords(entries);
    const bool russian = CurrentModelCaps().russianSupport != 0;
    const std::size_t aliasLength = static_cast<std::size_t>(GetModelMaxAliasLen());
    std::vector<int> gapped;
    for (int t = 2; t <= rows; ++t) {
        const Am_Object row = cp.GetRecord(t);
        const Am_Object entry = user.GetRecord(t - 1);
        bool gaps = false;
        entry.Get_Object(PHONELIST_NUMBER)
            .Set(SLOT_VALUE, DecodePhoneNumber(Text(row.Get_Object(PHONELISTCP_NUMBER).Get(SLOT_VALUE)), &gaps));
        // Notes the entry number the user sees, not the row: row 5 is reported as 4.
        if (gaps)
            gapped.push_back(t - 1);
        std::string alias = Text(row.Get_Object(PHONELISTCP_ALIAS).Get(SLOT_VALUE));
        if (russian)
            alias = CyrillicAliasFromRadio(alias, aliasLength);
        entry.Get_Object(PHONELIST_ALIAS).Set(SLOT_VALUE, alias);
    }
    if (!gapped.empty()) {
        std::string text = "Список телефонов: в номерах записей";
        for (std::size_t i = 0; i < gapped.size(); ++i)
            text += (i ? ", " : " ") + std::to_string(gapped[i]);
        text += " были пропуски; номера прочитаны без них.";
        win::MessageBox(text, {}, MB_OK | MB_ICONWARNING);
    }
}

void FixupPhoneListCountAfterLoad()
{
    const CDbRecSet user = UserList();
    if (!user.Valid())
        return;
    // Taken first because the formula deletes records as it runs. If 25 become 9, the message
    // names records 10 to 25.
    const int before = user.GetNumberOfRecords();
    user.Set(SLOT_MAX_RECORDS, updatePhoneListRecNum);
    user.Set_Single_Constraint_Mode(SLOT_MAX_RECORDS, false);
    if (user.GetNumberOfRecords() < before)
        win::MessageBox("Список телефонов: записей больше, чем допускает модель; лишние записи (с " +
                            std::to_string(user.GetNumberOfRecords() + 1) + " по " + std::to_string(before) +
                            ") не загружены.",
                        {}, MB_OK | MB_ICONWARNING);
}
