// The window procedures of the control classes: what each control does with
// the messages sent to it and which notifications it sends its parent.
#include "platform/win/codepage.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace win {
namespace {

// A message that carries its text in lParam may carry none. A null is read as the empty string, so
// a null WM_SETTEXT clears a text field and callers can build a std::string from the answer
// without a check of their own.
const char* TextArg(LPARAM lParam)
{
    return lParam ? reinterpret_cast<const char*>(lParam) : "";
}

// Copies a text into a caller's buffer, cut to fit, with a closing zero that counts in `size` but
// not in the answer. "hello" into a buffer of 4 gives n = min(5, 3) = 3: the buffer holds "hel"
// and the zero, and the answer is 3. A null buffer, or one with no room, is left alone and the
// answer is 0.
int CopyOut(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

// The length is compared first, so substr takes exactly as many bytes as the prefix has. One byte
// is one character in cp1251, so the cut cannot split a letter. An empty prefix matches every
// text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase1251(std::string_view(text).substr(0, prefix.size()), prefix) == 0;
}

// Prefix or exact search, starting after `startAfter` and wrapping round.
int FindItem(const std::vector<ListItem>& items, int startAfter, const std::string& text, bool exact)
{
    int n = static_cast<int>(items.size());
    // The modulo below needs n above 0, so an empty list is answered here.
    if (n == 0) return -1;
    // -1 means a search from the top, and an index outside the list is taken the same way. With
    // four items and startAfter 2 the loop tries 3, 0, 1 and then 2 itself, so the starting item
    // is still found when it is the one match.
    int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const std::string& t = items[static_cast<size_t>(i)].text;
        if (exact ? CompareNoCase1251(t, text) == 0 : StartsWithNoCase(t, text)) return i;
    }
    return -1;
}

// Finds the first place whose item sorts after the text, so equal texts stay in the order they
// came: "b" put into "a", "B", "c" gets 2, behind "B". The walk stops at the first larger item and
// so relies on the list being in order already.
int SortedPosition(const std::vector<ListItem>& items, const std::string& text)
{
    int i = 0;
    for (const auto& item : items) {
        if (CompareNoCase1251(text, item.text) < 0) break;
        ++i;
    }
    return i;
}

// ---- Text fields ------------------------------------------------------------------
//
// An edit and the edit part of a combo box take the same keys on their text:
// the characters typed replace the selection, BackSpace and Delete take a
// character or the selection (with Ctrl, up to the word's start that
// Ctrl+Left and Ctrl+Right go to), Ctrl+A selects everything, Ctrl+C,
// Ctrl+X and Ctrl+V copy, cut and paste, Ctrl+Z undoes the last change (and
// a second Ctrl+Z puts it back), the arrows, Home and End move the caret
// (with Shift they stretch the selection from where it began, with Ctrl
// Left and Right go by words). Both keep their text and selection in their
// own state; a TextField is the view of it that the rules below work on.
//
// A paste obeys the rules of what is typed: a single-line field takes no
// line break and no control character, a number-only field only digits,
// an upper-case field makes the letters capitals, and the whole text must
// fit the field's limit. A paste those rules refuse, or a text with a
// character cp1251 lacks, is not made at all, and a message says why.

struct TextField {
    // Except in TextChangeFits, the references below point into the Window's own state. A
    // TextField is therefore built anew for a message and must not be read once the window is
    // gone; after a notification that could destroy it, the code tests IsWindow(hwnd) or simply
    // returns.
    HWND hwnd;
    std::string& text;
    int& selStart;      // the selection, selStart <= selEnd
    int& selEnd;
    bool& caretAtStart; // the caret is at selStart (the selection grew leftwards)
    size_t limit;       // characters the user may type
    bool readOnly;
    char passwordChar;  // 0: shown as it is
    UINT updateCode;    // the notifications of a change made by the user
    UINT changeCode;
    UINT maxTextCode;   // told when the limit cuts what was typed (0: none)
    bool* modified;     // set by a change made by the user (null: none kept)
    TextUndo* undo;     // null: no undo kept (a password leaves no copy behind)
    DWORD rules;        // ES_MULTILINE, ES_NUMBER, ES_UPPERCASE, ES_LOWERCASE
};

// Binds the view to an edit's state. While a password character is set, undo is null, which
// switches off FieldRemember and FieldUndo and with them the old text they would keep. The rules
// are the style bits themselves, masked to the four that the field functions test, so a changed
// style counts from the next message on.
TextField FieldOfEdit(HWND hwnd, Window* w)
{
    return TextField{hwnd, w->text, w->edit.selStart, w->edit.selEnd, w->edit.caretAtStart, w->edit.limit,
                     w->edit.readOnly, w->edit.passwordChar, EN_UPDATE, EN_CHANGE, EN_MAXTEXT, &w->edit.modified,
                     w->edit.passwordChar ? nullptr : &w->edit.undo,
                     w->style & (ES_MULTILINE | ES_NUMBER | ES_UPPERCASE | ES_LOWERCASE)};
}

// The type is a number in the low two bits, not a set of flags: CBS_DROPDOWNLIST (3) contains the
// bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2), so it has to be compared whole. The drop-down list
// is the type without a text that can be typed.
bool ComboHasEdit(const Window* w)
{
    DWORD type = w->style & 0x3;
    return type == CBS_DROPDOWN || type == CBS_SIMPLE;
}

// The same view over a combo box. Its case styles have other bit values than the edit's, so they
// are translated to ES_ flags. ES_MULTILINE is not among them, so line breaks are not taken. A
// limit of 0 or less stands for none and becomes 0x7FFFFFFE.
TextField FieldOfCombo(HWND hwnd, Window* w)
{
    auto& c = w->combo;
    const DWORD rules = ((w->style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((w->style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
    return TextField{hwnd, w->text, c.editSelStart, c.editSelEnd, c.editCaretAtStart,
                     c.limit > 0 ? static_cast<size_t>(c.limit) : 0x7FFFFFFEu, false, 0, CBN_EDITUPDATE,
                     CBN_EDITCHANGE, 0, nullptr, &c.undo, rules};
}

// The text may have become shorter since the selection was stored, so both ends are brought back
// into 0..length before they are used as offsets. When the ends are swapped, the flag is turned
// too, which leaves the caret where it was: ends 5 and 2 with the caret at the second become 2 and
// 5 with the caret at the start, still at 2.
void FieldClamp(TextField& f)
{
    const int len = static_cast<int>(f.text.size());
    f.selStart = std::clamp(f.selStart, 0, len);
    f.selEnd = std::clamp(f.selEnd, 0, len);
    if (f.selStart > f.selEnd) {
        std::swap(f.selStart, f.selEnd);
        f.caretAtStart = !f.caretAtStart;
    }
}

// The selection from `anchor` to the caret at `caret` (either way round).
void FieldSelect(TextField& f, int anchor, int caret)
{
    // The ends are stored in order and the direction separately: anchor 5 and caret 2 become
    // selStart 2, selEnd 5 and caretAtStart true. FieldKey gets the anchor back from these three
    // when Shift stretches the selection further.
    f.selStart = std::min(anchor, caret);
    f.selEnd = std::max(anchor, caret);
    f.caretAtStart = caret < anchor;
    FieldClamp(f);
    // The caret moved away from where typing went on: what is typed next
    // is a change of its own.
    if (f.undo && (f.selStart != f.selEnd || f.selStart != f.undo->typingAt)) f.undo->typingAt = -1;
    NotifyChanged(f.hwnd, ChangeSelection);
}

// Tells of a change already made to the text. The parent gets the update code first, and its
// handler may destroy the control, hence the test before the second code. The second handler may
// do the same, so callers return right after this call. With byUser false the parent is still
// told, but the modified flag stays as it was.
void FieldChanged(TextField& f, bool byUser)
{
    if (byUser && f.modified) *f.modified = true;
    NotifyChanged(f.hwnd, ChangeText | ChangeSelection);
    NotifyParentCommand(f.hwnd, f.updateCode);
    if (IsWindow(f.hwnd)) NotifyParentCommand(f.hwnd, f.changeCode);
}

// Keeps what a change made by the user is about to take away, for Ctrl+Z;
// a character typed right after the ones before it adds to their change.
void FieldRemember(TextField& f, bool typing)
{
    if (!f.undo) return;
    TextUndo& u = *f.undo;
    // Typing "abc" into an empty field makes one change: "a" stores the empty text and leaves
    // typingAt at 1, then "b" finds the caret at 1 and stores nothing, and so does "c" at 2. One
    // undo takes all three away. A selection, a moved caret or a change other than typing starts a
    // new one.
    const bool goesOn = typing && u.can && u.typingAt >= 0 && f.selStart == f.selEnd && f.selStart == u.typingAt;
    if (goesOn) return;
    u.can = true;
    u.text = f.text;
    u.selStart = f.selStart;
    u.selEnd = f.selEnd;
}

// Replaces the selection as the user would; false (with a beep and the
// limit's notification) when the limit does not allow the whole insert.
bool FieldReplace(TextField& f, const std::string& insert, bool checkLimit, bool typing = false)
{
    FieldClamp(f);
    // The offsets are taken after the clamp and before the text changes; the erasing, the
    // inserting and the new caret position are all reckoned from them.
    const auto start = static_cast<size_t>(f.selStart);
    const auto end = static_cast<size_t>(f.selEnd);
    std::string text = insert;
    const size_t newLength = f.text.size() - (end - start) + text.size();
    if (checkLimit && newLength > f.limit) {
        // The room is the limit less what stays of the text. With limit 10, 9 characters and 2 of
        // them selected, room is 10 + 2 - 9 = 3, so an insert of 5 is cut to 3. The comparison
        // comes first because the sizes are unsigned: a text already longer than the limit would
        // otherwise wrap round to a huge room.
        const size_t room = f.limit + (end - start) > f.text.size() ? f.limit + (end - start) - f.text.size() : 0;
        if (room == 0) {
            MessageBeep(MB_OK);
            if (f.maxTextCode) NotifyParentCommand(f.hwnd, f.maxTextCode);
            return false;
        }
        text.resize(std::min(room, text.size()));
        if (f.maxTextCode) NotifyParentCommand(f.hwnd, f.maxTextCode);
        // The parent has just been told that the limit was reached and may have closed the window.
        // The references in `f` would then lead nowhere, so nothing is inserted.
        if (!IsWindow(f.hwnd)) return false;
    }
    // This has to come before the text and the selection change, since it stores both as they are
    // now. It comes after the limit check, so that a refused insert does not overwrite the change
    // kept for undo.
    FieldRemember(f, typing);
    if (f.passwordChar) {
        // A password's text is made anew, and the memory it leaves wiped:
        // no piece of it stays behind in memory that was given back.
        std::string next;
        // Space for the whole result is taken before the first append, so the string does not move
        // while it is filled and leave part of the password in a block it gave back. newLength
        // counts the insert uncut and is therefore enough.
        next.reserve(std::max<size_t>(newLength, 15));
        next.append(f.text, 0, start).append(text).append(f.text, end, std::string::npos);
        // The old text is zeroed while it still owns its memory; the move on the next line lets
        // that memory go.
        WipeText(f.text);
        f.text = std::move(next);
    } else {
        f.text.replace(start, end - start, text);
    }
    // The caret ends up behind what was inserted, with nothing selected. An empty insert leaves it
    // where the deleted stretch began.
    f.selStart = f.selEnd = static_cast<int>(start + text.size());
    f.caretAtStart = false;
    // Remembering where typing stopped lets FieldRemember join the next character to this change.
    // A paste or a deletion stores -1, which matches no caret position.
    if (f.undo) f.undo->typingAt = typing ? f.selEnd : -1;
    // `text` is a copy of the piece put into the password and has to be cleared like the old text
    // above.
    if (f.passwordChar) WipeText(text);
    FieldChanged(f, true);
    return true;
}

// Ctrl+Z (EM_UNDO): the text before the last change comes back, with the
// selection it had; the text it replaces is kept, so the next undo puts the
// change back. False when there is nothing to undo.
bool FieldUndo(TextField& f)
{
    if (!f.undo || !f.undo->can || f.readOnly) return false;
    FieldClamp(f);
    TextUndo& u = *f.undo;
    // The stored text and the present one change places, so one record serves both undo and its
    // reversal: after typing "abc" into an empty field the first call brings back "" and stores
    // "abc", and the second does the opposite. typingAt becomes -1 so that the next character
    // typed is a change of its own.
    std::string before = std::move(u.text);
    const int beforeStart = u.selStart, beforeEnd = u.selEnd;
    u.text = f.text;
    u.selStart = f.selStart;
    u.selEnd = f.selEnd;
    u.typingAt = -1;
    f.text = std::move(before);
    f.selStart = beforeStart;
    f.selEnd = beforeEnd;
    f.caretAtStart = false;
    // The clamp guards the offsets taken from the undo record before the parent hears of the
    // change and asks for the selection.
    FieldClamp(f);
    FieldChanged(f, true);
    return true;
}

// Upper case wins when both styles are set. Without either, the character passes unchanged.
char ApplyCase(DWORD rules, char c)
{
    if (rules & ES_UPPERCASE) return ToUpper1251(c);
    if (rules & ES_LOWERCASE) return ToLower1251(c);
    return c;
}

bool IsDigitChar(unsigned char u) { return u >= '0' && u <= '9'; }

// What the field keeps of a character typed: 0 when it takes none.
char FieldTypedChar(const TextField& f, unsigned char u)
{
    const bool multiLine = (f.rules & ES_MULTILINE) != 0;
    // The Enter key arrives as '\r', while the text keeps a line end as a single '\n', the form
    // that EM_GETLINECOUNT counts and FieldPasteText produces.
    if (u == '\r' || u == '\n') return multiLine ? '\n' : 0;
    if (u == '\t') return multiLine ? '\t' : 0;
    // The test needs the unsigned value: Cyrillic letters lie above 0x7F in cp1251 and would be
    // negative as a signed char, and so be taken for control characters.
    if (u < 0x20 || u == 0x7F) return 0;
    if ((f.rules & ES_NUMBER) && !IsDigitChar(u)) {
        MessageBeep(MB_OK);
        return 0;
    }
    return ApplyCase(f.rules, static_cast<char>(u));
}

std::string CodeText(unsigned char u)
{
    return std::to_string(static_cast<unsigned>(u));
}

// The text a paste puts in the field, or the message why it puts none.
bool FieldPasteText(const TextField& f, std::string& text, std::string& refusal)
{
    // The text handed in is cp1251 already and cannot show which character was lost on the way.
    // The clipboard keeps that character separately, and a paste that has one is refused before
    // the text itself is looked at.
    if (!ClipboardLacking().empty()) {
        refusal = LackingCharacterMessage(ClipboardLacking(), true);
        return false;
    }
    // The work is done on a copy, so after a refusal `text` is still what the caller passed in. On
    // success it is replaced by what the field would really insert, with line ends and case
    // adjusted.
    std::string pasted;
    pasted.reserve(text.size());
    // Line ends as the field keeps them: "\n" in a multi-line field.
    for (size_t i = 0; i < text.size(); ++i) {
        // "\r\n" and a lone "\r" each become one "\n": "a\r\nb\rc" turns into "a\nb\nc". Counting
        // the pair once also matters for the limit checked further down.
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            pasted += '\n';
        } else {
            pasted += text[i];
        }
    }
    const bool multiLine = (f.rules & ES_MULTILINE) != 0;
    // A line copied whole brings its end along: a single-line field leaves
    // the line ends at the end out; a line end before more text is refused.
    if (!multiLine)
        while (!pasted.empty() && pasted.back() == '\n') pasted.pop_back();
    for (char& c : pasted) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\n' && !multiLine) {
            refusal = "В это поле вводится одна строка, а вставляемый текст занимает несколько строк. Текст не вставлен.";
            return false;
        }
        // A single-line field has already refused '\n' above with a clearer message, so what
        // arrives here is a tab or another control character. In a multi-line field the line end
        // and the tab pass.
        if ((u < 0x20 && !(multiLine && (u == '\n' || u == '\t'))) || u == 0x7F) {
            refusal = "Во вставляемом тексте есть управляющий символ (код " + CodeText(u) +
                      "), которого это поле не принимает. Текст не вставлен.";
            return false;
        }
        if ((f.rules & ES_NUMBER) && !IsDigitChar(u)) {
            refusal = std::string("В это поле вводятся только цифры, а во вставляемом тексте есть «") + c +
                      "». Текст не вставлен.";
            return false;
        }
        c = ApplyCase(f.rules, c);
    }
    // The selection is about to be replaced, so it does not count. With limit 10, 9 characters and
    // 3 selected, kept is 6: a paste of 4 fits and one of 5 is refused whole. Typing and
    // EM_REPLACESEL differ here, as FieldReplace cuts their text to the room left.
    const size_t kept = f.text.size() - static_cast<size_t>(f.selEnd - f.selStart);
    if (kept + pasted.size() > f.limit) {
        refusal = "В это поле помещается не более " + std::to_string(f.limit) +
                  " символов, и вставляемый текст не уместится. Текст не вставлен.";
        return false;
    }
    text = std::move(pasted);
    return true;
}

// The clipboard's messages (WM_COPY, WM_CUT, WM_CLEAR, WM_PASTE). A
// password is never copied.
void FieldClipboard(TextField& f, UINT message)
{
    FieldClamp(f);
    if (message == WM_PASTE) {
        if (f.readOnly) return;
        std::string text = ClipboardText(), refusal;
        // An empty clipboard is no refusal, so nothing is said. The second test keeps the case
        // where no text came over but a character cp1251 lacks is recorded, which does deserve a
        // message.
        if (text.empty() && ClipboardLacking().empty()) return;
        if (!FieldPasteText(f, text, refusal)) {
            // The refusal for length is recognised by this word of its message, so the wording in
            // FieldPasteText and this search have to change together. It is the one refusal that
            // also sends the parent the limit's notification.
            if (f.maxTextCode && refusal.find("помещается") != std::string::npos)
                NotifyParentCommand(f.hwnd, f.maxTextCode);
            // The notification above may have closed the window, so it is tested again before a
            // message is shown for it.
            if (IsWindow(f.hwnd)) RefuseInput(f.hwnd, refusal);
            return;
        }
        FieldReplace(f, text, true);
        return;
    }
    // The selected piece is copied out before anything is deleted, as a cut needs it after the
    // text has changed.
    const std::string selected =
        f.text.substr(static_cast<size_t>(f.selStart), static_cast<size_t>(f.selEnd - f.selStart));
    if (message != WM_CLEAR && f.passwordChar == 0) {
        ClipboardText() = selected;
        // The clipboard now holds cp1251 text from this program. A lacking character recorded for
        // its earlier content would make the next paste refuse this one.
        ClipboardLacking().clear();
    }
    // Cut and clear delete here; copy does not. A read-only field still lets its text be copied,
    // and an empty selection sends no change to the parent.
    if (message != WM_COPY && !f.readOnly && !selected.empty()) FieldReplace(f, "", false);
}

// Words are parted by blanks and line ends alone; punctuation belongs to the word, so Ctrl with an
// arrow steps over "a,b" in one go.
bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Ctrl+Right: to the start of the next word; Ctrl+Left: to the start of
// this word or the one before.
int NextWordStart(const std::string& text, int pos)
{
    // First the rest of the word, then the blanks behind it: in "one  two" position 0 goes to 3
    // and on to 5. From 5 there is no further word and the answer is the length, 8.
    const int len = static_cast<int>(text.size());
    while (pos < len && !IsWordBreak(text[static_cast<size_t>(pos)])) ++pos;
    while (pos < len && IsWordBreak(text[static_cast<size_t>(pos)])) ++pos;
    return pos;
}

// Goes back over blanks first and then over the word, reading the character before the position:
// in "one  two" 7 goes to 5, and 5 goes over the blanks to 3 and then to 0. At 0 it stays.
int PreviousWordStart(const std::string& text, int pos)
{
    while (pos > 0 && IsWordBreak(text[static_cast<size_t>(pos - 1)])) --pos;
    while (pos > 0 && !IsWordBreak(text[static_cast<size_t>(pos - 1)])) --pos;
    return pos;
}

// BackSpace (by words: Ctrl+BackSpace): the selection, or what comes
// before the caret.
void FieldBackSpace(TextField& f, bool byWord)
{
    if (f.readOnly) {
        MessageBeep(MB_OK);
        return;
    }
    FieldClamp(f);
    if (f.selStart == f.selEnd) {
        if (f.selStart == 0) return;
        // With nothing selected, the selection is stretched back over what is to go, and the
        // replacement below deletes it like a selection of the user's.
        f.selStart = byWord ? PreviousWordStart(f.text, f.selStart) : f.selStart - 1;
    }
    // The limit is not checked for a deletion. WM_SETTEXT may set a text longer than the limit,
    // and with 9 characters under a limit of 5 taking one away leaves 8, which the check would
    // refuse; the user could then not shorten the text.
    FieldReplace(f, "", false);
}

// The keys that move in the text or delete (WM_KEYDOWN), with Shift and
// Ctrl as held now; false for a key that is none of them.
bool FieldKey(TextField& f, UINT vk)
{
    FieldClamp(f);
    const int len = static_cast<int>(f.text.size());
    const bool shift = IsKeyDown(VK_SHIFT), ctrl = IsKeyDown(VK_CONTROL);
    // The caret is the end that moves and the anchor the end that stays. Both come from the
    // ordered ends and the flag, so Shift with an arrow can shrink a selection as well as stretch
    // it.
    const int caret = f.caretAtStart ? f.selStart : f.selEnd;
    const int anchor = f.caretAtStart ? f.selEnd : f.selStart;
    const bool selected = f.selStart != f.selEnd;
    switch (vk) {
    case VK_DELETE:
        // Shift+Delete is the older key for cutting and goes through the same path as WM_CUT,
        // including its tests for a read-only field and a password.
        if (shift) {
            FieldClipboard(f, WM_CUT);
            return true;
        }
        if (f.readOnly) return true;
        // With nothing selected, the end is moved over what should go and the replacement deletes
        // that stretch. Ctrl+Delete at 0 in "one two" moves it to 4, so the blank goes with the
        // word. At the end of the text there is nothing to take.
        if (!selected) {
            if (f.selEnd >= len) return true;
            if (ctrl)
                f.selEnd = NextWordStart(f.text, f.selEnd);
            else
                ++f.selEnd;
        }
        FieldReplace(f, "", false);
        return true;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes; with both held it copies. Insert alone does
        // nothing but still counts as handled, since there is no overwrite mode.
        if (ctrl) FieldClipboard(f, WM_COPY);
        if (shift && !ctrl) FieldClipboard(f, WM_PASTE);
        return true;
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT: {
        // An arrow without Shift or Ctrl first gives up a selection by going to its near end, and
        // moves by a character when there is none: with 2..5 selected, Left goes to 2 and Right to
        // 5. With Shift or Ctrl the step starts from the caret.
        int to = caret;
        if (vk == VK_HOME) to = 0;
        if (vk == VK_END) to = len;
        if (vk == VK_LEFT)
            to = !shift && !ctrl && selected ? f.selStart : ctrl ? PreviousWordStart(f.text, caret) : std::max(0, caret - 1);
        if (vk == VK_RIGHT)
            to = !shift && !ctrl && selected ? f.selEnd : ctrl ? NextWordStart(f.text, caret) : std::min(len, caret + 1);
        // With Shift the anchor stays and the selection reaches to the new place. Without it both
        // ends go there, which leaves nothing selected.
        FieldSelect(f, shift ? anchor : to, to);
        return true;
    }
    default: return false;
    }
}

// A character typed (WM_CHAR): BackSpace, Ctrl+BackSpace (0x7F), Ctrl+A,
// Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, or a character that replaces the
// selection when the field takes it.
void FieldChar(TextField& f, unsigned char u)
{
    switch (u) {
    // Ctrl+BackSpace may arrive as the BackSpace character with Ctrl held or as 0x7F; both delete
    // by words.
    case VK_BACK: FieldBackSpace(f, IsKeyDown(VK_CONTROL)); return;
    case 0x7F: FieldBackSpace(f, true); return;
    case 1: // Ctrl+A
        FieldSelect(f, 0, static_cast<int>(f.text.size()));
        return;
    case 0x1A: // Ctrl+Z
        FieldUndo(f);
        return;
    // The clipboard's messages, which a window that filters its control's
    // messages sees.
    case 3: SendMessage(f.hwnd, WM_COPY, 0, 0); return;
    case 0x16: SendMessage(f.hwnd, WM_PASTE, 0, 0); return;
    case 0x18: SendMessage(f.hwnd, WM_CUT, 0, 0); return;
    default: break;
    }
    // The keys above have had their turn, so copying and selecting work in a read-only field. The
    // beep is for characters that would have shown up as text; control characters pass in silence.
    if (f.readOnly) {
        if (u >= 0x20) MessageBeep(MB_OK);
        return;
    }
    const char c = FieldTypedChar(f, u);
    if (c == 0) return;
    // The last argument marks the insert as typing, which lets a run of characters share one undo.
    FieldReplace(f, std::string(1, c), true, true);
}

} // namespace

// ---- Refused input ----------------------------------------------------------------

void RefuseInput(HWND field, const std::string& message)
{
    MessageBeep(MB_ICONEXCLAMATION);
    if (!IsWindow(field)) return;
    MessageBox(message, "", MB_OK | MB_ICONEXCLAMATION, 0);
}

// Tries a paste without making it: the clipboard's text is checked on a copy against the edit's
// rules, limit and present selection. The empty answer means there is nothing to refuse, which
// also covers an empty clipboard, a read-only edit and a handle that is no edit.
std::string input::PasteRefusal(HWND edit)
{
    Window* w = WindowFromHandle(edit);
    if (!w || w->kind != Kind::Edit || w->edit.readOnly) return {};
    TextField f = FieldOfEdit(edit, w);
    FieldClamp(f);
    std::string text = ClipboardText(), refusal;
    if (text.empty() && ClipboardLacking().empty()) return {};
    return FieldPasteText(f, text, refusal) ? std::string() : refusal;
}

bool input::TextChangeFits(const std::string& before, std::string& after, int limit, DWORD rules, std::string& refusal)
{
    // The stretch replaced: what the two texts do not share at their ends.
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    // The shared end may not reach into the shared beginning, or a repeated letter would count
    // twice. Going from "aa" to "aaa", head is 2 and nothing of `before` is left for the tail, so
    // the inserted piece is one "a".
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    // Going from "abcd" to "abXYd", head is 2 and tail is 1, so the inserted piece is "XY" and it
    // replaces the "c" at 2..3. Those offsets become the selection of the field made up below, as
    // if the user had selected "c" first.
    std::string inserted = after.substr(head, after.size() - head - tail);
    if (inserted.empty()) return true; // only taken away
    std::string text = before;
    int selStart = static_cast<int>(head), selEnd = static_cast<int>(before.size() - tail);
    bool caretAtStart = false;
    // No window stands behind this field: the checks called with it read the text, selection,
    // limit and rules and leave the handle alone. ES_MULTILINE is masked out, so the text is held
    // to one line whatever `rules` says.
    const TextField f{nullptr, text, selStart, selEnd, caretAtStart,
                      limit > 0 ? static_cast<size_t>(limit) : 0x7FFFFFFEu, false, 0, 0, 0, 0, nullptr, nullptr,
                      rules & (ES_NUMBER | ES_UPPERCASE | ES_LOWERCASE)};
    if (inserted.size() == 1) {
        // Typed: as an edit takes a key, or beeps.
        const char c = FieldTypedChar(f, static_cast<unsigned char>(inserted[0]));
        if (c == 0) return false;
        // The replaced stretch makes room for the new character: with 5 characters, a limit of 5
        // and one replaced, 5 - 1 + 1 = 5 still fits. `refusal` stays untouched for a typed
        // character, so a caller that gets false may have no message to show.
        const size_t replaced = before.size() - tail - head;
        if (before.size() - replaced + 1 > f.limit) {
            MessageBeep(MB_OK);
            return false;
        }
        inserted.assign(1, c);
    } else {
        // Pasted: whole, or refused with the edit's message. (Characters
        // cp1251 lacks were refused before they came here.)
        const std::string lacking = std::exchange(ClipboardLacking(), std::string());
        // The lacking character recorded for the clipboard does not concern this text and would
        // make the check refuse it. It is set aside for the call and put back right after, whether
        // the text was taken or not.
        const bool taken = FieldPasteText(f, inserted, refusal);
        ClipboardLacking() = lacking;
        if (!taken) return false;
    }
    // The result is put together again from `before`, because the check may have changed the
    // inserted piece, for instance to capitals or by leaving off a final line end. On a refusal
    // `after` is left as it came.
    after = before.substr(0, head) + inserted + before.substr(before.size() - tail);
    return true;
}

std::string LackingCharacterMessage(const std::string& utf8, bool pasted)
{
    // The first character's code point, from its UTF-8 bytes.
    unsigned long code = 0;
    if (!utf8.empty()) {
        const auto lead = static_cast<unsigned char>(utf8[0]);
        // The first byte tells how long the sequence is. A byte that cannot begin a sequence
        // counts as a character of its own, so a damaged text still gives a message.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the payload bits of the first byte, and each further byte adds six. For
        // E2 86 92: length 3 gives the mask 0x0F and code 2, then 2 * 64 + 6 = 0x86, then 0x86 *
        // 64 + 0x12 = 0x2192, shown as "U+2192".
        code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t i = 1; i < length && i < utf8.size(); ++i)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", code);
    return std::string("Символа ") + name +
           " нет в кодировке, в которой хранится текст (Windows-1251), и поле не может его принять. " +
           (pasted ? "Текст не вставлен: замените этот символ и вставьте снова." : "Символ не введён.");
}

// ---- Edit -------------------------------------------------------------------------

bool SpinStep(HWND spin, int direction);
void SpinEndScroll(HWND spin);
HWND ArrowKeysSpinOf(HWND edit);

// The text and its state live in the Window, and the branches that work on them go through a
// TextField made for that one message. Branches that notify the parent do not read `w` again
// afterwards, since the parent's handler may have destroyed the control.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_SETTEXT:
        // A password is zeroed before the assignment, which may let the old memory go or leave its
        // tail standing behind a shorter text.
        if (w->edit.passwordChar) WipeText(w->text);
        w->text = TextArg(lParam);
        w->edit.selStart = w->edit.selEnd = 0;
        w->edit.caretAtStart = false;
        // A text set by the program is a fresh start: the edit counts as unmodified, and undo does
        // not lead back to the text before it. The limit is not applied here, as it holds for
        // input.
        w->edit.modified = false;
        w->edit.undo = TextUndo{};
        {
            TextField f = FieldOfEdit(hwnd, w);
            FieldChanged(f, false);
        }
        return TRUE;
    case WM_CHAR: {
        TextField f = FieldOfEdit(hwnd, w);
        FieldChar(f, static_cast<unsigned char>(wParam));
        return 0;
    }
    case WM_KEYDOWN: {
        TextField f = FieldOfEdit(hwnd, w);
        // The text keys come first. What FieldKey does not know, such as Up, Down, Tab and Escape,
        // goes on to the switch below, and there this control ends it rather than the default
        // procedure.
        if (FieldKey(f, static_cast<UINT>(wParam))) return 0;
        switch (wParam) {
        case VK_UP:
        case VK_DOWN:
            // A number with an up-down control beside it steps by the arrow keys.
            if (!(w->style & ES_MULTILINE))
                if (HWND spin = ArrowKeysSpinOf(hwnd); spin && !w->edit.readOnly && SpinStep(spin, wParam == VK_UP ? 1 : -1))
                    SpinEndScroll(spin);
            return 0;
        case VK_TAB:
        case VK_ESCAPE: {
            // A multi-line edit that keeps every key in a dialog still lets
            // Tab go to the next control and Escape close the dialog.
            if (!(w->style & ES_MULTILINE) || IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU)) return 0;
            const HWND group = TabGroupOf(hwnd);
            if (!group) return 0;
            if (wParam == VK_ESCAPE) {
                // Escape closes a dialog of its own, not one embedded as a child. The message is
                // posted rather than sent, so this edit has finished with the key before the
                // dialog begins to close.
                if (const Window* g = WindowFromHandle(group); g && g->kind == Kind::Dialog && !(g->style & WS_CHILD))
                    PostMessage(group, WM_CLOSE, 0, 0);
                return 0;
            }
            TabToNextControl(group, hwnd, IsKeyDown(VK_SHIFT));
            return 0;
        }
        default: return 0;
        }
    }
    case EM_SETSEL: {
        TextField f = FieldOfEdit(hwnd, w);
        FieldClamp(f);
        // wParam is unsigned and wide, so it is cast back through a signed type for -1 to be
        // recognised. Start -1 drops the selection and leaves the caret; a negative end means the
        // end of the text, so 0 and -1 select everything.
        int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        const int caret = f.caretAtStart ? f.selStart : f.selEnd;
        if (start == -1) {
            FieldSelect(f, caret, caret);
        } else {
            // The order given is kept: 5 and 2 select 2..5 with the caret at 2, and Shift with an
            // arrow then moves that end.
            if (end < 0) end = static_cast<int>(w->text.size());
            // The caret goes to the end given second, the selection's
            // other end stays where it was given first.
            FieldSelect(f, start, end);
        }
        return 0;
    }
    case EM_GETSEL: {
        TextField f = FieldOfEdit(hwnd, w);
        // The view refers to the Window's own numbers, so this clamp corrects the stored selection
        // and the values read from `w` below are already in range.
        FieldClamp(f);
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(w->edit.selStart);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(w->edit.selEnd);
        return MAKELRESULT(static_cast<unsigned>(w->edit.selStart), static_cast<unsigned>(w->edit.selEnd));
    }
    case EM_REPLACESEL: {
        TextField f = FieldOfEdit(hwnd, w);
        // The insert goes the way of a user's: it obeys the limit, sets the modified flag and can
        // be undone. The control and digit rules are not applied to it, nor is the case.
        FieldReplace(f, TextArg(lParam), true);
        return 0;
    }
    case EM_LIMITTEXT:
        // 0 asks for no limit and is stored as a very large one, so later comparisons need no
        // special case. A text already longer is not cut.
        w->edit.limit = wParam ? static_cast<UINT>(wParam) : 0x7FFFFFFEu;
        return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(w->edit.limit);
    case EM_SETREADONLY:
        // The state is kept twice, as a flag that the field functions read and as the style bit
        // that others can ask for, and the two have to change together.
        w->edit.readOnly = wParam != 0;
        if (w->edit.readOnly)
            w->style |= ES_READONLY;
        else
            w->style &= ~ES_READONLY;
        NotifyChanged(hwnd, ChangeStyle);
        return TRUE;
    case EM_GETMODIFY: return w->edit.modified ? TRUE : FALSE;
    case EM_SETMODIFY: w->edit.modified = wParam != 0; return 0;
    case EM_SETPASSWORDCHAR:
        w->edit.passwordChar = static_cast<char>(wParam);
        NotifyChanged(hwnd, ChangeStyle);
        return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(w->edit.passwordChar);
    // Line ends are counted and one is added, so an empty text has one line and "a\n" has two.
    // Lines broken to fit the width do not count.
    case EM_GETLINECOUNT: return 1 + static_cast<LRESULT>(std::count(w->text.begin(), w->text.end(), '\n'));
    case EM_CANUNDO: return w->edit.undo.can && !w->edit.passwordChar ? TRUE : FALSE;
    case EM_UNDO: {
        TextField f = FieldOfEdit(hwnd, w);
        return FieldUndo(f) ? TRUE : FALSE;
    }
    case EM_EMPTYUNDOBUFFER: w->edit.undo = TextUndo{}; return 0;
    case EM_SCROLLCARET: return TRUE;
    case WM_CLEAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE: {
        TextField f = FieldOfEdit(hwnd, w);
        FieldClipboard(f, message);
        return 0;
    }
    case WM_SETFOCUS:
        NotifyChanged(hwnd, ChangeFocus);
        NotifyParentCommand(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyChanged(hwnd, ChangeFocus);
        NotifyParentCommand(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: {
        UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // An edit claims the keys a dialog would take for itself, such as Enter, when it is both
        // multi-line and marked to want Return. That is why the key branch above has its own way
        // out by Tab and Escape.
        if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Buttons ----------------------------------------------------------------------------

namespace {

// Unchecks the other automatic radio buttons in the group of `hwnd`. A group is a stretch of the
// parent's children: it begins at a child with WS_GROUP, or at the first child, and ends before
// the next one with WS_GROUP.
void UncheckGroupRadios(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    Window* parent = w ? WindowFromHandle(w->parent) : nullptr;
    if (!parent) return;
    const auto& kids = parent->children;
    auto it = std::find(kids.begin(), kids.end(), hwnd);
    if (it == kids.end()) return;
    auto first = it;
    // Walks back to the child that opens the group. With children Box (WS_GROUP), R1, R2, R3, OK
    // (WS_GROUP) and a click on R2, `first` stops at Box, and the loop below passes R1, R2 and R3
    // and ends at OK. A button that has WS_GROUP itself is its own beginning.
    while (first != kids.begin()) {
        Window* fw = WindowFromHandle(*first);
        if (fw && (fw->style & WS_GROUP)) break;
        --first;
    }
    for (auto i = first; i != kids.end(); ++i) {
        Window* gw = WindowFromHandle(*i);
        if (!gw) continue;
        // The opening child has WS_GROUP too, so it is excepted; otherwise the loop would end
        // before it began.
        if (i != first && (gw->style & WS_GROUP)) break;
        if (*i == hwnd || gw->kind != Kind::RadioButton) continue;
        // Plain radio buttons are left to the program, which checks and unchecks them itself; just
        // the automatic ones follow the group.
        if ((gw->style & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
        if (gw->button.check != BST_UNCHECKED) {
            gw->button.check = BST_UNCHECKED;
            NotifyChanged(*i, ChangeValue);
        }
    }
}

// Carries out a click whose conditions have been met already. The automatic types change their
// mark first and the parent is told last, so a handler of BN_CLICKED that asks for the mark sees
// the new one. Other types change nothing here.
void ClickButton(HWND hwnd, Window* w)
{
    switch (w->style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        w->button.check = w->button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        NotifyChanged(hwnd, ChangeValue);
        break;
    case BS_AUTO3STATE:
        // The three states follow one another as numbers: unchecked 0, checked 1, indeterminate 2,
        // then (2 + 1) % 3 = 0 again.
        w->button.check = (w->button.check + 1) % 3;
        NotifyChanged(hwnd, ChangeValue);
        break;
    case BS_AUTORADIOBUTTON:
        if (w->button.check != BST_CHECKED) {
            w->button.check = BST_CHECKED;
            NotifyChanged(hwnd, ChangeValue);
        }
        // This runs even when the button was checked before, so a group in which the program had
        // checked two buttons is put right by the click.
        UncheckGroupRadios(hwnd);
        break;
    default: break;
    }
    NotifyParentCommand(hwnd, BN_CLICKED);
}

} // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    case BM_GETCHECK:
        return (w->kind == Kind::CheckBox || w->kind == Kind::RadioButton) ? w->button.check : BST_UNCHECKED;
    case BM_SETCHECK:
        if (w->kind == Kind::CheckBox || w->kind == Kind::RadioButton) {
            UINT check = static_cast<UINT>(wParam);
            // A value past the three states counts as checked, which keeps the field in the range
            // that ClickButton cycles through.
            if (check > BST_INDETERMINATE) check = BST_CHECKED;
            if (w->button.check != check) {
                w->button.check = check;
                NotifyChanged(hwnd, ChangeValue);
            }
        }
        return 0;
    case BM_GETSTATE:
        // The mark fills the low bits and the pushed and focus flags have bits of their own, so
        // one number carries them together.
        return static_cast<LRESULT>(w->button.check | (w->button.pushed ? BST_PUSHED : 0u) |
                                    (GetFocus() == hwnd ? BST_FOCUS : 0u));
    case BM_SETSTATE:
        w->button.pushed = wParam != 0;
        NotifyChanged(hwnd, ChangeValue);
        return 0;
    case BM_SETSTYLE:
        // The button type and its options are the low 16 bits, and those are replaced; the window
        // styles above them, such as WS_GROUP and WS_DISABLED, stay. The kind depends on the style
        // and is worked out again, since this message can turn a push button into a check box.
        w->style = (w->style & 0xFFFF0000u) | static_cast<DWORD>(wParam & 0xFFFF);
        w->kind = KindOfClass(w->className, w->style);
        NotifyChanged(hwnd, ChangeStyle);
        return 0;
    case BM_CLICK:
        if (!w->Enabled() || w->kind == Kind::GroupBox) return 0;
        if (w->kind != Kind::GroupBox) SetFocus(hwnd);
        // The control left refused its value and kept the focus: as the
        // button never got the mouse's button up, it was not clicked.
        if (!IsWindow(hwnd) || GetFocus() != hwnd) return 0;
        // Moving the focus ran the handlers of two controls and of the parent, so the pointer
        // fetched at the top may be out of date and is looked up again.
        w = WindowFromHandle(hwnd);
        if (w) ClickButton(hwnd, w);
        return 0;
    // Space pushes the button down and clicks it as it comes up, once
    // however long it is held; a Space that went down elsewhere (held while
    // the focus came here) clicks nothing.
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && w->Enabled() && w->kind != Kind::GroupBox && !(lParam & input::kKeyWasDown) &&
            !w->button.pushed) {
            w->button.pushed = true;
            NotifyChanged(hwnd, ChangeValue);
        }
        return 0;
    case WM_KEYUP:
        // Just a button that went down here is clicked. It is let up before the click is reported,
        // so the parent's handler finds it in its normal state.
        if (wParam == VK_SPACE && w->button.pushed) {
            w->button.pushed = false;
            NotifyChanged(hwnd, ChangeValue);
            if (w->Enabled()) ClickButton(hwnd, w);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Leaving the button while Space is held lets it up without a click; the key's release
        // will go to another control and could not do it.
        if (message == WM_KILLFOCUS && w->button.pushed) {
            w->button.pushed = false;
            NotifyChanged(hwnd, ChangeValue);
        }
        NotifyChanged(hwnd, ChangeFocus);
        if (w->style & BS_NOTIFY) NotifyParentCommand(hwnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        if (w->kind == Kind::RadioButton) return DLGC_RADIOBUTTON | DLGC_BUTTON;
        if (w->kind == Kind::PushButton)
            return ((w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON) | DLGC_BUTTON;
        return DLGC_BUTTON;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    case STM_SETICON:
    case STM_SETIMAGE: {
        HANDLE old = w->props["image"];
        // STM_SETICON brings its handle in wParam, STM_SETIMAGE in lParam. Both use the same slot,
        // so an icon replaces a picture and the other way round. The earlier handle goes back to
        // the caller, and nothing is freed here.
        w->props["image"] = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
        NotifyChanged(hwnd, ChangeValue);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(w->props["image"]);
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Combo box ------------------------------------------------------------------------

namespace {

bool StoresStrings(const Window* w, DWORD ownerDrawBits)
{
    return !(w->style & ownerDrawBits) || (w->style & CBS_HASSTRINGS);
}

// Makes an item the selected one and brings the text along; -1 means none. The index must be
// valid, as callers have checked it. With no item, an edit part keeps what was typed, while a
// drop-down list, whose text is the item's, is emptied. The whole text is then selected, and undo
// starts afresh because it does not reach across a choice from the list.
void ComboSelect(HWND hwnd, Window* w, int index)
{
    w->combo.curSel = index;
    if (index >= 0)
        w->text = w->combo.items[static_cast<size_t>(index)].text;
    else if (!ComboHasEdit(w))
        w->text.clear();
    w->combo.editSelStart = 0;
    w->combo.editSelEnd = static_cast<int>(w->text.size());
    w->combo.editCaretAtStart = false;
    w->combo.undo = TextUndo{};
    NotifyChanged(hwnd, ChangeSelection | ChangeText);
}

// F4, or Alt with Down or Up: the list opens (its owner may fill it now),
// or closes again, as a click on the arrow does.
void ComboToggleList(HWND hwnd, Window* w)
{
    // The new state is stored before the parent is told, so its handler sees the list as open when
    // it fills it, or as closed when it reads the choice.
    const bool open = !w->combo.dropped;
    w->combo.dropped = open;
    NotifyChanged(hwnd, ChangeValue);
    NotifyParentCommand(hwnd, open ? CBN_DROPDOWN : CBN_CLOSEUP);
}

} // namespace

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    auto& c = w->combo;
    int count = static_cast<int>(c.items.size());
    // The index comes in an unsigned wParam; the signed cast turns an all-ones value into -1,
    // which several messages use for "none" or "at the end".
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        ListItem item;
        // An owner-drawn combo box without CBS_HASSTRINGS gets a value of the program's in lParam,
        // not a pointer to text. It has to go into the item's data and must not be read as a
        // string.
        if (StoresStrings(w, CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
            item.text = TextArg(lParam);
        else
            item.data = lParam;
        int at;
        // CB_ADDSTRING sorts when the style asks for it; CB_INSERTSTRING takes the place named
        // even in a sorted list. With 3 items, index -1 and index 3 both append, while 4 is
        // refused with CB_ERR.
        if (message == CB_ADDSTRING)
            at = (w->style & CBS_SORT) ? SortedPosition(c.items, item.text) : count;
        else
            at = (index < 0 || index > count) ? (index < 0 ? count : -1) : index;
        if (at < 0) return CB_ERR;
        c.items.insert(c.items.begin() + at, item);
        // An item put at or before the selected one pushes it down by one, and the index follows
        // so that the same item stays selected. No selection, -1, is below every place and stays.
        if (c.curSel >= at) ++c.curSel;
        NotifyChanged(hwnd, ChangeItems);
        return at;
    }
    case CB_DELETESTRING:
        if (index < 0 || index >= count) return CB_ERR;
        c.items.erase(c.items.begin() + index);
        // The item has been erased already, so the selected index must either be dropped or moved
        // to keep naming the same item: with 4 selected, deleting 2 gives 3 and deleting 4 gives
        // none.
        if (c.curSel == index)
            ComboSelect(hwnd, w, -1);
        else if (c.curSel > index)
            --c.curSel;
        NotifyChanged(hwnd, ChangeItems);
        return count - 1;
    case CB_RESETCONTENT:
        c.items.clear();
        c.curSel = -1;
        w->text.clear();
        NotifyChanged(hwnd, ChangeItems | ChangeSelection | ChangeText);
        return CB_OKAY;
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return c.curSel;
    case CB_SETCURSEL:
        // An index outside the list clears the selection and answers CB_ERR. That holds for -1 as
        // well, so the error value is the normal answer to a request to clear.
        if (index < 0 || index >= count) {
            ComboSelect(hwnd, w, -1);
            return CB_ERR;
        }
        ComboSelect(hwnd, w, index);
        return index;
    case CB_GETLBTEXT:
        if (index < 0 || index >= count) return CB_ERR;
        if (!lParam) return CB_ERR;
        // The closing zero is copied too, so the caller's buffer needs one byte more than
        // CB_GETLBTEXTLEN answers. The message carries no buffer size, so nothing is cut here.
        std::memcpy(reinterpret_cast<char*>(lParam), c.items[static_cast<size_t>(index)].text.c_str(),
                    c.items[static_cast<size_t>(index)].text.size() + 1);
        return static_cast<LRESULT>(c.items[static_cast<size_t>(index)].text.size());
    case CB_GETLBTEXTLEN:
        if (index < 0 || index >= count) return CB_ERR;
        return static_cast<LRESULT>(c.items[static_cast<size_t>(index)].text.size());
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        // The search begins behind `index` and wraps round; -1 searches from the top.
        return FindItem(c.items, index, TextArg(lParam), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int found = FindItem(c.items, index, TextArg(lParam), false);
        if (found < 0) return CB_ERR;
        ComboSelect(hwnd, w, found);
        return found;
    }
    case CB_GETITEMDATA:
        if (index < 0 || index >= count) return CB_ERR;
        return c.items[static_cast<size_t>(index)].data;
    case CB_SETITEMDATA:
        if (index < 0 || index >= count) return CB_ERR;
        c.items[static_cast<size_t>(index)].data = lParam;
        return CB_OKAY;
    case CB_LIMITTEXT:
        // Stored as it comes; FieldOfCombo reads 0 as no limit. A text already there is not
        // shortened.
        c.limit = static_cast<int>(wParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        // Opening or closing by message changes the state without CBN_DROPDOWN or CBN_CLOSEUP; the
        // parent gets those when the user does it through ComboToggleList or the focus leaves.
        if (c.dropped != (wParam != 0)) {
            c.dropped = wParam != 0;
            NotifyChanged(hwnd, ChangeValue);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped ? TRUE : FALSE;
    case CB_GETEDITSEL:
        if (!ComboHasEdit(w)) return CB_ERR;
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(c.editSelStart);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(c.editSelEnd);
        return MAKELRESULT(static_cast<unsigned>(c.editSelStart), static_cast<unsigned>(c.editSelEnd));
    case CB_SETEDITSEL: {
        if (!ComboHasEdit(w)) return CB_ERR;
        // Both ends are packed in lParam as signed 16-bit halves, the start in the low one. End -1
        // means the end of the text, so 0 and -1 select everything; start -1 takes the end's
        // value, which leaves a bare caret. The end is settled first because the start may copy
        // it.
        int start = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        int end = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        if (end < 0) end = static_cast<int>(w->text.size());
        if (start < 0) start = end;
        TextField f = FieldOfCombo(hwnd, w);
        FieldSelect(f, start, end);
        return TRUE;
    }
    case WM_SETTEXT: {
        std::string text = TextArg(lParam);
        if (ComboHasEdit(w)) {
            // A combo box with an edit part takes any text and leaves the list's selection alone.
            // No parent notification goes out, unlike the edit's WM_SETTEXT.
            w->text = text;
            c.editSelStart = c.editSelEnd = 0;
            c.editCaretAtStart = false;
            c.undo = TextUndo{};
            NotifyChanged(hwnd, ChangeText);
            return TRUE;
        }
        // Without an edit part the text has to be an item's: the first full match, ignoring case,
        // is selected, and a text not in the list changes nothing.
        int found = FindItem(c.items, -1, text, true);
        if (found < 0) return CB_ERR;
        ComboSelect(hwnd, w, found);
        return TRUE;
    }
    case WM_CHAR: {
        const auto u = static_cast<unsigned char>(wParam);
        if (ComboHasEdit(w)) {
            TextField f = FieldOfCombo(hwnd, w);
            FieldChar(f, u);
            return 0;
        }
        // A drop-down list: a letter selects the next item that begins with it.
        if (u < 0x20) return 0;
        // The search begins behind the selected item, so pressing the same letter again goes on to
        // the next match: in "Anna", "Boris", "Anton" with the first selected, "a" goes to "Anton"
        // and then back to "Anna".
        int found = FindItem(c.items, c.curSel, std::string(1, static_cast<char>(u)), false);
        if (found >= 0 && found != c.curSel) {
            ComboSelect(hwnd, w, found);
            NotifyParentCommand(hwnd, CBN_SELCHANGE);
        }
        return 0;
    }
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN: {
        const bool alt = message == WM_SYSKEYDOWN || IsKeyDown(VK_MENU);
        // These keys are looked at before the text keys and the choosing below, since Alt with an
        // arrow must open the list and not move the selection. F4 with Alt or Ctrl is left alone,
        // as Windows uses those to close windows.
        if ((wParam == VK_F4 && !alt && !IsKeyDown(VK_CONTROL)) || (alt && (wParam == VK_DOWN || wParam == VK_UP))) {
            ComboToggleList(hwnd, w);
            return 0;
        }
        if (message == WM_SYSKEYDOWN) return DefWindowProc(hwnd, message, wParam, lParam);
        // The edit part takes the keys of a text; the arrows go on choosing
        // from the list.
        if (ComboHasEdit(w)) {
            // The edit part uses up Home, End, Left and Right, so in such a combo box they move
            // the caret. The Home and End cases below therefore serve the drop-down list.
            TextField f = FieldOfCombo(hwnd, w);
            if (FieldKey(f, static_cast<UINT>(wParam))) return 0;
        }
        int target = c.curSel;
        if (wParam == VK_DOWN) target = std::min(count - 1, c.curSel + 1);
        if (wParam == VK_UP) target = std::max(0, c.curSel - 1);
        if (wParam == VK_HOME) target = count ? 0 : -1;
        if (wParam == VK_END) target = count - 1;
        if (wParam == VK_NEXT && count) target = std::min(count - 1, std::max(c.curSel, 0) + kComboListRows - 1);
        if (wParam == VK_PRIOR && count) target = std::max(0, c.curSel - (kComboListRows - 1));
        // A key that leads nowhere, such as Down on the last item, leaves target equal to curSel,
        // and the parent is not told of a change that did not happen.
        if (target != c.curSel && target >= 0) {
            ComboSelect(hwnd, w, target);
            NotifyParentCommand(hwnd, CBN_SELCHANGE);
        }
        return 0;
    }
    case WM_CLEAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
        if (ComboHasEdit(w)) {
            TextField f = FieldOfCombo(hwnd, w);
            FieldClipboard(f, message);
        }
        return 0;
    case WM_GETTEXT:
        return CopyOut(w->text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The open list is closed before the parent hears of the lost focus, so it gets
        // CBN_CLOSEUP ahead of CBN_KILLFOCUS. Its handler may destroy the combo box, which ends
        // the matter here.
        if (message == WM_KILLFOCUS && c.dropped) {
            c.dropped = false;
            NotifyChanged(hwnd, ChangeValue);
            NotifyParentCommand(hwnd, CBN_CLOSEUP);
            if (!IsWindow(hwnd)) return 0;
        }
        NotifyChanged(hwnd, ChangeFocus);
        NotifyParentCommand(hwnd, message == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (ComboHasEdit(w) ? DLGC_HASSETSEL : 0u);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- List box ----------------------------------------------------------------------

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    auto& l = w->list;
    int count = static_cast<int>(l.items.size());
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    // Both multiple-selection styles work alike here. In these lists each item's `selected` flag
    // counts, while a single-selection list goes by curSel.
    bool multi = (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        ListItem item;
        if (StoresStrings(w, LBS_OWNERDRAWFIXED))
            item.text = TextArg(lParam);
        else
            item.data = lParam;
        int at;
        if (message == LB_ADDSTRING)
            at = (w->style & LBS_SORT) ? SortedPosition(l.items, item.text) : count;
        else
            at = index < 0 ? count : (index > count ? -1 : index);
        if (at < 0) return LB_ERR;
        l.items.insert(l.items.begin() + at, item);
        if (l.curSel >= at) ++l.curSel;
        NotifyChanged(hwnd, ChangeItems);
        return at;
    }
    case LB_DELETESTRING:
        if (index < 0 || index >= count) return LB_ERR;
        l.items.erase(l.items.begin() + index);
        if (l.curSel == index)
            l.curSel = -1;
        else if (l.curSel > index)
            --l.curSel;
        NotifyChanged(hwnd, ChangeItems | ChangeSelection);
        return count - 1;
    case LB_RESETCONTENT:
        l.items.clear();
        l.curSel = -1;
        l.topIndex = 0;
        NotifyChanged(hwnd, ChangeItems | ChangeSelection);
        return 0;
    case LB_GETCOUNT: return count;
    case LB_GETCURSEL: return l.curSel;
    case LB_SETCURSEL:
        // LB_SETCURSEL is for lists with one selection; lists with several are set through
        // LB_SETSEL, which in turn refuses single ones.
        if (multi) return LB_ERR;
        if (index < 0 || index >= count) {
            l.curSel = -1;
            NotifyChanged(hwnd, ChangeSelection);
            return index == -1 ? LB_ERR : LB_ERR;
        }
        for (auto& item : l.items) item.selected = false;
        l.items[static_cast<size_t>(index)].selected = true;
        l.curSel = index;
        NotifyChanged(hwnd, ChangeSelection);
        return index;
    case LB_SETSEL: {
        if (!multi) return LB_ERR;
        // The arguments are the other way round than in most list messages: wParam says whether to
        // select and lParam names the item. -1 stands for the whole list and leaves curSel where
        // it was.
        int which = static_cast<int>(lParam);
        if (which == -1) {
            for (auto& item : l.items) item.selected = wParam != 0;
        } else {
            if (which < 0 || which >= count) return LB_ERR;
            l.items[static_cast<size_t>(which)].selected = wParam != 0;
            l.curSel = which;
        }
        NotifyChanged(hwnd, ChangeSelection);
        return 0;
    }
    case LB_GETSEL:
        if (index < 0 || index >= count) return LB_ERR;
        // In a single-selection list curSel decides, so the answer agrees with LB_GETCURSEL.
        return multi ? (l.items[static_cast<size_t>(index)].selected ? 1 : 0) : (index == l.curSel ? 1 : 0);
    case LB_GETSELCOUNT: {
        if (!multi) return LB_ERR;
        return std::count_if(l.items.begin(), l.items.end(), [](const ListItem& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
        if (!multi || !lParam) return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the room in the caller's array, and the loop stops when it is full. The
        // indices come out in rising order, and the answer is how many were written.
        for (int i = 0; i < count && n < index; ++i)
            if (l.items[static_cast<size_t>(i)].selected) out[n++] = i;
        return n;
    }
    case LB_GETTEXT:
        if (index < 0 || index >= count || !lParam) return LB_ERR;
        // As with the combo box, the zero is copied too and the buffer must hold one byte more
        // than LB_GETTEXTLEN answers.
        std::memcpy(reinterpret_cast<char*>(lParam), l.items[static_cast<size_t>(index)].text.c_str(),
                    l.items[static_cast<size_t>(index)].text.size() + 1);
        return static_cast<LRESULT>(l.items[static_cast<size_t>(index)].text.size());
    case LB_GETTEXTLEN:
        if (index < 0 || index >= count) return LB_ERR;
        return static_cast<LRESULT>(l.items[static_cast<size_t>(index)].text.size());
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return FindItem(l.items, index, TextArg(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        int found = FindItem(l.items, index, TextArg(lParam), false);
        if (found < 0 || multi) return LB_ERR;
        l.curSel = found;
        NotifyChanged(hwnd, ChangeSelection);
        return found;
    }
    case LB_GETITEMDATA:
        if (index < 0 || index >= count) return LB_ERR;
        return l.items[static_cast<size_t>(index)].data;
    case LB_SETITEMDATA:
        if (index < 0 || index >= count) return LB_ERR;
        l.items[static_cast<size_t>(index)].data = lParam;
        return 0;
    case LB_GETTOPINDEX: return l.topIndex;
    case LB_SETTOPINDEX:
        // The maximum with 1 makes index 0 valid for an empty list, so a program may reset the
        // scroll position before it fills the list.
        if (index < 0 || index >= std::max(1, count)) return LB_ERR;
        l.topIndex = index;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        NotifyChanged(hwnd, ChangeFocus);
        if (w->style & LBS_NOTIFY) NotifyParentCommand(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Up-down (spin) -------------------------------------------------------------------

namespace {

std::string SpinText(const Window* w, int pos)
{
    if (w->spin.base == 16) {
        char buffer[16];
        // Hexadecimal positions are shown as four digits of the low 16 bits: 255 gives "0x00FF"
        // and -1 gives "0xFFFF".
        std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(pos) & 0xFFFFu);
        return buffer;
    }
    return std::to_string(pos);
}

int Clamp(const SpinState& s, int pos)
{
    // The range may be given upside down, with lower above upper, which only turns the direction
    // of the arrows. std::clamp needs its bounds in order, so they are sorted first.
    int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
    return std::clamp(pos, lo, hi);
}

} // namespace

// The position as the buddy's text gives it; false when the text is no
// number in range.
bool SpinReadBuddy(HWND spin, int* value)
{
    Window* w = WindowFromHandle(spin);
    if (!w || !IsWindow(w->spin.buddy)) return false;
    // The buddy's text is read without the blanks, commas and non-breaking spaces (0xA0 in cp1251)
    // that group digits, so "1 234" gives 1234.
    std::string text = GetText(w->spin.buddy);
    std::string digits;
    for (char ch : text)
        if (ch != ' ' && ch != ',' && static_cast<unsigned char>(ch) != 0xA0) digits += ch;
    if (digits.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(digits.c_str(), &end, w->spin.base == 16 ? 16 : 10);
    // The number has to use up the whole text: "12a" stops at the "a" and is refused instead of
    // being read as 12. `*value` is written on success alone, so callers can keep their old
    // position.
    if (!end || *end != 0) return false;
    int lo = std::min(w->spin.lower, w->spin.upper), hi = std::max(w->spin.lower, w->spin.upper);
    if (v < lo || v > hi) return false;
    *value = static_cast<int>(v);
    return true;
}

// Sets the position, and the buddy's text with UDS_SETBUDDYINT.
void SpinSetPos(HWND spin, int pos)
{
    Window* w = WindowFromHandle(spin);
    if (!w) return;
    // The clamped position is what is stored and shown, so a caller may pass a value outside the
    // range. Text and position agree after this call when UDS_SETBUDDYINT is set.
    w->spin.pos = Clamp(w->spin, pos);
    NotifyChanged(spin, ChangeValue);
    if ((w->style & UDS_SETBUDDYINT) && IsWindow(w->spin.buddy))
        SetWindowText(w->spin.buddy, SpinText(w, w->spin.pos).c_str());
}

// One step of an up-down control, as a click on its arrow makes it (or an
// arrow key in its buddy): UDN_DELTAPOS, which the parent may refuse, the
// new position (wrapping with UDS_WRAP) and WM_VSCROLL (WM_HSCROLL) with
// SB_THUMBPOSITION. False when the control went.
bool SpinStep(HWND spin, int direction)
{
    Window* w = WindowFromHandle(spin);
    if (!w) return false;
    // The parent is remembered here because the up-down control may be gone by the time the scroll
    // message is due.
    const HWND parent = w->parent;
    const UINT scroll = (w->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The step starts from what the user typed in the buddy, not from the last position set. A
    // text that is no number in range is passed over, and the step goes from the old position.
    if (w->style & UDS_SETBUDDYINT) {
        int v;
        if (SpinReadBuddy(spin, &v)) w->spin.pos = v;
    }
    // The first entry of the acceleration table gives the size of a step; without a table it is 1.
    // Later entries, meant for an arrow held down, are not used here.
    const int increment = w->spin.accel.empty() ? 1 : static_cast<int>(w->spin.accel.front().nInc);
    NMUPDOWN nm;
    nm.iPos = w->spin.pos;
    // "Up" means towards `upper`, whichever of the two is larger. With lower 100, upper 0 and
    // position 50, the first factor is -1, so a step up gives 49.
    nm.iDelta = (w->spin.upper >= w->spin.lower ? 1 : -1) * (direction >= 0 ? 1 : -1) * increment;
    if (NotifyParent(spin, nm.hdr, UDN_DELTAPOS)) return IsWindow(spin) != FALSE; // the parent refused the step
    // The parent has handled UDN_DELTAPOS and may have destroyed the control, so the pointer is
    // fetched again. iDelta is read after this point, as a handler of that notification may change
    // it.
    w = WindowFromHandle(spin);
    if (!w) return false;
    const int lo = std::min(w->spin.lower, w->spin.upper), hi = std::max(w->spin.lower, w->spin.upper);
    int pos = w->spin.pos + nm.iDelta;
    // Past the end the position goes to the opposite bound with UDS_WRAP and stops at the bound
    // without it. In 0..10, a step of 3 from 9 makes 12 and gives 0 or 10; the excess is not
    // carried over.
    if (pos > hi) pos = (w->style & UDS_WRAP) ? lo : hi;
    if (pos < lo) pos = (w->style & UDS_WRAP) ? hi : lo;
    SpinSetPos(spin, pos);
    // The position travels in one 16-bit half of wParam. For ranges beyond that the parent has to
    // ask with UDM_GETPOS32. The position is stored already, so the question gets the new value.
    SendMessage(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(spin));
    return IsWindow(spin) != FALSE;
}

// The end of the steps: WM_VSCROLL (WM_HSCROLL) with SB_ENDSCROLL.
void SpinEndScroll(HWND spin)
{
    const Window* w = WindowFromHandle(spin);
    if (!w) return;
    const UINT scroll = (w->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // Closes a series of SB_THUMBPOSITION messages, so a parent that waits for the final value
    // knows the stepping is over. EditProc sends it after the single step of an arrow key.
    SendMessage(w->parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(w->spin.pos)), reinterpret_cast<LPARAM>(spin));
}

// The up-down control with the arrow-keys style whose buddy is `edit`.
HWND ArrowKeysSpinOf(HWND edit)
{
    const Window* w = WindowFromHandle(edit);
    const Window* parent = w ? WindowFromHandle(w->parent) : nullptr;
    if (!parent) return nullptr;
    // The up-down control is looked for among the edit's siblings, because the link is stored on
    // its side alone. A disabled one is passed over, and its arrow keys then do nothing.
    for (HWND c : parent->children) {
        const Window* cw = WindowFromHandle(c);
        if (cw && cw->kind == Kind::Spin && cw->spin.buddy == edit && (cw->style & UDS_ARROWKEYS) && cw->Enabled())
            return c;
    }
    return nullptr;
}

LRESULT SpinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    auto& s = w->spin;
    switch (message) {
    case WM_CREATE:
        // The buddy is the sibling just before this control, so the edit has to be created first.
        if (w->style & UDS_AUTOBUDDY) s.buddy = GetWindow(hwnd, GW_HWNDPREV);
        return 0;
    case UDM_SETRANGE:
        // The 16-bit form packs the upper bound in the low half and the lower one in the high
        // half, both signed; the casts through SHORT keep -5 from turning into 65531.
        // UDM_SETRANGE32 passes the lower bound first.
        s.upper = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        s.lower = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        s.pos = Clamp(s, s.pos);
        NotifyChanged(hwnd, ChangeValue);
        return 0;
    case UDM_GETRANGE:
        return MAKELRESULT(static_cast<unsigned>(static_cast<WORD>(s.upper)), static_cast<unsigned>(static_cast<WORD>(s.lower)));
    case UDM_SETRANGE32:
        s.lower = static_cast<int>(static_cast<std::intptr_t>(wParam));
        s.upper = static_cast<int>(lParam);
        // A new range may leave the old position outside it, so the position is pulled in at once.
        s.pos = Clamp(s, s.pos);
        NotifyChanged(hwnd, ChangeValue);
        return 0;
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = s.lower;
        if (lParam) *reinterpret_cast<int*>(lParam) = s.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        // The answer is the position before the change, so it is saved ahead of the call.
        int old = s.pos;
        int pos = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))) : static_cast<int>(lParam);
        SpinSetPos(hwnd, pos);
        return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        bool error = false;
        // With UDS_SETBUDDYINT the buddy's text is the truth, since the user may have typed in it,
        // and the stored position is brought up to date from it. A text that cannot be read
        // reports an error along with the last good position; having no buddy is no error.
        if (w->style & UDS_SETBUDDYINT) {
            int v;
            if (SpinReadBuddy(hwnd, &v))
                s.pos = v;
            else if (IsWindow(s.buddy))
                error = true;
        }
        if (message == UDM_GETPOS32) {
            if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
            return s.pos;
        }
        return MAKELRESULT(static_cast<unsigned>(static_cast<WORD>(s.pos)), error ? 1u : 0u);
    }
    case UDM_SETBUDDY: {
        HWND old = s.buddy;
        s.buddy = reinterpret_cast<HWND>(wParam);
        NotifyChanged(hwnd, ChangeValue);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(IsWindow(s.buddy) ? s.buddy : nullptr);
    case UDM_SETACCEL: {
        const UDACCEL* accel = reinterpret_cast<const UDACCEL*>(lParam);
        // A null table is accepted together with a count of 0, which empties the stored table and
        // makes SpinStep go by 1.
        if (!accel && wParam) return FALSE;
        s.accel.assign(accel, accel + wParam);
        return TRUE;
    }
    case UDM_GETACCEL: {
        UDACCEL* out = reinterpret_cast<UDACCEL*>(lParam);
        // The copy is limited to the room the caller names, but the answer is the full count, so a
        // caller can ask first with no buffer and then fetch.
        size_t n = std::min(static_cast<size_t>(wParam), s.accel.size());
        if (out) std::copy_n(s.accel.begin(), n, out);
        return static_cast<LRESULT>(s.accel.size());
    }
    case UDM_SETBASE: {
        // Decimal and hexadecimal are the two bases SpinText and SpinReadBuddy know. Another value
        // changes nothing and answers 0, which is not a base and so cannot be mistaken for the old
        // one.
        if (wParam != 10 && wParam != 16) return 0;
        int old = s.base;
        s.base = static_cast<int>(wParam);
        return old;
    }
    case UDM_GETBASE: return s.base;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Tree ---------------------------------------------------------------------------

void TreeState::Touch(HTREEITEM item)
{
    // `changes` grows by one with each change, and the item keeps the number of its own latest
    // one. A reader that remembers the counter can tell what is newer than its last look. A handle
    // that is not in the tree, such as null, is passed over.
    if (auto it = items.find(item); it != items.end()) it->second.changed = ++changes;
}

// Marks the list of children as changed, as opposed to the item itself: children were added, taken
// away or put in another order. The top level has no item to carry the mark, so it has a field of
// its own.
void TreeState::TouchKids(HTREEITEM parent)
{
    ++changes;
    if (!parent) {
        rootsChanged = changes;
    } else if (auto it = items.find(parent); it != items.end()) {
        it->second.kidsChanged = changes;
    }
}

namespace {

// Handles are numbers counted up in steps of 4, not addresses, and one counter serves every tree.
// They are not given out again after a deletion, so an old handle is simply not found instead of
// naming a newer item. Null is not a handle, which lets it stand for "none" and "top level".
std::uintptr_t g_nextTreeItem = 0x100;

TreeItem* ItemOf(Window* w, HTREEITEM item)
{
    auto it = w->tree.items.find(item);
    return it == w->tree.items.end() ? nullptr : &it->second;
}

// The list that holds the children of `parent`, or the top level for null. The parent must be in
// the tree: the square brackets would otherwise create an empty item for it.
std::vector<HTREEITEM>& SiblingsOf(Window* w, HTREEITEM parent)
{
    if (!parent) return w->tree.roots;
    return w->tree.items[parent].kids;
}

// Writes the fields that the mask asks for and leaves the rest of the caller's structure alone,
// apart from the handle. The text is cut to the caller's buffer.
void FillItem(const Window* w, HTREEITEM handle, const TreeItem& item, TVITEM* out)
{
    out->hItem = handle;
    if (out->mask & TVIF_TEXT) {
        if (out->pszText && out->cchTextMax > 0) CopyOut(item.text, out->pszText, out->cchTextMax);
    }
    if (out->mask & TVIF_PARAM) out->lParam = item.data;
    if (out->mask & TVIF_IMAGE) out->iImage = item.image;
    if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = item.selectedImage;
    if (out->mask & TVIF_STATE) {
        UINT state = item.state;
        // Selection and drop highlight belong to the tree, one item each, and are not kept in the
        // item's state; they are added as it is read. A stateMask of 0 asks for all the bits.
        if (w->tree.selected == handle) state |= TVIS_SELECTED;
        if (w->tree.dropHilite == handle) state |= TVIS_DROPHILITED;
        out->state = state & (out->stateMask ? out->stateMask : 0xFFFFFFFFu);
    }
    // A count set by the program wins, so an item can show that it will have children before any
    // are put in. A negative value leaves it to the list: 1 when it holds something, else 0.
    if (out->mask & TVIF_CHILDREN) out->cChildren = item.children >= 0 ? item.children : (item.kids.empty() ? 0 : 1);
}

void DeleteTreeItem(HWND hwnd, Window* w, HTREEITEM handle)
{
    TreeItem* item = ItemOf(w, handle);
    if (!item) return;
    // A copy of the list, because deleting a child takes it out of the original. Children go
    // before their parent, so the program hears of the deepest items first.
    std::vector<HTREEITEM> kids = item->kids;
    for (HTREEITEM k : kids) {
        if (!IsWindow(hwnd)) return;
        DeleteTreeItem(hwnd, w, k);
    }
    // Deleting the children ran the parent's handlers, which may have deleted this item as well,
    // so it is looked up anew before its fields are read.
    item = ItemOf(w, handle);
    if (!item) return;
    NMTREEVIEW nm;
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = handle;
    nm.itemOld.lParam = item->data;
    HTREEITEM parent = item->parent;
    // The item leaves its parent's list and the map in the same go; other code relies on every
    // item standing in exactly one list. What the notification needs was copied before, and it
    // goes out last, when the tree is whole again and the program can let go of the data it
    // attached.
    auto& siblings = SiblingsOf(w, parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    w->tree.items.erase(handle);
    w->tree.TouchKids(parent);
    if (w->tree.selected == handle) w->tree.selected = nullptr;
    if (w->tree.dropHilite == handle) w->tree.dropHilite = nullptr;
    NotifyParent(hwnd, nm.hdr, TVN_DELETEITEM);
}

// The item shown one row further down. In a tree with A (expanded, with A1 and A2) and B, A leads
// to A1, A1 to A2, A2 climbs to A and on to B, and B has none, which gives null. The item itself
// must be among those shown.
HTREEITEM NextVisible(Window* w, HTREEITEM item)
{
    TreeItem* it = ItemOf(w, item);
    if (!it) return nullptr;
    if ((it->state & TVIS_EXPANDED) && !it->kids.empty()) return it->kids.front();
    while (it) {
        auto& siblings = SiblingsOf(w, it->parent);
        auto pos = std::find(siblings.begin(), siblings.end(), item);
        if (pos != siblings.end() && pos + 1 != siblings.end()) return *(pos + 1);
        // The handle and the pointer climb together, since the search in the next list is for the
        // parent. Above the top level the handle is null, no item is found and the loop ends.
        item = it->parent;
        it = ItemOf(w, item);
    }
    return nullptr;
}

// The last item shown under an item (itself when it is collapsed).
HTREEITEM LastVisibleUnder(Window* w, HTREEITEM item)
{
    // Follows the last child as long as the item is open: with A open over A1 and A2, and A2
    // closed, the answer for A is A2.
    for (TreeItem* it = ItemOf(w, item); it && (it->state & TVIS_EXPANDED) && !it->kids.empty(); it = ItemOf(w, item))
        item = it->kids.back();
    return item;
}

// The reverse of NextVisible: the last row under the sibling before, or else the parent. With A
// open over A1 and A2, B leads to A2, A1 leads to A, and A at the top gives null.
HTREEITEM PrevVisible(Window* w, HTREEITEM item)
{
    TreeItem* it = ItemOf(w, item);
    if (!it) return nullptr;
    auto& siblings = SiblingsOf(w, it->parent);
    auto pos = std::find(siblings.begin(), siblings.end(), item);
    if (pos != siblings.end() && pos != siblings.begin()) return LastVisibleUnder(w, *(pos - 1));
    return it->parent;
}

// Rows a page of the tree holds (its items are ItemHeight pixels high).
constexpr int kTreeItemHeight = 16;
int TreePageRows(const Window* w)
{
    // One row less than fits, so a page step leaves a row of the old view in sight: a height of
    // 160 gives 10 - 1 = 9. A tree lower than two rows still moves by 1.
    return std::max(1, static_cast<int>(w->rect.bottom - w->rect.top) / kTreeItemHeight - 1);
}

} // namespace

// Selects a tree item with the notifications Windows sends (cancellable).
bool TreeSelect(HWND hwnd, HTREEITEM item, UINT action)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return false;
    if (item && !ItemOf(w, item)) return false;
    HTREEITEM old = w->tree.selected;
    // Nothing would change, so no notification goes out, and a caller that repeats a selection
    // gets true. A null item is allowed and clears the selection.
    if (old == item) return true;
    NMTREEVIEW nm;
    nm.action = action;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    // Both items are described before the change, so the old one carries the selected state and
    // the new one does not. With no item on one side, that side keeps its null handle and data
    // from the structure's defaults, apart from the mask.
    if (TreeItem* o = ItemOf(w, old)) FillItem(w, old, *o, &nm.itemOld);
    if (TreeItem* n = ItemOf(w, item)) FillItem(w, item, *n, &nm.itemNew);
    if (NotifyParent(hwnd, nm.hdr, TVN_SELCHANGING)) return false;
    w = WindowFromHandle(hwnd);
    // The parent's handler may have destroyed the tree or deleted the item that was to be
    // selected, so both are tested again before the handle is stored.
    if (!w || (item && !ItemOf(w, item))) return false;
    w->tree.selected = item;
    w->tree.Touch(old);
    w->tree.Touch(item);
    // Make it visible: expand its parents.
    for (HTREEITEM up = ItemOf(w, item) ? ItemOf(w, item)->parent : nullptr; TreeItem* p = ItemOf(w, up); up = p->parent)
        if ((p->state & TVIS_EXPANDED) == 0) {
            // The parents are opened directly, without TVN_ITEMEXPANDING, so the program cannot
            // refuse here. The loop ends above the top level, where the handle is null.
            p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
            w->tree.Touch(up);
        }
    NotifyChanged(hwnd, ChangeSelection);
    NotifyParent(hwnd, nm.hdr, TVN_SELCHANGED);
    return true;
}

// Expands or collapses an item as the user does, with the notifications
// (TVN_ITEMEXPANDING, which may refuse it, then TVN_ITEMEXPANDED).
bool TreeExpandByUser(HWND hwnd, HTREEITEM item, bool expand)
{
    Window* w = WindowFromHandle(hwnd);
    TreeItem* it = w ? ItemOf(w, item) : nullptr;
    if (!it) return false;
    // The item is already as wanted, which counts as success and is not announced.
    if (((it->state & TVIS_EXPANDED) != 0) == expand) return true;
    NMTREEVIEW nm;
    nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    nm.itemNew.hItem = item;
    nm.itemNew.lParam = it->data;
    nm.itemNew.state = it->state;
    if (NotifyParent(hwnd, nm.hdr, TVN_ITEMEXPANDING)) return false;
    // The tree's own message makes the change after the parent has agreed. It looks at the
    // children only now, so a program may fill them in while handling TVN_ITEMEXPANDING. When
    // there is still nothing to open, TVN_ITEMEXPANDED is not sent.
    if (!SendMessage(hwnd, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item))) return false;
    if (!IsWindow(hwnd)) return false;
    NotifyParent(hwnd, nm.hdr, TVN_ITEMEXPANDED);
    return true;
}

namespace {

// The keys of a tree: the arrows, Home, End, PgUp and PgDn move the
// selection among the items shown; Left collapses an item or goes to its
// parent, Right expands it or goes to its first child; the keypad's + and
// - expand and collapse it, * expands everything under it; Backspace goes
// to the parent; Enter tells the parent (NM_RETURN).
void TreeKey(HWND hwnd, UINT vk)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return;
    const HTREEITEM sel = w->tree.selected;
    const HTREEITEM first = w->tree.roots.empty() ? nullptr : w->tree.roots.front();
    TreeItem* item = ItemOf(w, sel);
    // Children merely announced by the program count here, so Right can try to open such an item.
    // `expanded` asks for real ones, because Left should not spend a key on closing an item that
    // shows nothing under it.
    const bool hasKids = item && (!item->kids.empty() || item->children > 0);
    const bool expanded = item && (item->state & TVIS_EXPANDED) && !item->kids.empty();
    HTREEITEM to = nullptr;
    switch (vk) {
    case VK_RETURN: {
        NMHDR hdr;
        NotifyParent(hwnd, hdr, NM_RETURN);
        return;
    }
    case VK_DOWN: to = item ? NextVisible(w, sel) : first; break;
    case VK_UP: to = item ? PrevVisible(w, sel) : first; break;
    case VK_HOME: to = first; break;
    case VK_END: to = w->tree.roots.empty() ? nullptr : LastVisibleUnder(w, w->tree.roots.back()); break;
    case VK_NEXT:
    case VK_PRIOR: {
        if (!item) {
            to = first;
            break;
        }
        to = sel;
        // A page is a number of single steps, so closed branches are passed over properly. At
        // either end the steps run out and the last item reached is taken.
        for (int i = TreePageRows(w); i > 0; --i) {
            const HTREEITEM step = vk == VK_NEXT ? NextVisible(w, to) : PrevVisible(w, to);
            if (!step) break;
            to = step;
        }
        break;
    }
    case VK_LEFT:
    case VK_BACK:
        // With nothing selected, the first item is chosen. Left closes an open item and needs a
        // second press to go to the parent; Backspace goes there at once. From the top level the
        // parent is null, and nothing moves.
        if (!item) {
            to = first;
        } else if (vk == VK_LEFT && expanded) {
            TreeExpandByUser(hwnd, sel, false);
            return;
        } else {
            to = item->parent;
        }
        break;
    case VK_RIGHT:
        if (!item) {
            // Right opens a closed item first, and on the next press goes to its first child. An
            // item without children stays selected.
            to = first;
        } else if (hasKids && !(item->state & TVIS_EXPANDED)) {
            TreeExpandByUser(hwnd, sel, true);
            return;
        } else if (!item->kids.empty()) {
            to = item->kids.front();
        }
        break;
    case VK_ADD:
    case VK_SUBTRACT:
        if (item) TreeExpandByUser(hwnd, sel, vk == VK_ADD);
        return;
    case VK_MULTIPLY: {
        if (!item) return;
        // A stack of items still to be opened takes the place of recursion. An item's children are
        // read after it has been opened, since the program may add them during the notification,
        // and are pushed in reverse so that they are opened from top to bottom. The tree is looked
        // up again on each round because handlers run in between.
        std::vector<HTREEITEM> open{sel};
        while (!open.empty() && IsWindow(hwnd)) {
            const HTREEITEM h = open.back();
            open.pop_back();
            TreeExpandByUser(hwnd, h, true);
            if (Window* now = WindowFromHandle(hwnd))
                if (TreeItem* it = ItemOf(now, h)) open.insert(open.end(), it->kids.rbegin(), it->kids.rend());
        }
        return;
    }
    default: return;
    }
    if (to && to != sel) TreeSelect(hwnd, to, TVC_BYKEYBOARD);
}

} // namespace

LRESULT TreeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    auto& t = w->tree;
    switch (message) {
    case TVM_INSERTITEM: {
        auto* ins = reinterpret_cast<TVINSERTSTRUCT*>(lParam);
        if (!ins) return 0;
        // The top level is stored as a null parent throughout, so TVI_ROOT is translated on the
        // way in. An unknown parent makes the insert fail with 0.
        HTREEITEM parent = ins->hParent == TVI_ROOT ? nullptr : ins->hParent;
        if (parent && !ItemOf(w, parent)) return 0;
        TreeItem item;
        item.parent = parent;
        const TVITEM& src = ins->item;
        if ((src.mask & TVIF_TEXT) && src.pszText) item.text = src.pszText;
        if (src.mask & TVIF_PARAM) item.data = src.lParam;
        if (src.mask & TVIF_IMAGE) item.image = src.iImage;
        if (src.mask & TVIF_SELECTEDIMAGE) item.selectedImage = src.iSelectedImage;
        // The selected bit is dropped because selection is kept in the tree's own field; stored in
        // the item, it would still be reported after the selection had moved on.
        if (src.mask & TVIF_STATE) item.state = src.state & src.stateMask & ~TVIS_SELECTED;
        if (src.mask & TVIF_CHILDREN) item.children = src.cChildren;
        HTREEITEM handle = reinterpret_cast<HTREEITEM>(g_nextTreeItem);
        g_nextTreeItem += 4;
        item.changed = ++t.changes;
        t.items[handle] = item;
        auto& siblings = SiblingsOf(w, parent);
        HTREEITEM after = ins->hInsertAfter;
        if (after == TVI_FIRST) {
            siblings.insert(siblings.begin(), handle);
        } else if (after == TVI_SORT) {
            auto pos = siblings.begin();
            while (pos != siblings.end() && CompareNoCase1251(t.items[*pos].text, item.text) <= 0) ++pos;
            siblings.insert(pos, handle);
        } else {
            // (Looked for from the end: a list is mostly filled in order.)
            auto pos = siblings.end();
            // `pos` ends up on the item to insert behind. With A, B, C and `after` B, the reverse
            // search stops at B, base() points to C and one less is B, so the new item goes in
            // before C. TVI_LAST, null or a handle not found leaves it at the end, which appends.
            if (after != TVI_LAST && after) {
                auto back = std::find(siblings.rbegin(), siblings.rend(), after);
                if (back != siblings.rend()) pos = back.base() - 1;
            }
            siblings.insert(pos == siblings.end() ? siblings.end() : pos + 1, handle);
        }
        t.TouchKids(parent);
        NotifyChanged(hwnd, ChangeItems);
        return reinterpret_cast<LRESULT>(handle);
    }
    case TVM_DELETEITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        if (!item || item == TVI_ROOT) {
            // Null and TVI_ROOT empty the whole tree. The list is copied because each deletion
            // shortens the original, and the window is tested each time since the parent hears of
            // every item.
            std::vector<HTREEITEM> roots = t.roots;
            for (HTREEITEM r : roots) {
                if (!IsWindow(hwnd)) return FALSE;
                DeleteTreeItem(hwnd, w, r);
            }
        } else {
            if (!ItemOf(w, item)) return FALSE;
            DeleteTreeItem(hwnd, w, item);
        }
        NotifyChanged(hwnd, ChangeItems | ChangeSelection);
        return TRUE;
    }
    case TVM_EXPAND: {
        TreeItem* item = ItemOf(w, reinterpret_cast<HTREEITEM>(lParam));
        if (!item) return FALSE;
        // The low two bits hold the action, and whatever is neither expand nor collapse turns the
        // state round.
        UINT code = static_cast<UINT>(wParam) & 0x3;
        bool expanded = (item->state & TVIS_EXPANDED) != 0;
        bool want = code == TVE_EXPAND ? true : code == TVE_COLLAPSE ? false : !expanded;
        // FALSE means that nothing changed, either for want of children or because the item is
        // already as wanted; TreeExpandByUser relies on this. No notification is sent from here,
        // so a program that expands items itself does not get its own handlers called.
        if (want && item->kids.empty() && item->children <= 0) return FALSE;
        if (want == expanded) return FALSE;
        if (want)
            item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        else
            item->state &= ~TVIS_EXPANDED;
        t.Touch(reinterpret_cast<HTREEITEM>(lParam));
        NotifyChanged(hwnd, ChangeValue);
        return TRUE;
    }
    case TVM_GETNEXTITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        switch (wParam) {
        case TVGN_ROOT:
        // No scroll position is kept for the tree, so the first visible item is taken to be the
        // first of the top level.
        case TVGN_FIRSTVISIBLE: return reinterpret_cast<LRESULT>(t.roots.empty() ? nullptr : t.roots.front());
        case TVGN_CARET: return reinterpret_cast<LRESULT>(t.selected);
        case TVGN_DROPHILITE: return reinterpret_cast<LRESULT>(t.dropHilite);
        case TVGN_CHILD: {
            if (!item || item == TVI_ROOT) return reinterpret_cast<LRESULT>(t.roots.empty() ? nullptr : t.roots.front());
            TreeItem* it = ItemOf(w, item);
            return reinterpret_cast<LRESULT>((it && !it->kids.empty()) ? it->kids.front() : nullptr);
        }
        case TVGN_PARENT: {
            TreeItem* it = ItemOf(w, item);
            return reinterpret_cast<LRESULT>(it ? it->parent : nullptr);
        }
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
            TreeItem* it = ItemOf(w, item);
            if (!it) return 0;
            auto& siblings = SiblingsOf(w, it->parent);
            // The item is sure to be found, since inserting and deleting keep the map and the
            // lists in step. The first and the last sibling answer null for the direction that has
            // no neighbour.
            auto pos = std::find(siblings.begin(), siblings.end(), item);
            if (wParam == TVGN_NEXT) return reinterpret_cast<LRESULT>((pos + 1) != siblings.end() ? *(pos + 1) : nullptr);
            return reinterpret_cast<LRESULT>(pos != siblings.begin() ? *(pos - 1) : nullptr);
        }
        case TVGN_NEXTVISIBLE: return reinterpret_cast<LRESULT>(NextVisible(w, item));
        default: return 0;
        }
    }
    case TVM_SELECTITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        if (wParam == TVGN_DROPHILITE) {
            if (item && !ItemOf(w, item)) return FALSE;
            // The highlight moves from one item to another and both look different now, so both
            // are marked. Null takes it away. The selection stays and the parent is not told.
            t.Touch(t.dropHilite);
            t.dropHilite = item;
            t.Touch(item);
            NotifyChanged(hwnd, ChangeSelection);
            return TRUE;
        }
        // With no scroll position there is nothing to move; the answer just says whether the item
        // exists.
        if (wParam == TVGN_FIRSTVISIBLE) return ItemOf(w, item) ? TRUE : FALSE;
        return TreeSelect(hwnd, item, TVC_UNKNOWN) ? TRUE : FALSE;
    }
    case TVM_GETITEM: {
        auto* out = reinterpret_cast<TVITEM*>(lParam);
        if (!out) return FALSE;
        TreeItem* item = ItemOf(w, out->hItem);
        if (!item) return FALSE;
        FillItem(w, out->hItem, *item, out);
        return TRUE;
    }
    case TVM_SETITEM: {
        auto* in = reinterpret_cast<TVITEM*>(lParam);
        if (!in) return FALSE;
        TreeItem* item = ItemOf(w, in->hItem);
        if (!item) return FALSE;
        if ((in->mask & TVIF_TEXT) && in->pszText) item->text = in->pszText;
        if (in->mask & TVIF_PARAM) item->data = in->lParam;
        if (in->mask & TVIF_IMAGE) item->image = in->iImage;
        if (in->mask & TVIF_SELECTEDIMAGE) item->selectedImage = in->iSelectedImage;
        if (in->mask & TVIF_STATE) {
            // The bits named in stateMask are replaced and the others stay: state 0x20 with mask
            // 0x10 and new state 0x10 gives 0x30. The selected bit is left out, as it is on
            // inserting.
            UINT mask = in->stateMask & ~TVIS_SELECTED;
            item->state = (item->state & ~mask) | (in->state & mask);
        }
        if (in->mask & TVIF_CHILDREN) item->children = in->cChildren;
        t.Touch(in->hItem);
        NotifyChanged(hwnd, ChangeItems);
        return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(t.items.size());
    case TVM_ENSUREVISIBLE: {
        TreeItem* item = ItemOf(w, reinterpret_cast<HTREEITEM>(lParam));
        if (!item) return FALSE;
        // Opens the closed items above this one without asking the parent, as TreeSelect does, and
        // leaves the item itself as it is.
        for (HTREEITEM up = item->parent; TreeItem* p = ItemOf(w, up); up = p->parent)
            if ((p->state & TVIS_EXPANDED) == 0) {
                p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
                t.Touch(up);
            }
        NotifyChanged(hwnd, ChangeValue);
        return TRUE;
    }
    case TVM_SORTCHILDREN: {
        HTREEITEM parent = reinterpret_cast<HTREEITEM>(lParam);
        if (parent == TVI_ROOT) parent = nullptr;
        if (parent && !ItemOf(w, parent)) return FALSE;
        auto& siblings = SiblingsOf(w, parent);
        // Sorts the direct children by text, ignoring case, and not the levels beneath. The stable
        // sort keeps items with equal texts in their present order.
        std::stable_sort(siblings.begin(), siblings.end(), [&](HTREEITEM a, HTREEITEM b) {
            return CompareNoCase1251(t.items[a].text, t.items[b].text) < 0;
        });
        t.TouchKids(parent);
        NotifyChanged(hwnd, ChangeItems);
        return TRUE;
    }
    case TVM_SETIMAGELIST: return 0;
    case WM_KEYDOWN: {
        NMTVKEYDOWN nm;
        nm.wVKey = static_cast<WORD>(wParam);
        // The parent hears of the key before the tree acts on it. Its answer is not used, but its
        // handler may close the window, hence the test before the key is carried out.
        NotifyParent(hwnd, nm.hdr, TVN_KEYDOWN);
        if (IsWindow(hwnd)) TreeKey(hwnd, static_cast<UINT>(wParam));
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // A tree that gets the focus with nothing selected selects its first
        // item, so that the keys have an item to act on.
        if (message == WM_SETFOCUS && !t.selected && !t.roots.empty()) {
            TreeSelect(hwnd, t.roots.front(), TVC_UNKNOWN);
            if (!IsWindow(hwnd)) return 0;
        }
        NotifyChanged(hwnd, ChangeFocus);
        NMHDR hdr;
        NotifyParent(hwnd, hdr, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Tab control ------------------------------------------------------------------------

// Selects a tab as the user does (a click, an arrow key): TCN_SELCHANGING,
// which the parent may refuse (answering TRUE), then the selection and
// TCN_SELCHANGE. False when refused or not made.
bool TabSelect(HWND tab, int index)
{
    const Window* w = WindowFromHandle(tab);
    if (!w || w->kind != Kind::Tab || index < 0 || index >= static_cast<int>(w->tab.items.size())) return false;
    // Choosing the tab that is selected already succeeds without a word to the parent.
    if (w->tab.curSel == index) return true;
    NMHDR hdr;
    if (NotifyParent(tab, hdr, TCN_SELCHANGING) || !IsWindow(tab)) return false;
    // TCM_SETCURSEL stores the index and sends the parent nothing, which is why the two
    // notifications stand around it here. It checks the index again, in case the first handler
    // removed tabs.
    SendMessage(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NotifyParent(tab, hdr, TCN_SELCHANGE);
    return true;
}

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    auto& t = w->tab;
    int count = static_cast<int>(t.items.size());
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
    case TCM_INSERTITEM: {
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (!item || index < 0) return -1;
        TabItem tab;
        if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
        if (item->mask & TCIF_PARAM) tab.data = item->lParam;
        if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
        // An index past the end appends: 10 with 3 tabs goes to 3. A negative one was refused
        // above.
        int at = std::min(index, count);
        t.items.insert(t.items.begin() + at, tab);
        // With nothing selected, tab 0 becomes the selected one, so the first tab put in is chosen
        // without a notification. Otherwise the index moves along to keep naming the same tab.
        if (t.curSel < 0)
            t.curSel = 0;
        else if (t.curSel >= at)
            ++t.curSel;
        NotifyChanged(hwnd, ChangeItems | ChangeSelection);
        return at;
    }
    case TCM_DELETEITEM:
        if (index < 0 || index >= count) return FALSE;
        t.items.erase(t.items.begin() + index);
        // Deleting the selected tab leaves none selected, and the program has to choose another. A
        // tab deleted before it moves the index down by one.
        if (t.curSel == index)
            t.curSel = -1;
        else if (t.curSel > index)
            --t.curSel;
        NotifyChanged(hwnd, ChangeItems | ChangeSelection);
        return TRUE;
    case TCM_DELETEALLITEMS:
        t.items.clear();
        t.curSel = -1;
        NotifyChanged(hwnd, ChangeItems | ChangeSelection);
        return TRUE;
    case TCM_GETITEMCOUNT: return count;
    case TCM_GETCURSEL: return t.curSel;
    case TCM_SETCURSEL: {
        if (index < 0 || index >= count) return -1;
        int old = t.curSel;
        // The answer is the tab selected before, or -1 when there was none. -1 also answers an
        // index outside the range, which changes nothing.
        t.curSel = index;
        NotifyChanged(hwnd, ChangeSelection);
        return old;
    }
    case TCM_GETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (!item || index < 0 || index >= count) return FALSE;
        const TabItem& tab = t.items[static_cast<size_t>(index)];
        // The text goes into the caller's buffer and is cut to cchTextMax, closing zero included.
        // The structure must therefore bring its own buffer; without one the text is passed over.
        if ((item->mask & TCIF_TEXT) && item->pszText) CopyOut(tab.text, item->pszText, item->cchTextMax);
        if (item->mask & TCIF_PARAM) item->lParam = tab.data;
        if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
        return TRUE;
    }
    case TCM_SETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (!item || index < 0 || index >= count) return FALSE;
        TabItem& tab = t.items[static_cast<size_t>(index)];
        if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
        if (item->mask & TCIF_PARAM) tab.data = item->lParam;
        if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
        NotifyChanged(hwnd, ChangeItems);
        return TRUE;
    }
    case WM_KEYDOWN: {
        // The arrows go to the tab before or after the selected one (not
        // round from the last to the first); the focus stays on the tabs.
        if (IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU) || t.curSel < 0) return 0;
        int step = 0;
        if (wParam == VK_LEFT || wParam == VK_UP) step = -1;
        if (wParam == VK_RIGHT || wParam == VK_DOWN) step = 1;
        const int target = t.curSel + step;
        if (step != 0 && target >= 0 && target < count) TabSelect(hwnd, target);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Dialogs and plain windows ------------------------------------------------------

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    // The identifier is in the low half, and the flag in the high half tells the caller that the
    // low half holds one.
    case DM_GETDEFID: return MAKELRESULT(w->dialog.defId, DC_HASDEFID);
    case DM_SETDEFID:
        w->dialog.defId = static_cast<WORD>(wParam);
        return TRUE;
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE: {
        // Closing a dialog is passed on as a press of its Cancel button, so the program has one
        // place to handle both. A disabled Cancel blocks the closing. A dialog without such a
        // button still gets the command, with a null handle, and nothing is destroyed here.
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Serves windows without behaviour of their own: each message goes straight to the default
// procedure.
LRESULT GenericProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win
