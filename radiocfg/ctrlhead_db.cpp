// Control head: the object 7200.
#include "radiocfg/ctrlhead.h"

#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <iterator>

// Builds the control head object with its list of kinds and backlight switch, supplies its field
// names, and turns a stored kind into a list index. The kind texts are in stored order, so
// reordering them would change what existing codes mean.
const char* const kCtrlHeadUnknownKindText =
    "Тип панели управления, записанный в блоке параметров, неизвестен. Выбрано значение \"Базов.\".";

namespace {

const win::StringEntry kStrings[] = {
    {2627, "ID панели управления"},
    {2629, "Вкл. подсветки"},
};
const char* const kKinds[] = {"Базов.", "Практич.", "Универсальн."};

} // namespace

void RegisterCtrlHeadStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

Am_Object DefineCtrlHeadDb()
{
    RegisterCtrlHeadStrings();
    Am_Value_List kinds;
    for (const char* k : kKinds)
        kinds.Add(Am_Value(k));
    Am_Object holder = qelValueHolder.Create("Блок свойств панели управления");
    holder.Add_Part(CTRLHEAD_KIND, CDbListInfo::Make(kinds, 1));
    holder.Add_Part(CTRLHEAD_BACKLIGHT, qelBoolObj.Create().Set(SLOT_VALUE, true));
    return holder;
}

TAVIK_UNPACK_FN(unpackCtrlHeadKind)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    Am_Value_List list;
    // The four-bit field can hold more than the list: 5 shows the message and gives index 1.
    if (v < 0 || v >= static_cast<int>(std::size(kKinds))) {
        win::MessageBox(kCtrlHeadUnknownKindText, {}, MB_OK | MB_ICONWARNING);
        list.Add(Am_Value(1));
    } else {
        // Codes count from 0 and list indexes from 1, so code 2 gives index 3.
        list.Add(Am_Value(v + 1));
    }
    return list;
}
