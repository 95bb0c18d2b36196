// The mobile-button function table: every function a mobile radio's press may
// carry, with its text, code, rule and paired function, in the order of the
// choice lists.
#include "buttons/btn_lists.h"
#include "buttons/buttons.h"
#include "buttons/mobbtn.h"

#include "identity/model_caps.h"
#include "platform/win/resources.h"
#include "radiocfg/radiocfg.h"

namespace {

// Rule kinds of the table.
constexpr int kAny = 0;
constexpr int kPMK = 1;        // P, F and MK keys
constexpr int kEvery = 3;      // every key
// Has no case of its own in IsApplicable: the default branch demands an equal kind, so P and F
// keys, which ask with the P kind, are refused.
constexpr int kMK = 4;

// The texts are also lookup keys: AddFcn files each function under its text, and a press is packed
// by finding its text again. Two equal texts would leave only the later function reachable by
// name.
const win::StringEntry kFcnStrings[] = {
    {32000, "Не назначено"},
    {32001, "Экстр. режим вкл."},
    {32002, "Экстр. режим выкл."},
    {32003, "Экстр. сирена вкл."},
    {32004, "Экстр. сирена выкл."},
    {32005, "Мониторинг"},
    {32006, "Непрерывный мониторинг"},
    {32007, "Настройка громкости"},
    {32008, "СД-индикация аккумулятора"},
    {32009, "Сканирование вкл./выкл."},
    {32010, "Удаление мешающего канала"},
    {32011, "Выс./низк. мощность"},
    {32012, "Вкл./выкл. блокировки клавиатуры"},
    {32013, "Ретранслятор/прямая связь"},
    {32014, "Перекл. между выс./норм. ШП"},
    {32015, "Функц. плата вкл./выкл."},
    {32016, "Телефонный режим"},
    {32017, "Быстрый набор (память)"},
    {32018, "Радиовызов"},
    {32019, "Сканирование всех групп"},
    {32020, "Заверш. воспр. из голос. памяти"},
    {32021, "Запись в голосовую память"},
    {32022, "Воспроизведение из голос. памяти"},
    {32023, "Удаление из голос. памяти"},
    {32024, "Свет. индикация"},
    {32025, "Подсветка"},
    {32026, "Цвет подсветки"},
    {32027, "Выбор канала 1"},
    {32028, "Выбор канала 2"},
    {32029, "Выбор канала 3"},
    {32030, "Выбор канала 4"},
    {32031, "Внешн. управление 1"},
    {32032, "Внешн. управление 2"},
    {32033, "Приоритетный запрос на разговор"},
    {32034, "Статус"},
    {32035, "Сообщение"},
    {32036, "Вызов одним нажатием 1"},
    {32037, "Вызов одним нажатием 2"},
    {32038, "Вызов одним нажатием 3"},
    {32039, "Вызов одним нажатием 4"},
    {32040, "Вызов одним нажатием 5"},
    {32041, "Вызов одним нажатием 6"},
    {32042, "Вызов одним нажатием 7"},
    {32043, "Вызов одним нажатием 8"},
    {32044, "Следующ. меню/канал"},
    {32045, "Предыдущ. меню/канал"},
    {32046, "Прав. "},
    {32047, "Лев. "},
    {32048, "Выбор/ввод"},
    {32049, "Bыход"},
    {32050, "PTT"},
    {32051, "Прямой канал"},
    {32052, "Базовый канал"},
    {32053, "Зона"},
    {32054, "Отключение ШП"},
    {32055, "Звук. сигнал/фары (Внеш. сигнал)"},
    {32056, "Вкл./выкл. ШП для сигналинга"},
    {32057, "Отображение часов"},
    {32058, "VOX вкл./выкл."},
    {32059, "Стек вызовов"},
    {32060, "Автоответчик вкл./выкл."},
    {32061, "Редактирование списка скан."},
    {57357, "Базовый канал 2"},
    {57349, "Оповещение о вызове #1"},
    {57350, "Оповещение о вызове #2"},
    {57351, "Оповещение о вызове #3"},
    {57352, "Вызов Rindo #1"},
    {57353, "Вызов Rindo #2"},
    {57354, "Вызов Rindo #3"},
    {57355, "Оповещение о быстром вызове"},
    {57356, "Быстрый Rindo"},
};

} // namespace

// This and the next are plain functions so that a rule can hold them as predicates. They read the
// current model at each call, so the answer follows a change of model without refilling the table.
bool IsZuvRttCapable() { return CurrentModelCaps().zuvRttCapable != 0; }
bool IsOneTouchCapable() { return CurrentModelCaps().oneTouchCapable != 0; }

// Matches one rule against a press. Form 2 stands for forms 0 and 1 but not 3; the "both" values
// of mode and press, kind 0 and slot 0 match whatever is asked. The mobile lists ask with form 1,
// so rules of form 0 or 3 fail there.
bool CBtnFcnRule::IsApplicable(int askedForm, int askedMode, int askedPress, int askedKind,
                               Am_Slot_Key askedSlot) const
{
    // Every step runs, the predicates included, even after an earlier one
    // has failed: a predicate may have a side effect that lists rely on.
    const bool formOk = radioForm == askedForm || (radioForm == 2 && (askedForm == 0 || askedForm == 1));
    bool predicatesOk = true;
    // A nonzero predicatesOff counts as passed without calling either predicate. Otherwise a null
    // predicate counts as true, and the second is called only when the first passed or is null.
    if (predicatesOff == 0) {
        const bool a = first ? first() : true;
        predicatesOk = a && (second ? second() : true);
    }
    const bool modeOk = mode == askedMode || mode == kMobBtnModeBoth;
    const bool pressOk = press == askedPress || press == kMobBtnPressBoth;
    bool kindOk;
    switch (kind) {
    case 0: kindOk = true; break;
    // A kPMK rule accepts kinds 1 and 4: the F keys ask as P keys, the MK keys with a kind of
    // their own.
    case 1: kindOk = askedKind == 1 || askedKind == 4; break;
    case 3: kindOk = askedKind >= 1 && askedKind <= 4; break;
    default: kindOk = askedKind == kind; break;
    }
    // A rule with a slot belongs to that one press: "Выбор канала 1" carries 7409 and is offered
    // on MK1 alone.
    const bool slotOk = slot == 0 || slot == askedSlot;
    return formOk && predicatesOk && modeOk && pressOk && kindOk && slotOk;
}

// The text is looked up at each call, so the strings have to be registered before the table is
// filled.
std::string CBtnFcn::GetName() const { return LoadResString(m_textId).str(); }

CBtnFcnTable::CBtnFcnTable() = default;
CBtnFcnTable::~CBtnFcnTable() = default;

// Files a function four ways: m_list and m_names share an index, which GetApplicableFcnList relies
// on, while the two maps serve lookup by text and by code. A pairedId of 0 means no partner.
void CBtnFcnTable::AddFcn(UINT textId, int code, int form, int mode, int press, int kind, UINT pairedId,
                          BtnPredicate first, BtnPredicate second, int predicatesOff, Am_Slot_Key slot)
{
    CBtnFcnRule rule;
    rule.radioForm = form;
    rule.mode = mode;
    rule.press = press;
    rule.kind = kind;
    rule.slot = slot;
    rule.first = first;
    rule.second = second;
    rule.predicatesOff = predicatesOff;
    const CBtnFcn fcn(textId, code, rule, pairedId);
    m_list.push_back(fcn);
    m_names.emplace_back(fcn.GetName());
    // A later entry with the same text or code replaces the earlier one in the maps, while the
    // list would keep both.
    m_byName.insert_or_assign(fcn.GetName(), fcn);
    m_byCode.insert_or_assign(code, fcn);
}

// Fills the table in the order the choice lists show. It may run again: the list and names are
// emptied first, and the map entries are overwritten under their keys.
void CBtnFcnTable::FillBtnFcnTable()
{
    RegisterBtnStrings();
    RegisterMobBtnFcnStrings();
    m_list.clear();
    m_names.clear();
    // The remembered answer has to go with the list. Otherwise a refill that gives the same flags
    // would return a list made from the earlier names.
    m_lastApplicable.clear();
    m_lastList = Am_Value_List();
    constexpr int B = kMobBtnModeBoth, C = kMobBtnModeCnv, L = kMobBtnModeLtr;
    // L already means the JX mode in this function, so the long press is G.
    constexpr int S = kMobBtnPressShort, G = kMobBtnPressLong, P = kMobBtnPressBoth;
    // Applies to any press asked with form 0 or 1, so a mobile list always has at least this
    // choice. Its code 0 is also the answer for an unknown text.
    AddFcn(32000, 0, 2, B, P, kAny, 0);
    // The two emergency functions name each other as partners, one for the short and one for the
    // long press. The null first predicate counts as true, so ModelHasEmerMode decides.
    AddFcn(32001, 1, 2, B, S, kPMK, 32002, nullptr, ModelHasEmerMode);
    AddFcn(32002, 2, 2, B, G, kPMK, 32001, nullptr, ModelHasEmerMode);
    AddFcn(32003, 3, 0, B, S, kAny, 0);
    AddFcn(32004, 4, 0, B, G, kAny, 0);
    AddFcn(32005, 5, 2, C, S, kAny, 32054);
    AddFcn(32006, 6, 0, B, G, kAny, 0);
    // Partner 32000 differs from partner 0: GetPairedFcnName returns the text "Не назначено" here
    // and an empty string for 0.
    AddFcn(32007, 7, 2, B, P, kPMK, 32000);
    AddFcn(32008, 8, 0, B, P, kAny, 0);
    AddFcn(32009, 9, 2, B, S, kEvery, 0);
    // Pairing need not be mutual: this function names 32009, while 32009 has no partner.
    AddFcn(32010, 10, 2, B, G, kEvery, 32009);
    AddFcn(32011, 11, 2, B, P, kAny, 0);
    AddFcn(32012, 12, 0, B, G, kAny, 0);
    AddFcn(32013, 13, 2, C, P, kAny, 0);
    AddFcn(32014, 14, 0, B, P, kAny, 0);
    AddFcn(32015, 15, 2, B, P, kAny, 0);
    AddFcn(32016, 16, 2, B, P, kAny, 0);
    AddFcn(32017, 17, 2, B, P, kAny, 0);
    AddFcn(32018, 18, 2, B, P, kAny, 0, ModelHasRadioCall);
    AddFcn(32019, 19, 2, L, P, kPMK, 0);
    AddFcn(32020, 20, 2, B, P, kAny, 0);
    AddFcn(32021, 21, 2, B, G, kAny, 32022);
    AddFcn(32022, 22, 2, B, S, kAny, 32021);
    AddFcn(32023, 23, 2, B, P, kAny, 0);
    AddFcn(32024, 24, 0, B, P, kAny, 0);
    AddFcn(32025, 25, 1, B, P, kAny, 0);
    // Form 3 keeps this out of the mobile lists, yet it stays in the maps, so a stored code 26
    // still gets its text.
    AddFcn(32026, 26, 3, B, P, kAny, 0);
    // The channel selections are each bound to one slot, the short press of MK1 to MK4. Asking
    // with form 1, short press, kind 4 and slot 7409 can match code 27 but not 28 to 30.
    AddFcn(32027, 27, 1, B, S, kMK, 32000, ModelIsMobilePlainHead, nullptr, 0, 7409);
    AddFcn(32028, 28, 1, B, S, kMK, 32000, ModelIsMobilePlainHead, nullptr, 0, 7411);
    AddFcn(32029, 29, 1, B, S, kMK, 32000, ModelIsMobilePlainHead, nullptr, 0, 7413);
    // Has a second condition, isChannelSel4Applicable, asked only once ModelIsMobilePlainHead has
    // passed.
    AddFcn(32030, 30, 1, B, S, kMK, 32000, ModelIsMobilePlainHead, isChannelSel4Applicable, 0, 7415);
    AddFcn(32031, 31, 1, B, P, kAny, 0);
    AddFcn(32032, 32, 1, B, P, kAny, 0);
    AddFcn(32033, 33, 1, C, S, kEvery, 0, IsZuvRttCapable);
    AddFcn(32034, 34, 1, B, P, kPMK, 0, IsZuvMsgStatusCapable);
    AddFcn(32035, 35, 1, B, P, kPMK, 0, IsZuvMsgStatusCapable);
    // Text id and code rise together: n = 0 gives 32036 with code 36, n = 7 gives 32043 with code
    // 43.
    for (int n = 0; n < 8; ++n)
        AddFcn(static_cast<UINT>(32036 + n), 36 + n, 1, B, P, kAny, 0, IsOneTouchCapable);
    AddFcn(32044, 44, 1, B, S, kAny, 32000, ModelIsMobileMenuHead);
    AddFcn(32045, 45, 2, B, S, kAny, 32000, ModelIsMobileMenuHead);
    AddFcn(32046, 46, 3, B, P, kAny, 0);
    AddFcn(32047, 47, 3, B, P, kAny, 0);
    AddFcn(32048, 48, 1, B, S, kAny, 32000, ModelIsMobileMenuHead);
    AddFcn(32049, 49, 1, B, S, kAny, 32000, ModelIsMobileMenuHead);
    AddFcn(32050, 50, 3, B, P, kAny, 0);
    AddFcn(32051, 51, 1, B, P, kAny, 0, ModelIsMobileMenuHead);
    AddFcn(32052, 52, 2, B, P, kAny, 0, ModelIsMobileMenuHead);
    AddFcn(32053, 53, 1, B, P, kAny, 0, ModelIsMobileMenuHead);
    // The long-press partner of "Мониторинг", in the conventional mode only; the two name each
    // other.
    AddFcn(32054, 54, 1, C, G, kAny, 32005);
    AddFcn(32055, 55, 1, B, P, kAny, 0, ModelIsMobileMenuHead);
    AddFcn(32056, 56, 1, L, P, kAny, 0);
    AddFcn(32057, 57, 1, B, P, kAny, 0, ModelIsMobilePreferredHead);
    AddFcn(32058, 58, 1, B, P, kAny, 0);
    AddFcn(32059, 59, 2, B, P, kAny, 0, ModelIsMainErgo);
    AddFcn(32060, 60, 2, B, P, kAny, 0, ModelHasDisplay);
    AddFcn(32061, 61, 2, B, P, kAny, 0, ModelHasDisplay);
    // Up to code 61 the text id is 32000 plus the code; from here on that no longer holds, so the
    // id must not be computed from the code. Code 62 has no entry.
    AddFcn(57357, 63, 2, B, P, kAny, 0, ModelIsMobileMenuHead);
    AddFcn(57349, 64, 2, B, P, kAny, 0, ModelIsCallAlertEncCapable);
    AddFcn(57350, 65, 2, B, P, kAny, 0, ModelIsCallAlertEncCapable);
    AddFcn(57351, 66, 2, B, P, kAny, 0, ModelIsCallAlertEncCapable);
    AddFcn(57352, 67, 2, B, P, kAny, 0, ModelIsRindoEncCapable);
    AddFcn(57353, 68, 2, B, P, kAny, 0, ModelIsRindoEncCapable);
    AddFcn(57354, 69, 2, B, P, kAny, 0, ModelIsRindoEncCapable);
    AddFcn(57355, 70, 2, B, P, kAny, 0, ModelIsCallAlertEncCapable);
    AddFcn(57356, 71, 2, B, P, kAny, 0, ModelIsRindoEncCapable);
}

Am_Value_List CBtnFcnTable::GetApplicableFcnList(int form, int mode, int press, int kind, Am_Slot_Key slot) const
{
    // Every rule is asked (its predicates may have side effects), then the
    // list is the last one when the same functions apply.
    std::vector<bool> applicable(m_list.size());
    for (std::size_t i = 0; i < m_list.size(); ++i)
        applicable[i] = m_list[i].IsApplicable(form, mode, press, kind, slot);
    // The flags alone decide whether the last list can be reused, so different presses with the
    // same choices share it. The first call after a fill differs in size and builds the list.
    if (applicable != m_lastApplicable) {
        Am_Value_List list;
        for (std::size_t i = 0; i < m_list.size(); ++i)
            if (applicable[i])
                list.Add(m_names[i]);
        // The flags are moved away only after the loop above has read them.
        m_lastApplicable = std::move(applicable);
        m_lastList = list;
    }
    Am_Value_List list = m_lastList;
    // Start puts the cursor on the first item, so the caller can walk the list at once, whether it
    // was just built or reused.
    list.Start();
    return list;
}

// Gives the partner's text, or an empty string for an unknown text or a function without a
// partner. "Экстр. режим вкл." leads through 32002 to "Экстр. режим выкл.". Whether the partner
// applies to a press is not checked here.
std::string CBtnFcnTable::GetPairedFcnName(const std::string& text) const
{
    auto it = m_byName.find(text);
    if (it == m_byName.end() || it->second.GetPairedId() == 0)
        return std::string();
    return LoadResString(it->second.GetPairedId()).str();
}

// An unknown code gives an empty string, as 62 does. SetupMobileBtnAfterOpen compares this result
// with the text shown to find presses to report, so the empty case matters.
std::string CBtnFcnTable::GetFcnNameFromCode(int code) const
{
    auto it = m_byCode.find(code);
    return it == m_byCode.end() ? std::string() : it->second.GetName();
}

// An unknown text gives 0, the same code as "Не назначено"; the caller cannot tell the two apart
// by the result.
int CBtnFcnTable::GetFcnCodeFromName(const std::string& text) const
{
    auto it = m_byName.find(text);
    return it == m_byName.end() ? 0 : it->second.GetCode();
}

// Called both by RegisterMobBtnStrings and by FillBtnFcnTable, so the table can be filled without
// the button objects having been set up.
void RegisterMobBtnFcnStrings()
{
    win::RegisterMissingStrings(kFcnStrings);
}
