// Platform services behind small interfaces, each with a default and a test
// implementation: file dialogs, help, starting programs, the program's own
// folder, the clock and the beep. (Message boxes: msgbox.h; the registry
// store: registry.h.) Install a service with its Set...() call (not owned;
// nullptr puts the default back); the Scoped... test classes install
// themselves for their lifetime.
#pragma once

#include "platform/win/wintypes.h"

#include <deque>
#include <filesystem>
#include <functional>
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

// ---- Paths and text ------------------------------------------------------------------
// A path as a cp1251 text for the program's texts, and back.
std::string PathToText(const std::filesystem::path& path);
std::filesystem::path TextToPath(const std::string& cp1251);

// Writes a file so that it is either whole or untouched: a temporary file
// in the same folder, flushed and renamed over the old one. Answers false
// (with the reason in `error`, if given) on failure; the old file stays.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);

} // namespace win
