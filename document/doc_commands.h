// The codeplug document's own commands and the services around them: the
// write road (write, write directly, the check before a save), the
// firmware-version and feature-marker updates after a read or a write, the
// options forced while a radio is read, the summary text files for the
// external applications, the document's title and description, mail, the
// personality-assignment wizard, and the JX-site export and import.
#pragma once

#include "platform/am/am.h"
#include "platform/win/wintypes.h"

#include <functional>
#include <string>
#include <vector>

class CudcDrQelDoc;
class CudcQelDoc;
class CudcQelExpImp;

// Commands of the document.
constexpr UINT ID_WRITE_DEVICE = 32790;         // "&Записать в устройство..." (Ctrl+W)
constexpr UINT ID_WRITE_DEVICE_DIRECT = 32823;  // "Записать в устройство напрямую"
constexpr UINT ID_SEND_MAIL = 32792;            // "&Почта"
constexpr UINT ID_EXPORT_LTR_SITE = 33903;      // "Экспорт сайта транкинга JX"
constexpr UINT ID_IMPORT_LTR_SITE = 33904;      // "Импорт сайта транкинга JX"
constexpr UINT ID_PER_ASGNMT_WIZARD = 33911;    // "Мастер назначения персональностей" (Ctrl+Alt+W)

constexpr UINT IDS_TOO_MANY_ZONE_CHANNELS = 9634;
// Registers the texts of the commands.
void RegisterDocCommandStrings();

// Modes of WriteWithChecks.
enum WriteMode : int { kWriteNormal = 0, kWriteDirect = 1, kWriteCheckForSave = 2 };

// What the commands need of the document. The defaults do what the
// framework does; the document (or a test) overrides what it must.
class CDocCommandHost {
public:
    explicit CDocCommandHost(CudcDrQelDoc& doc) : m_doc(doc) {}
    virtual ~CDocCommandHost() = default;

    CudcDrQelDoc& Document() { return m_doc; }
    virtual Am_Object GetDatabase();
    // The whole-codeplug check: 1 when the codeplug may be written.
    virtual int CheckWholeCodeplug();
    // Whether the channels of all zones stay within 255.
    virtual bool CheckPerAsgnmtChannelTotal();
    // The framework's write (direct: without the identity compare).
    virtual bool WriteToDevice(bool direct);
    // The personality-assignment wizard of the conventional feature.
    virtual void RunPerAsgnmtWizard();
    // A new export object for a JX site of this document (QelExport takes it).
    virtual CudcQelExpImp* MakeLtrSiteExport();

private:
    CudcDrQelDoc& m_doc;
};

// ---- Commands
// Write and write directly: the recovery offer, the whole-codeplug check,
// then WriteWithChecks.
void OnWriteDevice(CDocCommandHost& host, bool direct);
// Mode 0 write, 1 write directly, 2 check before a save. True when the
// write was started or the save may go on.
bool WriteWithChecks(CDocCommandHost& host, int mode);
// Mail: refused while a field is invalid; else the codeplug goes to the
// desktop's mail program as a codeplug file.
void OnSendMail(CDocCommandHost& host);
void OnPerAsgnmtWizard(CDocCommandHost& host);
void OnExportLTRSite(CDocCommandHost& host);
void OnImportLTRSite(CDocCommandHost& host);

// Writes the packed codeplug into a new temporary codeplug file and hands
// it to the mail program; false (with a message) when either fails.
bool SendCodeplugByMail(CudcQelDoc& doc);

// ---- Services
// The firmware version (6301/6352): from the radio (QueryIdentityText 1) or
// "Неизвестно".
void UpdateFirmwareVersion(const Am_Object& root, bool fromRadio);
// Sets the radio feature flag when the radio's marker is the character FE.
void CheckRadioFeatureMarker();

// While a radio is read, four options are "FALSE"; RestoreOptions puts the
// user's values back. Forcing twice keeps the user's values from the first
// time, and restoring without a force changes nothing.
void ForceOptionsForRead();
void RestoreOptions();
extern const char* const kReadForcedOptions[4];

// The summary text of the codeplug; by default the summary dialog's
// BuildSummaryText (tests put their own). Returns the builder it replaces.
using SummaryTextBuilder = std::function<std::string()>;
SummaryTextBuilder SetSummaryTextBuilder(SummaryTextBuilder builder);
// The paths of the registered external applications, in order (the main
// frame's list); by default read from the registry. Returns the source it
// replaces.
using ExtAppPathSource = std::function<std::vector<std::string>()>;
ExtAppPathSource SetExtAppPathSource(ExtAppPathSource source);
// HKEY_LOCAL_MACHINE "SOFTWARE\Orvanta\Telvyn\ExternalApps": the
// "ExternalAppPath" of each subkey, in order.
std::vector<std::string> ReadExtAppPathsFromRegistry();
// Writes "Telvyn.txt" with the summary text into the folder of each
// external application (a path without a folder is skipped). Each file is
// written whole or not at all; a file that cannot be written is skipped, and
// so is every file while the summary text is empty.
void WriteSummaryTextFiles();

// The document's title: its path, or for a document without one the serial
// number when it holds only letters and digits, else "Устройство".
std::string GetDeviceTitle(const std::string& pathName, const std::string& serialNumber);
std::string GetDeviceTitle(const std::string& pathName, const Am_Object& root);
// "Серийный номер: <serial>\n\rНомер модели:  <model>".
std::string GetDeviceDescription(const Am_Object& root);
