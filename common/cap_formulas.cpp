// Capability formulas.
#include "common/cap_formulas.h"

#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <cstddef>
#include <initializer_list>
#include <string>

// Answers whether a capability, keypad or text applies or is valid, as formulas that other fields
// can use. The functions find their input fields from the object they sit on and read them mostly
// through the constraint context, which makes those values dependencies. Macros generate the plain
// flag and index tests, DEFINE_FORMULA wraps the functions as global formulas, and the composed
// formulas at the end join such globals with a logical or. The text checks also write: they may
// shorten the value and store a verdict.
const char* const kUnknownErgoTypeText = "Неизвестный эрготип.";

namespace {

// Also the mark by which RootOf recognises a database root.
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kRadInfoPart = 6301;
constexpr Am_Slot_Key kSigCfgPart = 6401;

constexpr Am_Slot_Key kKeypadCfg = 4109;
constexpr Am_Slot_Key kOptnBoardType = 4138;
constexpr Am_Slot_Key kErgoType = 4312;
constexpr Am_Slot_Key kScEnc = 6412;

// The database root of the object a formula sits on: the topmost owner when
// it holds the model properties, else the root in use (a record prototype
// hangs from no owner).
Am_Object RootOf(const Am_Object& self)
{
    // Starting with the object itself means that one without an owner is still tested before the
    // fallback to DbRoot.
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    if (top.Valid() && top.Get_Part(kMdfPart).Valid())
        return top;
    return DbRoot();
}

// A field of a part, found without a dependency.
Am_Object Field(const Am_Object& self, Am_Slot_Key part, Am_Slot_Key field)
{
    // The lookup registers nothing, so a caller that wants to be rerun must read the returned
    // field through its context.
    return RootOf(self).Get_Part(part).Get_Object(field);
}

int Index(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key part, Am_Slot_Key field)
{
    return Field(self, part, field).Get(cc, SLOT_LIST_INDEX).AsInt();
}

bool Flag(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key field)
{
    return Field(self, kMdfPart, field).Get(cc, SLOT_VALUE).AsBool();
}

// One list index carries both directions: 2 decodes only, 3 encodes only, 4 does both, and other
// values do neither.
bool Decodes(int index) { return index == 2 || index == 4; }
bool Encodes(int index) { return index == 3 || index == 4; }

// Every member runs, so the composed formula depends on all their inputs.
Am_Value AnyOf(Am_Constraint_Context& cc, Am_Object& self, std::initializer_list<const Am_Formula*> members)
{
    bool any = false;
    // The call stands to the left of the or, so it is made even when an earlier member was already
    // true; with the operands swapped, later members would be skipped and their inputs lost as
    // dependencies.
    for (const Am_Formula* f : members)
        any = (*f)(cc, self).AsBool() || any;
    return any;
}

#define FLAG_FORMULA(name, key)                                                                                   \
    Am_Value name##Fn(Am_Constraint_Context& cc, Am_Object& self) { return Flag(cc, self, key); }
// The test is pasted in as an expression over the local i, so it must use that name. With i > 1,
// as in radioHasDisplay, index 1 gives false and index 2 gives true.
#define INDEX_FORMULA(name, key, test)                                                                            \
    Am_Value name##Fn(Am_Constraint_Context& cc, Am_Object& self)                                                 \
    {                                                                                                             \
        const int i = Index(cc, self, kMdfPart, key);                                                             \
        return test;                                                                                              \
    }

FLAG_FORMULA(bCnvCapblApplicable, 4302)
FLAG_FORMULA(bLtrCapblApplicable, 4303)
FLAG_FORMULA(bZuvLtrCapApplicable, 4304)
FLAG_FORMULA(bZuvCnvCapApplicable, 4305)
FLAG_FORMULA(bPilvanCapApplicable, 4306)
FLAG_FORMULA(bDtmfCapApplicable, 4307)

INDEX_FORMULA(radioHasDisplay, 4311, i > 1)
INDEX_FORMULA(bDispApplicable, 4311, i > 1)
INDEX_FORMULA(bScanPriorityApplicable, 4321, i > 1)
INDEX_FORMULA(bPlainApplicable, kErgoType, i == 1)
INDEX_FORMULA(bPopularApplicable, kErgoType, i == 2)
INDEX_FORMULA(bPreferredApplicable, kErgoType, i == 3)
INDEX_FORMULA(bRptrAccsCapApplicable, 4320, i != 1)
INDEX_FORMULA(bRadCheckDecCapApplicable, 4317, Decodes(i))
INDEX_FORMULA(bRadCheckEncCapApplicable, 4317, Encodes(i))
INDEX_FORMULA(bSelRadInhDecCapApplicable, 4316, Decodes(i))
INDEX_FORMULA(bRindoDecCapApplicable, 4315, Decodes(i))
INDEX_FORMULA(bRindoEncCapApplicable, 4315, Encodes(i))
INDEX_FORMULA(bCallAlertDecCapApplicable, 4313, Decodes(i))
INDEX_FORMULA(bCallAlertEncCapApplicable, 4313, Encodes(i))
INDEX_FORMULA(bCallAlertwVoiceDecCapApplicable, 4314, Decodes(i))
INDEX_FORMULA(bEmerDecCapApplicable, 4318, Decodes(i))
INDEX_FORMULA(bPttIdDecCapApplicable, 4319, Decodes(i))
INDEX_FORMULA(bPttIdEncCapApplicable, 4319, Encodes(i))

#undef FLAG_FORMULA
#undef INDEX_FORMULA

Am_Value is800MhzRadioFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Index(cc, self, kRadInfoPart, 6314) == 4;
}

// ---- Keypads

int ErgoTypeIndex(Am_Constraint_Context& cc, const Am_Object& self)
{
    return Index(cc, self, kMdfPart, kErgoType);
}

int KeypadIndex(Am_Constraint_Context& cc, const Am_Object& self)
{
    return Index(cc, self, kRadCfgPart, kKeypadCfg);
}

// The keypad setting is consulted for ergo type 2 alone, where index 2 means a keypad is there;
// types 1 and 5 have none, and 3 and 4 have one regardless. Because the type is read through the
// context, a change of type selects the branch anew.
Am_Value radioHasKeypadFn(Am_Constraint_Context& cc, Am_Object& self)
{
    switch (ErgoTypeIndex(cc, self)) {
    case 1:
        return false;
    case 2:
        return KeypadIndex(cc, self) == 2;
    case 3:
    case 4:
        return true;
    case 5:
        return false;
    default:
        // Reached for an index outside 1 to 5; the message appears at each such evaluation and the
        // answer is false.
        win::MessageBox(kUnknownErgoTypeText, {}, MB_OK);
        return false;
    }
}

Am_Value radioHasNumericKeypadFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Read without the context: this formula reruns when the keypad setting changes, not when the
    // ergo type does.
    const int e = Field(self, kMdfPart, kErgoType).Get(SLOT_LIST_INDEX).AsInt();
    // Read ahead of the switch, so the dependency on the keypad exists whichever case is taken.
    const int k = KeypadIndex(cc, self);
    const bool portable = CurrentModelCaps().portable != 0;
    // The index that means a numeric keypad depends on the type: keypad index 2 counts for types 2
    // and 3, and for type 1 unless the model is portable, while type 4 needs index 1.
    switch (e) {
    case 1:
        return !portable && k == 2;
    case 2:
    case 3:
        return k == 2;
    case 4:
        return k == 1;
    case 5:
        return false;
    default:
        win::MessageBox(kUnknownErgoTypeText, {}, MB_OK);
        return false;
    }
}

// Yields a list index rather than a yes or no; 0 stands for a keypad field that does not apply or
// is not valid. If the field does not apply, its validity is not read, which is enough because the
// result can only change once the field applies.
Am_Value nKeypadTypeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object field = Field(self, kRadCfgPart, kKeypadCfg);
    if (field.Get(cc, SLOT_APPLICABLE).AsBool() && field.Get(cc, SLOT_VALID).AsBool())
        return field.Get(cc, SLOT_LIST_INDEX).AsInt();
    return 0;
}

std::string OptnBoardText(Am_Constraint_Context& cc, const Am_Object& self)
{
    return Field(self, kRadCfgPart, kOptnBoardType).Get(cc, SLOT_VALUE).AsString();
}

Am_Value optnBoardFeatureApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Any text other than this one counts as a board, an empty text included.
    return OptnBoardText(cc, self) != "Нет";
}

Am_Value voiceStorageApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // The text is fetched before the model is asked, so the formula follows the board field on
    // main ergo models too.
    const std::string text = OptnBoardText(cc, self);
    if (text == "Голосовая память" || text == "Продвин. и голосовая память")
        return true;
    return ModelIsMainErgo();
}

Am_Value phoneSysIndexApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object keypad = Field(self, kRadCfgPart, kKeypadCfg);
    // Both flags are read before either is tested, so both become dependencies even when the first
    // is false.
    const bool applies = keypad.Get(cc, SLOT_APPLICABLE).AsBool();
    const bool valid = keypad.Get(cc, SLOT_VALID).AsBool();
    // The field's own flag is read without the context, so the formula does not come to depend on
    // the slot it may be computing.
    if (!applies || !valid)
        return self.Get(SLOT_APPLICABLE).AsBool();   // keeps what it had
    // Read before the model test for the sake of the dependency, although main ergo models ignore
    // the text.
    const std::string text = keypad.Get(cc, SLOT_VALUE).AsString();
    if (ModelIsMainErgo())
        return true;
    return !(text == "Без клавиатуры" || text == "Стандартный микрофон");
}

// False while the source field does not apply or is not valid, whatever value it still holds.
Am_Value bSigCfgScEncEnApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object field = Field(self, kSigCfgPart, kScEnc);
    if (field.Get(cc, SLOT_APPLICABLE).AsBool() && field.Get(cc, SLOT_VALID).AsBool())
        return field.Get(cc, SLOT_VALUE).AsBool();
    return false;
}

Am_Value bAlwaysFalseFn(Am_Constraint_Context&, Am_Object&) { return false; }

// ---- Text checks

bool AllowedAliasByte(unsigned char c, bool russian)
{
    // Printable ASCII except the backquote.
    if (c >= 0x20 && c <= 0x7E && c != 0x60)
        return true;
    // In Windows-1251 these bytes are the capitals А to Я; small Cyrillic letters start at 0xE0
    // and are refused, as is Ё at 0xA8.
    return russian && c >= 0xC0 && c <= 0xDF;
}

// Stores a verdict in slot 800 of the field, unless this formula computes
// that slot itself (its result lands there anyway, and a write would
// replace it).
void StoreValid(const Am_Object& self, const Am_Formula& formula, bool valid)
{
    if (self.Get_Constraint(SLOT_VALID) != formula)
        self.Set(SLOT_VALID, valid);
}

// Tests for empty text, then cuts to the limit, then checks the characters, and returns the
// verdict. The formula argument must be the global formula that is running, since StoreValid
// compares it with the one installed on the validity slot.
Am_Value CheckText(Am_Constraint_Context& cc, Am_Object& self, const Am_Formula& formula, std::size_t limit,
                   bool emptyValid, bool storeResult)
{
    std::string text = self.Get(cc, SLOT_VALUE).AsString();
    if (text.empty() && !emptyValid) {
        StoreValid(self, formula, false);
        return false;
    }
    // The limit counts bytes. With a limit of 14, a text of 16 bytes loses its last two before the
    // character check, so a bad byte among them does no harm. Writing the value back changes an
    // input of this formula, but the shortened text no longer exceeds the limit, so a second run
    // does not write it again.
    if (text.size() > limit) {
        text.resize(limit);
        self.Set(SLOT_VALUE, text);
    }
    const bool russian = CurrentModelCaps().russianSupport != 0;
    bool ok = true;
    for (char ch : text) {
        if (!AllowedAliasByte(static_cast<unsigned char>(ch), russian)) {
            ok = false;
            break;
        }
    }
    // A failure is stored in every case; a pass is stored only on request and otherwise reaches
    // the caller just as the result.
    if (!ok || storeResult)
        StoreValid(self, formula, ok);
    return ok;
}

// The limit comes from the model, and an empty alias is refused.
Am_Value bPersAliasValidFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return CheckText(cc, self, bPersAliasValid, static_cast<std::size_t>(GetModelMaxAliasLen()), false, false);
}

// Despite the name, true means the text is acceptable once cut to the model's limit. An empty text
// passes, and both verdicts are stored.
Am_Value bIsAliasTooLongFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return CheckText(cc, self, bIsAliasTooLong, static_cast<std::size_t>(GetModelMaxAliasLen()), true, true);
}

// Uses a fixed limit of 14 bytes instead of the model's alias length, and refuses an empty text.
Am_Value bAuxCtrlMsgValidFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return CheckText(cc, self, bAuxCtrlMsgValid, 14, false, false);
}

} // namespace

// Expects a function with the same name plus Fn, and gives the formula its own identifier as its
// text name.
#define DEFINE_FORMULA(name) Am_Formula name(name##Fn, #name);

DEFINE_FORMULA(bCnvCapblApplicable)
DEFINE_FORMULA(bLtrCapblApplicable)
DEFINE_FORMULA(bZuvLtrCapApplicable)
DEFINE_FORMULA(bZuvCnvCapApplicable)
DEFINE_FORMULA(bPilvanCapApplicable)
DEFINE_FORMULA(bDtmfCapApplicable)
DEFINE_FORMULA(radioHasDisplay)
DEFINE_FORMULA(bDispApplicable)
DEFINE_FORMULA(bScanPriorityApplicable)
DEFINE_FORMULA(bPlainApplicable)
DEFINE_FORMULA(bPopularApplicable)
DEFINE_FORMULA(bPreferredApplicable)
DEFINE_FORMULA(bRptrAccsCapApplicable)
DEFINE_FORMULA(bRadCheckDecCapApplicable)
DEFINE_FORMULA(bRadCheckEncCapApplicable)
DEFINE_FORMULA(bSelRadInhDecCapApplicable)
DEFINE_FORMULA(bRindoDecCapApplicable)
DEFINE_FORMULA(bRindoEncCapApplicable)
DEFINE_FORMULA(bCallAlertDecCapApplicable)
DEFINE_FORMULA(bCallAlertEncCapApplicable)
DEFINE_FORMULA(bCallAlertwVoiceDecCapApplicable)
DEFINE_FORMULA(bEmerDecCapApplicable)
DEFINE_FORMULA(bPttIdDecCapApplicable)
DEFINE_FORMULA(bPttIdEncCapApplicable)
DEFINE_FORMULA(is800MhzRadio)
DEFINE_FORMULA(radioHasKeypad)
DEFINE_FORMULA(radioHasNumericKeypad)
DEFINE_FORMULA(nKeypadType)
DEFINE_FORMULA(optnBoardFeatureApplicable)
DEFINE_FORMULA(voiceStorageApplicable)
DEFINE_FORMULA(phoneSysIndexApplicable)
DEFINE_FORMULA(bSigCfgScEncEnApplicable)
DEFINE_FORMULA(bAlwaysFalse)
DEFINE_FORMULA(bPersAliasValid)
DEFINE_FORMULA(bIsAliasTooLong)
DEFINE_FORMULA(bAuxCtrlMsgValid)

#undef DEFINE_FORMULA

// Composed formulas: their members are the globals above (reached through
// their addresses when they run, so the order of construction does not matter).
#define COMPOSED_FORMULA(name, ...)                                                                               \
    Am_Formula name([](Am_Constraint_Context& cc, Am_Object& self) { return AnyOf(cc, self, {__VA_ARGS__}); },  \
                    #name);

COMPOSED_FORMULA(displayApplicable, &radioHasDisplay)
COMPOSED_FORMULA(keypadApplicable, &radioHasKeypad)
COMPOSED_FORMULA(bZuvCapApplicable, &bZuvCnvCapApplicable, &bZuvLtrCapApplicable)
COMPOSED_FORMULA(bCallAlertOrCallAlertwVoiceDecCapApplicable, &bCallAlertDecCapApplicable,
                 &bCallAlertwVoiceDecCapApplicable)
COMPOSED_FORMULA(bCallDecCapApplicable, &bRindoDecCapApplicable, &bCallAlertOrCallAlertwVoiceDecCapApplicable)
COMPOSED_FORMULA(bCallEncCapApplicable, &bRindoEncCapApplicable, &bCallAlertEncCapApplicable)
COMPOSED_FORMULA(bCallCapApplicable, &bCallDecCapApplicable, &bCallEncCapApplicable)
COMPOSED_FORMULA(bRadCallDecCapApplicable, &bRadCheckDecCapApplicable, &bCallDecCapApplicable)
COMPOSED_FORMULA(bRadCallEncCapApplicable, &bRadCheckEncCapApplicable, &bCallEncCapApplicable)
COMPOSED_FORMULA(bRadCallEncCapOrDisplayApplicable, &bRadCheckEncCapApplicable, &bCallEncCapApplicable,
                 &displayApplicable)
COMPOSED_FORMULA(bRadCallCapApplicable, &bRadCallDecCapApplicable, &bRadCallEncCapApplicable)
COMPOSED_FORMULA(bDtmfEncCapApplicable, &bRadCallEncCapApplicable, &bPttIdEncCapApplicable)
COMPOSED_FORMULA(bDtmfDecCapApplicable, &bRadCallDecCapApplicable, &bPttIdDecCapApplicable)

#undef COMPOSED_FORMULA

Am_Formula bZuvHssEncOprtCapApplicable(
    [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
        // Written out instead of composed, because ModelHasEmerMode is a plain model query and not
        // a formula that AnyOf could take. The calls again stand left of the or, so the three
        // formulas run on every evaluation and keep their inputs registered.
        bool any = bRadCallEncCapApplicable(cc, self).AsBool();
        any = bPttIdEncCapApplicable(cc, self).AsBool() || any;
        any = ModelHasEmerMode() || any;
        any = bRptrAccsCapApplicable(cc, self).AsBool() || any;
        return any;
    },
    "bZuvHssEncOprtCapApplicable");
