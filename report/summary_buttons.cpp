// Section 4 of the summary: the function of every programmable button
// press, conventional first, then JX on a radio with JX trunking.
#include "report/report.h"
#include "report/summary_internal.h"

#include "identity/model_caps.h"

#include <initializer_list>

using namespace summary;

namespace {

// The cell text of a press: its function, or "-" when it does not apply.
class Presses {
public:
    // A part missing from the root leaves the object null, and the readers then make each cell "-"
    // instead of failing.
    explicit Presses(Am_Slot_Key objectKey) : object_(RootPart(objectKey)) {}
    std::string Cell(Am_Slot_Key key) const
    {
        const Am_Object field = FieldOf(object_, key);
        return Applies(field) ? Text(field) : "-";
    }
    std::string S(Am_Slot_Key key) const { return "Коротк.: " + Cell(key); }
    std::string L(Am_Slot_Key key) const { return "Длит.: " + Cell(key); }

private:
    Am_Object object_;
};

// The right column starts after 36 characters: 34 of padded left text and two blanks. A longer
// left text is not cut, so it pushes the right column along.
std::string Paired(const std::string& left, const std::string& right) { return Pad(left, 34) + "  " + right + kCrLf; }
std::string Single(const std::string& text) { return text + kCrLf; }
std::string Blank() { return kCrLf; }

// A two-column group: headings, their rules, short and long presses.
std::string PairedButtons(const Presses& p, const std::string& leftTitle, std::size_t leftRule,
                          const std::string& rightTitle, std::size_t rightRule, Am_Slot_Key leftShort,
                          Am_Slot_Key rightShort)
{
    // A button owns two consecutive keys, the short press and then the long one, so callers pass
    // only the short key: 4402 also reads 4403. The rule lengths are given by the caller and are
    // not derived from the titles.
    return Paired(leftTitle, rightTitle) + Paired(Hyphens(leftRule), Hyphens(rightRule)) +
           Paired(p.S(leftShort), p.S(rightShort)) + Paired(p.L(leftShort + 1), p.L(rightShort + 1)) + Blank();
}

std::string SingleButton(const Presses& p, const std::string& title, std::size_t rule, Am_Slot_Key shortKey)
{
    return Single(title) + Single(Hyphens(rule)) + Single(p.S(shortKey)) + Single(p.L(shortKey + 1)) + Blank();
}

// Relies on 15 consecutive keys counted from the rotary knob's key, which has a single function.
// With first = 4401 the top button is 4402 and 4403, side button 1 is 4404 and 4405, and front
// button 3 ends the run at 4414 and 4415.
std::string FormatPortableButtons(const Presses& p, Am_Slot_Key first)
{
    std::string s = Single("Поворотная кнопка: " + p.Cell(first)) + Blank();
    s += PairedButtons(p, "Верхняя кнопка:", 11, "Боковая кнопка 1 (верхн.)", 13, first + 1, first + 3);
    s += PairedButtons(p, "Боковая кнопка 2 (средн.)", 21, "Боковая кнопка 3 (нижн.)", 13, first + 5, first + 7);
    s += PairedButtons(p, "Передняя кнопка 1", 14, "Передняя кнопка 2", 15, first + 9, first + 11);
    s += SingleButton(p, "Передняя кнопка 3", 14, first + 13);
    return s;
}

// P1-P4 from `p1` (short, long each), microphone A-C from `micA`.
std::string FormatMobileButtons(const Presses& p, Am_Slot_Key p1, Am_Slot_Key micA)
{
    // Each block steps by two keys a button. With p1 = 7401 the P buttons take 7401 to 7408; with
    // micA = 7425 the microphone takes 7425 to 7430.
    std::string s = Single("Программируемые кнопки: ") + Single(Hyphens(21));
    s += PairedButtons(p, "Кнопка P1", 9, "Кнопка P2", 9, p1, p1 + 2);
    s += PairedButtons(p, "Кнопка P3", 9, "Кнопка P4", 9, p1 + 4, p1 + 6);
    s += Single("Кнопки микрофона: ") + Single(Hyphens(19));
    s += PairedButtons(p, "Кнопка микрофона А", 12, "Кнопка микрофона В", 12, micA, micA + 2);
    s += SingleButton(p, "Кнопка микрофона C", 12, micA + 4);
    return s;
}

// The keys are fixed here, 7431 to 7436, so this group belongs to the conventional part only.
std::string FormatMobileFcnButtons(const Presses& p)
{
    std::string s = Single("Функциональные кнопки: ") + Single(Hyphens(17));
    s += PairedButtons(p, "Кнопка 1:", 9, "Кнопка 2:", 9, 7431, 7433);
    s += SingleButton(p, "Кнопка 3:", 9, 7435);
    return s;
}

// Buttons 1 and 2 have one function each, read from 7409 and 7411. Their lines also carry button
// 3's short and long press in the right column, which is why this group is laid out by hand and
// not with PairedButtons.
std::string FormatMobileChannelButtons(const Presses& p)
{
    std::string s = Single("Кнопки моб. радиостанции: ") + Single(Hyphens(19));
    s += Paired("Кнопки каналов", "Кнопка 3") + Paired(Hyphens(15), Hyphens(8));
    s += Paired("Кнопка 1:" + p.Cell(7409), p.S(7413));
    s += Paired("Кнопка 2: " + p.Cell(7411), p.L(7414)) + Blank();
    s += SingleButton(p, "Кнопка 4:", 9, 7415);
    return s;
}

const char kCnvHeading[] = "ИНФОРМАЦИЯ О КОНВЕНЦИОНАЛЬНЫХ КНОПКАХ:";
const char kLtrHeading[] = "ИНФОРМАЦИЯ О КНОПКАХ LTR:";

} // namespace

std::string CPrintSummaryDlg::BuildButtonSection()
{
    const bool portable = CurrentModelCaps().portable == 1;
    // The conventional part is written for every radio and the JX part only when the model has it;
    // each part is closed by its own rule.
    std::string s = (portable ? BuildPortableCnvButtons() : BuildMobileCnvButtons()) + ReportRule() + kCrLf;
    if (CurrentModelCaps().ltrCapable != 0)
        s += (portable ? BuildPortableLtrButtons() : BuildMobileLtrButtons()) + ReportRule() + kCrLf;
    return s;
}

std::string CPrintSummaryDlg::BuildPortableCnvButtons()
{
    return Single(kCnvHeading) + Single(Hyphens(33)) + FormatPortableButtons(Presses(kCnvButtons), 4401);
}

std::string CPrintSummaryDlg::BuildPortableLtrButtons()
{
    return Blank() + Single(kLtrHeading) + Single(Hyphens(24)) + FormatPortableButtons(Presses(kLtrButtons), 4501);
}

std::string CPrintSummaryDlg::BuildMobileCnvButtons()
{
    // The group in front of the P buttons depends on the model. The plain head is tested first, so
    // it wins if both tests hold; a model that meets neither gets only the P and microphone
    // buttons.
    const Presses p(kCnvButtons);
    std::string s = Single(kCnvHeading) + Single(Hyphens(33));
    if (ModelIsMobilePlainHead())
        s += FormatMobileChannelButtons(p);
    else if (ModelIsMainErgo())
        s += FormatMobileFcnButtons(p);
    return s + FormatMobileButtons(p, 7401, 7425);
}

std::string CPrintSummaryDlg::BuildMobileLtrButtons()
{
    // Same arrangement as the conventional part with other bases: P1 to P4 at 7440 to 7447,
    // microphone at 7464 to 7469.
    return Single(kLtrHeading) + Single(Hyphens(24)) + FormatMobileButtons(Presses(kLtrButtons), 7440, 7464);
}
