#include "platform/win/msgbox.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

TEST(MessageBoxes, RecorderKeepsEveryBoxAndAnswersFromItsScript)
{
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers = {win::IDCANCEL};
    EXPECT_EQ(win::MessageBox("Первый", "Tavik", win::MB_OKCANCEL | win::MB_ICONWARNING, 0x30000), win::IDCANCEL);
    EXPECT_EQ(win::MessageBox("Второй", "", win::MB_YESNO), win::IDYES); // script used up: default
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Первый");
    EXPECT_EQ(boxes.shown[0].type, win::MB_OKCANCEL | win::MB_ICONWARNING);
    EXPECT_EQ(boxes.shown[0].helpId, 0x30000u);
}

TEST(MessageBoxes, DefaultAnswerIsTheDefaultButton)
{
    struct Case { unsigned type; int answer; };
    const Case cases[] = {
        {win::MB_OK, win::IDOK},
        {win::MB_OKCANCEL, win::IDOK},
        {win::MB_OKCANCEL | win::MB_DEFBUTTON2, win::IDCANCEL},
        {win::MB_YESNO | win::MB_ICONERROR, win::IDYES},
        {win::MB_YESNOCANCEL | win::MB_DEFBUTTON2, win::IDNO},
        {win::MB_RETRYCANCEL, win::IDRETRY},
    };
    for (const auto& c : cases) EXPECT_EQ(win::DefaultAnswer(c.type), c.answer) << c.type;
}

// The letters of a box's buttons, as typed with the Russian layout on. A
// Latin letter is no button's letter, whatever Russian letter shares its
// key: «y» (yes) lies on the key of «Н», and must not answer «Нет».
TEST(MessageBoxes, ALetterPressesTheButtonThatMarksIt)
{
    struct Case {
        unsigned type;
        char typed;
        int answer;
    };
    const Case cases[] = {
        {win::MB_YESNOCANCEL, 'д', win::IDYES},   {win::MB_YESNOCANCEL, 'Н', win::IDNO},
        {win::MB_YESNOCANCEL, 'о', win::IDCANCEL}, {win::MB_YESNO, 'Д', win::IDYES},
        {win::MB_RETRYCANCEL, 'п', win::IDRETRY},  {win::MB_ABORTRETRYIGNORE, 'п', win::IDABORT},
        {win::MB_ABORTRETRYIGNORE, 'о', win::IDRETRY}, {win::MB_ABORTRETRYIGNORE, 'р', win::IDIGNORE},
        {win::MB_OKCANCEL, 'о', win::IDCANCEL},
        // The English layout: the keys of «Н», «Д», «О», «П» and the
        // letters of yes and no press nothing.
        {win::MB_YESNOCANCEL, 'y', 0}, {win::MB_YESNOCANCEL, 'Y', 0}, {win::MB_YESNO, 'l', 0},
        {win::MB_YESNOCANCEL, 'j', 0}, {win::MB_YESNOCANCEL, 'n', 0}, {win::MB_RETRYCANCEL, 'g', 0},
        // No button marks these.
        {win::MB_YESNO, 'о', 0}, {win::MB_OK, 'о', 0}, {win::MB_OKCANCEL, 'к', 0}, {win::MB_YESNO, 'q', 0},
        {win::MB_YESNO, '1', 0}, {win::MB_YESNO, ' ', 0},
    };
    for (const Case& c : cases) EXPECT_EQ(win::AnswerOfKey(c.type, c.typed), c.answer) << c.type << " " << c.typed;
}

// Each box marks a letter of its own on every button but «ОК» (which Enter
// presses), and answers as its buttons say.
TEST(MessageBoxes, EveryBoxMarksALetterOfItsOwnOnEachButton)
{
    for (unsigned type : {win::MB_OK, win::MB_OKCANCEL, win::MB_ABORTRETRYIGNORE, win::MB_YESNOCANCEL, win::MB_YESNO,
                          win::MB_RETRYCANCEL}) {
        const std::vector<win::MessageBoxButton> buttons = win::MessageBoxButtons(type);
        std::string marks;
        bool defaultThere = false;
        for (const win::MessageBoxButton& b : buttons) {
            defaultThere = defaultThere || b.answer == win::DefaultAnswer(type);
            if (b.answer == win::IDOK) {
                EXPECT_EQ(win::MnemonicOf(b.text), 0) << b.text;
                continue;
            }
            const char mark = win::MnemonicOf(b.text);
            ASSERT_NE(mark, 0) << b.text;
            EXPECT_EQ(marks.find(mark), std::string::npos) << b.text;
            marks += mark;
            EXPECT_EQ(win::AnswerOfKey(type, mark), b.answer) << b.text;
        }
        EXPECT_TRUE(defaultThere) << type;
    }
}

// Escape answers «Отмена» where a box has it and «ОК» on a box of OK
// alone; a box of yes and no, or of abort, retry and ignore, is answered
// only by its buttons.
TEST(MessageBoxes, EscapeAnswersOnlyABoxWithCancelOrOKAlone)
{
    struct Case {
        unsigned type;
        bool answers;
        int answer;
    };
    const Case cases[] = {
        {win::MB_OK, true, win::IDOK},           {win::MB_OKCANCEL, true, win::IDCANCEL},
        {win::MB_YESNOCANCEL, true, win::IDCANCEL}, {win::MB_RETRYCANCEL, true, win::IDCANCEL},
        {win::MB_YESNOCANCEL | win::MB_DEFBUTTON2 | win::MB_ICONQUESTION, true, win::IDCANCEL},
        {win::MB_YESNO, false, 0},               {win::MB_YESNO | win::MB_DEFBUTTON2, false, 0},
        {win::MB_ABORTRETRYIGNORE, false, 0},
    };
    for (const Case& c : cases) {
        int answer = 0;
        EXPECT_EQ(win::EscapeAnswers(c.type, &answer), c.answers) << c.type;
        EXPECT_EQ(answer, c.answer) << c.type;
    }
}

TEST(MessageBoxes, RecorderStepsAsideWhenItGoes)
{
    std::vector<std::string> lines;
    auto old = win::SetLogSink([&](const std::string& l) { lines.push_back(l); });
    {
        win::ScopedRecordingMessageBoxes boxes;
        win::MessageBox("внутри");
        EXPECT_EQ(boxes.shown.size(), 1u);
    }
    win::MessageBox("снаружи", "Заголовок");
    win::SetLogSink(old);
    ASSERT_EQ(lines.size(), 1u); // the default service logs the box
    EXPECT_NE(lines[0].find("снаружи"), std::string::npos);
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

TEST(GatheredNotices, NoticesWaitQuestionsAreAskedAndTheServiceComesBack)
{
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers = {win::IDNO};
    std::vector<win::MessageBoxRequest> notices;
    {
        win::ScopedGatheredNotices gathered;
        EXPECT_EQ(win::MessageBox("Неизвестный эрготип.", "", win::MB_OK | win::MB_ICONWARNING), win::IDOK);
        EXPECT_EQ(win::MessageBox("Продолжить?", "", win::MB_YESNO | win::MB_ICONQUESTION), win::IDNO);
        win::MessageBox("Неизвестный эрготип.", "", win::MB_OK | win::MB_ICONWARNING);  // said once
        win::MessageBox("Неправильный диапазон частот!", "", win::MB_OK | win::MB_ICONERROR);
        gathered.Release();
        win::MessageBox("После");  // no longer gathered
        notices = gathered.Notices();
    }
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Продолжить?", "После"}));
    ASSERT_EQ(notices.size(), 2u);
    win::MessageBox("Снова");
    EXPECT_EQ(boxes.shown.back().text, "Снова");
}

TEST(GatheredNotices, OneBoxSaysThemAllWithTheStrongestIcon)
{
    using R = win::MessageBoxRequest;
    struct Case {
        std::vector<R> notices;
        std::string text;
        unsigned type;
    };
    const Case cases[] = {
        {{}, "", win::MB_OK},
        {{R{"Один", "Заголовок", win::MB_OK | win::MB_ICONINFORMATION, 7}}, "Один",
         win::MB_OK | win::MB_ICONINFORMATION},
        {{R{"Один", "", win::MB_OK | win::MB_ICONWARNING, 0}, R{"Два", "", win::MB_OK | win::MB_ICONERROR, 0},
          R{"Три", "", win::MB_OK, 0}},
         "Один\n\nДва\n\nТри", win::MB_OK | win::MB_ICONERROR},
        {{R{"Один", "", win::MB_OK | win::MB_ICONERROR, 0}, R{"Два", "", win::MB_OK | win::MB_ICONINFORMATION, 0}},
         "Один\n\nДва", win::MB_OK | win::MB_ICONERROR},
    };
    for (const Case& c : cases) {
        const R joined = win::JoinNotices(c.notices);
        EXPECT_EQ(joined.text, c.text);
        EXPECT_EQ(joined.type, c.type) << c.text;
    }
}

}} // namespace
