// The whole program by keys alone, with no click to give the focus: every
// window the document's keys open (read from its accelerator table) takes
// the keyboard on one of its own controls; in a sheet Ctrl+PgDn shows each
// page once and comes back to the first; on each page Tab from the first
// control reaches every control that can take it before it comes back; a
// table's grid takes the focus and a cell edited there keeps its value.
#include "tests/app/app_fixture.h"
#include "tests/app/declared_tab_order.h"

#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "platform/db/db.h"
#include "platform/db/db_recset.h"
#include "platform/ui/ui_table.h"
#include "platform/win/dump.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

class KeyboardWalkTest : public RichCodeplugShellTest {
protected:
    static std::string Describe(HWND h) { return h ? win::DescribeWindow(h) : std::string("nowhere"); }

    // The controls under `parent` that Tab should reach: visible, enabled,
    // marked as tab stops, however deep they lie.
    static void TabStops(HWND parent, std::vector<HWND>& out)
    {
        const win::Window* w = win::WindowFromHandle(parent);
        if (!w) return;
        for (HWND c : w->children) {
            const win::Window* cw = win::WindowFromHandle(c);
            if (!cw || !win::CanTakeInput(c)) continue;
            if ((cw->style & WS_TABSTOP) && cw->kind != win::Kind::Dialog) out.push_back(c);
            TabStops(c, out);
        }
    }

    // The property sheet inside a window, if any.
    static CPropertySheet* SheetIn(HWND parent)
    {
        const win::Window* w = win::WindowFromHandle(parent);
        if (!w) return nullptr;
        for (HWND c : w->children) {
            if (auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(c))) return sheet;
            if (CPropertySheet* sheet = SheetIn(c)) return sheet;
        }
        return nullptr;
    }

    // Tab from the focus, once per press, until the focus is back where it
    // started: every press must move it; every control the page's template
    // declares a tab stop (and that can take the keyboard now) must be
    // reached, in the template's order, and so must every other tab stop
    // the page has. Failures name the controls missed. `reached` counts the
    // page's controls that Tab reached.
    ::testing::AssertionResult TabReachesEveryControlOf(HWND page, const std::string& where, int& reached)
    {
        std::string missing;
        const std::vector<HWND> declared = DeclaredTabOrder(page, missing);
        if (!missing.empty()) return ::testing::AssertionFailure() << where << ":" << missing;
        std::vector<HWND> stops;
        TabStops(page, stops);
        const HWND start = ::GetFocus();
        if (!::IsChild(page, start))
            return ::testing::AssertionFailure() << where << ": the focus is on " << Describe(start) << ", not in the page";
        std::vector<HWND> visited{start};
        // Round the page, the sheet's buttons and its tab row, and back.
        const size_t presses = stops.size() + 12;
        bool back = false;
        for (size_t i = 0; i < presses && !back; ++i) {
            const HWND before = ::GetFocus();
            if (!win::input::PressKey(VK_TAB)) return ::testing::AssertionFailure() << where << ": Tab not taken";
            const HWND now = ::GetFocus();
            // A page with one control that takes Tab keeps the focus there.
            if (now == before && stops.size() == 1 && stops.front() == now) {
                back = true;
                break;
            }
            if (now == before)
                return ::testing::AssertionFailure() << where << ": Tab left the focus on " << Describe(now);
            back = now == start;
            if (!back) visited.push_back(now);
        }
        std::ostringstream missed;
        for (HWND s : stops)
            if (std::find(visited.begin(), visited.end(), s) == visited.end()) missed << "\n  " << Describe(s);
        for (HWND d : declared)
            if (std::find(visited.begin(), visited.end(), d) == visited.end() &&
                std::find(stops.begin(), stops.end(), d) == stops.end())
                missed << "\n  " << Describe(d) << " (declared a tab stop)";
        if (!missed.str().empty())
            return ::testing::AssertionFailure() << where << ": Tab never reaches" << missed.str();
        if (!back)
            return ::testing::AssertionFailure() << where << ": Tab did not come back to " << Describe(start)
                                                 << " after " << presses << " presses";
        // The declared controls in the order Tab met them, from the first.
        std::vector<HWND> met;
        const auto first = std::find(visited.begin(), visited.end(), declared.empty() ? nullptr : declared.front());
        for (size_t i = 0; first != visited.end() && i < visited.size(); ++i) {
            const HWND h = visited[(static_cast<size_t>(first - visited.begin()) + i) % visited.size()];
            if (std::find(declared.begin(), declared.end(), h) != declared.end()) met.push_back(h);
        }
        if (met != declared) {
            std::ostringstream order;
            order << where << ": Tab does not follow the declared order;\n declared:";
            for (HWND d : declared) order << "\n  " << Describe(d);
            order << "\n met:";
            for (HWND m : met) order << "\n  " << Describe(m);
            return ::testing::AssertionFailure() << order.str();
        }
        for (HWND v : visited) reached += ::IsChild(page, v) ? 1 : 0;
        return ::testing::AssertionSuccess();
    }

    // The text of a command's item in the document's menu, without its
    // '&' and its key ("Конфигурация радиостанции").
    static std::string MenuName(UINT command)
    {
        const win::MenuTemplate* menu = win::FindMenu(IDR_TAVIKTYPE);
        std::string found;
        const std::function<void(const std::vector<win::MenuTemplateItem>&)> look =
            [&](const std::vector<win::MenuTemplateItem>& items) {
                for (const win::MenuTemplateItem& item : items) {
                    if (item.id == command && found.empty()) found = item.text.substr(0, item.text.find('\t'));
                    look(item.popup);
                }
            };
        if (menu) look(menu->items);
        found.erase(std::remove(found.begin(), found.end(), '&'), found.end());
        // A command with no item of its own there: its prompt's short text.
        if (found.empty() && win::HasString(command)) {
            const std::string prompt = win::LoadString(command);
            found = prompt.substr(prompt.find('\n') == std::string::npos ? 0 : prompt.find('\n') + 1);
        }
        return found.empty() ? "command " + std::to_string(command) : found;
    }
};

// The commands the document's keys give that open no window: the files,
// the help, writing to the radio.
bool OpensAWindow(UINT command)
{
    switch (command) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_WRITE_TO_DEVICE:
    case ID_HELP:
    case ID_CONTEXT_HELP: return false;
    default: return true;
    }
}

BYTE Modifiers(const ACCEL& a) { return static_cast<BYTE>(a.fVirt & (FCONTROL | FSHIFT | FALT)); }

// What the document's keys open on the richest codeplug: each window by its
// menu item, with the titles of its sheet's pages (none: a single form); the
// windows shown modally (left by Escape) with the title of their first page.
// A window, a page or a control that drops out fails the walk by its name.
const std::map<std::string, std::vector<std::string>> kWindowsByKey = {
    {"Печать сводки", {"Печать сводки"}},
    {"Вызов DTMF", {}},
    {"Вызов Pilvan ", {"Базов.", "Формат"}},
    {"Вызов Zuv", {"Базов.", "ID", "Дистанционный мониторинг"}},
    {"Информация о радиостанции", {"Общ.", "Учетная информация", "Диапазон частот", "Мощность передачи"}},
    {"Кнопки транкинга JX", {"Программируемые кнопки", "Кнопки микрофона", "Функциональные кнопки"}},
    {"Конвенциональная персональность", {"Базов.", "Опции", "Сигналинг", "Сканирование", "Телефон", "Дополнит.", "Баз. канал данных"}},
    {"Конвенциональные кнопки", {"Программируемые кнопки", "Кнопки микрофона", "Функциональные кнопки"}},
    {"Конфигурация", {"Общ.", "Тон идентификации вызова", "Экстренный режим", "Сообщение/Статус"}},
    {"Конфигурация радиостанции", {"Базов.", "СД-индикация/подсветка", "Звук. сигнализация", "Сканирование", "Меню", "Тест", "Мониторинг", "Функц. плата", "Голосовая память", "Микрофон", "Дисплей по умолчанию", "Пароль", "Базовый канал", "Конфигурация аксесс. разъема", "Контакты аксесс. разъема", "Вспом. управление", "Мощность передачи", "Редакт."}},
    {"Мастер назначения персональностей", {"Мастер назначения персональностей"}},
    {"Назначение персональности", {"Зона", "Каналы"}},
    {"Настр. вызова одним наж.", {}},
    {"Персональность", {"Доступ к сайту", "ID групп", "Опции группы", "Список универсальных ID", "Сигналинг", "Сканирование", "Телефон", "Баз. канал данных"}},
    {"Пункты меню", {"Меню верхнего уровня ", "Подменю Аудио/Звук", "Подменю Программируемые списки", "Подменю Радиовызов", "Подменю Доп. функции", "Голосовая память"}},
    {"Сайт", {"Система", "Ретрансляторы", "Дополнит."}},
    {"Система", {"Соединение", "Конфигурация тона", "Базовый канал"}},
    {"Система DTMF", {"Базов.", "Оповещ. о вызове / Rindo", "Дополнит."}},
    {"Система Pilvan", {"Базов.", "Оповещ. о вызове / Rindo", "Звук индивидуальных ID"}},
    {"Система Zuv", {"Базов.", "Оповещ. о вызове / Rindo", "DOS", "Дополнит.", "Сообщение/Статус", "Дистанционный мониторинг"}},
    {"Сообщение Zuv", {}},
    {"Список", {}},
    {"Список вызовов", {}},
    {"Список сканирования", {"Общ.", "Конфигурация передачи", "Дополнит.", "Список"}},
    {"Список универсальных ID", {"Универсальные ID", "Опции"}},
    {"Статус Zuv", {}},
};
// The controls Tab reaches on all those pages together.
constexpr int kControlsByTab = 380;

// Every window by its key; every page of its sheet by Ctrl+PgDn, once each
// and back to the first; every control of every page by Tab, in the order
// its template declares. A window that opens modally (the wizard, the
// summary) is walked the same way and left by Escape.
TEST_F(KeyboardWalkTest, EveryWindowEveryPageAndEveryControlByKeys)
{
    const win::AcceleratorTable* keys = win::FindAccelerators(IDR_TAVIKTYPE);
    ASSERT_NE(keys, nullptr);
    std::map<std::string, std::vector<std::string>> walked;
    int controls = 0;
    for (const ACCEL& key : keys->entries) {
        const UINT command = key.cmd;
        if (!OpensAWindow(command)) continue;
        const std::string name = MenuName(command);
        SCOPED_TRACE("«" + name + "», key " + std::string(1, static_cast<char>(key.key)) + " modifiers " +
                     std::to_string(Modifiers(key)));
        if (!AfxIsCommandEnabled(Frame(), command, TRUE)) {
            EXPECT_EQ(kWindowsByKey.count(name), 0u) << "«" << name << "» is disabled";
            continue;
        }

        win::ScopedModalScript script;
        script.Add([&](HWND dialog) {
            const std::string where = win::GetText(dialog);
            EXPECT_TRUE(::IsChild(dialog, ::GetFocus())) << where << ": the focus is on " << Describe(::GetFocus());
            CPropertySheet* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(dialog));
            const HWND page = sheet && sheet->GetActivePage() ? sheet->GetActivePage()->m_hWnd : dialog;
            walked[name].push_back(win::GetText(page));
            EXPECT_TRUE(TabReachesEveryControlOf(page, where, controls));
            EXPECT_TRUE(win::input::PressKey(VK_ESCAPE));
        });
        ASSERT_TRUE(win::input::PressKey(key.key, Modifiers(key)));
        if (!script.seen.empty()) {
            EXPECT_TRUE(script.Done());
            EXPECT_EQ(script.unexpected, 0);
            continue;
        }

        CUiMChWnd* frame = Window(command);
        ASSERT_NE(frame, nullptr) << "«" << name << "»: the key opened no window";
        ASSERT_EQ(Frame()->MDIGetActive(), frame);
        auto* view = DYNAMIC_DOWNCAST(CUiHostVw, frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        const HWND focus = ::GetFocus();
        ASSERT_TRUE(focus != view->m_hWnd && ::IsChild(view->m_hWnd, focus)) << "the focus is on " << Describe(focus);
        EXPECT_NE(::GetDlgCtrlID(focus), static_cast<int>(AFX_IDW_PANE_FIRST)) << Describe(focus);
        std::vector<std::string>& pages = walked[name];

        const std::string title = win::GetText(frame->m_hWnd);
        if (CPropertySheet* sheet = SheetIn(view->m_hWnd)) {
            const int count = sheet->GetPageCount();
            const int first = sheet->GetActiveIndex();
            for (int step = 0; step <= count; ++step) {
                if (step > 0) {
                    ASSERT_TRUE(win::input::PressKey(VK_NEXT, FCONTROL));
                    ASSERT_EQ(Frame()->MDIGetActive(), frame);
                }
                const int index = sheet->GetActiveIndex();
                EXPECT_EQ(index, (first + step) % count) << title << " after " << step << " Ctrl+PgDn";
                if (step == count) break; // back at the first page
                const HWND page = sheet->GetActivePage()->m_hWnd;
                pages.push_back(win::GetText(page));
                const std::string where = title + ", page " + std::to_string(index) + " «" + win::GetText(page) + "»";
                // The keyboard on the page's first declared control.
                std::string missing;
                const std::vector<HWND> declared = DeclaredTabOrder(page, missing);
                EXPECT_TRUE(missing.empty()) << where << ":" << missing;
                if (declared.empty()) {
                    // A page with nothing to enter: the tabs have the keyboard.
                    EXPECT_EQ(::GetFocus(), sheet->GetTabControl()->m_hWnd)
                        << where << ": the focus is on " << Describe(::GetFocus());
                    continue;
                }
                EXPECT_EQ(::GetFocus(), declared.front()) << where << ": the focus is on " << Describe(::GetFocus());
                if (::GetFocus() != declared.front()) continue;
                EXPECT_TRUE(TabReachesEveryControlOf(page, where, controls));
            }
        } else {
            const HWND page = view->GetChildWnd() ? view->GetChildWnd()->m_hWnd : view->m_hWnd;
            EXPECT_TRUE(TabReachesEveryControlOf(page, title, controls));
        }
        ASSERT_TRUE(win::input::PressKey(VK_F4, FCONTROL));
        EXPECT_EQ(Window(command), nullptr);
    }
    // Window by window, page by page, what was walked is what there is.
    for (const auto& [name, pages] : kWindowsByKey) {
        const auto found = walked.find(name);
        if (found == walked.end()) {
            ADD_FAILURE() << "«" << name << "» never opened by its key";
            continue;
        }
        if (found->second == pages) continue;
        std::ostringstream differ;
        for (const std::string& page : pages)
            if (std::find(found->second.begin(), found->second.end(), page) == found->second.end())
                differ << "\n  page «" << page << "» is not there";
        for (const std::string& page : found->second)
            if (std::find(pages.begin(), pages.end(), page) == pages.end()) differ << "\n  page «" << page << "» is new";
        ADD_FAILURE() << "the pages of «" << name << "» are not those known" << differ.str();
    }
    for (const auto& [name, pages] : walked)
        EXPECT_EQ(kWindowsByKey.count(name), 1u) << "«" << name << "» opened, but the walk does not know it";
    EXPECT_EQ(controls, kControlsByTab) << "a control came or went: the pages above name where";
    std::ostringstream table;
    for (const auto& [name, pages] : walked) {
        table << "    {\"" << name << "\", {";
        for (size_t i = 0; i < pages.size(); ++i) table << (i ? ", " : "") << '"' << pages[i] << '"';
        table << "}},\n";
    }
    if (HasFailure())
        std::cout << "[ walk     ] " << walked.size() << " windows, " << controls << " controls by Tab:\n" << table.str();
}

// Options by keys: where the sheet opens Tab goes into the page shown;
// Ctrl+PgDn shows each page once and comes back to the first; Tab reaches
// every control of each page (round the page, the sheet's buttons and its
// tabs); Escape closes it.
TEST_F(KeyboardWalkTest, OptionsEveryPageAndControlByKeys)
{
    int pages = 0, controls = 0;
    win::ScopedModalScript script;
    script.Add([&](HWND dialog) {
        auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(dialog));
        ASSERT_NE(sheet, nullptr);
        const int count = sheet->GetPageCount();
        ASSERT_GE(count, 2);
        const HWND tabs = sheet->GetTabControl()->m_hWnd;
        for (int step = 0; step < count; ++step) {
            if (step > 0) {
                ASSERT_TRUE(win::input::PressKey(VK_NEXT, FCONTROL));
            }
            ASSERT_EQ(sheet->GetActiveIndex(), step);
            const HWND page = sheet->GetActivePage()->m_hWnd;
            const std::string where = "Опции, page «" + win::GetText(page) + "»";
            const HWND first = ::GetNextDlgTabItem(page, nullptr, FALSE);
            ASSERT_NE(first, nullptr) << where;
            // From the tabs, Tab goes into the page.
            if (::GetFocus() == tabs) {
                ASSERT_TRUE(win::input::PressKey(VK_TAB));
            }
            EXPECT_EQ(::GetFocus(), first) << where << ": the focus is on " << Describe(::GetFocus());
            EXPECT_TRUE(TabReachesEveryControlOf(page, where, controls));
            ++pages;
        }
        ASSERT_TRUE(win::input::PressKey(VK_NEXT, FCONTROL));
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        ASSERT_TRUE(win::input::PressKey(VK_ESCAPE));
    });
    ASSERT_TRUE(win::input::ChooseMenuCommand(FrameWnd(), ID_UI_OPTIONS));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_EQ(script.seen.size(), 1u);
    EXPECT_GE(pages, 2);
    EXPECT_GE(controls, 4);
}

// The personalities' table by keys: the grid has the focus with a current
// cell; a name typed into a cell is kept, in the grid and in the codeplug,
// and shows in the record view.
TEST_F(KeyboardWalkTest, ATableCellEditedByKeysKeepsItsValue)
{
    ASSERT_TRUE(win::input::PressKey('V', FCONTROL | FALT));
    CUiMChWnd* frame = Window(ID_FUNC_CNVPER);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(win::input::ClickToolButton(frame->GetViewBar()->m_hWnd, ID_UI_VIEW_TABLE));
    auto* table = DYNAMIC_DOWNCAST(CUiTblVw, frame->GetActiveView());
    ASSERT_NE(table, nullptr);
    auto* dialog = dynamic_cast<CUiTblControlDlg*>(table->GetChildWnd());
    ASSERT_NE(dialog, nullptr);
    const HWND grid = dialog->GetGridHwnd();
    ASSERT_EQ(::GetFocus(), grid) << Describe(::GetFocus());
    const win::Window* g = win::WindowFromHandle(grid);
    ASSERT_GE(g->grid.curRow, 0);
    const int row = g->grid.curRow;
    int column = -1;
    for (size_t c = 0; c < g->grid.columns.size() && column < 0; ++c)
        if (g->grid.columns[c].header.find("Псевдоним") != std::string::npos) column = static_cast<int>(c);
    ASSERT_GE(column, 0);

    // Typed into the cell, then Enter: the grid stays with the focus.
    ASSERT_TRUE(win::input::EditGridCell(grid, row, column, "ДЕЖУР"));
    ASSERT_TRUE(win::input::PressKey(VK_RETURN));
    EXPECT_EQ(::GetFocus(), grid) << Describe(::GetFocus());
    EXPECT_EQ(win::GridGetCellText(grid, row, column), "ДЕЖУР");
    const Am_Object alias =
        CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(dialog->GetCurRow()).Get_Object(CNVPER_ALIAS);
    EXPECT_EQ(alias.Get(SLOT_VALUE).AsString(), "ДЕЖУР");

    // The record view shows it.
    Command(ID_UI_VIEW_SINGLE_RECORD);
    const HWND field = ::FindWindowById(frame->GetActiveView()->m_hWnd, 4001);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(win::GetText(field), "ДЕЖУР");
}

}} // namespace
