// The external-application bar of the main frame: one toolbar button per
// option-board programmer registered under HKEY_LOCAL_MACHINE
// "SOFTWARE\Orvanta\Telvyn\ExternalApps" (commands 33906 .. 33910), beside a
// small dialog bar with the check box "Использовать последнее имя файла".
// A pressed button starts its program as a separate process with the one
// argument "AppNoParams"; with the box cleared the user first picks the
// program again, and the registration is rewritten.
//
// When the maker's Halvorn programming software is installed, the bar also
// sees to it that the registration "Borvik" names an existing program.
#pragma once

#include "platform/mfc/mfc_frame.h"

#include <memory>
#include <vector>

class CFrameWnd;

extern const char* const kExtAppsKey;        // "SOFTWARE\Orvanta\Telvyn\ExternalApps"
extern const char* const kMakerKey;          // "SOFTWARE\Orvanta"
extern const char* const kBorvikSubKey;      // "Borvik"
extern const char* const kHalvornName;       // what names the Halvorn software among the maker's keys
extern const char* const kExtAppArgument;    // "AppNoParams"
extern const char* const kExecutableFilter;  // the filter of the dialog that picks a program

constexpr int kMaxExtApps = 5;

class CExtAppEntry : public CObject {
public:
    CExtAppEntry(const CString& name, const CString& path, const CString& subKey)
        : m_strName(name), m_strPath(path), m_strSubKey(subKey) {}
    CString GetName() const { return m_strName; }
    CString GetPath() const { return m_strPath; }
    CString GetSubKey() const { return m_strSubKey; }
    void SetName(const CString& name) { m_strName = name; }
    void SetPath(const CString& path) { m_strPath = path; }

private:
    CString m_strName;
    CString m_strPath;
    CString m_strSubKey;
};

class CExtAppBar {
public:
    CExtAppBar();
    ~CExtAppBar();
    CExtAppBar(const CExtAppBar&) = delete;
    CExtAppBar& operator=(const CExtAppBar&) = delete;

    // Reads the registrations; with at least one it makes the bars in the
    // frame. FALSE only when a bar could not be made.
    BOOL Create(CFrameWnd* frame);
    // Starts the program of button `commandId` (33906 ..).
    void LaunchExtApp(UINT commandId);

    // The executable paths of the registrations read, the last read first.
    const CStringList& GetPathList() const { return m_pathList; }
    // The state of the check box (unchecked when there is none).
    BOOL IsUseLastFileName() const;
    // Whether the maker's key holds the Halvorn programming software.
    BOOL IsHalvornInstalled() const;

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const CExtAppEntry* GetEntry(int index) const;
    CToolBar& GetToolBar() { return m_toolBar; }
    CDialogBar& GetDialogBar() { return m_dialogBar; }
    BOOL HasBars() const { return m_toolBar.m_hWnd != nullptr; }

    void LoadExtApps();
    void ReadExtApp(const CString& subKey);
    void AddExtApp(const CString& name, const CString& path, const CString& subKey);
    BOOL CreateExtAppBars(CFrameWnd* frame);
    // Docks the dialog bar beside the frame's first toolbar and the buttons
    // beside the dialog bar (again, once the frame is shown).
    void ArrangeBars(CFrameWnd* frame);

private:
    // Asks for a program with the open-file dialog; FALSE when cancelled.
    BOOL PickExecutable(CString& name, CString& path) const;
    // Writes the name and path of a registration (its subkey created when missing).
    BOOL WriteRegistration(const CString& subKey, const CString& name, const CString& path) const;
    // Sees to the Borvik registration (see above).
    void CheckBorvikRegistration();
    void AskForBorvik();

    std::vector<std::unique_ptr<CExtAppEntry>> m_entries;
    CStringList m_pathList;
    CToolBar m_toolBar;
    CDialogBar m_dialogBar;
    CFrameWnd* m_pFrame = nullptr;
};
