#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
