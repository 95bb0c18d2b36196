/*
 * Carries out the document's commands (writing to the radio, mailing, the assignment wizard,
 * export and import of trunking sites) and the services around them. A command reaches the
 * document, its checks and its wizard through CDocCommandHost. A write passes the recovery offer,
 * the whole-codeplug check and then WriteWithChecks, which also serves the check before a save.
 * The saved read options and the two summary hooks are shared by the whole program:
 * ForceOptionsForRead needs a later RestoreOptions, and one mutex guards the hooks.
 */
#include "document/doc_commands.h"

#include <memory>
#include <mutex>
#include <random>

#include "common/doc_state.h"
#include "conventional/conventional.h"
#include "document/cp_check.h"
#include "document/radio_query.h"
#include "document/radio_recovery.h"
#include "identity/model_caps.h"
#include "ltr/ltrsite_expimp.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/db/db.h"
#include "platform/dev/device_transfer.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ud/ud_export.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/udc/udc_qel_doc.h"
#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "report/report.h"

// A position here is also the index into SavedOptions::values, so forcing and restoring must walk
// both the same way. A fifth option needs the size of `values` and both loop limits raised too.
const char* const kReadForcedOptions[4] = {"TX_BO_RX", "TX_BO_RX_NEMRA_RUVIO", "TX_BO_RX_SIG_SYS", "ENTER_CHN_NUMBER"};

namespace {

enum : Am_Slot_Key {
    RADINFO = 6301,
    RADINFO_SERIAL = 6302,
    RADINFO_MODEL_NUMBER = 6303,
    RADINFO_FIRMWARE = 6352,
    ZONES = 5400,
    LTRSITE = 5300,
    LTRSITE_RPTR = 5301,
};

const char* const kTooManyChannelsText = "Вы пытаетесь сохранить более 255 каналов в зонах назначения персональностей!";
const char* const kUnknownFirmware = "Неизвестно";
const char* const kMailInvalidText =
    "Перед отправкой блока параметров необходимо исправить недействительное поле(я)";
const char* const kNoJxText = "Загруженный блок параметров не поддерживает транкинг JX";
const char* const kSelectAllText = "Для экспорта сайта транкинга JX необходимо выбрать все 20 ретрансляторов.\n"
                                   "Пожалуйста, используйте кнопку \"Выбрать все\".";
const char* const kNoChoiceText = "Необходимо выбрать систему и ретранслятор";
const char* const kTwentyText = "Для экспорта сайта транкинга JX необходимо выбрать все 20 ретрансляторов";
const char* const kFifteenText = "У вас уже имеется 15 сайтов транкинга JX. Это максимально допустимое число.";
const char* const kLssFilter = "Файлы lss (*.lss)|*.lss|Все файлы (*.*)|*.*||";
const char* const kSummaryFileName = "Telvyn.txt";
const char* const kExtAppsKey = "SOFTWARE\\Orvanta\\Telvyn\\ExternalApps";

constexpr UINT kExpImpTemplate = 4537;
constexpr UINT kOpenTitleId = 61440;
constexpr UINT kSaveTitleId = 61444;
constexpr DWORD kPromptFlags = 0x804;
constexpr UINT kLtrSiteSheetCaption = 9585;
constexpr UINT kLtrSitePageTitle = 9587;
constexpr int kRepeatersPerSite = 20;
constexpr int kMaxLtrSites = 15;

// One mutex covers both hooks. Like them it is a function-local static, created on first use, so
// it is ready even when a hook is set while other static objects are still being built.
std::mutex& HookMutex()
{
    static std::mutex mutex;
    return mutex;
}
SummaryTextBuilder& Builder()
{
    static SummaryTextBuilder builder;
    return builder;
}
ExtAppPathSource& PathSource()
{
    static ExtAppPathSource source;
    return source;
}

// The options' values saved while a radio is read; `forced` while they are.
struct SavedOptions {
    std::string values[4];
    bool forced = false;
};
SavedOptions& Saved()
{
    static SavedOptions saved;
    return saved;
}

// Goes down two levels, part and then field, and gives a null object when a step is missing, so a
// caller has one test to make instead of three.
Am_Object Field(const Am_Object& root, Am_Slot_Key part, Am_Slot_Key field)
{
    if (!root.Valid())
        return Am_Object();
    const Am_Object object = root.Get_Part(part);
    return object.Valid() ? object.Get_Part(field) : Am_Object();
}

std::string FieldText(const Am_Object& root, Am_Slot_Key part, Am_Slot_Key field)
{
    const Am_Object f = Field(root, part, field);
    if (!f.Valid())
        return {};
    const Am_Value v = f.Get(SLOT_VALUE);
    return v.Valid() ? v.AsString() : std::string();
}

void Tell(const std::string& text) { win::MessageBox(text, {}, MB_OK); }

bool Prompt(CFileDialog& dialog, UINT titleId)
{
    dialog.m_ofn.Flags |= kPromptFlags;
    dialog.m_ofn.strTitle = win::LoadString(titleId);
    return dialog.DoModal() == IDOK;
}

// The folder part of an external application's path, up to and with its
// last separator ('\' or '/'); empty when the path names no folder.
std::filesystem::path FolderOf(const std::string& appPath)
{
    // The separator is kept: /opt/tool/app gives /opt/tool/, while a bare app gives an empty path,
    // which WriteSummaryTextFiles skips.
    const auto last = appPath.find_last_of("\\/");
    if (last == std::string::npos)
        return {};
    // The backslashes can be replaced after the conversion because in UTF-8 the backslash byte
    // never occurs inside a longer character.
    std::string folder = win::Cp1251ToUtf8(appPath.substr(0, last + 1));
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    return std::filesystem::path(folder);
}

} // namespace

void RegisterDocCommandStrings()
{
    win::RegisterString(IDS_TOO_MANY_ZONE_CHANNELS, kTooManyChannelsText);
}

// ---- Host defaults

Am_Object CDocCommandHost::GetDatabase() { return m_doc.GetDatabase(); }

// The leading :: reaches the free function; inside the class the method of the same name hides it.
int CDocCommandHost::CheckWholeCodeplug() { return ::CheckWholeCodeplug(GetDatabase()); }

bool CDocCommandHost::CheckPerAsgnmtChannelTotal()
{
    const Am_Object root = GetDatabase();
    return ::CheckPerAsgnmtChannelTotal(root.Valid() ? root.Get_Part(ZONES) : Am_Object());
}

bool CDocCommandHost::WriteToDevice(bool direct)
{
    return (direct ? m_doc.OnQelWriteDeviceDirect() : m_doc.OnQelWriteDevice()) != FALSE;
}

void CDocCommandHost::RunPerAsgnmtWizard()
{
    // The wizard works on the database in use: this document's.
    m_doc.MakeContextCurrent();
    ::RunPerAsgnmtWizard(&m_doc);
}

CudcQelExpImp* CDocCommandHost::MakeLtrSiteExport() { return new CLTRSiteExpImp(255, 255, &m_doc); }

// ---- Commands

void OnWriteDevice(CDocCommandHost& host, bool direct)
{
    if (OfferRadioRecovery() == RecoveryOffer::Stop)
        return;
    if (host.CheckWholeCodeplug() == 0)
        return;
    WriteWithChecks(host, direct ? kWriteDirect : kWriteNormal);
}

// Shared by save and write. With kWriteCheckForSave it stops after the channel check and the
// firmware field, without a query to the radio; the other modes go on to the device. False means
// that the focused value was not accepted or that the channel total was refused.
bool WriteWithChecks(CDocCommandHost& host, int mode)
{
    // A value still being typed may not be in the database yet; committing it first lets the
    // channel check and the write see it.
    if (!win::CommitFocusedValue())
        return false;
    const Am_Object root = host.GetDatabase();
    if (mode == kWriteCheckForSave) {
        if (host.CheckPerAsgnmtChannelTotal()) {
            UpdateFirmwareVersion(root, false);
            return true;
        }
        Tell(kTooManyChannelsText);
        return false;
    }
    CRadioQuery* query = GetRadioQuery();
    // One progress dialog from the first query to the last; the queries
    // around the write cannot be stopped half-way.
    win::ProgressScope progress(dev::kWritingText);
    progress.AllowCancel(false);
    // Kept to the end: the write does not depend on this answer, but the closing query below is
    // made only when it was 1.
    const int announced = query->QueryBeforeWrite();
    bool result = false;
    if (host.CheckPerAsgnmtChannelTotal()) {
        if (!host.WriteToDevice(mode == kWriteDirect))
            win::Log("write road: the codeplug was not written");
        UpdateFirmwareVersion(root, GetCallingFileType() == CudcDrQelDoc::kFileTypeRadio);
        result = true;
    } else {
        // No return here: the radio may already have been told of a write and must still be let go
        // below.
        Tell(kTooManyChannelsText);
    }
    // A radio told of a write is let go again, whether or not one came.
    if (announced == 1 && query->QueryAfterWrite() == 1)
        query->SendAfterWrite();
    return result;
}

void OnSendMail(CDocCommandHost& host)
{
    if (host.Document().HasInvalidField()) {
        Tell(kMailInvalidText);
        return;
    }
    SendCodeplugByMail(host.Document());
}

bool SendCodeplugByMail(CudcQelDoc& doc)
{
    doc.MakeContextCurrent();
    std::vector<std::uint8_t> image;
    if (!doc.PackCodeplug(image))
        return false;
    const Am_Object root = doc.GetDatabase();
    CFhHeader header;
    header.fileType = CFhFileHandler::FH_CODEPLUG;
    header.formatVersion = doc.AppGetFormatVersion();
    udcGuidToBytes(doc.GetAppGuid(), header.appGuid);
    udcGuidToBytes(doc.GetCurUUID(), header.modelGuid);
    header.versionIndex = doc.GetSaveAsVersionIndex();
    header.modelIndex = doc.GetModelIndexByte();
    header.customerInfo = doc.GetCustomerInfo();
    header.serialNumber = FieldText(root, RADINFO, RADINFO_SERIAL);
    header.modelNumber = FieldText(root, RADINFO, RADINFO_MODEL_NUMBER);
    std::random_device rd;
    std::error_code ec;
    // The attachment's name is fixed, so the folder keeps two mailings apart by the two random
    // numbers in its name. The folder is not removed here, and the message for a mail program that
    // fails to start names the file in it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(ec) / ("tavik-mail-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / "Codeplug.cpg";
    std::string error;
    // When the folder could not be made, Write is not tried and `error` stays empty, which selects
    // the general message.
    if (ec || !CFhFileHandler::Write(path, header, doc.MakeCodeplugFileData(image), error)) {
        win::MessageBox(error.empty() ? "Не удалось подготовить файл блока параметров для отправки." : error, {},
                        MB_OK | MB_ICONERROR);
        return false;
    }
    if (!win::StartProgram("xdg-email", {"--subject", "Codeplug", "--attach", path.string()})) {
        win::MessageBox("Не удалось запустить почтовую программу. Блок параметров сохранён в файле " +
                            fhPathText(path) + ".",
                        {}, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void OnPerAsgnmtWizard(CDocCommandHost& host) { host.RunPerAsgnmtWizard(); }

void OnExportLTRSite(CDocCommandHost& host)
{
    const CudExpPageInfo page{kLtrSitePageTitle, LTRSITE_RPTR, kLtrSiteSheetCaption};
    CudExpPs sheet(kLtrSiteSheetCaption, &page, 1);
    if (!CurrentModelCaps().ltrCapable) {
        Tell(kNoJxText);
        return;
    }
    Tell(kSelectAllText);
    if (sheet.DoModal() != IDOK)
        return;
    std::vector<int> repeaters;
    int site = 0;
    if (!sheet.GetRecordNumber(LTRSITE_RPTR, repeaters, site)) {
        Tell(kNoChoiceText);
        return;
    }
    CUiExpImpFileDlg dialog(FALSE, "lss", "lss", kLssFilter, kExpImpTemplate);
    // The count must reach 20 before a file name is asked for: 19 chosen repeaters end the export
    // here, 20 go on.
    if (static_cast<int>(repeaters.size()) < kRepeatersPerSite) {
        Tell(kTwentyText);
        return;
    }
    if (!Prompt(dialog, kSaveTitleId))
        return;
    const std::string path = dialog.GetPathName().GetString();
    const std::string customer = dialog.GetCustomerInfo().GetString();
    CudcQelExpImp* expImp = host.MakeLtrSiteExport();
    if (!expImp) {
        win::MessageBox("Экспорт сайта транкинга JX невозможен: нет объекта экспорта.", {}, MB_OK | MB_ICONERROR);
        return;
    }
    // The map below holds plain pointers, so these two owners must live until QelExport has
    // returned. The site goes under block (5,6) and its repeaters under (5,5); the child record
    // also names (5,6), the block of the site it belongs to.
    std::unique_ptr<CudcExportTopRecInfo> top(new CudcExportTopRecInfo(LTRSITE, site));
    std::unique_ptr<CudcExportChildRecInfo> child(
        new CudcExportChildRecInfo(LTRSITE_RPTR, site, CcgBlockID(5, 6), repeaters));
    CudcXchgInfoMap map;
    map[CcgBlockID(5, 6).GetAbsoluteBitNum()] = top.get();
    map[CcgBlockID(5, 5).GetAbsoluteBitNum()] = child.get();
    host.Document().QelExport(map, expImp, path.c_str(), customer);
}

void OnImportLTRSite(CDocCommandHost& host)
{
    CUiExpImpFileDlg dialog(TRUE, "lss", "lss", kLssFilter, kExpImpTemplate);
    if (!CurrentModelCaps().ltrCapable) {
        Tell(kNoJxText);
        return;
    }
    const Am_Object root = host.GetDatabase();
    const CDbRecSet sites(root.Valid() ? root.Get_Part(LTRSITE) : Am_Object());
    // Refused before the file dialog opens: with 14 sites one more may be imported, with 15 none.
    if (sites.Valid() && sites.GetNumberOfRecords() >= kMaxLtrSites) {
        Tell(kFifteenText);
        return;
    }
    if (!Prompt(dialog, kOpenTitleId))
        return;
    // The repeaters of a site being imported arrive one by one; until the
    // import ends a site may hold fewer than its minimum. The minimum comes
    // back whatever the import does.
    const CDbRecSet repeaters(sites.Valid() ? sites.GetPrototype().Get_Part(LTRSITE_RPTR) : Am_Object());
    // Declared ahead of the import's own objects, it is destroyed after them, once QelImport has
    // returned. The fallback minimum of 20 is never written, since the destructor skips an invalid
    // set.
    struct MinimumGuard {
        CDbRecSet set;
        int minimum;
        ~MinimumGuard()
        {
            if (set.Valid())
                set.SetMinRecords(minimum);
        }
    } guard{repeaters, repeaters.Valid() ? repeaters.GetMinRecords() : kRepeatersPerSite};
    if (repeaters.Valid())
        repeaters.SetMinRecords(0);
    CcgTwoDimImportInfo info(CcgBlockID(5, 6));
    CudcXchgInfoMap map;
    // `info` is held by plain pointer and must outlive the import. As in the export, the repeaters
    // are keyed by (5,5) and refer to the site's block (5,6).
    map[CcgBlockID(5, 5).GetAbsoluteBitNum()] = &info;
    const CLtrSiteImportFile file(std::filesystem::path(dialog.GetPathName().GetString()));
    host.Document().QelImport(dialog.GetPathName().GetString(), map);
}

// ---- Services

void UpdateFirmwareVersion(const Am_Object& root, bool fromRadio)
{
    // The field is rewritten on each call, so a version from earlier does not survive: without a
    // radio it goes back to this text.
    std::string text = kUnknownFirmware;
    if (fromRadio) {
        CRadioQuery* query = GetRadioQuery();
        query->QueryIdentityText(CRadioQuery::kIdentityFirmware);
        text = query->GetIdentityText();
    }
    const Am_Object field = Field(root, RADINFO, RADINFO_FIRMWARE);
    if (!field.Valid())
        return;
    field.Set(SLOT_VALUE, Am_Value(text));
    field.Set(SLOT_EDITABLE, false);
    field.Set(SLOT_MAX_LENGTH, 9);
}

void CheckRadioFeatureMarker()
{
    CRadioQuery* query = GetRadioQuery();
    query->QueryIdentityText(CRadioQuery::kIdentityMarker);
    // The whole text must be the single byte FE; a longer text that starts with it does not count.
    // An absent marker leaves the flag as it was.
    if (query->GetIdentityText() == std::string(1, '\xFE'))
        SetModelRadioFeFlag(1);
}

// With an option at TRUE, the first call saves TRUE and stores FALSE, a second call leaves the
// saved TRUE alone, and RestoreOptions puts TRUE back.
void ForceOptionsForRead()
{
    SavedOptions& saved = Saved();
    for (int i = 0; i < 4; ++i) {
        // The user's values are kept from the first force until they are
        // restored: a second read before that must not save "FALSE" as theirs.
        if (!saved.forced)
            saved.values[i] = CUiMFrmWnd::GetOptionValue(kReadForcedOptions[i]).GetString();
        CUiMFrmWnd::SaveOptionValue(kReadForcedOptions[i], UI_OPTION_FALSE);
    }
    // Set after the loop, because the test inside must let all four values be saved on the first
    // call; set earlier, it would leave the later ones unsaved.
    saved.forced = true;
}

void RestoreOptions()
{
    SavedOptions& saved = Saved();
    if (!saved.forced)
        return;  // nothing was forced: the options are the user's
    for (int i = 0; i < 4; ++i)
        CUiMFrmWnd::SaveOptionValue(kReadForcedOptions[i], saved.values[i].c_str());
    // Cleared so that a second restore does not write old values over changes the user has made
    // since.
    saved.forced = false;
}

// Returns the builder it replaces, so that the caller can put it back. An empty builder makes
// WriteSummaryTextFiles use the summary dialog; an empty path source likewise brings back the
// registry.
SummaryTextBuilder SetSummaryTextBuilder(SummaryTextBuilder builder)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    SummaryTextBuilder old = std::move(Builder());
    Builder() = std::move(builder);
    return old;
}

ExtAppPathSource SetExtAppPathSource(ExtAppPathSource source)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    ExtAppPathSource old = std::move(PathSource());
    PathSource() = std::move(source);
    return old;
}

// Collects one path from each subkey of the applications key. A missing key gives an empty list. A
// subkey that cannot be opened, or whose value is absent, not plain text, empty or too long for
// the buffer, is left out and the walk goes on.
std::vector<std::string> ReadExtAppPathsFromRegistry()
{
    std::vector<std::string> paths;
    HKEY apps = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kExtAppsKey, 0, KEY_READ, &apps) != ERROR_SUCCESS)
        return paths;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Set anew in each round: the call overwrites it with the length of the name found, and a
        // leftover short length would make a longer name fail.
        DWORD nameSize = sizeof name;
        if (RegEnumKeyEx(apps, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY app = nullptr;
        if (RegOpenKeyEx(apps, name, 0, KEY_READ, &app) != ERROR_SUCCESS)
            continue;
        char value[1024];
        DWORD size = sizeof value;
        DWORD type = 0;
        // Registry text may be stored with or without its closing zero, so strnlen stops at that
        // zero or at `size`, whichever comes first.
        if (RegQueryValueEx(app, "ExternalAppPath", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ && size > 0)
            paths.emplace_back(value, strnlen(value, size));
        RegCloseKey(app);
    }
    RegCloseKey(apps);
    return paths;
}

void WriteSummaryTextFiles()
{
    SummaryTextBuilder builder;
    ExtAppPathSource source;
    {
        // The hooks are copied and the lock is released before either is called, so a hook can
        // itself install another without blocking on this mutex.
        std::lock_guard<std::mutex> lock(HookMutex());
        builder = Builder();
        source = PathSource();
    }
    const std::vector<std::string> paths = source ? source() : ReadExtAppPathsFromRegistry();
    if (paths.empty())
        return;
    // The summary dialog builds the text; it is made, never shown, for this
    // run only.
    std::unique_ptr<CPrintSummaryDlg> summary;
    // `summary` is declared outside this block because the builder refers to it and is called in
    // the loop below.
    if (!builder) {
        summary = std::make_unique<CPrintSummaryDlg>();
        builder = [&summary] { return summary->BuildSummaryText(); };
    }
    for (const std::string& appPath : paths) {
        const std::filesystem::path folder = FolderOf(appPath);
        // A path without a folder, or one that is not absolute, would put
        // the file wherever the program happens to run: skip it.
        if (folder.empty() || !folder.is_absolute()) {
            win::Log("summary files: skipped the external application path " + appPath);
            continue;
        }
        const std::string text = builder();
        // No summary, no file: an empty one would tell the application that
        // the codeplug holds nothing (a file from before stays as it was).
        if (text.empty()) {
            win::Log("summary files: no summary text for " + appPath);
            continue;
        }
        // The summary's own line ends (CR LF) go to the file as they are.
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        std::string error;
        // A failed write is logged and the loop goes on, so one unwritable folder does not cost
        // the other applications their file.
        if (!CFhFileHandler::WriteFileSafely(folder / kSummaryFileName, bytes, error))
            win::Log("summary files: " + error);
    }
}

// A path wins over the serial number. The number becomes the title only when it has nothing but
// ASCII letters and digits: 123AB4 is used as it is, while 12-34 gives the general word for a
// device.
std::string GetDeviceTitle(const std::string& pathName, const std::string& serialNumber)
{
    if (!pathName.empty())
        return pathName;
    std::string title;
    for (char c : serialNumber) {
        const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letterOrDigit)
            return "Устройство";
        title.push_back(c);
    }
    return title;
}

std::string GetDeviceTitle(const std::string& pathName, const Am_Object& root)
{
    return GetDeviceTitle(pathName, FieldText(root, RADINFO, RADINFO_SERIAL));
}

// When a number is missing from the database, its label still appears, with nothing after it.
std::string GetDeviceDescription(const Am_Object& root)
{
    return "Серийный номер: " + FieldText(root, RADINFO, RADINFO_SERIAL) + "\n\r" +
           "Номер модели:  " + FieldText(root, RADINFO, RADINFO_MODEL_NUMBER);
}
