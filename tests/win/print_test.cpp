// Printing on the recording printer: how much text a page takes, and a job
// page by page, with its failures reported and the job aborted.
#include "platform/win/services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace { namespace TAVIK_TEST_FILE {

// Ten characters to a line (500 units at 50 each), 100 units a line.
const RECT kTextRect{100, 100, 600, 100000};

std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i % 10) + "\r\n";
    return text;
}

TEST(PrintTest, APageTakesTheLargestShareWhoseHeightIsNotAboveTheLimit)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t from;
        int limit;
        // The count is taken from the starting position, not from the beginning of the text:
        // starting at 8 skips the first line, and a limit of 200 then takes two lines, which makes
        // 16. The blank where a line breaks belongs to the page, so "aaaa bbbb " gives 10. Taking
        // at least one character, even when it is too high, keeps a caller that advances by the
        // count from standing still.
        std::size_t count;
    } cases[] = {
        {"a text that fits is taken whole", Lines(3), 0, 1000, Lines(3).size()},
        {"a height equal to the limit fits", Lines(3), 0, 300, Lines(3).size()},
        {"one line more than the limit", Lines(4), 0, 300, 3 * 8},  // three whole lines with their ends
        {"from the middle of the text", Lines(4), 8, 200, 2 * 8},
        {"a character that does not fit still goes", "x", 0, 50, 1},
        {"nothing left", "abc", 3, 300, 0},
        {"words are broken at blanks", "aaaa bbbb cccc dddd", 0, 100, 10},
    };
    for (const Case& c : cases) {
        win::FakePrintDevice device;
        EXPECT_EQ(win::PageTextCount(device, c.text, c.from, kTextRect, c.limit), c.count) << c.what;
    }
}

TEST(PrintTest, AJobPrintsEveryPageAndNumbersThemFromOne)
{
    win::FakePrintDevice device;
    std::vector<int> decorated;
    const std::string text = Lines(25);
    // Twenty-five lines at 100 units each against a limit of 1000 make pages of ten, ten and five
    // lines. The callback draws on the same device, so its output lands in the same record of
    // calls.
    const win::PrintOutcome outcome = win::PrintTextPages(device, "Telvyn", text, kTextRect, 1000, [&](int page) {
        decorated.push_back(page);
        device.TextOut(0, 0, std::to_string(page));
    });
    EXPECT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_EQ(outcome.pages, 3);  // ten lines to a page
    EXPECT_EQ(decorated, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(device.calls.front(), "StartDoc Telvyn");
    EXPECT_EQ(device.calls.back(), "EndDoc");
    EXPECT_EQ(device.pagesEnded, 3);
    // What the pages drew is the text, each character once.
    std::string drawn;
    // The prefix is nine characters long, so the search from 9 finds the blank after the next
    // field, and what follows it is the drawn text. The numbers drawn by the callback must stay
    // out of this sum, or it could not equal the text.
    for (const std::string& call : device.calls)
        if (call.rfind("DrawText ", 0) == 0) drawn += call.substr(call.find(' ', 9) + 1);
    EXPECT_EQ(drawn, text);
}

TEST(PrintTest, AnEmptyTextIsAJobWithoutPages)
{
    win::FakePrintDevice device;
    const win::PrintOutcome outcome = win::PrintTextPages(device, "Telvyn", "", kTextRect, 1000);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.pages, 0);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"StartDoc Telvyn", "EndDoc"}));
}

TEST(PrintTest, AFailedStartOrPageAbortsTheJobAndSaysWhy)
{
    win::FakePrintDevice refusing;
    refusing.failStartDoc = true;
    win::PrintOutcome outcome = win::PrintTextPages(refusing, "Telvyn", Lines(5), kTextRect, 1000);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.pages, 0);
    EXPECT_NE(outcome.error.find("недоступен"), std::string::npos);
    EXPECT_EQ(refusing.calls.back(), "AbortDoc");

    // Thirty-five lines would need four pages, so this failure comes in the middle of a job that
    // has already started. The job must then end with AbortDoc and without any EndDoc.
    win::FakePrintDevice jamming;
    jamming.failEndPageAt = 2;
    outcome = win::PrintTextPages(jamming, "Telvyn", Lines(35), kTextRect, 1000);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.pages, 2);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(jamming.calls.back(), "AbortDoc");
    EXPECT_EQ(std::count(jamming.calls.begin(), jamming.calls.end(), "EndDoc"), 0);
}

TEST(PrintTest, TheRecordingServiceAnswersItsDialogsAsScripted)
{
    win::ScopedRecordingPrinter printer;
    // One answer is used for each dialog: the first call is refused and gives no device, the
    // second gives one. Both requests are recorded, the refused one too.
    printer.answers = {false, true};
    win::PrintDialogRequest request;
    request.flags = win::PD_NOSELECTION | win::PD_NOPAGENUMS;
    EXPECT_EQ(win::Printing().PrintDialog(request), nullptr);
    auto device = win::Printing().PrintDialog(request);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetDeviceCaps(win::VERTRES), 6389);
    device->StartDoc("Telvyn");
    // What is done through the returned device shows up in the recorder's own device, which is how
    // a test can look at a job printed by other code.
    EXPECT_EQ(printer.device.calls, (std::vector<std::string>{"StartDoc Telvyn"}));
    ASSERT_EQ(printer.dialogs.size(), 2u);
    EXPECT_EQ(printer.dialogs[1].flags, win::PD_NOSELECTION | win::PD_NOPAGENUMS);
    EXPECT_TRUE(win::Printing().PrintSetup(nullptr));
    EXPECT_EQ(printer.setups, 1);
}

TEST(PrintTest, WithoutADisplayThereIsNoPrinter)
{
    // No recording printer is in scope here, so the calls reach the service installed by default.
    // It must answer as a cancelled dialog does, with no device and false.
    EXPECT_EQ(win::Printing().PrintDialog({}), nullptr);
    EXPECT_FALSE(win::Printing().PrintSetup(nullptr));
}

}} // namespace
