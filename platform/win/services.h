// Platform services behind small interfaces, each with a default and a test
// implementation: file dialogs, help, starting programs, the program's own
// folder, the clock, the beep, the progress of long operations and printing.
// (Message boxes: msgbox.h; the registry store: registry.h.) Install a
// service with its Set...() call (not owned; nullptr puts the default back);
// the Scoped... test classes install themselves for their lifetime.
#pragma once

#include "platform/win/file_read.h"
#include "platform/win/wintypes.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win {

// ---- File dialogs ---------------------------------------------------------------
// One "text|pattern|" pair of a Windows filter ("Архивные файлы (*.cpg)|*.cpg|").
struct FileFilter {
    std::string text;                  // cp1251
    std::vector<std::string> patterns; // "*.cpg"; several joined by ';' in the filter
};
// Splits a filter; spaces around the bars are dropped, "||" ends it.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);
// Whether a file name matches one of the patterns (case-insensitive, * and ?).
bool MatchesFilter(const std::string& fileName, const FileFilter& filter);

struct FileDialogRequest {
    bool open = true;                  // open or save
    std::string title;                 // cp1251; empty: the display's default
    std::string filter;                // Windows form
    std::string defaultExtension;      // without the dot
    std::filesystem::path initialPath; // file or folder
    DWORD flags = 0;                   // OFN_*
};
struct FileDialogResult {
    std::filesystem::path path;
    int filterIndex = 1;               // 1-based, as Windows counts
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file, or nothing when the user cancelled. The display's
    // dialog asks before overwriting (OFN_OVERWRITEPROMPT) and takes only
    // existing files when told (OFN_FILEMUSTEXIST).
    virtual std::optional<FileDialogResult> Show(const FileDialogRequest& request) = 0;
};
FileDialogService& FileDialogs();
void SetFileDialogService(FileDialogService* service);
// Shows a dialog and completes the answer the way the dialog does: a saved
// name without an extension gets the default one.
std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest& request);

// Test service: records every request and answers from a script (a path
// or std::nullopt for Cancel); with the script used up it cancels.
class ScopedScriptedFileDialogs : public FileDialogService {
public:
    ScopedScriptedFileDialogs();
    ~ScopedScriptedFileDialogs() override;
    ScopedScriptedFileDialogs(const ScopedScriptedFileDialogs&) = delete;
    ScopedScriptedFileDialogs& operator=(const ScopedScriptedFileDialogs&) = delete;
    std::optional<FileDialogResult> Show(const FileDialogRequest& request) override;

    std::vector<FileDialogRequest> requests;
    std::deque<std::optional<FileDialogResult>> answers;
    void Answer(const std::filesystem::path& path, int filterIndex = 1) { answers.push_back(FileDialogResult{path, filterIndex}); }
    void Cancel() { answers.push_back(std::nullopt); }

private:
    FileDialogService* previous_;
};

// ---- Help ------------------------------------------------------------------------
struct HelpRequest {
    std::string helpFile;    // as the program names it (cp1251)
    UINT command = 0;        // HELP_CONTEXT, HELP_WM_HELP, HELP_CONTEXTMENU, HELP_FINDER ...
    DWORD_PTR context = 0;   // the context id (resolved for HELP_WM_HELP and HELP_CONTEXTMENU)
    int controlId = 0;       // the control asked about (HELP_WM_HELP, HELP_CONTEXTMENU)
    HWND window = nullptr;
};
class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void Show(const HelpRequest& request) = 0;
};
HelpService& Help();
void SetHelpService(HelpService* service);
// Runs a help call with Windows' arguments: for HELP_WM_HELP and
// HELP_CONTEXTMENU `data` points at pairs of (control id, context id) ended
// by a zero pair, and the pair of the window's control id is taken.
void RequestHelp(HWND hwnd, const std::string& helpFile, UINT command, ULONG_PTR data);

// The default: the request goes to the diagnostic log as a "help topic" and
// to the listener, which the display may set to show the topic.
using HelpListener = std::function<void(const HelpRequest&)>;
HelpListener SetHelpListener(HelpListener listener);

// What the help window shows for a request: the topic's title (a dialog's
// caption, a command's name, a control's label), its number (the context
// id) and its text. No help texts are written yet: a topic without one says
// kNoHelpText.
constexpr const char* kNoHelpText = "Справка по этому разделу отсутствует.";
struct HelpTopic {
    std::string title;   // cp1251
    DWORD_PTR number = 0;
    bool contents = false; // the contents, not one topic
    std::string text;    // cp1251
};
HelpTopic DescribeHelpTopic(const HelpRequest& request);

// Context-help mode ("Что это?", Shift+F1): while it is on, the next click
// on a window is not acted on but handed to `pick`, with the point clicked
// (in GetWindowRect's coordinates), which asks that window for its topic;
// Escape leaves the mode without a topic. The display shows the mode (the
// what's-this cursor) through the listener.
void EnterHelpMode(std::function<void(HWND, POINT)> pick);
void EnterHelpMode(std::function<void(HWND)> pick);
void LeaveHelpMode();
bool InHelpMode();
// A click while the mode is on: the mode ends and `hwnd` goes to the pick,
// with `at` or else the middle of the window. True when the mode took the
// click.
bool HelpModeClick(HWND hwnd);
bool HelpModeClick(HWND hwnd, POINT at);
// A click on toolbar button `id`, enabled or not, while the mode is on: the
// pick gets the toolbar at the middle of the button (where the bar holds
// it, whatever room the screen gives it), which asks for the topic of the
// button's command. False when the mode is off or the bar has no such button.
bool HelpModeClickToolButton(HWND toolbar, UINT id);
using HelpModeListener = std::function<void(bool on)>;
HelpModeListener SetHelpModeListener(HelpModeListener listener);

class ScopedRecordingHelp : public HelpService {
public:
    ScopedRecordingHelp();
    ~ScopedRecordingHelp() override;
    ScopedRecordingHelp(const ScopedRecordingHelp&) = delete;
    ScopedRecordingHelp& operator=(const ScopedRecordingHelp&) = delete;
    void Show(const HelpRequest& request) override { requests.push_back(request); }
    std::vector<HelpRequest> requests;

private:
    HelpService* previous_;
};

// ---- Starting other programs ---------------------------------------------------
// Starts a program without waiting for it. The arguments go to it as they
// are: no shell sees them. Answers false (and logs why) when it cannot start.
class ProcessService {
public:
    virtual ~ProcessService() = default;
    virtual bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& workingDirectory) = 0;
};
ProcessService& Processes();
void SetProcessService(ProcessService* service);
bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments = {},
                  const std::filesystem::path& workingDirectory = {});

class ScopedRecordingProcesses : public ProcessService {
public:
    struct Started {
        std::filesystem::path program;
        std::vector<std::string> arguments;
        std::filesystem::path workingDirectory;
    };
    ScopedRecordingProcesses();
    ~ScopedRecordingProcesses() override;
    ScopedRecordingProcesses(const ScopedRecordingProcesses&) = delete;
    ScopedRecordingProcesses& operator=(const ScopedRecordingProcesses&) = delete;
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& workingDirectory) override;
    std::vector<Started> started;
    bool succeed = true;

private:
    ProcessService* previous_;
};

// ---- The program's own folder ---------------------------------------------------
// The running program's file and folder (from /proc/self/exe), unless set.
std::filesystem::path ProgramPath();
std::filesystem::path ProgramFolder();
// Tests point the program's folder elsewhere; an empty path puts it back.
void SetProgramPath(const std::filesystem::path& path);

// ---- Clock ---------------------------------------------------------------------------
class ClockService {
public:
    virtual ~ClockService() = default;
    virtual SYSTEMTIME LocalTime() = 0;
    virtual DWORD TickCount() = 0; // milliseconds since an arbitrary start
};
ClockService& Clock();
void SetClockService(ClockService* service);

class ScopedFixedClock : public ClockService {
public:
    explicit ScopedFixedClock(const SYSTEMTIME& time);
    ~ScopedFixedClock() override;
    ScopedFixedClock(const ScopedFixedClock&) = delete;
    ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;
    SYSTEMTIME LocalTime() override { return time; }
    DWORD TickCount() override { return ticks; }
    SYSTEMTIME time;
    DWORD ticks = 0;

private:
    ClockService* previous_;
};

// ---- Beep ---------------------------------------------------------------------------
class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void Beep(UINT type) = 0;
};
BeepService& Beeper();
void SetBeepService(BeepService* service);

class ScopedRecordingBeeps : public BeepService {
public:
    ScopedRecordingBeeps();
    ~ScopedRecordingBeeps() override;
    ScopedRecordingBeeps(const ScopedRecordingBeeps&) = delete;
    ScopedRecordingBeeps& operator=(const ScopedRecordingBeeps&) = delete;
    void Beep(UINT type) override { beeps.push_back(type); }
    std::vector<UINT> beeps;

private:
    BeepService* previous_;
};

// ---- Progress of a long operation ----------------------------------------------
// A radio read or write tells its progress here; the display shows a modal
// progress dialog with the operation's text, the share done and "Отмена",
// and keeps drawing the windows between the steps. Everything runs on the
// interface thread: the operation asks Cancelled() at each point where it
// may stop (a frame boundary), and the display handles its events there.
class ProgressService {
public:
    virtual ~ProgressService() = default;
    // The dialog opens with this text (cp1251) at 0%.
    virtual void Begin(const std::string& text) = 0;
    // A new text for the running operation.
    virtual void SetText(const std::string& text) = 0;
    // Whether "Отмена" may be pressed now (a short exchange that cannot stop
    // half-way keeps the dialog up with the button disabled).
    virtual void AllowCancel(bool allow) = 0;
    // The share done, 0 .. 100, never falling.
    virtual void Step(int percent) = 0;
    // True once the user pressed "Отмена" (asked at each stopping point).
    virtual bool Cancelled() = 0;
    // The dialog closes.
    virtual void End() = 0;
};
ProgressService& Progress();
void SetProgressService(ProgressService* service);

// One operation, or one part of an enclosing one: the first scope opens the
// dialog and the last one closes it; a scope inside another takes the
// share [from, to] of the enclosing one and only changes the text.
class ProgressScope {
public:
    explicit ProgressScope(const std::string& text, int from = 0, int to = 100);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void SetText(const std::string& text);
    void AllowCancel(bool allow);
    // The share of this scope done, 0 .. 100.
    void Step(int percent);
    bool Cancelled();

private:
    ProgressScope* outer_;
    std::string text_;
    int from_;
    int to_;
    bool allowCancel_ = true;
};

// Test service: records what the dialog would show and presses "Отмена"
// when told (after a number of steps).
class ScopedRecordingProgress : public ProgressService {
public:
    ScopedRecordingProgress();
    ~ScopedRecordingProgress() override;
    ScopedRecordingProgress(const ScopedRecordingProgress&) = delete;
    ScopedRecordingProgress& operator=(const ScopedRecordingProgress&) = delete;
    void Begin(const std::string& text) override;
    void SetText(const std::string& text) override;
    void AllowCancel(bool allow) override { cancelAllowed = allow; }
    void Step(int percent) override;
    bool Cancelled() override;
    void End() override { ++ended; open = false; }

    std::vector<std::string> texts;  // every text shown, in order
    std::vector<int> steps;          // every share shown, in order
    int begun = 0;
    int ended = 0;
    bool open = false;
    bool cancelAllowed = true;
    // Presses "Отмена" once this many steps were shown, or once a share of
    // at least this much was shown (negative: never).
    int cancelAfterSteps = -1;
    int cancelAtPercent = -1;
    bool cancelPressed = false;

private:
    ProgressService* previous_;
};

// ---- Printing -----------------------------------------------------------------------
// A print job on a printer (or a PDF file), with the calls of a Windows
// device context the program prints with. Coordinates are the device's own
// units (MM_TEXT: pixels of the printer, y down); texts are cp1251.
constexpr int HORZRES = 8;      // GetDeviceCaps: printable width
constexpr int VERTRES = 10;     //               printable height
constexpr int LOGPIXELSX = 88;  //               units per inch across
constexpr int LOGPIXELSY = 90;  //               units per inch down
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;

struct PrintFont {
    std::string face;   // "Courier New"
    int height = 0;     // character cell height in device units
    bool bold = false;
    bool fixedPitch = true;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The printer's name as the user chose it (cp1251).
    virtual std::string DeviceName() const = 0;
    virtual int GetDeviceCaps(int index) const = 0;
    // The font later texts are measured and drawn with.
    virtual void SelectFont(const PrintFont& font) = 0;
    // With DT_CALCRECT: measures `text` broken into lines within the width
    // of `rect` and sets its bottom; otherwise draws it in `rect`. Answers
    // the text's height (0 on failure).
    virtual int DrawText(const std::string& text, RECT& rect, UINT format) = 0;
    // A line of text whose cell's top left is (x, y).
    virtual bool TextOut(int x, int y, const std::string& text) = 0;
    virtual bool Line(int x1, int y1, int x2, int y2) = 0;
    // The job and its pages; a result of 0 or less is a failure (the reason
    // in LastError()).
    virtual int StartDoc(const std::string& documentName) = 0;
    virtual int EndDoc() = 0;
    virtual int AbortDoc() = 0;
    virtual int StartPage() = 0;
    virtual int EndPage() = 0;
    virtual std::string LastError() const = 0;
};

struct PrintDialogRequest {
    DWORD flags = 0;        // PD_*
    HWND owner = nullptr;
};

class PrintService {
public:
    virtual ~PrintService() = default;
    // The print dialog: the device to print on, or nullptr when the user
    // cancelled. It starts from the printer and page chosen in the set-up.
    virtual std::unique_ptr<PrintDevice> PrintDialog(const PrintDialogRequest& request) = 0;
    // The print set-up: the printer and its page settings, kept for the
    // program's run and used by every later print. False when cancelled.
    virtual bool PrintSetup(HWND owner) = 0;
};
PrintService& Printing();
void SetPrintService(PrintService* service);

// How many characters of `text` from `from` fit on a page: the largest
// count whose measured height (DrawText with DT_CALCRECT within `rect`) is
// not above `heightLimit`; at least one, so that printing always advances.
std::size_t PageTextCount(PrintDevice& device, const std::string& text, std::size_t from, const RECT& rect,
                          int heightLimit, UINT format = DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK);

// Prints `text` page by page into `rect` of each page; `decorate`, if given,
// draws a page's own parts (header, rules, number, counted from 1) after its
// StartPage. A job that fails to start, or a page that fails to end, is
// aborted: `error` says why.
struct PrintOutcome {
    bool done = false;
    int pages = 0;
    std::string error;  // cp1251
};
PrintOutcome PrintTextPages(PrintDevice& device, const std::string& documentName, const std::string& text,
                            const RECT& rect, int heightLimit, const std::function<void(int page)>& decorate = {});

// Test service: a printer with fixed character metrics (every character
// `charWidth` wide, every line `lineHeight` high, lines broken at blanks to
// fit the width) that records each call as a line of text.
class FakePrintDevice : public PrintDevice {
public:
    std::string DeviceName() const override { return name; }
    int GetDeviceCaps(int index) const override;
    void SelectFont(const PrintFont& font) override;
    int DrawText(const std::string& text, RECT& rect, UINT format) override;
    bool TextOut(int x, int y, const std::string& text) override;
    bool Line(int x1, int y1, int x2, int y2) override;
    int StartDoc(const std::string& documentName) override;
    int EndDoc() override;
    int AbortDoc() override;
    int StartPage() override;
    int EndPage() override;
    std::string LastError() const override { return error; }
    // The lines the text measures to within `width`.
    int LineCount(const std::string& text, int width) const;

    std::string name = "Тестовый принтер";
    int horzRes = 4800;
    int vertRes = 6389;
    int dpi = 600;
    int charWidth = 50;
    int lineHeight = 100;
    bool failStartDoc = false;
    int failEndPageAt = 0;   // the page whose EndPage fails (0: none)
    std::vector<std::string> calls;
    int pagesEnded = 0;
    bool inDoc = false;
    bool inPage = false;
    std::string error;
};

class ScopedRecordingPrinter : public PrintService {
public:
    ScopedRecordingPrinter();
    ~ScopedRecordingPrinter() override;
    ScopedRecordingPrinter(const ScopedRecordingPrinter&) = delete;
    ScopedRecordingPrinter& operator=(const ScopedRecordingPrinter&) = delete;
    std::unique_ptr<PrintDevice> PrintDialog(const PrintDialogRequest& request) override;
    bool PrintSetup(HWND owner) override;

    // Answers of the dialogs in order (true: OK); with none left, OK.
    std::deque<bool> answers;
    std::vector<PrintDialogRequest> dialogs;
    int setups = 0;
    // The printer every print dialog hands out (the caller's device draws
    // on it), for the test to set up and read.
    FakePrintDevice device;

private:
    bool NextAnswer();
    PrintService* previous_;
};

// ---- Paths and text ------------------------------------------------------------------
// A path as a cp1251 text for the program's texts, and back.
std::string PathToText(const std::filesystem::path& path);
std::filesystem::path TextToPath(const std::string& cp1251);


} // namespace win
