// Checks of the JX block transfers after an unpack.
#include "ltr/ltr_xfer.h"

#include "platform/win/msgbox.h"

#include <algorithm>

namespace {

// Gives the field its prototype's index when its own lies outside the
// choices; true when it did.
bool FitIndex(const Am_Object& field)
{
    const CDbListInfo list(field);
    // A field that is not a valid list is left alone and not reported as corrected.
    if (!list.Valid())
        return false;
    const int index = list.GetIndex();
    const int count = list.GetCount();
    if (index >= 1 && index <= count)
        return false;
    // The prototype's index may itself exceed this field's choices. With 4 choices and a loaded
    // index of 7, a prototype index of 2 gives 2, but one of 6 gives 1.
    int fallback = CDbListInfo(field.Get_Prototype()).GetIndex();
    if (fallback < 1 || fallback > count)
        fallback = 1;
    list.SetIndex(fallback);
    return true;
}

} // namespace

std::vector<std::string> FitLoadedListIndexes(const CDbRecSet& set, Am_Slot_Key childKey,
                                              std::initializer_list<Am_Slot_Key> fieldKeys)
{
    std::vector<Am_Slot_Key> fitted;
    auto fitRecord = [&](const Am_Object& record) {
        // FitIndex stands first in the condition so that it runs for each record, even when the
        // key is already listed; the search only keeps a key from being listed twice.
        for (Am_Slot_Key key : fieldKeys)
            if (FitIndex(record.Get_Object(key)) && std::find(fitted.begin(), fitted.end(), key) == fitted.end())
                fitted.push_back(key);
    };
    Am_Edit_Scope scope;
    const int n = set.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const Am_Object record = set.GetRecord(r);
        // A childKey of 0 means that the fields sit on the records themselves; otherwise they sit
        // on the records of the part under that key.
        if (childKey == 0) {
            fitRecord(record);
            continue;
        }
        const CDbRecSet children(record.Get_Part(childKey));
        const int m = children.GetNumberOfRecords();
        for (int c = 1; c <= m; ++c)
            fitRecord(children.GetRecord(c));
    }
    std::vector<std::string> names;
    // Walking fieldKeys again gives the names in the caller's order, not in the order the
    // corrections were met. A key without a name appears as its number.
    for (Am_Slot_Key key : fieldKeys)
        if (std::find(fitted.begin(), fitted.end(), key) != fitted.end())
            names.push_back(Am_Get_Slot_Key_Name(key).empty() ? std::to_string(key) : Am_Get_Slot_Key_Name(key));
    return names;
}

void ReportDefaultedFields(const std::string& blockName, const std::vector<std::string>& fieldNames)
{
    // With nothing corrected no message appears, so the result of FitLoadedListIndexes can be
    // passed on unchecked.
    if (fieldNames.empty())
        return;
    std::string text = "Блок «" + blockName +
                       "» содержит значения вне списка допустимых. Вместо них загружены значения по умолчанию:";
    for (const std::string& name : fieldNames)
        text += "\n" + name;
    win::MessageBox(text, {}, MB_OK | MB_ICONWARNING);
}
