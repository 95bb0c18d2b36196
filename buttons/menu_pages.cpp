// The six pages of the menu window and the check boxes each binds, in
// binding order. A control id names a control only within its dialog: 4383
// is "Редакт." on the top-level page and "Выкл. тона" on the audio page.
#include "buttons/menu_windows.h"

#include <map>

// Holds one static table, keyed by dialog id, that ties each check box to its text, the switch it
// shows and the string naming that switch. ConnectDB binds the controls from it, the dialog
// templates take their check boxes from it, and the window representation lists its rows. The page
// classes differ only in their runtime class; the dialog id handed to the constructor picks the
// rows.
IMPLEMENT_DYNAMIC(CMenuPage, CudNonRecPage)
IMPLEMENT_DYNAMIC(CMenuTlmoPage, CMenuPage)
IMPLEMENT_DYNAMIC(CMenuAudioPage, CMenuPage)
IMPLEMENT_DYNAMIC(CMenuPgmLstsPage, CMenuPage)
IMPLEMENT_DYNAMIC(CMenuRadCallPage, CMenuPage)
IMPLEMENT_DYNAMIC(CMenuUtilityPage, CMenuPage)
IMPLEMENT_DYNAMIC(CMenuVoicePage, CMenuPage)

const std::vector<MenuPageControl>& GetMenuPageControls(UINT dialogId)
{
    // Built on the first call and constant from then on, so references handed out stay valid. Row
    // order counts outside this function too: Columns places check boxes by index, and
    // RegisterMenuWinReps swaps rows 3 and 4 of the radio-call page by index, so a row inserted
    // before those would make it swap the wrong pair. Control ids must be unique within one page
    // but do repeat across pages.
    static const std::map<UINT, std::vector<MenuPageControl>> controls = {
        {IDD_MENU_TOP,
         {
             {4382, "Сканирование", 4601, 9200},
             {4381, "Сканирование всех групп", 4602, 9687},
             {4400, "Программир. списки", 4603, 9198},
             {4380, "Телефон", 4604, 9197},
             {4379, "Радиовызов", 4605, 9196},
             {4378, "Зона", 4606, 9195},
             {4377, "Доп. функции", 4607, 9194},
             {4376, "Ретранслятор/прямая связь", 4608, 9193},
             {4383, "Редакт.", 4609, 9240},
             {4412, "Аудио/Звук", 4610, 9201},
             {4413, "Голосовая память", 4611, 9192},
             {2394, "Сообщение Zuv", 4612, 2691},
             {2395, "Статус Zuv", 4613, 2688},
         }},
        {IDD_MENU_AUDIO,
         {
             {4411, "Громкость оповещения", 4617, 9224},
             {4383, "Выкл. тона", 4618, 9223},
             {4388, "Тон идентификации имени", 4619, 9222},
             {4387, "Тон идентификации вызова", 4620, 9221},
             {4386, "Оповещ. с нараст. громкостью", 4621, 9220},
             {4385, "Звук клавиатуры", 4622, 9219},
             {4384, "Компандирование", 4623, 9218},
             {2397, "Тон идентификации сообщений Zuv", 4624, 2690},
         }},
        {IDD_MENU_PGM_LISTS,
         {
             {4399, "Список сканирования", 4626, 9203},
             {4398, "Список телефонов", 4627, 9202},
             {4397, "Список радиовызовов", 4628, 9229},
         }},
        {IDD_MENU_RADIO_CALL,
         {
             {4405, "Rindo", 4641, 9209},
             {4404, "Оповещение о вызове", 4642, 9208},
             {4403, "Проверка радиостанции", 4643, 9207},
             {4406, "Дистанционный мониторинг", 4645, 2785},
             {4407, "Стек вызовов", 4644, 2798},
         }},
        {IDD_MENU_UTILITY,
         {
             {4395, "Шумоподавление", 4661, 9216},
             {4394, "Уровень мощности", 4662, 9215},
             {4393, "Часы", 4663, 9214},
             {4392, "Напоминание", 4664, 9213},
             {4391, "Функц. плата", 4665, 9212},
             {4390, "Выкл. подсветки", 4666, 9211},
             {4389, "Когда доступно", 4667, 9210},
             {4396, "Номер версии ПО", 4668, 9217},
             {2396, "Язык", 4670, 2689},
             {4397, "Пароль на вкл. р/станции", 4671, 2753},
         }},
        {IDD_MENU_VOICE,
         {
             {4407, "Воспроизведение", 4651, 9226},
             {4408, "Удалить", 4652, 9227},
             {4406, "Запись", 4653, 9225},
             {4409, "Голосовая памятка", 4654, 9228},
             {4410, "Все входящие", 4655, 9230},
             {4398, "Автоответчик", 4656, 2764},
             {4399, "Скрытый режим автоответчика", 4657, 2765},
         }},
    };
    // Static so that an unknown dialog id can also be answered with a reference that outlives the
    // call.
    static const std::vector<MenuPageControl> none;
    auto it = controls.find(dialogId);
    // Both branches are const lvalues of the same type, so the reference binds to the stored
    // vector and nothing is copied.
    return it == controls.end() ? none : it->second;
}

CMenuPage::CMenuPage(UINT dialogId, Am_Slot_Key partKey) : CudNonRecPage(dialogId, partKey) {}

// Adds no exchange of its own; the check boxes are tied to their switches in ConnectDB.
void CMenuPage::DoDataExchange(CDataExchange* dx) { CudNonRecPage::DoDataExchange(dx); }

BOOL CMenuPage::ConnectDB(const CDbParentArray& parents)
{
    // One access object, obtained for the page's part key, serves every check box of the page.
    const CDbObjAccessPtr access = GetOrMakeObjAccess(m_nPartKey, parents);
    // A dialog id without rows in the table gives an empty loop, and the page still reports 1.
    for (const MenuPageControl& c : GetMenuPageControls(m_nIDTemplate))
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access);
    return 1;
}
