// Dialog templates of the Zuv message and status record dialogs (3002 and
// 3003) and the texts of their controls.
#include "signalling/zuvmsg_windows.h"

#include "platform/win/resources.h"

#include <iterator>

namespace {

using namespace win::dlg;

// Registers the control texts and builds both dialog templates from one shared control list.
// RegisterZuvMsgWindowResources drives it: it registers the strings, fills an Ids for each dialog,
// lets Common turn that into positioned items and passes these with a size to Dialog. The two
// dialogs differ in their first label, control ids and size, and the message dialog has one extra
// row.
const win::StringEntry kStrings[] = {
    {2411, "Текст сообщения:"},
    {2406, "Обозначение статуса:"},
    {2412, "Система Zuv:"},
    {2407, "Система Zuv:"},
    {2413, "Псевдоним персональности:"},
    {2408, "Псевдоним персональности:"},
    {2414, "Персональность:"},
    {2409, "Персональность:"},
    {9856, "Группа:"},
    {9858, "Группа:"},
    {2415, "Тон идентификации имени:"},
    {2396, "Базовый канал"},
    {2410, "Базовый канал"},
};

constexpr DWORD kDialogStyle = WS_CHILD | WS_VISIBLE | DS_SETFONT;
constexpr int kLabelX = 10;
constexpr int kFieldX = 118;
constexpr int kGroupLabelX = 16;
constexpr int kGroupFieldX = 124;

win::DialogTemplate Dialog(UINT id, int cx, int cy, std::vector<win::DialogItem> items)
{
    win::DialogTemplate t;
    t.id = id;
    t.cx = cx;
    t.cy = cy;
    t.style = kDialogStyle;
    t.items = std::move(items);
    return t;
}

// The controls both templates share, with the twin's ids.
struct Ids {
    const char* textLabel;
    // Filled by position in RegisterZuvMsgWindowResources, so this order must match the lists
    // there. As these are all ints, a swapped pair still compiles and gives a control the wrong
    // id.
    int textLabelId, text, sysLabel, sys, group, perLabel, per, aliasLabel, alias, grpLabel, grp, ekto, ack;
};

std::vector<win::DialogItem> Common(const Ids& i)
{
    return {
        Label(i.textLabel, i.textLabelId, kLabelX, 12, 104, 8),
        Edit(i.text, kFieldX, 10, 96, 12),
        Label("Система Zuv:", i.sysLabel, kLabelX, 30, 104, 8),
        Combo(i.sys, kFieldX, 28, 120, 80),
        GroupBox("Базовый канал", i.group, 7, 46, 284, 64),
        Label("Персональность:", i.perLabel, kGroupLabelX, 60, 104, 8),
        Combo(i.per, kGroupFieldX, 58, 120, 120),
        Label("Псевдоним персональности:", i.aliasLabel, kGroupLabelX, 76, 104, 8),
        Combo(i.alias, kGroupFieldX, 74, 120, 120),
        Label("Группа:", i.grpLabel, kGroupLabelX, 92, 104, 8),
        Combo(i.grp, kGroupFieldX, 90, 120, 120),
        CheckBox("Убрать Ekto / Nemra", i.ekto, kLabelX, 116, 160, 10),
        CheckBox("Ожидание подтверждения", i.ack, kLabelX, 130, 160, 10),
    };
}

} // namespace

void RegisterZuvMsgWindowResources()
{
    RegisterZuvMsgStrings();
    win::RegisterStrings(kStrings, std::size(kStrings));
    // Both templates are registered in one go, so finding the message one stands for both and a
    // repeated call ends here.
    if (win::FindDialog(IDD_ZUVMSG))
        return;
    std::vector<win::DialogItem> msg =
        Common({"Текст сообщения:", 2411, 2392, 2412, 2393, 2396, 2414, 2395, 2413, 2394, 9856, 9857, 2397, 2398});
    // The last shared check box ends at 130 + 10 = 140, so this row fits below it; it is also why
    // the message template is taller, 171 against 147.
    msg.push_back(Label("Тон идентификации имени:", 2415, kLabelX, 150, 104, 8));
    msg.push_back(Combo(2399, kFieldX, 148, 100, 100));
    win::RegisterDialog(Dialog(IDD_ZUVMSG, 301, 171, std::move(msg)));
    win::RegisterDialog(Dialog(
        IDD_ZUVSTATUS, 298, 147,
        Common({"Обозначение статуса:", 2406, 2400, 2407, 2401, 2410, 2409, 2403, 2408, 2402, 9858, 9859, 2404, 2405})));
}
