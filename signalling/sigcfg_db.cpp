// The signalling configuration: the object SIGCFG_OBJ (6401), its slot-key
// names and texts, and the ties of its fields to the controls of window 33887.
#include "signalling/sigcfg_db.h"

#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/per_ref.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"
#include "signalling/signalling.h"
#include "signalling/sigcfg_formulas.h"
#include "signalling/sigcfg_windows.h"

#include <cctype>
#include <iterator>

// The order is the order of the list, whose positions start at 1: "Выкл." is position 1 and the
// last text is position 4. Reordering the texts would change what each stored code means to the
// user.
const char* const kEmerTypeTexts[4] = {"Выкл.", "Станд.", "Скрытый", "Скрытый с голос. передачей"};

namespace {

// Field names (also the codeplug field keys of block (6,2)) and the names of
// the advanced Zuv part (block (4,7)).
const win::StringEntry kStrings[] = {
    {IDS_SIGCFG, "Конфигурация сигналинга"},
    {9153, "Кодирование оповещ. о вызове"},
    {9152, "Кодирование Rindo"},
    {9154, "Кодирование проверки радиост."},
    {9150, "Таймер меню Радиовызов"},
    {9151, "Таймер автосброса"},
    {9157, "Время ожидания передачи"},
    {9149, "Таймер вежливого ожидания"},
    {2739, "Базовый/авто Rindo"},
    {2799, "Вкл. стека вызовов"},
    {2800, "Вкл. значка стека вызовов"},
    {9147, "Тон идентиф. оповещ. о вызове"},
    {9148, "Тон идентификации Rindo"},
    {9031, "Тип экстренного режима"},
    {9034, "Длит. откр. микрофона в экстр. режиме"},
    {9158, "Скрытый экстренный режим"},
    {9038, "Оповещение о подтв. в экстр. режиме"},
    {9037, "Экстренное оповещение"},
    {9036, "СД-индикация экстр. режима"},
    {9685, "Экстр. вспомогательный тон"},
    {9041, "Оповещ. экстр. закрепл. баз. канала"},
    {9040, "Экстр. закрепленный баз. канал"},
    {9035, "Длительность длит. нажатия экстр. кнопки"},
    {9895, "Экстренный фильтр функц. платы"},
    {9032, "Посылки при занятом канале"},
    {9033, "Посылки при свободном канале"},
    {9199, "Псевдоним экстр. баз. персональности"},
    {9039, "Экстренная базовая персональность"},
    {9686, "Указатель баз. перс. без фильтрации "},
    {9609, "Указатель текущ. экстр. баз. персональности"},
    {9628, "Указатель текущ. конв. персональности"},
    {9679, "Указатель распак. баз. персональности"},
    {32104, "Тип экстр. базовой персональности"},
    {32105, "Указатель группы экстр. баз. персональности"},
    {2255, "Кодирование сообщений Zuv"},
    {2256, "Тип тона идентиф. исх. сообщений Zuv"},
    {2257, "Кодирование статуса Zuv"},
    {2258, "Статус Zuv при вкл. питания"},
    {IDS_EMER, "Продвин. Zuv"},
    {2786, "Кодирование дист. мониторинга"},
    {2787, "Декодирование экстр. дист. мониторинга"},
    {2788, "Циклы экстр. передачи"},
    {2789, "Задержка циклов экстр. передачи"},
    {2790, "Экстренный режим"},
    {2791, "Вкл. PTT ID в экстр. режиме"},
    {2792, "РТТ ID в экстр. режиме"},
    {2793, "Макс. размер очереди экстр. декодирования"},
};

// Where a slot's name comes from. When literal is set it wins and nameId is not looked at.
struct KeyName {
    Am_Slot_Key key;
    int nameId;            // 0: the part's own name
    const char* literal;   // a name of its own instead
};

// The two index slots carry literal names because the strings of their codeplug keys, 9039 and
// 32105, already name the visible personality and group lists. Using those ids again would give
// two slots the same name.
const KeyName kKeyNames[] = {
    {SIGCFG_OBJ, 0, nullptr},
    {SIGCFG_CA_ENC, 9153, nullptr},
    {SIGCFG_SC_ENC, 9152, nullptr},
    {SIGCFG_RC_ENC, 9154, nullptr},
    {SIGCFG_RC_MENU_TMR, 9150, nullptr},
    {SIGCFG_AUTO_RST_TMR, 9151, nullptr},
    {SIGCFG_TX_WAIT_TIME, 9157, nullptr},
    {SIGCFG_POLITE_WAIT_TMR, 9149, nullptr},
    {SIGCFG_BASIC_SC, 2739, nullptr},
    {SIGCFG_CALL_STACK, 2799, nullptr},
    {SIGCFG_CALL_STACK_ICON, 2800, nullptr},
    {SIGCFG_CA_TONE_TAG, 9147, nullptr},
    {SIGCFG_SC_TONE_TAG, 9148, nullptr},
    {SIGCFG_EMER_TYPE, 9031, nullptr},
    {SIGCFG_EMER_OPEN_MIC_DUR, 9034, nullptr},
    {SIGCFG_EMER_SILENT, 9158, nullptr},
    {SIGCFG_EMER_ACK_ALERT, 9038, nullptr},
    {SIGCFG_EMER_ALERT, 9037, nullptr},
    {SIGCFG_EMER_LED, 9036, nullptr},
    {SIGCFG_EMER_AUX_TONE, 9685, nullptr},
    {SIGCFG_EMER_STICKY_ALERT, 9041, nullptr},
    {SIGCFG_EMER_STICKY, 9040, nullptr},
    {SIGCFG_EMER_LONG_PRESS, 9035, nullptr},
    {SIGCFG_EMER_OB_FILTER, 9895, nullptr},
    {SIGCFG_EMER_IMPOL_RETRIES, 9032, nullptr},
    {SIGCFG_EMER_POL_RETRIES, 9033, nullptr},
    {SIGCFG_EMER_RVT_PER_ALIAS, 9199, nullptr},
    {SIGCFG_EMER_RVT_PER, 9039, nullptr},
    {SIGCFG_EMER_RVT_PER_ALL, 9686, nullptr},
    {SIGCFG_CUR_EMER_RVT_PER_INDEX, 9609, nullptr},
    {SIGCFG_CUR_CNV_PER_INDEX, 9628, nullptr},
    {SIGCFG_EMER_RVT_PER_UNPACKED, 9679, nullptr},
    {SIGCFG_EMER_RVT_PER_TYPE, 32104, nullptr},
    {SIGCFG_EMER_RVT_PER_INDEX, 0, "Конф. сиг.-Указатель перс. только БП"},
    {SIGCFG_EMER_RVT_GRP, 32105, nullptr},
    {SIGCFG_EMER_RVT_GRP_INDEX, 0, "Конф. сиг.-Указатель группы только БП"},
    {SIGCFG_ZUV_MSG_ENC, 2255, nullptr},
    {SIGCFG_ZUV_MSG_TONE_TAG, 2256, nullptr},
    {SIGCFG_ZUV_STATUS_ENC, 2257, nullptr},
    {SIGCFG_ZUV_POWERUP_STATUS, 2258, nullptr},
};

// Appends at the tail, so list positions follow the order of the arguments, and positions are what
// the codeplug converters work with.
Am_Value_List Items(std::initializer_list<const char*> texts)
{
    Am_Value_List list;
    for (const char* t : texts)
        list.Add(Am_Value(Am_String(t)), Am_TAIL, true);
    return list;
}

// Makes a new list at each call: the default tone at position 1, then the seven alerts at 2 to 8.
// The call-alert and Rindo tone fields each get one.
Am_Value_List AlertToneItems()
{
    return Items({"Станд.", "Оповещение 1", "Оповещение 2", "Оповещение 3", "Оповещение 4", "Оповещение 5",
                  "Оповещение 6", "Оповещение 7"});
}

Am_Object Bool(bool value) { return qelBoolObj.Create().Set(SLOT_VALUE, value); }
Am_Object Int(int value) { return qelIntObj.Create().Set(SLOT_VALUE, value); }

// For applicability that depends on other fields. Single-constraint mode goes off after the
// formula is in place, so that a value set in the slot later does not remove the formula.
void SetApplicable(const Am_Object& field, const Am_Formula& formula)
{
    field.Set(SLOT_APPLICABLE, formula);
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}
// For applicability settled once from the model. The value is not recomputed when the model
// changes.
void SetApplicable(const Am_Object& field, bool value)
{
    field.Set(SLOT_APPLICABLE, value);
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}

// Makes the lower limit of a range depend on other fields, with the same order of steps as
// SetApplicable.
void SetMinFormula(const Am_Object& field, const Am_Formula& formula)
{
    field.Set(SLOT_RANGE_MIN, formula);
    field.Set_Single_Constraint_Mode(SLOT_RANGE_MIN, false);
}

// The conditions for connecting a field with a control. They concern the window only: a field
// whose tie is left out still exists in the object with its value.
enum class Tie { Always, MsgStatus, Emer, EmerLtr };

struct CtrlTie {
    Tie when;
    Am_Slot_Key field;
    UINT control;
    UINT dialog;
};

// Each row connects one field with one control on one page. Only list and range fields stand here;
// the boolean fields of the object have no row.
const CtrlTie kTies[] = {
    {Tie::MsgStatus, SIGCFG_ZUV_MSG_TONE_TAG, 2393, IDD_SIGCFG_MSG_STATUS},
    {Tie::Always, SIGCFG_RC_MENU_TMR, 9734, IDD_SIGCFG_GEN},
    {Tie::Always, SIGCFG_AUTO_RST_TMR, 9736, IDD_SIGCFG_GEN},
    {Tie::Always, SIGCFG_POLITE_WAIT_TMR, 9729, IDD_SIGCFG_GEN},
    {Tie::Always, SIGCFG_CA_TONE_TAG, 9724, IDD_SIGCFG_TONE},
    {Tie::Always, SIGCFG_SC_TONE_TAG, 9738, IDD_SIGCFG_TONE},
    {Tie::Emer, SIGCFG_EMER_OPEN_MIC_DUR, 9747, IDD_SIGCFG_EMER},
    {Tie::Emer, SIGCFG_EMER_LONG_PRESS, 9732, IDD_SIGCFG_EMER},
    {Tie::Emer, SIGCFG_EMER_IMPOL_RETRIES, 9725, IDD_SIGCFG_EMER},
    {Tie::Emer, SIGCFG_EMER_POL_RETRIES, 9727, IDD_SIGCFG_EMER},
    {Tie::Emer, SIGCFG_EMER_TYPE, 9798, IDD_SIGCFG_EMER},
    {Tie::Emer, SIGCFG_EMER_RVT_PER_ALIAS, 9821, IDD_SIGCFG_EMER},
    {Tie::Emer, SIGCFG_EMER_RVT_PER, 9820, IDD_SIGCFG_EMER},
    {Tie::EmerLtr, SIGCFG_EMER_RVT_GRP, 9823, IDD_SIGCFG_EMER},
};

// The group needs both the emergency mode and the LTR capability, since its control is on the
// emergency page. The return after the switch makes an unlisted condition add no tie.
bool Ties(Tie when)
{
    switch (when) {
    case Tie::Always: return true;
    case Tie::MsgStatus: return CurrentModelCaps().zuvMsgStatusCapable != 0;
    case Tie::Emer: return ModelHasEmerMode();
    case Tie::EmerLtr: return ModelHasEmerMode() && CurrentModelCaps().zuvLtrCapable != 0;
    }
    return false;
}

} // namespace

// The key registration, the object definitions and the block layouts each call this before they
// use a name, so that none depends on another having run first. Registering therefore has to bear
// repetition.
void RegisterSigCfgStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

// Neither this nor EmerField checks that the object is in the database. Callers test the object
// first or test the field they get back.
Am_Object SigCfgField(Am_Slot_Key key) { return DbPart(SIGCFG_OBJ).Get_Object(key); }
Am_Object EmerField(Am_Slot_Key key) { return DbPart(EMER_OBJ).Get_Object(key); }

// An unset slot counts as true, so a field without an applicability or validity rule is taken as
// applicable and valid. The field itself must be valid, as it is read without a check.
bool FieldSlotTrue(const Am_Object& field, Am_Slot_Key slot)
{
    const Am_Value v = field.Get(slot);
    return !v.Valid() || v.AsBool();
}

bool IsZuvSystemText(const std::string& text)
{
    // The personality lists name Zuv systems "ZUV-n"; older texts "Zuv-n".
    if (text.size() < 3)
        return false;
    // Compares only the first three letters, in either case, so "ZUV-2", "Zuv-2" and a bare "zuv"
    // all match. The casts are needed because toupper is undefined for negative values, which
    // bytes of Cyrillic text can have where char is signed.
    return std::toupper(static_cast<unsigned char>(text[0])) == 'Z' &&
           std::toupper(static_cast<unsigned char>(text[1])) == 'U' &&
           std::toupper(static_cast<unsigned char>(text[2])) == 'V';
}

void RegisterSigCfgSlotKeys(int, int)
{
    RegisterSigCfgStrings();
    // Name id 0 without a literal occurs only for the object itself, which then takes the name of
    // the whole part.
    for (const KeyName& k : kKeyNames)
        Am_Register_Slot_Key(k.key, k.literal ? std::string(k.literal) : MakeSlotKeyName(IDS_SIGCFG, k.nameId));
}

// Builds the parts with their defaults, adds them to the object, and only then installs the rules
// and control ties. The object is returned without being put in the database, so code run here
// must reach fields through the local object and not through SigCfgField.
Am_Object DefineSigCfgDb()
{
    RegisterSigCfgStrings();
    Am_Object o = qelValueHolder.Create("Конфигурация сигналинга");

    const Am_Object caEnc = Bool(true);
    const Am_Object scEnc = Bool(true);
    const Am_Object rcEnc = Bool(true);
    // Ranges made this way start with the off text where a number would otherwise stand. Their
    // keys 9150, 9149 and 9035 use the matching zero converters in the transfer table, so the
    // range and the converter must be changed together.
    const Am_Object menuTmr = MakeDisabledForZeroCustomRange(Am_Value(kRangeOffText), Am_Value(255), Am_Value(15),
                                                             "Disabled For Zero Special Range", 0, 1);
    // Starts at 1 and has no off entry, and its key is copied without a converter. The transmit
    // wait below also goes over unconverted, but may be 0.
    const Am_Object rstTmr = CDbRange::Make(Am_Value(1), Am_Value(255), Am_Value(10), Am_Value(1), 0, 1, nullptr, 0);
    const Am_Object txWait = CDbRange::Make(Am_Value(0), Am_Value(255), Am_Value(0), Am_Value(1), 0, 1, nullptr, 0);
    const Am_Object politeTmr =
        MakeDisabledForZeroCustomRange(Am_Value(kRangeOffText), Am_Value(127), Am_Value(4),
                                       "Польз. диапазон таймера вежливого ожидания", 0, 1);
    const Am_Object longPress =
        MakeDisabledForZeroCustomRange(Am_Value(kRangeOffText), Am_Value(15), Am_Value(5),
                                       "Польз. диапазон продолжительности длит. нажатия", 0, 1);
    // Starts at position 1, the off text. Key 9031 has three bits and so eight codes, while the
    // list offers four choices.
    const Am_Object emerType = CDbListInfo::Make(Items({kEmerTypeTexts[0], kEmerTypeTexts[1], kEmerTypeTexts[2],
                                                        kEmerTypeTexts[3]}),
                                                 1);
    // One blank item until the formulas fill the alias list.
    Am_Value_List blank;
    // Thirteen spaces give the list an entry to select, so that position 1 exists from the start.
    blank.Add(Am_Value(Am_String(std::string(13, ' '))), Am_TAIL, false);
    const Am_Object rvtAlias = CDbListInfo::Make(blank, 1);
    // The alias is filled in by formulas and only displayed, so the user may not type in it.
    rvtAlias.Set(SLOT_EDITABLE, false);

    // Adding a part does not break the link with the local handle: menuTmr and politeTmr still
    // refer to the same objects when their rules are set further down.
    o.Add_Part(SIGCFG_CA_ENC, caEnc);
    o.Add_Part(SIGCFG_SC_ENC, scEnc);
    o.Add_Part(SIGCFG_RC_ENC, rcEnc);
    o.Add_Part(SIGCFG_RC_MENU_TMR, menuTmr);
    o.Add_Part(SIGCFG_AUTO_RST_TMR, rstTmr);
    o.Add_Part(SIGCFG_TX_WAIT_TIME, txWait);
    o.Add_Part(SIGCFG_POLITE_WAIT_TMR, politeTmr);
    o.Add_Part(SIGCFG_BASIC_SC, Bool(false));
    o.Add_Part(SIGCFG_CALL_STACK_ICON, Bool(true));
    o.Add_Part(SIGCFG_CA_TONE_TAG, CDbListInfo::Make(AlertToneItems(), 1));
    o.Add_Part(SIGCFG_SC_TONE_TAG, CDbListInfo::Make(AlertToneItems(), 1));
    o.Add_Part(SIGCFG_CALL_STACK, Bool(true));
    o.Add_Part(SIGCFG_EMER_TYPE, emerType);
    o.Add_Part(SIGCFG_EMER_OPEN_MIC_DUR, MakeEmerOpenMicDurRange());
    o.Add_Part(SIGCFG_EMER_SILENT, Bool(false));
    o.Add_Part(SIGCFG_EMER_ACK_ALERT, Bool(true));
    o.Add_Part(SIGCFG_EMER_ALERT, Bool(true));
    o.Add_Part(SIGCFG_EMER_LED, Bool(true));
    o.Add_Part(SIGCFG_EMER_AUX_TONE, Bool(false));
    o.Add_Part(SIGCFG_EMER_STICKY_ALERT, Bool(false));
    o.Add_Part(SIGCFG_EMER_STICKY, Bool(false));
    o.Add_Part(SIGCFG_EMER_OB_FILTER, Bool(false));
    o.Add_Part(SIGCFG_EMER_LONG_PRESS, longPress);
    o.Add_Part(SIGCFG_EMER_IMPOL_RETRIES, MakeEmerImpolRetriesRange());
    o.Add_Part(SIGCFG_EMER_POL_RETRIES, MakeEmerPolRetriesRange());
    o.Add_Part(SIGCFG_EMER_RVT_PER_ALIAS, rvtAlias);
    // The list begins with the "none" entry alone, at position 1. This agrees with the type 0 and
    // the "none" index given to the stored codes below; the three defaults must describe the same
    // choice.
    o.Add_Part(SIGCFG_EMER_RVT_PER, CDbListInfo::Make(Items({DeclaredNone(SIGCFG_EMER_RVT_PER)}), 1));
    o.Add_Part(SIGCFG_EMER_RVT_PER_UNPACKED, Int(1));
    o.Add_Part(SIGCFG_EMER_RVT_PER_TYPE, Int(0));
    // No revert personality ("Без базового", stored 255) until one is
    // chosen: the first conventional personality, which index 0 would name,
    // transmits on no Zuv system in a new codeplug and could never be one.
    o.Add_Part(SIGCFG_EMER_RVT_PER_INDEX, Int(kPerRefNoneIndex));
    // Code 0 agrees with the single entry "Нет" at position 1 of the group list, since packing an
    // applicable group stores its position less one.
    o.Add_Part(SIGCFG_EMER_RVT_GRP_INDEX, Int(0));
    o.Add_Part(SIGCFG_EMER_RVT_GRP, CDbListInfo::Make(Items({"Нет"}), 1));
    // The codes the codeplug stores for the revert personality and group shown.
    for (Am_Slot_Key key : {SIGCFG_EMER_RVT_PER_TYPE, SIGCFG_EMER_RVT_PER_INDEX, SIGCFG_EMER_RVT_GRP_INDEX})
        dbNoteDerivedFrom(o.Get_Object(key), {SIGCFG_EMER_RVT_PER, SIGCFG_EMER_RVT_GRP});
    o.Add_Part(SIGCFG_ZUV_MSG_ENC, Bool(false));
    o.Add_Part(SIGCFG_ZUV_MSG_TONE_TAG, MakeAlertToneListInfo(1));
    o.Add_Part(SIGCFG_ZUV_STATUS_ENC, Bool(false));
    o.Add_Part(SIGCFG_ZUV_POWERUP_STATUS, Bool(false));

    SetApplicable(menuTmr, bRcTotApplicable);
    // Comparing with 0 gives a bool and so selects the overload for a fixed value.
    SetApplicable(politeTmr, CurrentModelCaps().zuvCnvCapable != 0);
    SetApplicable(o.Get_Object(SIGCFG_EMER_OPEN_MIC_DUR), bEmerOpenMicApplicable);
    // These four share one rule with the long press and the two retry counts in the loop further
    // down, so a change to that formula reaches seven fields.
    for (Am_Slot_Key key : {SIGCFG_EMER_ACK_ALERT, SIGCFG_EMER_ALERT, SIGCFG_EMER_LED, SIGCFG_EMER_AUX_TONE})
        SetApplicable(o.Get_Object(key), bEmerApplicable);
    SetApplicable(o.Get_Object(SIGCFG_EMER_STICKY_ALERT), bEmerStickyAlertApplicable);
    SetApplicable(o.Get_Object(SIGCFG_EMER_OB_FILTER), bEmerFilterGreyApplicable);
    for (Am_Slot_Key key : {SIGCFG_EMER_LONG_PRESS, SIGCFG_EMER_IMPOL_RETRIES, SIGCFG_EMER_POL_RETRIES})
        SetApplicable(o.Get_Object(key), bEmerApplicable);

    // The retries' minimum formulas read each other.
    SetMinFormula(o.Get_Object(SIGCFG_EMER_IMPOL_RETRIES), getMinValForEmerImpolRetriesCutstomRange);
    SetMinFormula(o.Get_Object(SIGCFG_EMER_POL_RETRIES), getMinValForEmerPolRetriesCutstomRange);

    // Ties come last, when every field they name has been added. The model is consulted here once,
    // so the ties match the model current at the time of definition.
    for (const CtrlTie& t : kTies)
        if (Ties(t.when))
            udSetCtrlRepSlot(o, t.field, ID_FUNC_SIGCFG, t.control, t.dialog);
    return o;
}
