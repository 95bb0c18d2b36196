// The conventional-personality record set: slot keys, the record prototype
// with every field, the squelch code tables and the model defaults.
#include "conventional/cnvper_db.h"

#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "conventional/cnvper_formulas.h"
#include "conventional/conventional.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

#include <initializer_list>
#include <iterator>
#include <map>

const char* const kCnvPerDefaultAlias = "--------------";
const char* const kCnvPerAliasFormat = "Conv Pers %d";

namespace {

// Every field's title: its string id and text (the id is the codeplug field
// key where the block carries the field).
struct FieldTitle {
    Am_Slot_Key key;
    unsigned id;
    const char* text;
};
// Some ids have no field of their own in the block: the receive frequency 9292 travels as 9327 and
// 9329, and 9316 and 9317 share the bit 9306. The id also goes into the name of the slot key, so
// changing it changes that name.
const FieldTitle kTitles[] = {
    {4201, 9302, "Персональность только для приема"},
    {4202, 9303, "Инверсия Nemra при приеме"},
    {4203, 9316, "Обрат. импульс Ruvio передачи"},
    {4204, 9304, "Инверсия Nemra при передаче"},
    {4205, 9317, "Код Nemra выключения передачи"},
    {4207, 9285, "Имя (Псевдоним)"},
    {4208, 9294, "Тип кода ШП приема"},
    {4209, 9296, "Частота Ruvio приема"},
    {4210, 9318, "Код Ruvio приема"},
    {4211, 9319, "Код Nemra приема"},
    {4212, 9295, "Тип кода ШП передачи"},
    {4213, 9297, "Частота Ruvio передачи"},
    {4214, 9320, "Код Ruvio передачи"},
    {4215, 9321, "Код Nemra передачи"},
    {4216, 9292, "Частота приема"},
    {4217, 9293, "Частота передачи"},
    {4218, 9290, "Прямая связь"},
    {4219, 9560, "Голос. управление передачей (VOX)"},
    {4220, 9287, "Таймер ограничения передачи (с)"},
    {4221, 9288, "Правило откр./закр. динамика"},
    {4222, 9291, "Блокировка занятого канала"},
    {4223, 9286, "Уровень мощности передачи"},
    {4224, 9289, "Настройка ШП"},
    {4225, 9332, "Ruvio/Nemra для данных"},
    {4226, 9331, "ШП для сигналинга"},
    {4227, 9598, "Система HSS приема (версия БП)"},
    {4228, 9300, "Система сигналинга приема"},
    {4229, 9599, "Система HSS передачи (версия БП)"},
    {4230, 9301, "Система сигналинга передачи"},
    {4231, 9333, "ID доступа к ретранслятору"},
    {4232, 9562, "Указатель системы HSS Zuv приема"},
    {4233, 9563, "Указатель системы HSS DTMF приема"},
    {4234, 9564, "Указатель системы HSS Pilvan приема"},
    {4235, 9565, "Указатель системы HSS Zuv передачи"},
    {4236, 9566, "Указатель системы HSS DTMF передачи"},
    {4237, 9567, "Указатель системы HSS Pilvan передачи"},
    {4238, 9313, "Автосканирование"},
    {4239, 9314, "Указатель списка скан."},
    {4240, 9315, "Указатель тел. системы"},
    {4241, 2742, "Конвенц. функция функц. платы"},
    {4242, 9260, "Тип расширения"},
    {4243, 9259, "Тип сжатия"},
    {4244, 9310, "Шаг сетки частот канала (кГц)"},
    {4245, 9311, "Выбор коррекции"},
    {4246, 9308, "Опор. част. приема"},
    {4247, 9309, "Опор. част. передачи"},
    {4248, 2693, "Снижение шума"},
    {4249, 2829, "Персональность только для передачи"},
    {4250, 57347, "Нестанд. обратный импульс"},
    {4251, 2768, "Редакт. вкл."},
    {4270, 9307, "Отклонение передачи"},
    {4271, 9330, "Состояние прямой связи"},
    {4272, 9261, "Компандирование"},
    {4273, 9027, "Указатель конфигурации функциональной платы"},
    {4274, 9859, "Псевдоним зоны баз. канала данных"},
    {4275, 9860, "Зона баз. канала данных"},
    {4276, 9861, "Псевдоним баз. канала данных"},
    {4277, 9862, "Баз. канал данных"},
    {4278, 9863, "Указатель фикт. баз. канала данных"},
};
// This field has no string id, so its key is registered under the text itself and not through
// MakeSlotKeyName.
const char* const kStoredDataRevertName = "Указатель баз. канала данных конв. перс. - только БП";

// Rows rise by frequency, and row order is also list order: EktoList turns row n, counted from 0,
// into item n + 1, so "1Z" with 100.0 is item 13. Inserting or moving a row changes what the later
// item numbers mean. With fewer rows than kEktoToneCount the remaining ones would hold null codes,
// and EktoList would read them.
const EktoCode kEkto[kEktoToneCount] = {
    {"XZ", 67.0},  {"WZ", 69.3},  {"XA", 71.9},  {"WA", 74.4},  {"XB", 77.0},  {"WB", 79.7},
    {"YZ", 82.5},  {"YA", 85.4},  {"YB", 88.5},  {"ZZ", 91.5},  {"ZA", 94.8},  {"ZB", 97.4},
    {"1Z", 100.0}, {"1A", 103.5}, {"1B", 107.2}, {"2Z", 110.9}, {"2A", 114.8}, {"2B", 118.8},
    {"3Z", 123.0}, {"3A", 127.3}, {"3B", 131.8}, {"4Z", 136.5}, {"4A", 141.3}, {"4B", 146.2},
    {"5Z", 151.4}, {"5A", 156.7}, {"5B", 162.2}, {"6Z", 167.9}, {"6A", 173.8}, {"6B", 179.9},
    {"7Z", 186.2}, {"7A", 192.8}, {"M1", 203.5}, {"8Z", 206.5}, {"M2", 210.7}, {"M3", 218.1},
    {"M4", 225.7}, {"9Z", 229.1}, {"M5", 233.6}, {"M6", 241.8}, {"M7", 250.3}, {"OZ", 254.1},
};

// Kept as text so that leading zeros survive. Position fixes the item number here too: "023" is
// item 1 and "114" is item 17.
const char* const kNemra[kNemraCodeCount] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073", "074",
    "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162", "165", "172",
    "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255", "261", "263", "265",
    "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351", "356", "364", "365", "371",
    "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455", "462", "464", "465", "466", "503",
    "506", "516", "523", "525", "526", "532", "546", "565", "606", "612", "624", "627", "631", "632", "645", "654",
    "662", "664", "703", "712", "723", "731", "732", "734", "743", "754",
};

// Control ties of window 34000, in registration order: field, control, page.
struct CtrlTie {
    Am_Slot_Key key;
    UINT ctrl;
    UINT page;
};
// A control number identifies a control only together with its page: 4021 serves the transmit
// Ruvio tone on page 4501 and the power level on page 4502. The frequencies, the scan list and the
// phone system are tied in SetupCnvPerRecRefSyncs, where those fields are added.
const CtrlTie kCtrlTies[] = {
    {4207, 4001, 4501}, {4244, 4029, 4501}, {4208, 4005, 4501}, {4210, 4007, 4501}, {4211, 4008, 4501},
    {4212, 4010, 4501}, {4213, 4021, 4501}, {4214, 4014, 4501}, {4215, 4016, 4501}, {4209, 4019, 4501},
    {4220, 4020, 4502}, {4224, 4022, 4502}, {4221, 4023, 4502}, {4222, 4024, 4502}, {4223, 4021, 4502},
    {4228, 4025, 4503}, {4226, 4034, 4503}, {4231, 4035, 4503}, {4230, 4026, 4503}, {4243, 4456, 4506},
    {4242, 4458, 4506}, {4245, 4030, 4506}, {4246, 4031, 4506}, {4247, 4032, 4506},
};

// The order of the prototype's parts.
const Am_Slot_Key kPartOrder[] = {
    4201, 4208, 4212, 4207, 4244, 4202, 4204, 4205, 4203, 4210, 4211, 4213, 4214, 4215, 4209, 4218,
    4219, 4251, 4222, 4220, 4221, 4223, 4224, 4227, 4229, 4228, 4230, 4226, 4225, 4231, 4238, 4273,
    4248, 4241, 4243, 4242, 4245, 4246, 4247, 4249, 4250, 4278, 4274, 4276, 4279, 4270, 4271, 4272,
};

// index counts from 1: the emphasis list has four items and starts on 4. Items keep the order
// given, so reordering the texts of a list also means adjusting its index and whatever relies on
// the item numbers.
CDbListInfo List(std::initializer_list<const char*> texts, int index)
{
    Am_Value_List items;
    for (const char* t : texts)
        items.Add(Am_Value(Am_String(t)), Am_TAIL, true);
    return CDbListInfo::Make(items, index);
}

// The extra "**" leaves an item for tones without a code, since ToneRange also accepts values
// between the rows, such as 68.0 between 67.0 and 69.3. Its number is kEktoToneCount + 1, so it
// has no row in kEkto and must not be used to look one up.
CDbListInfo EktoList()
{
    Am_Value_List items;
    for (const EktoCode& c : kEkto)
        items.Add(Am_Value(Am_String(c.code)), Am_TAIL, true);
    items.Add(Am_Value(Am_String("**")), Am_TAIL, true);
    return CDbListInfo::Make(items, 1);
}

CDbListInfo NemraList()
{
    Am_Value_List items;
    for (const char* c : kNemra)
        items.Add(Am_Value(Am_String(c)), Am_TAIL, true);
    return CDbListInfo::Make(items, 1);
}

// Both directions use this one function, so 1 is CSQ, 2 RUVIO and 3 NEMRA for receive and transmit
// alike.
CDbListInfo SquelchTypeList() { return List({"CSQ", "RUVIO", "NEMRA"}, 1); }

// Installs a formula on a field of the build (the slot keeps it when the
// value is written later).
void Install(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula)
{
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}

Am_Object Bool(bool value) { return qelBoolObj.Create().Set(SLOT_VALUE, Am_Value(value)); }
Am_Object Int(int value) { return qelIntObj.Create().Set(SLOT_VALUE, Am_Value(value)); }
Am_Object Text(const char* value, int maxLength)
{
    return qelStringObj.Create().Set(SLOT_VALUE, Am_Value(Am_String(value))).Set(SLOT_MAX_LENGTH, Am_Value(maxLength));
}

// Lowest, highest and starting tone, then the step. The start of 67.0 equals the first row of
// kEkto, so the tone and the code list, which starts on item 1, agree from the beginning.
CDbRange ToneRange() { return CDbRange::Make(Am_Value(67.0), Am_Value(255.0), Am_Value(67.0), Am_Value(0.1), 1, 1, nullptr, 0); }

// The expansion type a new personality starts with.
int DefaultExpansionIndex()
{
    // A radio that is not portable starts with expansion off. A portable also starts with off if
    // the flag is set, and otherwise with item 4, low-level expansion. On the 220 and 700 MHz
    // bands SetupCnvPerRecRefSyncs later replaces the result with 2.
    if (CurrentModelCaps().portable != 1)
        return 1;
    return GetModelRadioFeFlag() != 0 ? 1 : 4;
}

} // namespace

// The table has static storage, so the pointer stays valid and must not be freed. There is no end
// marker; the length is kEktoToneCount.
const EktoCode* EktoCodes() { return kEkto; }
// Called from the slot key registration and from the layout builders of both blocks, so it has to
// stay harmless when repeated.
void RegisterCnvPerStrings()
{
    win::RegisterString(IDS_CNVPER, "Конвенциональная персональность");
    win::RegisterString(IDS_CNVPER_ALIAS_BLOCK, "Псевдоним конв. персональности");
    for (const FieldTitle& t : kTitles)
        win::RegisterString(t.id, t.text);
}

bool ModelIsEditModeCapable() { return CurrentModelCaps().editModeCapable != 0; }

void RegisterCnvPerSlotKeys(int, int)
{
    // Comes first because the key names below are made from string ids.
    RegisterCnvPerStrings();
    Am_Register_Slot_Key(CNVPER_RECSET, MakeSlotKeyName(IDS_CNVPER, 0));
    for (const FieldTitle& t : kTitles)
        Am_Register_Slot_Key(t.key, MakeSlotKeyName(IDS_CNVPER, static_cast<int>(t.id)));
    Am_Register_Slot_Key(CNVPER_DR_CHAN_STORED, kStoredDataRevertName);
}

void SetCnvPerCtrlRepSlots(const Am_Object& recSet)
{
    for (const CtrlTie& t : kCtrlTies)
        udSetCtrlRepSlot(recSet, t.key, CNVPER_WINDOW, t.ctrl, t.page);
}

// Builds the fields into a map by key, then adds them to the prototype in the order of kPartOrder,
// so the order of building is free. Several defaults depend on the current model (alias length,
// portable or not, edit mode), which must therefore be known before the call. Frequencies and
// references to other record sets are left to SetupCnvPerRecRefSyncs and SetupCnvPerRecRefIndex.
Am_Object DefineCnvPerDb()
{
    const int aliasLength = GetModelMaxAliasLen();
    std::map<Am_Slot_Key, Am_Object> f;

    // Tone ranges.
    f[4209] = ToneRange();
    // Tone and code are bound in both directions: the value of 4209 follows the code list, and the
    // list index of 4210 follows the tone, as with item 2, "WZ", and 69.3. This needs formulas
    // that survive a written value; otherwise the first edit would cut one direction.
    Install(f[4209], SLOT_APPLICABLE, rxRuvioApplicable);
    Install(f[4209], SLOT_VALUE, matchRxRuvioCodeTOFreq);
    f[4213] = ToneRange();
    Install(f[4213], SLOT_APPLICABLE, txRuvioApplicable);
    Install(f[4213], SLOT_VALUE, matchTxRuvioCodeTOFreq);

    // Lists.
    f[4208] = SquelchTypeList();
    f[4212] = SquelchTypeList();
    Install(f[4212], SLOT_APPLICABLE, txApplicable);
    f[4210] = EktoList();
    Install(f[4210], SLOT_APPLICABLE, rxRuvioApplicable);
    Install(f[4210], SLOT_LIST_INDEX, matchRxRUVIOFreqToCode);
    f[4214] = EktoList();
    Install(f[4214], SLOT_APPLICABLE, txRuvioApplicable);
    Install(f[4214], SLOT_LIST_INDEX, matchTxRUVIOFreqToCode);
    f[4211] = NemraList();
    Install(f[4211], SLOT_APPLICABLE, rxNemraApplicable);
    f[4215] = NemraList();
    Install(f[4215], SLOT_APPLICABLE, txNemraApplicable);
    // The single item is only a start; SetupCnvPerConstraints later installs the formulas that
    // make the choice lists of 4228 and 4230.
    f[4228] = List({"Нет"}, 1);
    f[4230] = List({"Нет"}, 1);
    f[4226] = List({"Или", "И"}, 1);
    // Item 5 is "60", because item 1 is taken by the choice without a limit.
    f[4220] = List({"Без огранич.", "15", "30", "45", "60", "90", "120", "180"}, 5);
    Install(f[4220], SLOT_APPLICABLE, txApplicable);
    f[4221] = List({"Станд. откр./станд. закр.", "Откр. И/станд. закр.", "Откр. И/закр. ИЛИ"}, 1);
    Install(f[4221], SLOT_APPLICABLE, cnvPerUnmuteMuteApplicable);
    f[4222] = List({"Выкл.", "На занятом канале"}, 1);
    Install(f[4222], SLOT_CHOICE_LIST, makeTxInhOnBusyList);
    Install(f[4222], SLOT_APPLICABLE, txApplicable);
    f[4223] = List({"Низк.", "Выс.", "Авто"}, 2);
    f[4224] = List({"Нормальный режим", "Выс."}, 1);
    // A plain value serves here, not a formula, because the answer depends on the model alone and
    // not on the record.
    f[4224].Set(SLOT_APPLICABLE, Am_Value(CurrentModelCaps().portable == 1));
    f[4244] = List({"12.5", "20", "25"}, 3);
    f[4243] = List({"Выкл.", "Полное сжатие", "Режим АРУ"}, 1);
    Install(f[4243], SLOT_APPLICABLE, txApplicable);
    f[4242] = List({"Выкл.", "Полное расширение", "Режим АРУ", "Расширение низк. уровня"}, DefaultExpansionIndex());
    f[4245] = List({"Нет", "Послекоррекция", "Предкоррекция", "Послекоррекция и предкоррекция"}, 4);
    Install(f[4245], SLOT_CHOICE_LIST, makeCnvPerEmphasisList);
    f[4246] = List({"По умолчанию", "2.100", "2.225", "2.400"}, 1);
    f[4247] = List({"По умолчанию", "2.100", "2.225", "2.400"}, 1);
    Install(f[4247], SLOT_APPLICABLE, txApplicable);

    // Plain fields.
    f[4201] = Bool(false);
    f[4202] = Bool(false);
    Install(f[4202], SLOT_APPLICABLE, rxNemraApplicable);
    f[4203] = Bool(true);
    Install(f[4203], SLOT_APPLICABLE, txRuvioApplicable);
    f[4204] = Bool(false);
    Install(f[4204], SLOT_APPLICABLE, txNemraApplicable);
    f[4205] = Bool(true);
    Install(f[4205], SLOT_APPLICABLE, txNemraApplicable);
    f[4207] = Text(kCnvPerDefaultAlias, aliasLength);
    f[4218] = Bool(false);
    f[4219] = Bool(false);
    Install(f[4219], SLOT_APPLICABLE, txApplicable);
    f[4225] = Bool(false);
    f[4227] = qelStringObj.Create().Set(SLOT_VALUE, Am_Value(Am_String("")));
    f[4229] = qelStringObj.Create().Set(SLOT_VALUE, Am_Value(Am_String("")));
    f[4231] = Int(0).Set(SLOT_MAX_LENGTH, Am_Value(4));
    f[4238] = Bool(false);
    f[4241] = Bool(false);
    f[4248] = Bool(true);
    f[4249] = Bool(false);
    f[4250] = Bool(false);
    f[4251] = Bool(false).Set(SLOT_APPLICABLE, Am_Value(ModelIsEditModeCapable()));
    f[4270] = Int(2);
    f[4271] = Int(0);
    f[4272] = Bool(false);
    f[4273] = MakeDisabledFor255Range(Am_Value(1), Am_Value(Am_String("Выкл.")), "Disabled for 255 Specialized Range");
    f[4274] = Text("", aliasLength).Set(SLOT_EDITABLE, Am_Value(false)).Set(SLOT_RECSET_LEVEL, Am_Value(1));
    f[4276] = Text("", aliasLength).Set(SLOT_EDITABLE, Am_Value(false)).Set(SLOT_RECSET_LEVEL, Am_Value(1));
    f[4278] = Bool(false);
    f[4279] = Int(0);

    Am_Object prototype = qelValueHolder.Create("Прототип конв. персональности");
    // operator[] makes an empty object for a key that was not built, so a key in kPartOrder
    // without an assignment above would go in as a null part. A field that is built but not listed
    // there would be left out just as quietly.
    for (Am_Slot_Key key : kPartOrder)
        prototype.Add_Part(key, f[key]);
    // The codeplug's forms of the signalling systems and of the data revert
    // channel shown.
    dbNoteDerivedFrom(prototype.Get_Object(CNVPER_RX_HSS_TEXT), {CNVPER_RX_HSS});
    dbNoteDerivedFrom(prototype.Get_Object(CNVPER_TX_HSS_TEXT), {CNVPER_TX_HSS});
    // Only the keys of zone and channel are noted, as neither is a part of the prototype yet. The
    // stored number is built here, so it has a place even on a radio that gets no references.
    dbNoteDerivedFrom(prototype.Get_Object(CNVPER_DR_CHAN_STORED), {CNVPER_DR_ZONE, CNVPER_DR_CHAN});
    // Parts added to the prototype after this point must also be given to the records the set
    // already holds, as SetupCnvPerFreqRanges does.
    CDbRecSet set = CDbRecSet::Make(1, GetModelMaxCnvPers(), prototype);
    SetCnvPerCtrlRepSlots(set);
    return set;
}
