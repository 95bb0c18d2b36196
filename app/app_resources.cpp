/*
 * Describes the shell's texts, dialogs, toolbars, images, menus and keys as data and hands them to
 * the win resource tables under their ids. The fixed part goes in through RegisterAppResources;
 * RegisterAppMenus does the part that depends on TavikIsCommandAvailable. Menu builders add
 * separators and submenus freely and leave it to TidyMenu to remove what ends up empty or doubled.
 * A shortcut after the tab in a menu text is only shown: the key works through the ACCEL tables at
 * the end, so the text and the table row have to be changed together.
 */
#include "app/app_resources.h"

#include "app/app_ids.h"
#include "app/dr_mainfrm.h"
#include "document/debug_views.h"
#include "document/obd_import.h"
#include "document/tavik_view.h"
#include "identity/mdf_windows.h"
#include "identity/radinfo_windows.h"
#include "radiocfg/radcfg_windows.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"

namespace {

using namespace win::menu;
using win::IDC_STATIC;
using win::MenuTemplateItem;

// ---- Texts ---------------------------------------------------------------------------------------

const win::StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Gim"},
    {AFX_IDS_APP_TITLE, "Gim"},
    {IDR_TAVIKTYPE, "\nTelvyn\nTelvyn\n\n\nTelvyn.Document\nДокумент Telvyn"},
    {AFX_IDS_IDLEMESSAGE, "Готово"},
    // Status-bar prompts and tool tips.
    {ID_FILE_NEW, "Создать новый кодплаг\nСоздать"},
    {ID_FILE_OPEN, "Открыть файл кодплага\nОткрыть"},
    {ID_FILE_CLOSE, "Закрыть кодплаг\nЗакрыть"},
    {ID_FILE_SAVE, "Сохранить кодплаг\nСохранить"},
    {ID_FILE_SAVE_AS, "Сохранить кодплаг в другом файле\nСохранить как"},
    {ID_FILE_PRINT_SETUP, "Выбрать принтер и параметры печати\nНастройка печати"},
    {ID_APP_EXIT, "Завершить работу программы\nВыход"},
    {ID_VIEW_TOOLBAR, "Показать или скрыть панели инструментов\nПанели инструментов"},
    {ID_VIEW_STATUS_BAR, "Показать или скрыть строку состояния\nСтрока состояния"},
    {ID_WINDOW_CASCADE, "Расположить окна каскадом\nКаскадом"},
    {ID_WINDOW_TILE_HORZ, "Расположить окна мозаикой\nМозаикой"},
    {ID_WINDOW_ARRANGE, "Упорядочить значки окон\nУпорядочить значки"},
    {ID_CONTEXT_HELP, "Справка по элементу окна\nЧто это?"},
    {ID_WRITE_TO_DEVICE, "Записать кодплаг в радиостанцию\nЗаписать в радиостанцию"},
    {ID_MAIL_CODEPLUG, "Отправить кодплаг по почте\nПочта"},
    {ID_APP_ABOUT_GIM, "Сведения о программе и её версии\nО программе"},
    {ID_HELP_TOPICS, "Разделы справки Gim\nСправка"},
    {ID_UI_OPTIONS, "Изменить параметры программы\nОпции"},
    {ID_SHOW_TREE, "Показать дерево функций кодплага\nДерево"},
    {ID_PRINT_SUMMARY_CMD, "Напечатать сводку кодплага\nПечать сводки"},
    // The record windows' two views.
    {ID_UI_VIEW_SINGLE_RECORD, "Перейти к одиночной записи\nОдиночная запись"},
    {ID_UI_VIEW_TABLE, "Таблица множественных записей\nТаблица"},
    {ID_PER_ASGNMT_WIZARD_CMD, "Запустить Мастер назначения персональностей\nМастер назначения персональностей"},
    {ID_LTR_SITE_EXPORT, "Экспорт сайта транкинга JX\nЭкспорт сайта"},
    {ID_LTR_SITE_IMPORT, "Импорт сайта транкинга JX\nИмпорт сайта"},
    {ID_OPTN_BOARD_IMPORT, "Импорт данных функциональной платы\nФункц. плата"},
    {33906, "Запустить программер функциональной платы 1\nПрограммер функц. платы 1"},
    {33907, "Запустить программер функциональной платы 2\nПрограммер функц. платы 2"},
    {33908, "Запустить программер функциональной платы 3\nПрограммер функц. платы 3"},
    {33909, "Запустить программер функциональной платы 4\nПрограммер функц. платы 4"},
    {33910, "Запустить программер функциональной платы 5\nПрограммер функц. платы 5"},
    // The external-application bar's check box: its tool tip.
    {IDC_EXT_APP_LAST_FILE, "\nЕсли этот флажок снят, измените файл для внешнего приложения"},
    // The Function menu.
    {33885, "Открыть информацию о радиостанции\nИнф. о радиостанции"},
    {34001, "Открыть конфигурацию радиостанции\nКонф. радиостанции"},
    {34002, "Открыть список свойств конвенц. кнопок\nКонв. кнопки"},
    {34003, "Открыть список свойств кнопок транкинга JX\nКнопки транкинга JX"},
    {34004, "Открыть список свойств меню\nМеню"},
    {33900, "Открыть таблицу настроек вызова одним нажимом\nВызов одним нажатием"},
    {34000, "Открыть список свойств конвенц. персональности\nКонв. персональность"},
    {35007, "Открыть сайт транкинга JX"},
    {35010, "Открыть персональность транкинга JX"},
    {35008, "Открыть список универсальных ID"},
    {33887, "Открыть конфигурацию сигналинга\nКонфигурация сигналинга"},
    {33888, "Открыть список свойств системы Zuv\nСистема Zuv"},
    {34005, "Открыть список свойств системы Pilvan\nСистема Pilvan"},
    {33871, "Список вызовов\nСписок вызовов"},
    {33882, "Вызов Zuv\nВызов Zuv"},
    {33889, "Pilvan\nPilvan"},
    {33884, "Вызов DTMF\nВызов DTMF"},
    {36003, "Открыть страницу списка телефонов"},
    {36002, "Открыть список свойств телефонных систем"},
    {36006, "Открыть свойства списка сканирования"},
    {35009, "Открыть назначение персональности"},
    // Messages of the external-application bar.
    {IDS_EXT_APP_BAD_PATH, "Неправ. путь к прил. функц. платы: "},
    {IDS_EXT_APP_MISSING, "Ошибка: Внешнее приложение недоступно!"},
    {IDS_EXT_APP_START_FAILED, "Не удается выполнить внешнее приложение: "},
    {IDS_EXT_APP_SUBKEY_FAILED, "Ошибка: Не удалось открыть подключ реестра."},
};

// ---- Dialogs -------------------------------------------------------------------------------------

win::DialogTemplate Dialog(UINT id, const char* caption, int cx, int cy, DWORD style, std::vector<win::DialogItem> items)
{
    // The item list is taken by value and moved into the template. Template fields not assigned
    // here keep whatever DialogTemplate gives them by default.
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.style = style;
    t.items = std::move(items);
    return t;
}

// Property pages are child windows of their sheet, and the caption of the template becomes the
// text of the page's tab.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// For a dialog that opens as a window of its own: a popup with a title bar, a system menu and a
// modal frame.
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

void RegisterDialogs()
{
    using namespace win::dlg;
    // ES_PASSWORD masks what is typed. OK is the default button, so Enter confirms, and Cancel
    // carries IDCANCEL, which Escape also sends.
    win::RegisterDialog(Dialog(IDD_PASSWORD, "Пароль", 186, 60, kModalStyle,
                               {
                                   Label(" Пароль:", IDC_PASSWORD_LABEL, 10, 12, 36, 8),
                                   Edit(IDC_PASSWORD_EDIT, 50, 10, 126, 12, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                                   DefPushButton("OK", IDOK, 40, 36, 50, 14),
                                   PushButton("Отмена", IDCANCEL, 96, 36, 50, 14),
                               }));

    // UDS_AUTOBUDDY ties the spin to the control created just before it, so the spin must stay
    // directly after the offset edit in this list. Control ids need to be unique only within one
    // dialog: IDC_PREF_OFFSET is 2414, the same number as the password dialog's label.
    win::RegisterDialog(Dialog(IDD_PREFERENCES, "Пользовательск.", 250, 112, kPageStyle,
                               {
                                   CheckBox("Частота передачи по частоте приема ", IDC_PREF_TX_BO_RX, 15, 20, 220, 10),
                                   Edit(IDC_PREF_OFFSET, 166, 34, 50, 12),
                                   Spin(IDC_PREF_OFFSET_SPIN, 216, 34, 10, 12,
                                        UDS_WRAP | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_AUTOBUDDY),
                                   CheckBox("Код Ruvio/Nemra передачи по коду Ruvio/Nemra приема", IDC_PREF_NEMRA_RUVIO, 15,
                                            54, 226, 10),
                                   CheckBox("Система сиг. передачи по системе сиг. приема", IDC_PREF_SIG_SYS, 15, 70, 226, 10),
                                   CheckBox("Введите номер канала FCC", IDC_PREF_CHN_NUMBER, 15, 86, 226, 10),
                                   Label("Сдвиг частоты для передачи (МГц)", IDC_PREF_OFFSET_LABEL, 27, 36, 136, 8),
                                   GroupBox("Автонастройка", IDC_PREF_GROUP, 7, 7, 236, 98),
                               }));

    // The check box's id is also a string id in kStrings. That text begins with a line break, so
    // its status-bar half is empty and only the tool tip half has words.
    win::RegisterDialog(Dialog(IDD_EXT_APP_BAR, "", 140, 16, WS_CHILD | DS_SETFONT,
                               {
                                   CheckBox("Использовать последнее имя файла", IDC_EXT_APP_LAST_FILE, 4, 3, 134, 10),
                               }));

    // The user and company labels have ids of their own because CAboutBasicPage replaces their
    // texts; the words given here stay visible when the registry supplies no value. Labels that no
    // code addresses share IDC_STATIC.
    win::RegisterDialog(Dialog(IDD_ABOUT_BASIC, "Базов.", 250, 100, kPageStyle,
                               {
                                   Icon(IDI_ABOUT, IDC_STATIC, 10, 10),
                                   Label("Gim для Telvyn", IDC_ABOUT_PRODUCT, 40, 10, 200, 8),
                                   Label("Программа для программирования радиостанций Telvyn.", IDC_STATIC, 40, 22, 204, 8),
                                   Label("© Orvanta. Все права защищены.", IDC_STATIC, 40, 34, 204, 8),
                                   Label("Имя пользователя:", IDC_STATIC, 10, 62, 72, 8),
                                   Label("Пользователь", IDC_ABOUT_USER, 86, 62, 158, 8),
                                   Label("Компания:", IDC_STATIC, 10, 76, 72, 8),
                                   Label("Компания", IDC_ABOUT_COMPANY, 86, 76, 158, 8),
                               }));

    // CAboutInfoPage overwrites the second label with kProductVersionText as the page opens.
    win::RegisterDialog(Dialog(IDD_ABOUT_INFO, "Информация", 250, 100, kPageStyle,
                               {
                                   Label("Версия продукта:", IDC_STATIC, 10, 12, 72, 8),
                                   Label("Нет номера версии", IDC_ABOUT_VERSION, 86, 12, 120, 8),
                               }));

    // No caption and no popup style, since it is placed inside the file dialog. ES_READONLY still
    // lets the user scroll and select the text, which a disabled edit would not.
    win::RegisterDialog(Dialog(IDD_EXP_IMP_INFO, "", 220, 60, WS_CHILD | DS_SETFONT,
                               {
                                   Label("Информация о файле:", IDC_EXP_IMP_LABEL, 5, 5, 120, 8),
                                   Edit(IDC_EXP_IMP_INFO, 5, 15, 210, 40,
                                        ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL),
                               }));
}

// ---- Menus ----------------------------------------------------------------------------------------

// An item that is there only when the program offers its command.
void AddIfOffered(std::vector<MenuTemplateItem>& items, const char* text, UINT id)
{
    // The question is asked while the list is being built. A command that becomes available later
    // is missing until the list is built again.
    if (TavikIsCommandAvailable(id)) items.push_back(Item(text, id));
}

std::vector<MenuTemplateItem> HelpMenu()
{
    // Used for the menu bar with a codeplug open and for the one without, so both offer the same
    // help items. The Shift+F1 named here is made to work by frameKeys in RegisterAppMenus.
    return {Item("&Разделы справки Gim", ID_HELP_TOPICS), Item("&Что это?\tShift+F1", ID_CONTEXT_HELP), Separator(),
            Item("&О программе Gim...", ID_APP_ABOUT_GIM)};
}

void RegisterSubMenu(UINT id, const char* title, std::vector<MenuTemplateItem> items, void (*setter)(UINT))
{
    // A submenu none of whose commands is offered is not put into the menus.
    if (items.empty()) {
        // The setter is called on this path as well, with 0 in place of an id, so the frame class
        // is told in either case.
        setter(0);
        return;
    }
    // The registered menu holds a single popup with the title, and the items are inside it.
    // Registration comes before the setter, so the id handed over already names a menu.
    win::RegisterMenu({id, {Popup(title, std::move(items))}});
    setter(id);
}

// Builds one accelerator row from FCONTROL, FALT and FSHIFT flags or 0, a virtual key and a
// command.
ACCEL Key(BYTE modifiers, WORD key, UINT command)
{
    ACCEL a;
    // FVIRTKEY makes `key` a virtual-key code instead of a character. Letters must therefore be
    // given in upper case, as 'N', because the virtual-key codes of letters equal their capitals.
    a.fVirt = static_cast<BYTE>(FVIRTKEY | modifiers);
    a.key = key;
    // The command is cut to 16 bits, so ids must not exceed 65535; the largest one used for a
    // shortcut here is 36007.
    a.cmd = static_cast<WORD>(command);
    return a;
}

// Moving to another record in a single-record window, from any control of
// its page, as its navigator's buttons do. Alt with the keys that move in a
// list: Ctrl+PgDn/PgUp and Ctrl+Tab change a sheet's pages, the feature
// windows open by Ctrl+Alt and Ctrl+Shift with a letter, and the controls
// take PgDn, PgUp, Home and End without Alt (Alt+Down opens a combo's list).
struct RecordKey {
    // Text for the View menu, with the key's name after the tab. Nothing derives it from `key`, so
    // the two must be kept in step by hand.
    const char* text;
    WORD key;
    UINT command;
};
// One table feeds both the View menu and the accelerators, in this order. VK_PRIOR is PgUp and
// VK_NEXT is PgDn. Alt is not stored in the rows: RegisterAppMenus adds FALT to each of them.
const RecordKey kRecordKeys[] = {
    {"П&ервая запись\tAlt+Home", VK_HOME, ID_UI_REC_FIRST},
    {"Предыду&щая запись\tAlt+PgUp", VK_PRIOR, ID_UI_REC_PREV},
    {"С&ледующая запись\tAlt+PgDn", VK_NEXT, ID_UI_REC_NEXT},
    {"Последн&яя запись\tAlt+End", VK_END, ID_UI_REC_LAST},
};

} // namespace

// Goes through the items once, copying to `out` only what may stay, and treats submenus first by
// calling itself. For example separator, A, separator, empty submenu, separator, B, separator
// becomes A, separator, B: the first has nothing before it, the third follows another separator
// once the submenu is gone, and the last is taken off at the end.
std::vector<MenuTemplateItem> TidyMenu(std::vector<MenuTemplateItem> items)
{
    std::vector<MenuTemplateItem> out;
    for (MenuTemplateItem& item : items) {
        // isPopup is tested as well as the contents, because an emptied submenu has no items left
        // and would otherwise look like a separator or a plain command.
        if (item.isPopup || !item.popup.empty()) {
            // The submenu is tidied before it is judged, so one that held nothing but separators
            // also comes back empty and is dropped. Skipping it before the separator test lets the
            // separators on either side of it meet and merge.
            item.popup = TidyMenu(std::move(item.popup));
            if (item.popup.empty()) continue;
        }
        // A separator is recognised only by id 0 without a submenu, so no real command may have id
        // 0. The flag is worked out before the item is moved away below.
        const bool separator = item.id == 0 && !item.isPopup && item.popup.empty();
        if (separator && (out.empty() || (out.back().id == 0 && !out.back().isPopup && out.back().popup.empty())))
            continue;
        // A separator is never added behind another one, so at most one can be left at the end for
        // the closing loop to remove.
        out.push_back(std::move(item));
    }
    while (!out.empty() && out.back().id == 0 && !out.back().isPopup && out.back().popup.empty()) out.pop_back();
    return out;
}

// Adds each command that is offered, and all separators and submenus regardless, then tidies the
// whole. If no command is offered the result is an empty list, which RegisterAppMenus takes as the
// sign to leave the Function menu out. The keys named in the texts are bound in functionKeys
// there.
std::vector<MenuTemplateItem> BuildFunctionMenu()
{
    std::vector<MenuTemplateItem> m;
    AddIfOffered(m, "&Информация о радиостанции\tCtrl+Alt+I", 33885);
    AddIfOffered(m, "Конфигурация &радиостанции\tCtrl+Alt+R", 34001);
    {
        // Each submenu is gathered in a block of its own, so `p` starts empty every time. It is
        // pushed even when nothing was added to it.
        std::vector<MenuTemplateItem> p;
        AddIfOffered(p, "Конвенциональные к&нопки\tCtrl+Alt+B", 34002);
        AddIfOffered(p, "&Кнопки транкинга JX\tCtrl+Alt+O", 34003);
        AddIfOffered(p, "Пункты ме&ню\tCtrl+Alt+N", 34004);
        AddIfOffered(p, "Настр. вызова &одним наж.\tCtrl+Shift+O", 33900);
        m.push_back(Popup("Органы управления и &меню", p));
    }
    // Added without asking whether anything precedes it. When none of the items above is offered
    // it would stand first, and TidyMenu removes it.
    m.push_back(Separator());
    AddIfOffered(m, "Кон&венциональная персональность\tCtrl+Alt+V", 34000);
    {
        // With none of 35007, 35010 and 35008 offered, this submenu stays empty and disappears
        // from the menu.
        std::vector<MenuTemplateItem> p;
        AddIfOffered(p, "Сай&т\tCtrl+Alt+T", 35007);
        AddIfOffered(p, "&Персональность\tCtrl+Alt+P", 35010);
        AddIfOffered(p, "Список &универсальных ID\tCtrl+Alt+U", 35008);
        m.push_back(Popup("&Транкинг JX", p));
    }
    m.push_back(Separator());
    {
        std::vector<MenuTemplateItem> p;
        AddIfOffered(p, "Кон&фигурация\tCtrl+Alt+F", 33887);
        AddIfOffered(p, "Система &Zuv\tCtrl+Alt+M", 33888);
        AddIfOffered(p, "Система &Pilvan\tCtrl+Alt+Q", 34005);
        AddIfOffered(p, "Система &DTMF\tCtrl+Alt+D", 36007);
        m.push_back(Popup("Сиг&налинг", p));
    }
    {
        std::vector<MenuTemplateItem> p;
        AddIfOffered(p, "Список &вызовов\tCtrl+Alt+C", 33871);
        AddIfOffered(p, "Вызов &Zuv\tCtrl+Shift+M", 33882);
        AddIfOffered(p, "Вызов &Pilvan \tCtrl+Shift+Q", 33889);
        AddIfOffered(p, "Вызов &DTMF\tCtrl+Shift+D", 33884);
        m.push_back(Popup("&Вызов", p));
    }
    {
        std::vector<MenuTemplateItem> p;
        AddIfOffered(p, "С&ообщение Zuv\tCtrl + Alt + E", 33901);
        AddIfOffered(p, "&Статус Zuv\tCtrl + Shift + S", 33902);
        m.push_back(Popup("Сооб&щение/Статус", p));
    }
    {
        std::vector<MenuTemplateItem> p;
        AddIfOffered(p, "&Список\tCtrl+Alt+L", 36003);
        AddIfOffered(p, "С&истема\tCtrl+Alt+Y", 36002);
        m.push_back(Popup("&Телефон", p));
    }
    // If none of the three commands after it is offered, this separator ends the menu and is
    // trimmed.
    m.push_back(Separator());
    AddIfOffered(m, "Список &сканирования\tCtrl+Alt+S", 36006);
    AddIfOffered(m, "&Назначение персональности\tCtrl+Alt+A", 35009);
    AddIfOffered(m, "Мастер назначения персональностей\tCtrl+Alt+W", ID_PER_ASGNMT_WIZARD_CMD);
    return TidyMenu(std::move(m));
}

void RegisterAppResources()
{
    // The count is computed from the array, so a new row in kStrings needs no other change.
    win::RegisterStrings(kStrings, sizeof kStrings / sizeof kStrings[0]);
    RegisterDialogs();
    // Brings in the port page's dialog and the prompt of ID_READ_DEVICE, which kStrings does not
    // contain.
    RegisterDeviceFrameResources();
    RegisterTavikViewStrings();
    RegisterRadInfoWindowResources();
    RegisterMdfWindowResources();
    RegisterRadCfgPageResources();

    win::RegisterToolBar({IDR_MAINFRAME, 16, 15, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE}});
    // The 0 is a gap between buttons, not a command, and takes no picture.
    win::RegisterToolBar({IDR_DEVICEBAR, 16, 15, {ID_READ_DEVICE, ID_WRITE_TO_DEVICE, 0, ID_SHOW_TREE}});
    // The strip is 48 pixels wide for three buttons of 16: read, write and tree, in the toolbar's
    // order. Another button needs another 16 pixels in the image and a larger width here.
    win::RegisterBitmap({IDR_DEVICEBAR, "devicebar.png", 48, 15});
    // Five pictures of 16 pixels make the width of 80, one for each command from ID_EXT_APP_FIRST
    // to ID_EXT_APP_LAST.
    win::RegisterBitmap({IDB_EXT_APPS, "extapps.png", 80, 15});
    win::RegisterBitmap({IDB_DOC_TOOLBAR_BITMAP, "doctoolbar.png", 32, 16});
    win::RegisterIcon({IDI_ABOUT, "gim.png", 32, 32});
}

// Takes its rows from kDebugDbViews, so a view added to that table appears here by itself. These
// items are not checked with TavikIsCommandAvailable.
std::vector<MenuTemplateItem> BuildDebugMenu()
{
    std::vector<MenuTemplateItem> m;
    for (const DebugDbView& view : kDebugDbViews) m.push_back(Item(view.text, view.command));
    m.push_back(Separator());
    m.push_back(Item("Blast To Radio", ID_DEBUG_BLAST_TO_RADIO));
    return m;
}

// Registers the three optional submenus first, then the two menu bars, then the two key tables.
// The print, import and export items are not part of the File menus written out below: the frame
// class receives the ids of their submenus through its setters.
void RegisterAppMenus(bool debugMenu)
{
    std::vector<MenuTemplateItem> print;
    AddIfOffered(print, "&Печать сводки\tCtrl+Shift+P", ID_PRINT_SUMMARY_CMD);
    RegisterSubMenu(IDR_PRINT_CHOICES, "Параметры печати", print, &CUiMFrmWnd::SetAppPrintChoicesSubMenu);
    std::vector<MenuTemplateItem> import;
    AddIfOffered(import, "Импорт сайта транкинга JX", ID_LTR_SITE_IMPORT);
    AddIfOffered(import, "Функц. плата", ID_OPTN_BOARD_IMPORT);
    RegisterSubMenu(IDR_IMPORT_MENU, "Импортировать пункты меню", import, &CUiMFrmWnd::SetAppImportSubMenu);
    // `export` is a C++ keyword, so this list cannot be named like the other two.
    std::vector<MenuTemplateItem> exportItems;
    AddIfOffered(exportItems, "Экспорт сайта транкинга JX", ID_LTR_SITE_EXPORT);
    RegisterSubMenu(IDR_EXPORT_MENU, "Экспортировать пункты меню", exportItems, &CUiMFrmWnd::SetAppExportSubMenu);

    const std::vector<MenuTemplateItem> viewMenu = {
        Item("&Панели инструментов", ID_VIEW_TOOLBAR), Item("&Строка состояния", ID_VIEW_STATUS_BAR), Separator(),
        Item("&Опции...", ID_UI_OPTIONS)};

    // The menu bar without a codeplug has no save, write or record commands. In MFC the
    // ID_FILE_MRU_FILE1 item marks where the names of recent files go, and its own text shows only
    // while there are none.
    win::RegisterMenu({IDR_MAINFRAME,
                       {Popup("&Файл", {Item("&Создать\tCtrl+N", ID_FILE_NEW), Item("&Открыть\tCtrl+O", ID_FILE_OPEN),
                                        Separator(), Item("Считать из &радиостанции...", ID_READ_DEVICE), Separator(),
                                        Item("&Настройка печати...", ID_FILE_PRINT_SETUP), Separator(),
                                        Item("Последний файл", ID_FILE_MRU_FILE1), Separator(),
                                        Item("В&ыход", ID_APP_EXIT)}),
                        Popup("&Вид", viewMenu), Popup("&Справка", HelpMenu())}});

    std::vector<MenuTemplateItem> docView = {Item("&Панели инструментов", ID_VIEW_TOOLBAR),
                                             Item("&Строка состояния", ID_VIEW_STATUS_BAR), Separator()};
    // Without the tree command the separators before and after this line become neighbours;
    // TidyMenu merges them when the View popup is made.
    AddIfOffered(docView, "&Дерево...", ID_SHOW_TREE);
    docView.push_back(Separator());
    docView.push_back(Item("Перейти к одиночной &записи", ID_UI_VIEW_SINGLE_RECORD));
    docView.push_back(Item("&Таблица множественных записей", ID_UI_VIEW_TABLE));
    docView.push_back(Separator());
    for (const RecordKey& k : kRecordKeys) docView.push_back(Item(k.text, k.command));
    docView.push_back(Separator());
    docView.push_back(Item("&Опции...", ID_UI_OPTIONS));

    std::vector<MenuTemplateItem> docMenu = {
        Popup("&Файл", {Item("&Создать\tCtrl+N", ID_FILE_NEW), Item("&Открыть\tCtrl+O", ID_FILE_OPEN),
                        Item("&Закрыть", ID_FILE_CLOSE), Item("&Сохранить\tCtrl+S", ID_FILE_SAVE),
                        Item("Сохранить &как...", ID_FILE_SAVE_AS), Separator(),
                        Item("Считать из &радиостанции...", ID_READ_DEVICE),
                        Item("&Записать в устройство...\tCtrl+W", ID_WRITE_TO_DEVICE), Separator(),
                        Item("&Почта", ID_MAIL_CODEPLUG), Separator(), Item("&Настройка печати...", ID_FILE_PRINT_SETUP),
                        Separator(), Item("Последний файл", ID_FILE_MRU_FILE1), Separator(), Item("В&ыход", ID_APP_EXIT)}),
        Popup("&Вид", TidyMenu(docView)),
    };
    std::vector<MenuTemplateItem> function = BuildFunctionMenu();
    // An empty Function menu is left off the bar, as a title that opens nothing would be of no
    // use.
    if (!function.empty()) docMenu.push_back(Popup("Ф&ункция", function));
    if (debugMenu) {
        // The debug items are registered twice: as a menu of their own under IDR_DEBUG_MENU, and
        // as a popup between Function and Window on the codeplug bar.
        win::RegisterMenu({IDR_DEBUG_MENU, {Popup("Только отладка", BuildDebugMenu())}});
        docMenu.push_back(Popup("Только отладка", BuildDebugMenu()));
    }
    docMenu.push_back(Popup("&Окно", {Item("&Каскадом", ID_WINDOW_CASCADE), Item("&Мозаикой", ID_WINDOW_TILE_HORZ),
                                      Item("&Упорядочить значки", ID_WINDOW_ARRANGE)}));
    docMenu.push_back(Popup("&Справка", HelpMenu()));
    win::RegisterMenu({IDR_TAVIKTYPE, docMenu});

    // Accelerators: the keys the menus name.
    const ACCEL frameKeys[] = {Key(FCONTROL, 'N', ID_FILE_NEW), Key(FCONTROL, 'O', ID_FILE_OPEN),
                               Key(FSHIFT, VK_F1, ID_CONTEXT_HELP), Key(0, VK_F1, ID_HELP)};
    win::RegisterAccelerators({IDR_MAINFRAME, std::vector<ACCEL>(std::begin(frameKeys), std::end(frameKeys))});

    // The codeplug table starts as a copy of the frame's keys, so New, Open and the help keys work
    // the same with a codeplug open.
    std::vector<ACCEL> docKeys(std::begin(frameKeys), std::end(frameKeys));
    docKeys.push_back(Key(FCONTROL, 'S', ID_FILE_SAVE));
    docKeys.push_back(Key(FCONTROL, 'W', ID_WRITE_TO_DEVICE));
    for (const RecordKey& k : kRecordKeys) docKeys.push_back(Key(FALT, k.key, k.command));
    struct Shortcut {
        BYTE modifiers;
        WORD key;
        UINT command;
    };
    const BYTE ca = FCONTROL | FALT;
    const BYTE cs = FCONTROL | FSHIFT;
    // These rows must agree with the texts in BuildFunctionMenu and the print submenu. A letter
    // may recur as long as the modifiers differ: O with Ctrl opens a file, with Ctrl+Alt sends
    // 34003 and with Ctrl+Shift sends 33900. The same pair of modifiers and key must not be used
    // twice, since one press can send only one command.
    const Shortcut functionKeys[] = {
        {ca, 'I', 33885}, {ca, 'R', 34001}, {ca, 'B', 34002}, {ca, 'O', 34003}, {ca, 'N', 34004}, {cs, 'O', 33900},
        {ca, 'V', 34000}, {ca, 'T', 35007}, {ca, 'P', 35010}, {ca, 'U', 35008}, {ca, 'F', 33887}, {ca, 'M', 33888},
        {ca, 'Q', 34005}, {ca, 'D', 36007}, {ca, 'C', 33871}, {cs, 'M', 33882}, {cs, 'Q', 33889}, {cs, 'D', 33884},
        {ca, 'E', 33901}, {cs, 'S', 33902}, {ca, 'L', 36003}, {ca, 'Y', 36002}, {ca, 'S', 36006}, {ca, 'A', 35009},
        {ca, 'W', ID_PER_ASGNMT_WIZARD_CMD}, {cs, 'P', ID_PRINT_SUMMARY_CMD},
    };
    // The same test as in AddIfOffered, so a shortcut is bound exactly when its menu item is
    // present.
    for (const Shortcut& s : functionKeys)
        if (TavikIsCommandAvailable(s.command)) docKeys.push_back(Key(s.modifiers, s.key, s.command));
    win::RegisterAccelerators({IDR_TAVIKTYPE, docKeys});
}
