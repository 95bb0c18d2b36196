// Resource and command ids of the application shell.
#pragma once

#include "platform/win/wintypes.h"

// Frames and document windows.
constexpr UINT IDR_MAINFRAME = 164;          // main frame: title, menu, accelerators, first toolbar
constexpr UINT IDR_DEVICEBAR = 165;          // the main frame's second toolbar (the radio)
constexpr UINT IDR_TAVIKTYPE = 9844;         // the codeplug documents: document string, menu, accelerators
constexpr UINT IDR_PRINT_CHOICES = 2521;     // submenu "Параметры печати"
constexpr UINT IDR_IMPORT_MENU = 4050;       // submenu "Импортировать пункты меню"
constexpr UINT IDR_EXPORT_MENU = 4051;       // submenu "Экспортировать пункты меню"

// Commands of the application and the main frame.
constexpr UINT ID_APP_ABOUT_GIM = 32788;     // "&О программе Gim..."
constexpr UINT ID_READ_DEVICE = 32789;       // read the radio
constexpr UINT ID_WRITE_TO_DEVICE = 32790;   // the document's write
constexpr UINT ID_MAIL_CODEPLUG = 32792;     // the document's mail
constexpr UINT ID_HELP_CONTENTS = 32817;
constexpr UINT ID_HELP_TOPICS = 32819;       // "&Разделы справки Gim"
constexpr UINT ID_SHOW_TREE = 32840;         // "&Дерево..."
constexpr UINT ID_LTR_SITE_EXPORT = 33903;
constexpr UINT ID_LTR_SITE_IMPORT = 33904;
constexpr UINT ID_OPTN_BOARD_IMPORT = 33905;
constexpr UINT ID_EXT_APP_FIRST = 33906;     // the external-application buttons, 33906 .. 33910
constexpr UINT ID_EXT_APP_LAST = 33910;
constexpr UINT ID_PER_ASGNMT_WIZARD_CMD = 33911;
constexpr UINT ID_PRINT_SUMMARY_CMD = 33912;

// Dialogs.
constexpr UINT IDD_PASSWORD = 2528;          // "Пароль"
constexpr UINT IDD_PREFERENCES = 2529;       // "Пользовательск."
constexpr UINT IDD_EXT_APP_BAR = 3013;       // the external-application dialog bar
constexpr UINT IDD_ABOUT_INFO = 9024;        // "Информация"
constexpr UINT IDD_ABOUT_BASIC = 9025;       // "Базов."
constexpr UINT IDD_EXP_IMP_INFO = 4537;      // child template of the export and import file dialog

// Controls.
constexpr UINT IDC_PASSWORD_LABEL = 2414;
constexpr UINT IDC_PASSWORD_EDIT = 2415;
constexpr UINT IDC_PREF_TX_BO_RX = 2428;
constexpr UINT IDC_PREF_OFFSET = 2414;
constexpr UINT IDC_PREF_OFFSET_SPIN = 2438;
constexpr UINT IDC_PREF_NEMRA_RUVIO = 2429;
constexpr UINT IDC_PREF_SIG_SYS = 2430;
constexpr UINT IDC_PREF_CHN_NUMBER = 9861;
constexpr UINT IDC_PREF_OFFSET_LABEL = 2413;
constexpr UINT IDC_PREF_GROUP = 38003;
constexpr UINT IDC_EXT_APP_LAST_FILE = 9897; // "Использовать последнее имя файла"
constexpr UINT IDC_ABOUT_PRODUCT = 2412;
constexpr UINT IDC_ABOUT_USER = 2389;
constexpr UINT IDC_ABOUT_COMPANY = 2383;
constexpr UINT IDC_ABOUT_VERSION = 2413;
constexpr UINT IDC_EXP_IMP_LABEL = 1001;
constexpr UINT IDC_EXP_IMP_INFO = 1019;

// Bitmaps and icons.
constexpr UINT IDB_EXT_APPS = 2522;          // five 16x15 images
constexpr UINT IDB_DOC_TOOLBAR_BITMAP = 2525;
constexpr UINT IDI_ABOUT = 9839;

// Strings.
constexpr UINT IDS_EXT_APP_BAD_PATH = 2808;  // "Неправ. путь к прил. функц. платы: "
constexpr UINT IDS_EXT_APP_MISSING = 2809;   // "Ошибка: Внешнее приложение недоступно!"
constexpr UINT IDS_EXT_APP_START_FAILED = 2810; // "Не удается выполнить внешнее приложение: "
constexpr UINT IDS_EXT_APP_SUBKEY_FAILED = 2811; // "Ошибка: Не удалось открыть подключ реестра."

// Private messages.
constexpr UINT WM_SET_MENU_FLAG = 0x0659;
constexpr UINT WM_READ_RADIO_AT_START = 0x8143;
