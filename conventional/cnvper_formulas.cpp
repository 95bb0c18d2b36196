// The conventional-personality formulas. Each reads the fields it depends on
// through the constraint context (so it runs again when they change) and
// only looks at the rest; a formula that falls back to its field's present
// value reads its own slot plainly (the previous value).
#include "conventional/cnvper_formulas.h"

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/generated_name.h"
#include "common/freq_range.h"
#include "conventional/cnvper_db.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/msgbox.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Parts found through RootPart. The keys further down name fields inside these parts, so a formula
// first fetches the part and then the field with Get_Object.
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kRadInfoPart = 6301;
constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kCnvBtnPart = 4400;
constexpr Am_Slot_Key kZonePart = 5400;

constexpr Am_Slot_Key kMdfZuvCnv = 4305;
constexpr Am_Slot_Key kMdfPilvan = 4306;
constexpr Am_Slot_Key kMdfDtmf = 4307;
constexpr Am_Slot_Key kMdfRadioType = 4308;    // 1 "Мобильная"
constexpr Am_Slot_Key kMdfRptrAccess = 4320;   // "Нет", "Авто", "Ручн.", "Авто и ручн."
constexpr Am_Slot_Key kRadInfoLower = 6309;
constexpr Am_Slot_Key kRadInfoUpper = 6310;
constexpr Am_Slot_Key kRadInfoBand = 6314;
constexpr Am_Slot_Key kRadInfoRegion = 6317;
constexpr Am_Slot_Key kRadCfgAutoPower = 4105;
constexpr Am_Slot_Key kRadCfgObCfgDownload = 4137;
constexpr Am_Slot_Key kRadCfgObType = 4138;
// Path from a zone to a channel's name: the zone part gives a zone record, its 5401 field a record
// set of channels, and a record of that set the alias 5406.
constexpr Am_Slot_Key kZoneChannels = 5401;
constexpr Am_Slot_Key kZoneAlias = 5403;
constexpr Am_Slot_Key kChannelAlias = 5406;

// Compared with the button's value as text, so it must match the wording in the button's list
// exactly, or PowerButtonProgrammed never finds the toggle.
const char* const kHighLowPowerButton = "Выс./низк. мощность";

Am_Object RootPart(const Am_Object& self, Am_Slot_Key key) { return CnvPerRootPart(self, key); }

// Fetching a sibling records no dependency; that happens when one of the readers below takes a
// slot of it through cc.
Am_Object Sib(const Am_Object& self, Am_Slot_Key key) { return self.Get_Sibling(key); }
Am_Value Value(Am_Constraint_Context& cc, const Am_Object& field) { return field.Get(cc, SLOT_VALUE); }
int Index(Am_Constraint_Context& cc, const Am_Object& field) { return field.Get(cc, SLOT_LIST_INDEX).AsInt(); }
bool Flag(Am_Constraint_Context& cc, const Am_Object& field) { return field.Get(cc, SLOT_VALUE).AsBool(); }
bool Applicable(Am_Constraint_Context& cc, const Am_Object& field) { return field.Get(cc, SLOT_APPLICABLE).AsBool(); }
bool Valid(Am_Constraint_Context& cc, const Am_Object& field) { return field.Get(cc, SLOT_VALID).AsBool(); }
// Applicable and valid (both read); a missing field is neither.
bool Settled(Am_Constraint_Context& cc, const Am_Object& field)
{
    // Validity is looked at once the field has proved applicable. While it is not applicable, a
    // change of that slot reruns the formula, which then reads validity too.
    return field.Valid() && Applicable(cc, field) && Valid(cc, field);
}
// The slot's present value; a record's field computing for the first time
// has none of its own yet and takes its prototype's.
Am_Value Present(const Am_Object& self, Am_Slot_Key slot)
{
    // Read without cc on purpose: a formula that recorded its own slot as a dependency would
    // depend on its own result.
    Am_Value v = self.Get(slot);
    if (!v.Valid()) {
        const Am_Object prototype = self.Get_Prototype();
        if (prototype.Valid())
            v = prototype.Get(slot);
    }
    return v;
}
// The answer of an applicability formula when its source field is still unsettled: keep the last
// state rather than switch the field on or off too early.
bool OwnApplicable(const Am_Object& self) { return Present(self, SLOT_APPLICABLE).AsBool(); }
bool RxOnly(Am_Constraint_Context& cc, const Am_Object& self) { return Flag(cc, Sib(self, CNVPER_RX_ONLY)); }

Am_Value_List Texts(std::initializer_list<const char*> texts) { return FixedTextList(texts); }

// Sets the field's own list index while its choices are computed.
Am_Value ListWithIndex(const Am_Object& self, const Am_Value_List& list, int index)
{
    // The index is 1-based, with 0 for an empty list. It has to be set together with the list,
    // since the same number can mean another choice once the list changes.
    self.Set(SLOT_LIST_INDEX, Am_Value(index));
    return Am_Value(list);
}

// The option must hold exactly "TRUE"; another spelling or an empty text counts as off.
bool OptionOn(const char* key) { return CUiMFrmWnd::GetOptionValue(key).str() == "TRUE"; }

// ---- Receive-only, transmit-only and transmit fields

Am_Value TxApplicable(Am_Constraint_Context& cc, Am_Object& self) { return !RxOnly(cc, self); }
Am_Value RxOnlyApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    // Receive-only and transmit-only shut each other out: setting either flag makes the other
    // field inapplicable. Both formulas read the other field's value and not its applicability, so
    // they do not chase each other.
    return !Flag(cc, Sib(self, CNVPER_TX_ONLY));
}
Am_Value TxOnlyApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    return !(RxOnly(cc, self) || CurrentModelCaps().portable != 0);
}

// ---- Squelch-type dependent fields

// Whether the squelch type is k; while the type is not settled the field
// keeps its state.
Am_Value SquelchTypeIs(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key typeKey,
                       std::initializer_list<int> ks)
{
    const Am_Object type = Sib(self, typeKey);
    // An unsettled type has no index worth judging, so the dependent field stays as it was and is
    // decided again when the type settles.
    if (!Settled(cc, type))
        return OwnApplicable(self);
    const int index = Index(cc, type);
    for (int k : ks)
        if (index == k)
            return true;
    return false;
}

Am_Value RxRuvioApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    return SquelchTypeIs(cc, self, CNVPER_RX_SQ_TYPE, {CNVPER_SQ_RUVIO});
}
Am_Value RxNemraApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    return SquelchTypeIs(cc, self, CNVPER_RX_SQ_TYPE, {CNVPER_SQ_NEMRA});
}
Am_Value TxRuvioApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    // Receive-only is tested first because it overrides the squelch type: without this line an
    // unsettled type could keep a transmit field applicable on a receive-only record.
    if (RxOnly(cc, self))
        return false;
    return SquelchTypeIs(cc, self, CNVPER_TX_SQ_TYPE, {CNVPER_SQ_RUVIO});
}
Am_Value TxNemraApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    if (RxOnly(cc, self))
        return false;
    return SquelchTypeIs(cc, self, CNVPER_TX_SQ_TYPE, {CNVPER_SQ_NEMRA});
}
Am_Value UnmuteMuteApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    return SquelchTypeIs(cc, self, CNVPER_RX_SQ_TYPE, {CNVPER_SQ_RUVIO, CNVPER_SQ_NEMRA});
}

Am_Value MakeTxInhOnBusyList(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object type = Sib(self, CNVPER_RX_SQ_TYPE);
    if (!Settled(cc, type))
        return Present(self, SLOT_CHOICE_LIST);
    const int index = Index(cc, type);
    // The third choice refers to a wrong code, so it is offered for the two types that carry one.
    // With type 1 the list ends after the second choice.
    const Am_Value_List list = index == CNVPER_SQ_RUVIO || index == CNVPER_SQ_NEMRA
                                   ? Texts({"Выкл.", "На занятом канале", "На занятом канале при некорректном коде Ekto"})
                                   : Texts({"Выкл.", "На занятом канале"});
    return ListWithIndex(self, list, Present(self, SLOT_LIST_INDEX).AsInt());
}

// ---- Signalling, scan and data-squelch fields

bool AnySignallingCapability(Am_Constraint_Context& cc, const Am_Object& self)
{
    // The three flags are read into locals before they are combined. Joined directly with ||, the
    // first true flag would hide the others from the constraint context.
    const Am_Object mdf = RootPart(self, kMdfPart);
    const bool zuv = Flag(cc, mdf.Get_Object(kMdfZuvCnv));
    const bool dtmf = Flag(cc, mdf.Get_Object(kMdfDtmf));
    const bool pilvan = Flag(cc, mdf.Get_Object(kMdfPilvan));
    return zuv || dtmf || pilvan;
}

Am_Value RxHssSysApplicable(Am_Constraint_Context& cc, Am_Object& self) { return AnySignallingCapability(cc, self); }
Am_Value TxHssSysApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool any = AnySignallingCapability(cc, self);
    return any && !RxOnly(cc, self);
}

Am_Value SignalingSqApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object hss = Sib(self, CNVPER_RX_HSS);
    // An invalid signalling system keeps the old state, while a valid but inapplicable one
    // switches the field off below.
    if (!Valid(cc, hss))
        return OwnApplicable(self);
    const bool applicable = Applicable(cc, hss);
    // Entry 1 counts as no signalling system, so index 2 is the first that makes the field
    // applicable.
    return applicable && Index(cc, hss) > 1;
}

Am_Value RuvioNemraReqdApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    // Below 2 means carrier squelch or no selection. Neither has a code that could be required, so
    // the signalling system need not be read.
    if (Index(cc, Sib(self, CNVPER_RX_SQ_TYPE)) < 2)
        return false;
    const Am_Object hss = Sib(self, CNVPER_RX_HSS);
    if (!Valid(cc, hss))
        return OwnApplicable(self);
    return Index(cc, hss) > 1;
}

Am_Value ScanApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object scan = Sib(self, CNVPER_SCAN_LIST);
    if (!Settled(cc, scan))
        return OwnApplicable(self);
    // Entry 1 of the scan list field stands for no list here; a settled field with another index
    // makes the dependent field applicable.
    return Index(cc, scan) != 1;
}

Am_Value RptrAccIdApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    const int access = Index(cc, RootPart(self, kMdfPart).Get_Object(kMdfRptrAccess));
    // Entries 2 and 4 of the access list are "Авто" and "Авто и ручн.", the two that include
    // automatic access. With the other settings the access id does not apply, whatever the
    // signalling system is.
    if (access != 2 && access != 4)
        return false;
    const Am_Object hss = Sib(self, CNVPER_TX_HSS);
    if (!Valid(cc, hss))
        return OwnApplicable(self);
    if (!Applicable(cc, hss))
        return false;
    const std::string text = Value(cc, hss).AsString();
    // The transmit system is recognised by the first letter of its list text, so renaming those
    // entries changes the outcome. An empty text is ruled out before its first character is read.
    return !text.empty() && text[0] == 'Z';
}

// ---- Talkaround

bool BothSettled(Am_Constraint_Context& cc, const Am_Object& a, const Am_Object& b)
{
    // Both fields are checked even if the first is unsettled, so that a later change in either one
    // reruns the formula.
    const bool sa = Settled(cc, a);
    const bool sb = Settled(cc, b);
    return sa && sb;
}

bool FieldsDiffer(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key a, Am_Slot_Key b, bool byIndex)
{
    const Am_Object fa = Sib(self, a);
    const Am_Object fb = Sib(self, b);
    // A pair that cannot be compared counts as equal, so an unsettled field alone never makes
    // talkaround applicable.
    if (!BothSettled(cc, fa, fb))
        return false;
    // List fields are compared by position, others by value. A single text operand is enough to
    // have both compared as text.
    if (byIndex)
        return Index(cc, fa) != Index(cc, fb);
    const Am_Value va = Value(cc, fa);
    const Am_Value vb = Value(cc, fb);
    if (va.IsString() || vb.IsString())
        return va.AsString() != vb.AsString();
    // Frequencies and tones: whole hertz (tenths of a hertz for tones do not
    // matter here; both grids are far coarser).
    return std::llround(va.AsDouble() * 1e6) != std::llround(vb.AsDouble() * 1e6);
}

Am_Value TaApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    // Both flags are read before either is acted on, which keeps the formula dependent on both.
    // Receive-only then wins over edit enable.
    const bool rxOnly = RxOnly(cc, self);
    const bool edit = Flag(cc, Sib(self, CNVPER_EDIT_ENABLE));
    if (rxOnly)
        return false;
    if (edit)
        return true;
    // From here the receive and transmit sides are compared step by step, from frequency to
    // signalling system to squelch type, and the first difference settles the answer. The codes
    // come last because they mean something only between equal types.
    if (FieldsDiffer(cc, self, CNVPER_RX_FREQ, CNVPER_TX_FREQ, false))
        return true;
    if (FieldsDiffer(cc, self, CNVPER_RX_HSS, CNVPER_TX_HSS, false))
        return true;
    if (FieldsDiffer(cc, self, CNVPER_RX_SQ_TYPE, CNVPER_TX_SQ_TYPE, true))
        return true;
    // Reaching this point does not prove the types equal, as an unsettled pair also passes the
    // test above. With receive type 3 and transmit type 2, one of them unsettled, neither branch
    // below is taken and the result is false.
    const int rxType = Index(cc, Sib(self, CNVPER_RX_SQ_TYPE));
    const int txType = Index(cc, Sib(self, CNVPER_TX_SQ_TYPE));
    if (rxType == CNVPER_SQ_NEMRA && txType == CNVPER_SQ_NEMRA)
        return FieldsDiffer(cc, self, CNVPER_RX_NEMRA_INVERT, CNVPER_TX_NEMRA_INVERT, false) ||
               FieldsDiffer(cc, self, CNVPER_RX_NEMRA, CNVPER_TX_NEMRA, true);
    // Comparing the codes is not enough: two different tones outside the table both have code
    // index 43. The tone comparison tells them apart.
    if (rxType == CNVPER_SQ_RUVIO && txType == CNVPER_SQ_RUVIO)
        return FieldsDiffer(cc, self, CNVPER_RX_EKTO, CNVPER_TX_EKTO, true) ||
               FieldsDiffer(cc, self, CNVPER_RX_TONE, CNVPER_TX_TONE, false);
    return false;
}

// ---- Tone frequency and Ekto code

Am_Value CodeFromTone(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key toneKey)
{
    const Am_Value tone = Value(cc, Sib(self, toneKey));
    // Without a tone there is nothing to look up, so the code index stays as it is.
    if (!tone.Valid())
        return Present(self, SLOT_LIST_INDEX);
    return EktoIndexForTone(tone.AsDouble());
}

Am_Value ToneFromCode(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key codeKey)
{
    const int index = Index(cc, Sib(self, codeKey));
    // This and CodeFromTone work in opposite directions, and the range test lets them come to
    // rest. Code 1 gives the tone in array element 0, which maps back to code 1. Code 43 fails the
    // test and keeps the present tone, so a tone outside the table is not overwritten.
    if (index >= 1 && index <= kEktoToneCount)
        return EktoCodes()[index - 1].tone;
    return Present(self, SLOT_VALUE);
}

// ---- Lists by band and model

int BandIndex(Am_Constraint_Context& cc, const Am_Object& self)
{
    return Index(cc, RootPart(self, kRadInfoPart).Get_Object(kRadInfoBand));
}

// Without the radio information (a database being taken apart) a list
// formula keeps its choices.
bool NoRadioInformation(const Am_Object& self) { return !RootPart(self, kRadInfoPart).Get_Object(kRadInfoBand).Valid(); }

Am_Value MakeChanBwList(Am_Constraint_Context& cc, Am_Object& self)
{
    const int band = BandIndex(cc, self);
    if (NoRadioInformation(self))
        return Present(self, SLOT_CHOICE_LIST);
    // The region is read without cc: changing it alone does not rerun this formula, and the new
    // region counts the next time another dependency does.
    const int region = RootPart(self, kRadInfoPart).Get_Object(kRadInfoRegion).Get(SLOT_LIST_INDEX).AsInt();
    // A narrowband-only model overrides the band, so this test must stay ahead of the switch.
    if (CurrentModelCaps().narrowbandOnly != 0)
        return ListWithIndex(self, Texts({"12.5"}), 1);
    switch (band) {
    case FREQ_BAND_LOW:
        return ListWithIndex(self, Texts({"12.5", "20", "25/30"}), 2);
    case FREQ_BAND_800:
        return ListWithIndex(self, Texts({"25"}), 1);
    case FREQ_BAND_900:
        return ListWithIndex(self, Texts({"12.5", "20", "25"}), 1);
    case FREQ_BAND_220:
    case FREQ_BAND_700:
        return ListWithIndex(self, Texts({"12.5"}), 1);
    case FREQ_BAND_VHF:
    case FREQ_BAND_UHF:
        // The three choices are the same for all regions and only the preselected one differs:
        // regions 5 and 6 start at index 1, "12.5", the others at index 3, "25".
        return ListWithIndex(self, Texts({"12.5", "20", "25"}), region == 5 || region == 6 ? 1 : 3);
    default:
        // The message comes from inside the formula, so it appears again at each recomputation
        // while the band stays unknown. The empty list with index 0 leaves nothing selected.
        win::MessageBox("Неправильный выбор диапазона частот в блоке информации о радиостанции.", {}, MB_OK);
        return ListWithIndex(self, Am_Value_List(), 0);
    }
}

Am_Value MakeRefFreqList(Am_Constraint_Context& cc, Am_Object& self)
{
    const int band = BandIndex(cc, self);
    if (NoRadioInformation(self))
        return Present(self, SLOT_CHOICE_LIST);
    // Must come before the range test below, which also accepts the low band and would offer the
    // four general choices.
    if (band == FREQ_BAND_LOW && CurrentModelCaps().portable != 0)
        return ListWithIndex(self, Texts({"2.125"}), 1);
    // The test relies on the numeric order of the band constants: a band numbered outside this
    // range ends in the message and an empty list.
    if (band >= FREQ_BAND_LOW && band <= FREQ_BAND_700)
        return ListWithIndex(self, Texts({"По умолчанию", "2.100", "2.225", "2.400"}), 1);
    win::MessageBox("Обнаружен выбор неподдерживаемого диапазона частот!", {}, MB_OK);
    return ListWithIndex(self, Am_Value_List(), 0);
}

Am_Value MakeEmphasisList(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool rxOnly = RxOnly(cc, self);
    int index = Present(self, SLOT_LIST_INDEX).AsInt();
    // With transmit available the four choices are returned and the index is left alone; the index
    // is rewritten only for the short list of a receive-only record.
    if (!rxOnly)
        return Am_Value(Texts({"Нет", "Послекоррекция", "Предкоррекция", "Послекоррекция и предкоррекция"}));
    if (index < 1 || index > 4)
        win::MessageBox("Обнаружен неизвестный тип коррекции.", {}, MB_OK);
    else if (index == 3)
        index = 0;
    else if (index == 4)
        index = 2;
    return ListWithIndex(self, Texts({"Нет", "Послекоррекция"}), index);
}

// The first conventional button of 4400 (in the given order) that is set to
// the high/low power toggle.
bool PowerButtonProgrammed(Am_Constraint_Context& cc, const Am_Object& self, const std::vector<Am_Slot_Key>& keys)
{
    const Am_Object buttons = RootPart(self, kCnvBtnPart);
    if (!buttons.Valid())
        return false;
    for (Am_Slot_Key key : keys) {
        const Am_Object button = buttons.Get_Object(key);
        // The search stops at the first match, so later buttons are not read. That is enough: when
        // the matching button is reprogrammed, the formula runs again and searches on.
        if (Settled(cc, button) && Value(cc, button).AsString() == kHighLowPowerButton)
            return true;
    }
    return false;
}

const std::vector<Am_Slot_Key>& PortableButtonKeys()
{
    static const std::vector<Am_Slot_Key> keys = [] {
        std::vector<Am_Slot_Key> k;
        // Keys 4402 to 4415, 14 buttons. The list is built at the first call and lives until the
        // program ends, so the returned reference stays usable.
        for (Am_Slot_Key key = 4402; key <= 4415; ++key)
            k.push_back(key);
        return k;
    }();
    return keys;
}

const std::vector<Am_Slot_Key>& MobileButtonKeys()
{
    static const std::vector<Am_Slot_Key> keys = [] {
        std::vector<Am_Slot_Key> k;
        for (Am_Slot_Key key = 7401; key <= 7409; ++key)
            k.push_back(key);
        // The mobile keys have gaps: 7410 and 7412 are left out, which gives 9 + 1 + 18 = 28
        // buttons.
        k.push_back(7411);
        for (Am_Slot_Key key = 7413; key <= 7430; ++key)
            k.push_back(key);
        return k;
    }();
    return keys;
}

Am_Value MakeTxPwrLvlList(Am_Constraint_Context& cc, Am_Object& self)
{
    // A power field that does not apply keeps its list and index, so the choice is still there
    // when transmitting is allowed again.
    if (!OwnApplicable(self))
        return Present(self, SLOT_CHOICE_LIST);
    const int present = Present(self, SLOT_LIST_INDEX).AsInt();
    const bool portable = CurrentModelCaps().portable != 0;
    if (ModelHasDisplay()) {
        Am_Value_List list = Texts({"Низк.", "Выс."});
        if (portable) {
            const Am_Object autoPower = RootPart(self, kRadCfgPart).Get_Object(kRadCfgAutoPower);
            // "Авто" goes at the tail so that "Низк." and "Выс." keep indexes 1 and 2 whether or
            // not the third choice is offered.
            if (Settled(cc, autoPower) && Flag(cc, autoPower))
                list.Add(Am_Value(Am_String("Авто")), Am_TAIL, true);
        }
        return ListWithIndex(self, list, present);
    }
    // On a model without a display, a programmed high/low button reduces the field to "Выс.". The
    // key list must suit the kind of radio, as portables and mobiles use different button keys.
    if (PowerButtonProgrammed(cc, self, portable ? PortableButtonKeys() : MobileButtonKeys()))
        return ListWithIndex(self, Texts({"Выс."}), 1);
    // The choice is recovered from the text because the index is ambiguous: in the one-entry list
    // index 1 is "Выс.", in the two-entry list it is "Низк.". Leaving the short list with "Выс."
    // therefore gives index 2, not 1. A text other than "Низк." also becomes "Выс.".
    const bool low = Present(self, SLOT_VALUE).AsString() == "Низк.";
    return ListWithIndex(self, Texts({"Низк.", "Выс."}), low ? 1 : 2);
}

Am_Value NoiseBlankerApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    // Both fields are read before the test, so the formula follows the radio type even while the
    // band is not the low one.
    const int band = BandIndex(cc, self);
    const int radioType = Index(cc, RootPart(self, kMdfPart).Get_Object(kMdfRadioType));
    return band == FREQ_BAND_LOW && radioType == 1;
}

Am_Value OptionBoardFieldsApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object radCfg = RootPart(self, kRadCfgPart);
    const Am_Object type = radCfg.Get_Object(kRadCfgObType);
    const Am_Object download = radCfg.Get_Object(kRadCfgObCfgDownload);
    const Am_Object function = Sib(self, CNVPER_OPTNBOARD_FN);
    const bool all = Applicable(cc, type) && Applicable(cc, download) && Applicable(cc, function);
    if (!all)
        return false;
    // The board type is matched by its exact list text; a change of wording there has to be made
    // here as well.
    const std::string text = Value(cc, type).AsString();
    if (text != "Продвинутый интерфейс" && text != "Продвин. и голосовая память")
        return false;
    return Value(cc, download).AsInt() == 1 && Value(cc, function).AsInt() == 1;
}

// ---- Compander pair

Am_Value FollowCompanion(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key companionKey)
{
    int index = Present(self, SLOT_LIST_INDEX).AsInt();
    const Am_Object companion = Sib(self, companionKey);
    if (Settled(cc, companion)) {
        // A companion with no index yet is a new record's, being computed
        // with this one: the pair starts from the prototype's choice.
        const Am_Value companionIndex = companion.Get(cc, SLOT_LIST_INDEX);
        if (!companionIndex.Valid())
            return index;
        // Only choice 2 is shared by the pair. If the companion is at 2, this field goes to 2; if
        // it is not, a 2 here falls back to 1 and another index stays. Example: expansion changes
        // from 2 to 1, compression follows to 1, and expansion then sees 1 and stays, so the
        // mutual dependency ends.
        if (companionIndex.AsInt() == 2)
            index = 2;
        else if (index == 2)
            index = 1;
    }
    return index;
}

Am_Value MapToCompressionType(Am_Constraint_Context& cc, Am_Object& self)
{
    return FollowCompanion(cc, self, CNVPER_COMPRESSION);
}
Am_Value MapToExpansionType(Am_Constraint_Context& cc, Am_Object& self)
{
    return FollowCompanion(cc, self, CNVPER_EXPANSION);
}

// ---- Transmit frequency from receive

Am_Value TxFreqBasedOnRx(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object radInfo = RootPart(self, kRadInfoPart);
    // The band limits are read without cc, so new limits do not by themselves move transmit
    // frequencies already stored.
    const double lower = radInfo.Get_Object(kRadInfoLower).Get(SLOT_VALUE).AsDouble();
    const double upper = radInfo.Get_Object(kRadInfoUpper).Get(SLOT_VALUE).AsDouble();
    const Am_Object rxFreq = Sib(self, CNVPER_RX_FREQ);
    const Am_Value rx = Value(cc, rxFreq);
    const Am_Object rxType = Sib(self, CNVPER_RX_SQ_TYPE);
    const Am_Object rxTone = Sib(self, CNVPER_RX_TONE);
    const Am_Object rxEkto = Sib(self, CNVPER_RX_EKTO);
    const Am_Object rxNemra = Sib(self, CNVPER_RX_NEMRA);
    const Am_Object rxHss = Sib(self, CNVPER_RX_HSS);
    const int typeIndex = Index(cc, rxType);
    const Am_Value tone = Value(cc, rxTone);
    const int ektoIndex = Index(cc, rxEkto);
    const int nemraIndex = Index(cc, rxNemra);
    // The result is dropped on purpose: the read makes the formula run again when the receive
    // signalling system changes. Like the reads above, it stands before the option tests so that
    // the dependency is recorded on every run.
    Index(cc, rxHss);

    // Stays the answer if the option is off, the record is receive-only or the offset text cannot
    // be read.
    Am_Value result = Present(self, SLOT_VALUE);
    if (!Sib(self, CNVPER_RX_ONLY).Get(SLOT_VALUE).AsBool()) {
        if (OptionOn("TX_BO_RX") && rxFreq.Valid()) {
            double tx = 0.0;
            if (TxFrequencyFromRx(rx.AsDouble(), CUiMFrmWnd::GetOptionValue("TX_FREQ_OFF").str(), lower, upper, tx))
                result = tx;
        }
        if (OptionOn("TX_BO_RX_NEMRA_RUVIO")) {
            // The formula returns only the frequency; the squelch settings are written straight
            // into the sibling fields. They are rewritten at each run with this option on, so a
            // transmit value entered by hand lasts until a receive field next changes.
            Sib(self, CNVPER_TX_SQ_TYPE).Set(SLOT_LIST_INDEX, Am_Value(typeIndex));
            Sib(self, CNVPER_TX_TONE).Set(SLOT_VALUE, tone);
            Sib(self, CNVPER_TX_EKTO).Set(SLOT_LIST_INDEX, Am_Value(ektoIndex));
            Sib(self, CNVPER_TX_NEMRA).Set(SLOT_LIST_INDEX, Am_Value(nemraIndex));
        }
    }
    if (OptionOn("TX_BO_RX_SIG_SYS")) {
        const CDbListInfo txHss(Sib(self, CNVPER_TX_HSS));
        // The system is looked up by its text in the transmit field's own list, not copied by
        // position, so the two lists need not have the same order.
        if (txHss.Valid())
            txHss.Set(SLOT_LIST_INDEX, Am_Value(txHss.GetIndexForValue(rxHss.Get(SLOT_VALUE), false, true)));
    }
    return result;
}

// ---- Default alias

Am_Value AliasRecName(Am_Constraint_Context& cc, Am_Object& self)
{
    return FollowGeneratedName(cc, self, kCnvPerAliasFormat);
}

// ---- Data-revert zone and channel (mobile radios)

Am_Value DataRevertZoneIndexChange(Am_Constraint_Context& cc, Am_Object& self)
{
    const int zone = Index(cc, Sib(self, CNVPER_DR_ZONE));
    const CDbRecSet zones(RootPart(self, kZonePart));
    // With no zone selected or no zone set present, the alias and the channel field are left
    // untouched.
    if (zone < 1 || !zones.Valid())
        return false;
    const Am_Object channel = Sib(self, CNVPER_DR_CHAN);
    const Am_Object record = zones.GetRecord(zone);
    // The index points to a zone that is not there: the alias is emptied and the channel field
    // switched off, so neither refers to the missing zone.
    if (!record.Valid()) {
        self.Set(SLOT_VALUE, Am_Value(Am_String("")));
        channel.Set(SLOT_APPLICABLE, Am_Value(false));
        return false;
    }
    // The alias is read through cc, so renaming the zone updates this copy. The formula does its
    // work through such Set calls; its own result only says whether a zone was found.
    self.Set(SLOT_VALUE, Value(cc, record.Get_Object(kZoneAlias)));
    // The channel field must choose from the channels of the selected zone, so it is pointed at
    // that zone's record set. This is skipped while an alias conversion runs.
    if (g_bAliasConversionActive == 0)
        udChangeRecSetForRecRefObj(channel, CDbRecSet(record.Get_Object(kZoneChannels)), 1);
    channel.Set(SLOT_APPLICABLE, Am_Value(true));
    return true;
}

Am_Value DataRevertZoneChannelChange(Am_Constraint_Context& cc, Am_Object& self)
{
    const int channel = Index(cc, Sib(self, CNVPER_DR_CHAN));
    const int zone = Index(cc, Sib(self, CNVPER_DR_ZONE));
    const Am_Object alias = Sib(self, CNVPER_DR_CHAN_ALIAS);
    // Cleared first, so the alias stays empty if the zone or the channel is not found further on.
    alias.Set(SLOT_VALUE, Am_Value(Am_String("")));
    const CDbRecSet zones(RootPart(self, kZonePart));
    // Each step hands on an empty object when the one before found nothing, so a missing zone ends
    // in no channel record instead of a lookup on nothing.
    const Am_Object zoneRecord = zones.Valid() ? zones.GetRecord(zone) : Am_Object();
    const CDbRecSet channels(zoneRecord.Valid() ? zoneRecord.Get_Object(kZoneChannels) : Am_Object());
    const Am_Object channelRecord = channels.Valid() ? channels.GetRecord(channel) : Am_Object();
    if (channelRecord.Valid())
        alias.Set(SLOT_VALUE, Value(cc, channelRecord.Get_Object(kChannelAlias)));
    return true;
}

} // namespace

Am_Object CnvPerRootPart(const Am_Object& self, Am_Slot_Key key)
{
    // Climbs the owners to the top of the tree that holds self and looks for the part there first.
    // Formulas thus read the parts of their own tree, and DbPart is the fallback if that tree
    // lacks the part. An object without an owner is its own top.
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    if (top.Valid()) {
        const Am_Object part = top.Get_Part(key);
        if (part.Valid())
            return part;
    }
    return DbPart(key);
}

int EktoIndexForTone(double tone)
{
    // Compared in whole tenths of a hertz, so rounding in a stored double does not lose the match:
    // 67.04 becomes 670 and equals a table tone of 67.0. The result is 1 to 42 for a table tone,
    // otherwise 43.
    const long tenths = std::lround(tone * 10.0);
    for (int i = 0; i < kEktoToneCount; ++i)
        if (std::lround(EktoCodes()[i].tone * 10.0) == tenths)
            return i + 1;
    return kEktoOtherIndex;
}

bool TxFrequencyFromRx(double rx, const std::string& offsetText, double lower, double upper, double& tx)
{
    // from_chars reads the C locale's number whatever the program's locale.
    const char* begin = offsetText.data();
    const char* end = begin + offsetText.size();
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand;
    // without this "+5" would be refused.
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    double offset = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, offset);
    // On failure tx is left untouched and the caller keeps its frequency. The finite test is
    // needed because from_chars also reads "inf" and "nan". Text after the number is ignored.
    if (ec != std::errc() || ptr == begin || !std::isfinite(offset))
        return false;
    double value = rx + offset;
    // Limits are applied only if they form a real range; equal ones, such as both 0, leave the sum
    // as it is. Example with limits 403 and 470: 451.5 + 5 gives 456.5, while 468 + 5 = 473 is cut
    // to 470.
    if (lower < upper) {
        if (value > upper)
            value = upper;
        else if (value < lower)
            value = lower;
    }
    // Whole hertz: the frequency fields carry six decimals.
    tx = static_cast<double>(std::llround(value * 1e6)) / 1e6;
    return true;
}

Am_Formula txApplicable(TxApplicable, "txApplicable");
// Shares its function with txApplicable, so a change to TxApplicable alters both formulas.
Am_Formula cnvPerTxPwrLvlApplicable(TxApplicable, "cnvPerTxPwrLvlApplicable");
Am_Formula rxOnlyApplicable(RxOnlyApplicable, "rxOnlyApplicable");
Am_Formula txOnlyApplicable(TxOnlyApplicable, "txOnlyApplicable");
Am_Formula rxRuvioApplicable(RxRuvioApplicable, "rxRuvioApplicable");
Am_Formula rxNemraApplicable(RxNemraApplicable, "rxNemraApplicable");
Am_Formula txRuvioApplicable(TxRuvioApplicable, "txRuvioApplicable");
Am_Formula txNemraApplicable(TxNemraApplicable, "txNemraApplicable");
Am_Formula cnvPerUnmuteMuteApplicable(UnmuteMuteApplicable, "cnvPerUnmuteMuteApplicable");
Am_Formula cnvPerRxHssSysApplicable(RxHssSysApplicable, "cnvPerRxHssSysApplicable");
Am_Formula cnvPerTxHssSysApplicable(TxHssSysApplicable, "cnvPerTxHssSysApplicable");
Am_Formula signalingSqApplicable(SignalingSqApplicable, "signalingSqApplicable");
Am_Formula ruvioNemraReqdApplicable(RuvioNemraReqdApplicable, "ruvioNemraReqdApplicable");
Am_Formula scanApplicable(ScanApplicable, "scanApplicable");
Am_Formula rptrAccIdApplicable(RptrAccIdApplicable, "rptrAccIdApplicable");
Am_Formula taApplicable(TaApplicable, "taApplicable");
Am_Formula noiseBlankerApplicable(NoiseBlankerApplicable, "noiseBlankerApplicable");
Am_Formula CnvoptnBoardFldsApplicable(OptionBoardFieldsApplicable, "CnvoptnBoardFldsApplicable");
Am_Formula bDataRevertZoneIndexChange(DataRevertZoneIndexChange, "bDataRevertZoneIndexChange");
Am_Formula bDataRevertZoneChannelChange(DataRevertZoneChannelChange, "bDataRevertZoneChannelChange");
Am_Formula makeTxInhOnBusyList(MakeTxInhOnBusyList, "makeTxInhOnBusyList");
Am_Formula makeCnvPerChanBwList(MakeChanBwList, "makeCnvPerChanBwList");
Am_Formula makeCnvPerRefFreqList(MakeRefFreqList, "makeCnvPerRefFreqList");
Am_Formula makeCnvPerEmphasisList(MakeEmphasisList, "makeCnvPerEmphasisList");
Am_Formula makeCnvPerTxPwrLvlList(MakeTxPwrLvlList, "makeCnvPerTxPwrLvlList");
// The lambdas bind the receive or transmit key, as a formula function gets only the context and
// its object. These two yield a code index from a tone, the next two a tone from a code index; the
// receive and transmit sides never read each other.
Am_Formula matchRxRUVIOFreqToCode([](Am_Constraint_Context& cc, Am_Object& self) { return CodeFromTone(cc, self, CNVPER_RX_TONE); },
                                  "matchRxRUVIOFreqToCode");
Am_Formula matchTxRUVIOFreqToCode([](Am_Constraint_Context& cc, Am_Object& self) { return CodeFromTone(cc, self, CNVPER_TX_TONE); },
                                  "matchTxRUVIOFreqToCode");
Am_Formula matchRxRuvioCodeTOFreq([](Am_Constraint_Context& cc, Am_Object& self) { return ToneFromCode(cc, self, CNVPER_RX_EKTO); },
                                  "matchRxRuvioCodeTOFreq");
Am_Formula matchTxRuvioCodeTOFreq([](Am_Constraint_Context& cc, Am_Object& self) { return ToneFromCode(cc, self, CNVPER_TX_EKTO); },
                                  "matchTxRuvioCodeTOFreq");
// Reads the compression field and so gives the index of its partner; the next formula does the
// reverse. Both go through FollowCompanion, whose rule has to stay the same for both for the pair
// to settle.
Am_Formula cnvPerMapToCompressionType(MapToCompressionType, "cnvPerMapToCompressionType");
Am_Formula cnvPerMapToExpansionType(MapToExpansionType, "cnvPerMapToExpansionType");
Am_Formula txFreqBasedOnRx(TxFreqBasedOnRx, "txFreqBasedOnRx");
Am_Formula getConvPerAliasRecName(AliasRecName, "getConvPerAliasRecName");
