/*
 * Turns a window and its descendants into indented text by walking the live window model.
 * DumpWindowTree starts a depth-first recursion in DumpOne, which resolves each handle, takes the
 * window's own line from DescribeWindow, adds the item or cell lines of trees and grids, and then
 * descends into the children. The text gathers in one stream passed down the recursion, and a
 * handle that no longer resolves adds nothing to it.
 */
#include "platform/win/dump.h"

#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <cstdio>
#include <sstream>

namespace win {
namespace {

// Line breaks, tabs and quotes are escaped so that a text stays on its window's single line and
// its end can be told from a quote inside it.
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

// The current item and selected ones get the same star: with items a, b, c and `current` 1, the
// result is [a|*b|c]. A `current` of -1 matches no index.
std::string Items(const std::vector<ListItem>& items, int current)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += "|";
        if (static_cast<int>(i) == current || items[i].selected) out += "*";
        out += items[i].text;
    }
    return out + "]";
}

// The item lists hold handles, which are looked up in the control's map; one without an entry is
// skipped together with its subtree. Kids are listed whether or not their parent is expanded, so
// collapsed branches show too.
void DumpTreeItems(std::ostringstream& out, const Window* w, const std::vector<HTREEITEM>& items, int depth)
{
    for (HTREEITEM h : items) {
        auto it = w->tree.items.find(h);
        if (it == w->tree.items.end()) continue;
        const TreeItem& item = it->second;
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << "- " << Quote(item.text);
        if (w->tree.selected == h) out << " selected";
        if (item.state & TVIS_EXPANDED) out << " expanded";
        if (item.data) out << " data=" << item.data;
        if (item.marked) out << " invalid";
        if (w->tree.dropHilite == h) out << " drop-target";
        out << "\n";
        DumpTreeItems(out, w, item.kids, depth + 1);
    }
}

void DumpGrid(std::ostringstream& out, const Window* w, int depth)
{
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    out << pad << "|";
    for (const auto& c : w->grid.columns) {
        out << " " << c.header;
        if (c.hidden) out << "(hidden)";
        if (c.readOnly) out << "(ro)";
        out << " |";
    }
    out << "\n";
    for (size_t r = 0; r < w->grid.rows.size(); ++r) {
        const GridRow& row = w->grid.rows[r];
        // A row without a header is numbered from 1, whereas `cur=` and `editing=` in
        // DescribeWindow print the stored indexes unchanged.
        out << pad << (row.header.empty() ? std::to_string(r + 1) : row.header);
        if (row.hidden) out << "(hidden)";
        if (row.selected) out << "*";
        out << "|";
        // Cells of hidden columns are printed as well, so the cells stay in step with the header
        // line, where the column is marked.
        for (const auto& cell : row.cells) out << " " << cell.text << (cell.readOnly ? "(ro)" : "") << " |";
        out << "\n";
    }
}

void DumpOne(std::ostringstream& out, HWND hwnd, const DumpOptions& options, int depth)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return;
    // Returning here drops the whole subtree: with `includeHidden` off, the children of a hidden
    // window are not visited.
    if (!options.includeHidden && !w->Visible()) return;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << DescribeWindow(hwnd, options) << "\n";
    // Items and rows stand one level below their control, at the same indentation as its child
    // windows, and come before them.
    if (w->kind == Kind::Tree) DumpTreeItems(out, w, w->tree.roots, depth + 1);
    if (w->kind == Kind::Grid) DumpGrid(out, w, depth + 1);
    for (HWND c : w->children) DumpOne(out, c, options, depth + 1);
}

} // namespace

std::string DescribeWindow(HWND hwnd, const DumpOptions& options)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return {};
    std::ostringstream out;
    out << KindName(w->kind);
    // An id of 0 is left out, and 0xFFFF is shown as the -1 it stands for in 16 bits.
    if (w->id) out << " id=" << (w->id == 0xFFFF ? -1 : static_cast<int>(w->id));
    switch (w->kind) {
    case Kind::Edit:
        // A password field shows its mask character once per byte of text, so the dump gives the
        // length but not the contents.
        out << " " << Quote(w->edit.passwordChar ? std::string(w->text.size(), w->edit.passwordChar) : w->text);
        if (w->edit.readOnly) out << " readonly";
        if (w->edit.limit != 32767 && w->edit.limit != 0x7FFFFFFEu) out << " limit=" << w->edit.limit;
        if (w->edit.selStart != w->edit.selEnd) out << " sel=" << w->edit.selStart << "-" << w->edit.selEnd;
        break;
    case Kind::CheckBox:
    case Kind::RadioButton:
        out << " " << Quote(w->text)
            << (w->button.check == BST_CHECKED ? " checked" : w->button.check == BST_INDETERMINATE ? " indeterminate" : " unchecked");
        break;
    case Kind::ComboBox:
        out << " " << Quote(w->text) << " items=" << Items(w->combo.items, w->combo.curSel);
        if (w->combo.dropped) out << " dropped";
        break;
    case Kind::ListBox: out << " items=" << Items(w->list.items, w->list.curSel); break;
    case Kind::Spin: {
        out << " pos=" << w->spin.pos << " range=" << w->spin.lower << ".." << w->spin.upper;
        if (Window* b = WindowFromHandle(w->spin.buddy)) out << " buddy=" << b->id;
        break;
    }
    case Kind::Tab: {
        out << " tabs=[";
        for (size_t i = 0; i < w->tab.items.size(); ++i) {
            if (i) out << "|";
            // The star goes before the current tab and the "!" after a marked one: [*A!|B] has A
            // both current and marked.
            if (static_cast<int>(i) == w->tab.curSel) out << "*";
            out << w->tab.items[i].text;
            if (w->tab.items[i].marked) out << "!";
        }
        out << "]";
        break;
    }
    case Kind::Grid:
        out << " rows=" << w->grid.rows.size() << " cols=" << w->grid.columns.size();
        if (w->grid.curRow >= 0) out << " cur=" << w->grid.curRow << "," << w->grid.curCol;
        if (w->grid.editing) out << " editing=" << w->grid.editRow << "," << w->grid.editCol << " " << Quote(w->grid.editText);
        break;
    case Kind::ToolBar: {
        out << " buttons=[";
        bool first = true;
        for (const auto& b : w->toolbar.buttons) {
            if (!first) out << " ";
            first = false;
            // A button with id 0 is drawn as a bare bar without state: ids 1, 0, 2 give [1 | 2].
            if (!b.id) {
                out << "|";
                continue;
            }
            out << b.id;
            if (!b.enabled) out << "(disabled)";
            if (b.checked) out << "(checked)";
        }
        out << "]";
        break;
    }
    case Kind::StatusBar: {
        out << " panes=[";
        for (size_t i = 0; i < w->status.panes.size(); ++i) out << (i ? "|" : "") << w->status.panes[i];
        out << "]";
        break;
    }
    // DumpOne lists the items on their own lines; the empty case keeps a tree from reaching the
    // default, which would print its window text.
    case Kind::Tree: break;
    default:
        // Dialogs and statics print even an empty text, as ""; other kinds reaching this case omit
        // it.
        if (!w->text.empty() || w->kind == Kind::Dialog || w->kind == Kind::Static) out << " " << Quote(w->text);
        break;
    }
    if (w->kind == Kind::Dialog && w->dialog.templateId) out << " template=" << w->dialog.templateId;
    if (!w->Enabled()) out << " disabled";
    if (!w->Visible()) out << " hidden";
    if (GetFocus() == hwnd) out << " focus";
    if (w->helpId && w->kind != Kind::Dialog) {
        // The longest result is 8 characters of label, 8 hex digits and the terminator, 17 bytes
        // in all.
        char help[24];
        std::snprintf(help, sizeof help, " help=0x%X", static_cast<unsigned>(w->helpId));
        out << help;
    }
    if (options.includeRects)
        out << " @" << w->rect.left << "," << w->rect.top << " " << (w->rect.right - w->rect.left) << "x"
            << (w->rect.bottom - w->rect.top);
    if (options.includeStyles) {
        char style[32];
        std::snprintf(style, sizeof style, " style=0x%08X", static_cast<unsigned>(w->style));
        out << style;
    }
    return out.str();
}

std::string DumpWindowTree(HWND root, const DumpOptions& options)
{
    std::ostringstream out;
    DumpOne(out, root, options, 0);
    return out.str();
}

} // namespace win
