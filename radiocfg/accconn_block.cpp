// Accessory connector: block (2,7), one entry of 21 bytes, and its pack
// functions.
#include "radiocfg/accconn.h"
#include "radiocfg/block_rows.h"

#include "common/doc_state.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

#include <iterator>
#include <optional>
#include <string>

namespace {

const CgFieldRow kLayout[] = {
    {2520, 0, 6, 1},  {2519, 0, 5, 1},  {2518, 0, 4, 1},  {2517, 0, 3, 1},  {2516, 0, 2, 1},  {2515, 0, 1, 1},
    {2514, 0, 0, 1},  {2521, 1, 7, 8},  {2522, 2, 7, 8},  {2523, 3, 7, 8},  {2529, 4, 7, 2},  {2528, 4, 5, 1},
    {2527, 4, 4, 1},  {2526, 4, 3, 1},  {2525, 4, 2, 1},  {2524, 4, 1, 1},  {2597, 4, 0, 1},  {2530, 5, 7, 8},
    {2544, 6, 7, 1},  {2606, 6, 6, 1},  {2531, 7, 7, 8},  {2545, 8, 7, 1},  {2607, 8, 6, 1},  {2532, 9, 7, 8},
    {2546, 10, 7, 1}, {2608, 10, 6, 1}, {2533, 11, 7, 8}, {2547, 12, 7, 1}, {2609, 12, 6, 1}, {2534, 13, 7, 8},
    {2548, 14, 7, 1}, {2610, 14, 6, 1}, {2535, 15, 7, 8}, {2549, 16, 7, 1}, {2611, 16, 6, 1}, {2536, 17, 7, 8},
    {2550, 18, 7, 1}, {2612, 18, 6, 1}, {2598, 19, 7, 8}, {2616, 20, 3, 4},
};

// Registrations 8 to 14 and 16 to 18 of the block; the pins and the alarm
// bits are registered around them.
const XchgRow kSettings[] = {
    XCHG_FNS(2521, ACCCONN_POWER_ON_DELAY, unpackIntMultiplyByInt, packIntDivideByInt, 100),
    XCHG_PLAIN(2522, ACCCONN_ALARM_DURATION),
    XCHG_PLAIN(2523, ACCCONN_ALARM_DELAY),
    XCHG_FNS(2529, ACCCONN_IGNITION, UnpackIntInc, PackListToIndex, 0),
    XCHG_PLAIN(2528, ACCCONN_DATA_PTT_BLOCKS),
    XCHG_FNS(2527, ACCCONN_RX_AUDIO, UnpackIntInc, PackListToIndex, 0),
    XCHG_PLAIN(2524, ACCCONN_DATA_PTT_FLAG),
};
const XchgRow kAfterAlarm[] = {
    XCHG_FNS(2616, ACCCONN_DEBOUNCE_TIME, unpackIntMultiplyByInt, packIntDivideByInt, 25),
    XCHG_FNS(2598, ACCCONN_PACKAGE, UnpackIntInc, PackListToIndex, 0),
    XCHG_PLAIN(2597, ACCCONN_HANDSET),
};

Am_Value_List Values(std::initializer_list<int> values)
{
    Am_Value_List list;
    for (int v : values)
        list.Add(Am_Value(v), Am_TAIL, false);
    return list;
}

// The main-function list of the pin whose function list is `function`.
const AccConnPin* PinOfFunction(Am_Slot_Key function)
{
    std::size_t count = 0;
    const AccConnPin* pins = GetAccConnPins(count);
    for (std::size_t i = 0; i < count; ++i)
        if (pins[i].function == function)
            return &pins[i];
    return nullptr;
}

// Flag of the package formula while the block is unpacked; the previous
// value comes back afterwards.
class ScopedLimitFlag {
public:
    ScopedLimitFlag() : m_holder(DbPart(ACCCONN_OBJ))
    {
        if (!m_holder.Valid())
            return;
        m_previous = m_holder.Get(SLOT_LIMIT_FLAG);
        m_holder.Set(SLOT_LIMIT_FLAG, 1);
    }
    ~ScopedLimitFlag()
    {
        // The package's formula runs under the flag (a read runs it when the
        // package was stored): under the other flag it would put the
        // package's preset over the pins just read.
        if (m_holder.Valid())
            m_holder.Get_Object(ACCCONN_PACKAGE).Get(SLOT_LIST_INDEX);
        if (m_holder.Valid())
            m_holder.Set(SLOT_LIMIT_FLAG, m_previous.Valid() ? m_previous : Am_Value(2));
    }
    ScopedLimitFlag(const ScopedLimitFlag&) = delete;
    ScopedLimitFlag& operator=(const ScopedLimitFlag&) = delete;

private:
    Am_Object m_holder;
    Am_Value m_previous;
};

} // namespace

TAVIK_PACK_FN(packExtAlarmCfg)
{
    const std::string text = first.Valid() && xform ? first.Get_Object(xform->GetDbKey()).Get(SLOT_VALUE).AsString()
                                                    : std::string();
    if (text == "Постоянная реактивация")
        return Values({1, 0});
    if (text == "Автореактивация")
        return Values({0, 1});
    if (text == "Ручная реактивация")
        return Values({0, 0});
    return Am_Value_List();
}

TAVIK_UNPACK_FN(UnpackExtAlarmCfg)
{
    const int permanent = GetCgFieldValueChecked(2526, entry);
    const int automatic = GetCgFieldValueChecked(2525, entry);
    return Values({permanent ? 1 : automatic ? 2 : 3});
}

namespace {
// The alarm's two bits follow its list whether or not it applies; both bits
// set, which the list cannot show, stay as read until the user picks an item.
const udcValuePacks kAlarmPack{packExtAlarmCfg};
} // namespace

TAVIK_PACK_FN(packPinFunc)
{
    const Am_Slot_Key functionKey = xform ? xform->GetDbKey(0) : 0;
    const AccConnPin* pin = PinOfFunction(functionKey);
    if (!pin || !first.Valid())
        return Am_Value_List();
    const CDbListInfo function(first.Get_Object(pin->function));
    const CDbListInfo main(first.Get_Object(pin->mainList));
    if (function.GetIndex() < 1) {
        // An unknown stored function: its code goes back as it came.
        const int code = main.Get(SLOT_LIST_INDEX).AsInt() - 1;
        return Values({code < 0 ? 0 : code});
    }
    const int position = main.GetIndexForValue(function.GetValue());
    if (position < 1)
        return Am_Value_List();
    return Values({position - 1});
}

TAVIK_UNPACK_FN(UnpackPinFunc)
{
    const int code = GetCgFieldValueChecked(entry, xform);
    Am_Value_List list;
    list.Add(Am_Value(1), Am_TAIL, false);
    list.Add(Am_Value(code + 1), Am_TAIL, false);
    return list;
}

TAVIK_PACK_FN(packPinDirection)
{
    const AccConnPin* pin = FindAccConnPin(xform ? static_cast<int>(xform->GetParam()) : 0);
    if (!pin || !first.Valid())
        return Am_Value_List();
    const std::string text = first.Get_Object(pin->function).Get(SLOT_VALUE).AsString();
    const int level = first.Get_Object(pin->level).Get(SLOT_LIST_INDEX).AsInt();
    return Values({text.find("Выход") != std::string::npos && level == 2 ? 1 : 0});
}

CcgBlockLayout* BuildAccConnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterAccConnStrings();
    return BuildRowsBlockLayout(doc, id, 0, 21, kLayout, std::size(kLayout), lastArg);
}

// The direction bits are derived from the pins on every pack (no step
// before the pack has to run); every unpack keeps the package formula from
// presetting over the stored pins.
int TransferAccConnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                         CcgXchgInfo*)
{
    std::optional<ScopedLimitFlag> unpacking;
    if (udcIsUnpackDirection(direction))
        unpacking.emplace();
    CBlockTransfer x(doc, id, layout, direction);
    std::size_t count = 0;
    const AccConnPin* pins = GetAccConnPins(count);
    // Registrations 1 to 7: the direction bits, pin 14 first.
    for (std::size_t i = count; i-- > 0;) {
        x->Add(pins[i].directionKey, pins[i].direction, UnpackInt, packPinDirection, "UnpackInt", "packPinDirection",
               static_cast<CudcXchgParam>(pins[i].pin));
    }
    AddXchgRows(x, kSettings, std::size(kSettings));
    x->Add(std::vector<unsigned>{2526, 2525}, ACCCONN_EXT_ALARM, UnpackExtAlarmCfg, packExtAlarmCfg,
           "UnpackExtAlarmCfg", "packExtAlarmCfg", 0);
    AddXchgRows(x, kAfterAlarm, std::size(kAfterAlarm));
    for (std::size_t i = 0; i < count; ++i) {
        x->Add(pins[i].functionKey, std::vector<Am_Slot_Key>{pins[i].function, pins[i].mainList}, UnpackPinFunc,
               packPinFunc, "UnpackPinFunc", "packPinFunc", 0);
        x->Add(pins[i].levelKey, pins[i].level, UnpackIntInc, PackListToIndex, "UnpackIntInc", "PackListToIndex", 0);
        x->Add(pins[i].debounceKey, pins[i].debounce);
    }
    return x.Run(ACCCONN_OBJ);
}
