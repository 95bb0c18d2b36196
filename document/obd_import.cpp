/*
 * Brings option-board files into the codeplug's records and writes a raw image file to the radio.
 * An import runs from the file dialog through ImportOptnBoardFile, which reads the bytes, has
 * ParseOptnBoardData judge and cut them, checks the target record set, and only then deletes the
 * old records and adds the new ones. The download option is brought in step after the records,
 * since it depends on their number. The raw write shares the file reading and the message helpers
 * but touches no records.
 */
#include "document/obd_import.h"

#include <cstddef>
#include <cstdio>

#include "common/db_utils.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/db/db.h"
#include "platform/dev/radio_writer.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_doc.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/file_read.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

namespace {

const char* const kObdFilter = "Файл функц. платы (*.obd)|*.obd||";
const char* const kObdDefaultExt = "obd";
const char* const kObdFileName = "функцПлата";
constexpr UINT kExpImpTemplate = 4537;
constexpr UINT kOpenTitleId = 61440;
constexpr DWORD kPromptFlags = 0x804;

const char* const kZeroCountText = "Число записей и размер записи не могут равняться 0.";
const char* const kClearedText = "Все данные функциональной платы удалены!";
const char* const kImportedText = "Импорт функциональной платы выполнен";
const char* const kNoOptnBoardText = "Загруженный блок параметров не поддерживает функциональную плату.";

// The option-board types whose data the radio downloads.
bool TypeTakesData(const std::string& type)
{
    return type == "Простой интерфейс" || type == "Продвинутый интерфейс" || type == "Продвин. и голосовая память";
}

void Error(const std::string& text) { win::MessageBox(text, {}, MB_OK | MB_ICONERROR | MB_SYSTEMMODAL); }
void Error(UINT id)
{
    // Registers the texts on first need, so an error can be shown even if nobody called
    // RegisterObdStrings before.
    if (!win::HasString(id))
        RegisterObdStrings();
    Error(win::LoadString(id));
}
void Tell(const std::string& text) { win::MessageBox(text, {}, MB_OK); }

// The download option 4137, when the codeplug has one.
Am_Object DownloadField(const Am_Object& root)
{
    const Am_Object radcfg = root.Get_Part(OBD_RADCFG_PART);
    return radcfg.Valid() ? radcfg.Get_Part(RADCFG_OPTNBOARD_CFG_DOWNLOAD) : Am_Object();
}

// 4137 applies when the option-board type takes data and there are records.
void UpdateDownloadApplicability(const Am_Object& root, const CDbRecSet& records)
{
    const Am_Object download = DownloadField(root);
    if (!download.Valid())
        return;
    // A valid download field means that part 4100 exists, so only the type field itself still
    // needs a check.
    const Am_Object type = root.Get_Part(OBD_RADCFG_PART).Get_Part(RADCFG_OPTNBOARD_TYPE);
    const bool takesData = type.Valid() && TypeTakesData(type.Get(SLOT_VALUE).AsString());
    SetApplicableConst(download, takesData && records.GetNumberOfRecords() >= 1);
}

} // namespace

void RegisterObdStrings()
{
    win::RegisterStrings({
        {IDS_OBD_OPEN_FAILED,
         "Ошибка при открытии или считывании выбранного файла функциональной платы.  Открыть файл не удалось."},
        {IDS_OBD_TOO_LARGE, "Выбранная файл функциональной платы слишком велик для данной радиостанции."},
        {IDS_OBD_READ_FAILED, "Ошибка при открытии файла функциональной платы."},
        {IDS_OBD_INVALID, "Выбран недействительный файл функциональной платы."},
    });
}

// Checks run from the cheapest to the strictest, and records are cut only after the sizes agree
// exactly. For example, the bytes 02 03 need six more, eight in all; seven or nine give Invalid.
ObdVerdict ParseOptnBoardData(const std::vector<std::uint8_t>& data, ObdData& out)
{
    // Cleared first, so every verdict other than Records leaves zero counts and no records. The
    // import relies on this: a count of 0 means clearing.
    out = ObdData();
    if (data.size() > kMaxOptnBoardData)
        return ObdVerdict::TooLarge;
    if (data.size() < 2)
        return ObdVerdict::Invalid;
    const int size = data[0];
    const int count = data[1];
    // True when exactly one of the two is zero; after this test, size == 0 also means count == 0.
    if ((size == 0) != (count == 0))
        return ObdVerdict::ZeroCount;
    // A file without data is the two counts; older files carry one byte more
    // (their readers wanted at least three). Anything else after the counts
    // is as damaged as records that do not add up.
    if (size == 0)
        return data.size() <= 3 ? ObdVerdict::Empty : ObdVerdict::Invalid;
    if (size > 63 || data.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(count) + 2)
        return ObdVerdict::Invalid;
    out.recordSize = size;
    out.recordCount = count;
    static const char kHex[] = "0123456789ABCDEF";
    for (int j = 0; j < count; ++j) {
        std::string text;
        text.reserve(static_cast<std::size_t>(size) * 2);
        for (int i = 0; i < size; ++i) {
            // The 2 skips the two counts. With size 2, the second record (j = 1) starts at byte 4.
            const std::uint8_t b = data[2 + static_cast<std::size_t>(j) * size + i];
            // High half first: the byte 0x3F gives "3F".
            text.push_back(kHex[b >> 4]);
            text.push_back(kHex[b & 0x0F]);
        }
        out.records.push_back(std::move(text));
    }
    return ObdVerdict::Records;
}

std::string EncodeOptnBoardHexText(const std::string& hex)
{
    // A digit stays, "A" to "E" become ":" to ">"; anything else, "F" and
    // lower-case letters included, becomes "?" (the value 15).
    std::string out = hex;
    for (char& c : out) {
        if (c >= '0' && c <= '9')
            continue;
        // Each result is 0x30 plus the digit's value, so its low four bits are the value: "A"
        // becomes 0x3A, ":", and "3F" becomes "3?". The length does not change.
        c = c >= 'A' && c <= 'E' ? static_cast<char>(0x30 + 10 + (c - 'A')) : '?';
    }
    return out;
}

bool ImportOptnBoardFile(const std::filesystem::path& path, const Am_Object& root, std::uint8_t& entryWidth)
{
    // Only a regular file is read, without waiting: a pipe or a device in
    // its place is refused at once. Only as much as a valid file can hold is
    // read; anything longer is refused by its size.
    const std::size_t header = CFhFileHandler::GetHeaderSize();
    std::string bytes;
    // The limit counts the header as well, because it is read along with the data and cut off
    // afterwards.
    switch (win::ReadRegularFile(path, bytes, header + kMaxOptnBoardData)) {
    case win::FileReadResult::Read: break;
    case win::FileReadResult::TooLarge: Error(IDS_OBD_TOO_LARGE); return false;
    default: Error(IDS_OBD_OPEN_FAILED); return false;
    }
    // Besides the header, the two count bytes must be there; this also keeps the iterator
    // arithmetic below within the text.
    if (bytes.size() < header + 2) {
        Error(IDS_OBD_INVALID);
        return false;
    }
    const std::vector<std::uint8_t> data(bytes.begin() + static_cast<std::ptrdiff_t>(header), bytes.end());

    ObdData parsed;
    switch (ParseOptnBoardData(data, parsed)) {
    case ObdVerdict::TooLarge: Error(IDS_OBD_TOO_LARGE); return false;
    case ObdVerdict::Invalid: Error(IDS_OBD_INVALID); return false;
    case ObdVerdict::ZeroCount: Tell(kZeroCountText); return false;
    // An empty file is no refusal: it goes on with a record count of 0 and clears the records.
    case ObdVerdict::Empty:
    case ObdVerdict::Records: break;
    }

    // Everything the replacement needs is checked before a record goes.
    const CDbRecSet records(root.Valid() ? root.Get_Part(OPTNBOARD_RECSET) : Am_Object());
    if (!records.Valid()) {
        Tell(kNoOptnBoardText);
        return false;
    }
    const Am_Object prototype = records.GetPrototype();
    // The prototype shows whether new records will have the data field, which the loop below uses
    // without a check.
    if (!prototype.Valid() || !prototype.Get_Part(OPTNBOARD_DATA).Valid()) {
        win::Log("option-board import: the option-board records have no data field 5901");
        Error(IDS_OBD_READ_FAILED);
        return false;
    }
    if (parsed.recordCount > records.GetMaxRecords()) {
        Error(IDS_OBD_TOO_LARGE);
        return false;
    }
    // Applies to an empty file too: if the set demands at least one record, clearing is refused
    // here.
    if (parsed.recordCount < records.GetMinRecords()) {
        Error(IDS_OBD_INVALID);
        return false;
    }

    const int old = records.GetNumberOfRecords();
    const Am_Object download = DownloadField(root);
    // Taken before the deletion, so that the clearing branch can tell whether the option really
    // changed.
    const bool downloadBefore = download.Valid() && download.Get(SLOT_APPLICABLE).AsBool();
    // With no old records there is nothing to delete, and the call is left out rather than made
    // with an empty range.
    if (old > 0 && !records.DeleteRecords(1, old)) {
        win::Log("option-board import: the old option-board records could not be deleted");
        Error(IDS_OBD_READ_FAILED);
        return false;
    }
    if (parsed.recordCount == 0) {
        // The download option follows the records that are left: none.
        UpdateDownloadApplicability(root, records);
        // This branch leaves entryWidth as it was, since the file has no record size to derive it
        // from.
        Tell(kClearedText);
        // Clearing records that were not there changes nothing.
        return old > 0 || (download.Valid() && download.Get(SLOT_APPLICABLE).AsBool() != downloadBefore);
    }
    records.AddRecordsAtEnd(parsed.recordCount);
    for (int j = 1; j <= parsed.recordCount; ++j) {
        const Am_Object field = records.GetRecord(j).Get_Part(OPTNBOARD_DATA);
        // Records count from 1, the parsed texts from 0. The field takes the 4-bit character form,
        // not the plain hexadecimal text.
        field.Set(SLOT_VALUE, EncodeOptnBoardHexText(parsed.records[static_cast<std::size_t>(j - 1)]));
    }
    // Two characters per byte; the largest record size, 63, gives 126, which fits the byte.
    entryWidth = static_cast<std::uint8_t>(2 * parsed.recordSize);
    UpdateDownloadApplicability(root, records);
    Tell(kImportedText);
    return true;
}

bool OnImportOptnBoard(const Am_Object& root, std::uint8_t& entryWidth)
{
    CUiExpImpFileDlg dialog(TRUE, kObdDefaultExt, kObdFileName, kObdFilter, kExpImpTemplate);
    dialog.m_ofn.Flags |= kPromptFlags;
    dialog.m_ofn.strTitle = win::LoadString(kOpenTitleId);
    // A cancelled dialog reports no change and leaves entryWidth alone.
    if (dialog.DoModal() != IDOK)
        return false;
    return ImportOptnBoardFile(dialog.GetPath(), root, entryWidth);
}

std::uint8_t GetOptnBoardTypeByte(const CcgQelUp& image)
{
    CcgImageBlockInfo info;
    // A header address of 0 counts as an absent block, like a failed lookup, and gives the default
    // 2.
    if (!image.HasImage() || !image.GetBlockInfo(CcgBlockID(2, 5), info) || info.headerAddress == 0)
        return 2;
    return image.GetByte(info.headerAddress + 5);
}

void OnDebugBlastToRadio(CudcDrQelDoc& doc, const std::filesystem::path& folder)
{
    std::error_code ec;
    // The error-code overload does not throw when the current directory cannot be found; the path
    // is then empty and the bare file name is used.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::current_path(ec) : folder;
    const std::filesystem::path path = dir / "hardware.bin";
    // A pipe or a device in its place is refused, not waited on.
    std::string text;
    const win::FileReadResult read = win::ReadRegularFile(path, text, CFhFileHandler::kMaxImageDataSize);
    // TooLarge is not in this list: the file was found, so it is reported below as a damaged
    // image.
    if (read == win::FileReadResult::Missing || read == win::FileReadResult::Failed ||
        read == win::FileReadResult::NotAFile || read == win::FileReadResult::Busy) {
        Tell("Не удалось открыть файл " + fhPathText(path) + ".");
        return;
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());

    // The file goes to the radio whole: it must at least be an image the
    // program can read.
    CcgQelUp check;
    std::string error;
    // The order matters: a file that is too large or empty never reaches LoadImage, so error stays
    // empty and the general damaged-image text is shown. The loaded object serves only as a test;
    // the radio gets the bytes as read.
    if (read == win::FileReadResult::TooLarge || bytes.empty() || !check.LoadImage(bytes, error)) {
        Error(error.empty() ? cgDamagedImageText("файл " + fhPathText(path)) : error);
        return;
    }
    // Needed before the question, which names the port.
    const std::string port = dev::GetPortSetting();
    if (port.empty()) {
        Error("Последовательный порт не задан. Укажите порт, к которому подключена радиостанция.");
        return;
    }
    const std::string question = "Записать образ из файла " + fhPathText(path) + " в радиостанцию на порту " + port +
                                 "?\nБлок параметров радиостанции будет заменён содержимым файла.";
    // The second button, Cancel, is the default, so pressing Enter at once writes nothing.
    if (win::MessageBox(question, {}, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK)
        return;
    const int written = doc.WriteCpWithoutVerifyToDevice(doc.GetAppGuid(), bytes, 1, 1, "03.00", 0);
    Tell(written ? "Запись выполнена" : "Сбой");
}
