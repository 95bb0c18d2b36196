/*
 * Breaks a text into pages and prints them through an abstract device, and supplies a fake printer
 * that records the calls made to it. PrintTextPages runs the job as StartDoc, then StartPage,
 * drawing and EndPage for each page, then EndDoc; PageTextCount decides how much text each page
 * takes by asking the device to measure it. Printing() gives the installed service or, when there
 * is none, one that refuses each request. ScopedRecordingPrinter installs itself and lends out its
 * own fake device, whose record can be read after the job.
 */
#include "platform/win/services.h"

#include "platform/win/msgbox.h"

#include <algorithm>
#include <cstdio>

namespace win {

namespace {

const char* const kPrintFailed = "Не удалось напечатать документ.";

// Without a display there is no printer to choose.
class NoPrinter final : public PrintService {
public:
    // A null device tells the caller that no printer was chosen, the same result as a dialog
    // refused in the recording service.
    std::unique_ptr<PrintDevice> PrintDialog(const PrintDialogRequest&) override
    {
        Log("print: no printer without a display");
        return nullptr;
    }
    bool PrintSetup(HWND) override
    {
        Log("print set-up: no printer without a display");
        return false;
    }
};

NoPrinter g_noPrinter;
PrintService* g_printing = nullptr;

// A device that draws on a printer someone else keeps (the recording
// service's), so that what was printed can be read after the job.
class Forwarding final : public PrintDevice {
public:
    // Holds only a reference, so the target must outlive this object. Destroying the wrapper
    // leaves the target and its record untouched.
    explicit Forwarding(PrintDevice& target) : target_(target) {}
    std::string DeviceName() const override { return target_.DeviceName(); }
    int GetDeviceCaps(int index) const override { return target_.GetDeviceCaps(index); }
    void SelectFont(const PrintFont& font) override { target_.SelectFont(font); }
    int DrawText(const std::string& text, RECT& rect, UINT format) override { return target_.DrawText(text, rect, format); }
    bool TextOut(int x, int y, const std::string& text) override { return target_.TextOut(x, y, text); }
    bool Line(int x1, int y1, int x2, int y2) override { return target_.Line(x1, y1, x2, y2); }
    int StartDoc(const std::string& name) override { return target_.StartDoc(name); }
    int EndDoc() override { return target_.EndDoc(); }
    int AbortDoc() override { return target_.AbortDoc(); }
    int StartPage() override { return target_.StartPage(); }
    int EndPage() override { return target_.EndPage(); }
    std::string LastError() const override { return target_.LastError(); }

private:
    PrintDevice& target_;
};

std::string Rect(const RECT& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return text;
}

// Prefers the device's own words and falls back to a general message, so the outcome of a failed
// job carries a text to show.
std::string Failure(const PrintDevice& device)
{
    const std::string why = device.LastError();
    return why.empty() ? std::string(kPrintFailed) : why;
}

} // namespace

PrintService& Printing() { return g_printing ? *g_printing : g_noPrinter; }

void SetPrintService(PrintService* service) { g_printing = service; }

// Returns how many bytes of `text`, starting at `from`, fit within heightLimit. It tries the whole
// rest first, then searches by halving, which relies on the height not shrinking as text is added.
std::size_t PageTextCount(PrintDevice& device, const std::string& text, std::size_t from, const RECT& rect,
                          int heightLimit, UINT format)
{
    // A start at or past the end counts as nothing left; a plain subtraction would wrap round to a
    // huge number.
    const std::size_t remaining = from < text.size() ? text.size() - from : 0;
    const auto fits = [&](std::size_t count) {
        // Measured on a copy, because DT_CALCRECT lets the device change the rectangle and each
        // trial must start from the same one.
        RECT r = rect;
        return device.DrawText(text.substr(from, count), r, format | DT_CALCRECT) <= heightLimit;
    };
    if (remaining == 0) return 0;
    if (fits(remaining)) return remaining;
    // The largest count that fits; a height equal to the limit fits.
    std::size_t low = 0, high = remaining - 1;
    while (low < high) {
        // Rounded up so that the search always moves. With low 3 and high 4 the probe is 4;
        // rounding down would give 3, and a fit would leave low at 3 for ever.
        const std::size_t probe = low + (high - low + 1) / 2;
        if (fits(probe))
            low = probe;
        else
            high = probe - 1;
    }
    // At least one character is taken even when none fits, since PrintTextPages moves on by this
    // count and would otherwise start pages without end.
    return std::max<std::size_t>(low, 1);
}

PrintOutcome PrintTextPages(PrintDevice& device, const std::string& documentName, const std::string& text,
                            const RECT& rect, int heightLimit, const std::function<void(int page)>& decorate)
{
    PrintOutcome outcome;
    const auto fail = [&] {
        // The error is read before AbortDoc, which is itself a call on the device and could change
        // what LastError reports.
        outcome.error = Failure(device);
        device.AbortDoc();
        Log("print: " + outcome.error);
        return outcome;
    };
    if (device.StartDoc(documentName) <= 0) return fail();
    const UINT format = DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK;
    // An empty text skips the loop: the document is opened and closed with no pages and still
    // counts as done if both calls succeed.
    for (std::size_t at = 0; at < text.size();) {
        if (device.StartPage() <= 0) return fail();
        ++outcome.pages;
        // Runs before the count, so measuring and drawing both meet the device in the state this
        // callback leaves it.
        if (decorate) decorate(outcome.pages);
        const std::size_t count = PageTextCount(device, text, at, rect, heightLimit, format);
        RECT r = rect;
        device.DrawText(text.substr(at, count), r, format);
        at += count;
        if (device.EndPage() <= 0) return fail();
    }
    if (device.EndDoc() <= 0) {
        outcome.error = Failure(device);
        return outcome;
    }
    outcome.done = true;
    return outcome;
}

// ---- The fake printer

int FakePrintDevice::GetDeviceCaps(int index) const
{
    switch (index) {
    case HORZRES: return horzRes;
    case VERTRES: return vertRes;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    default: return 0;
    }
}

void FakePrintDevice::SelectFont(const PrintFont& font)
{
    calls.push_back("SelectFont " + font.face + " " + std::to_string(font.height));
}

int FakePrintDevice::LineCount(const std::string& text, int width) const
{
    // Both limits of 1 matter: a character width of 0 would divide by zero, and 0 columns would
    // keep the breaking loop below from shortening the line.
    const std::size_t columns = static_cast<std::size_t>(std::max(1, width / std::max(1, charWidth)));
    int lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string expanded;
        for (char c : line) {
            // A tab fills up to the next multiple of 8 columns: after "ab" it adds 8 - 2 = 6
            // blanks, and at column 8 it adds a full 8.
            if (c == '\t')
                expanded.append(8 - expanded.size() % 8, ' ');
            else
                expanded += c;
        }
        // Broken at the last blank that fits, else where the width ends.
        ++lines;
        while (expanded.size() > columns) {
            // The blank may stand just past the last column. With 5 columns, "hello world" is cut
            // at blank 5, the blank is dropped, and "world" makes the second line.
            const std::size_t blank = expanded.rfind(' ', columns);
            const std::size_t cut = blank != std::string::npos && blank > 0 ? blank : columns;
            expanded.erase(0, cut + (blank != std::string::npos && blank > 0 ? 1 : 0));
            ++lines;
        }
        // A newline at the very end adds no further line, so "a\n" counts as one line and an empty
        // text as none.
        start = last ? text.size() : end + 1;
    }
    return lines;
}

int FakePrintDevice::DrawText(const std::string& text, RECT& rect, UINT format)
{
    const int height = LineCount(text, rect.right - rect.left) * lineHeight;
    // Measuring is left out of `calls`, so the trial measurements of PageTextCount do not clutter
    // the record of what was drawn.
    if (format & DT_CALCRECT) {
        rect.bottom = rect.top + height;
        return height;
    }
    calls.push_back("DrawText " + Rect(rect) + " " + text);
    return height;
}

bool FakePrintDevice::TextOut(int x, int y, const std::string& text)
{
    calls.push_back("TextOut " + std::to_string(x) + "," + std::to_string(y) + " " + text);
    return inPage;
}

bool FakePrintDevice::Line(int x1, int y1, int x2, int y2)
{
    calls.push_back("Line " + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
                    std::to_string(y2));
    return inPage;
}

int FakePrintDevice::StartDoc(const std::string& documentName)
{
    calls.push_back("StartDoc " + documentName);
    if (failStartDoc) {
        error = "Принтер \"" + name + "\" недоступен.";
        return -1;
    }
    inDoc = true;
    return 1;
}

int FakePrintDevice::EndDoc()
{
    calls.push_back("EndDoc");
    // A document closed with a page still open, or never started, answers failure, but it is
    // closed either way.
    const bool was = inDoc && !inPage;
    inDoc = false;
    return was ? 1 : -1;
}

int FakePrintDevice::AbortDoc()
{
    calls.push_back("AbortDoc");
    inDoc = inPage = false;
    return 1;
}

int FakePrintDevice::StartPage()
{
    calls.push_back("StartPage");
    // A page needs an open document and no other page open. The call was recorded above even when
    // it is refused here.
    if (!inDoc || inPage) return -1;
    inPage = true;
    return 1;
}

int FakePrintDevice::EndPage()
{
    calls.push_back("EndPage");
    if (!inPage) return -1;
    inPage = false;
    ++pagesEnded;
    // Pages count from 1, so failEndPageAt = 2 fails the second one. The page is already closed
    // and counted by then.
    if (failEndPageAt == pagesEnded) {
        error = "Ошибка печати на \"" + name + "\".";
        return -1;
    }
    return 1;
}

ScopedRecordingPrinter::ScopedRecordingPrinter() : previous_(g_printing) { SetPrintService(this); }

ScopedRecordingPrinter::~ScopedRecordingPrinter() { SetPrintService(previous_); }

bool ScopedRecordingPrinter::NextAnswer()
{
    // With no scripted answers left, the dialog counts as accepted.
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::unique_ptr<PrintDevice> ScopedRecordingPrinter::PrintDialog(const PrintDialogRequest& request)
{
    dialogs.push_back(request);
    if (!NextAnswer()) return nullptr;
    // The caller owns only the wrapper; the fake device stays here, so its record outlives the
    // job.
    return std::make_unique<Forwarding>(device);
}

bool ScopedRecordingPrinter::PrintSetup(HWND)
{
    ++setups;
    return NextAnswer();
}

} // namespace win
