// The codeplug document's roads around the framework's: the recovery offer
// before a radio is read, and the Save and Save As commands with their file
// dialog and the summary files after them.
#pragma once

#include "document/doc_commands.h"
#include "document/write_checks.h"
#include "platform/mfc/mfc_string.h"
#include "platform/win/wintypes.h"

#include <string>

class CudcQelDoc;
class CTavikDoc;

// Commands.
constexpr UINT ID_FILE_SAVE_CODEPLUG = 57603;     // "&Сохранить\tCtrl+S"
constexpr UINT ID_FILE_SAVE_AS_CODEPLUG = 57604;  // "Сохранить &как..."

// The open road's first step: a path whose extension is exactly
// "tmpQelDevice" reads a radio, and a radio that reports a damaged codeplug
// is offered recovery. False when the open is to be given up (the user
// left, cancelled, or restored the radio); true otherwise.
bool OfferRecoveryBeforeOpen(const std::string& pathName);

// What Save and Save As need of the document.
class CDocSaveHost {
public:
    explicit CDocSaveHost(CudcQelDoc& doc) : m_doc(doc) {}
    virtual ~CDocSaveHost() = default;
    CudcQelDoc& Document() { return m_doc; }
    // The whole-codeplug check: 0 stops the save.
    virtual int CheckWholeCodeplug();
    virtual bool HasEmergencyRevertConflict() = 0;

private:
    CudcQelDoc& m_doc;
};

// "Версия <name> (*.<ext>)|*.<ext>||".
std::string BuildSaveFilter(const std::string& versionName, const std::string& extension);

// Save (asks for version and model first) and Save As: the whole-codeplug
// check, the file dialog, the framework's save through OnSaveDocument; then,
// when no field is invalid and there is no emergency-revert conflict, the
// summary files (also when the dialog was cancelled).
void OnFileSave(CDocSaveHost& host);
void OnFileSaveAs(CDocSaveHost& host);

// Everything above for one CTavikDoc: the hosts that answer for it and the
// write checks that keep its state between the three write operations. The
// document owns one and forwards its overrides and commands to it.
class CTavikDocRoads {
public:
    explicit CTavikDocRoads(CTavikDoc& doc);
    ~CTavikDocRoads();
    CTavikDocRoads(const CTavikDocRoads&) = delete;
    CTavikDocRoads& operator=(const CTavikDocRoads&) = delete;

    CWriteChecks& WriteChecks() { return m_checks; }
    CDocCommandHost& Commands() { return m_commands; }
    CDocSaveHost& Saves() { return m_saves; }

private:
    class WriteHost : public CWriteCheckHost {
    public:
        explicit WriteHost(CTavikDoc& doc) : m_doc(doc) {}
        Am_Object GetDatabase() override;
        int GetCallingDirection() override;
        int GetCallingFileType() override;
        bool HasEmergencyRevertConflict() override;

    private:
        CTavikDoc& m_doc;
    };
    class SaveHost : public CDocSaveHost {
    public:
        explicit SaveHost(CTavikDoc& doc);
        bool HasEmergencyRevertConflict() override;

    private:
        CTavikDoc& m_doc;
    };

    WriteHost m_writeHost;
    CWriteChecks m_checks;
    CDocCommandHost m_commands;
    SaveHost m_saves;
};
