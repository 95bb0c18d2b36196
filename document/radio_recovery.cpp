/*
 * Finds out whether the attached radio reports a damaged codeplug and, if the user agrees, writes
 * a standard one to it. OfferRadioRecovery is the way in: it reads the status byte, asks through
 * the installed prompt or the dialog, and hands a restore to RecoverRadioWithSample. That function
 * collects model, identity and sometimes version from the radio into a SampleKey, looks for one
 * matching file, checks its image against the same key and passes the read-write bytes to the
 * radio writer. The queries share the program's single CRadioQuery object, whose reply lasts only
 * until the next query, so each helper copies what it needs before returning. Nothing is written
 * until every earlier step has succeeded.
 */
#include "document/radio_recovery.h"

#include <algorithm>
#include <cctype>

#include "document/doc_versions.h"
#include "document/radio_query.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/dev/radio_writer.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

// A namespace-scope const object has internal linkage by default. The extern declarations in the
// header included above give this definition, and the two after it, a name other files can link
// to.
const char* const kRecoverySampleUnfitText =
    "Сбой восстановления - Стандартный блок параметров для данной радиостанции повреждён или не подходит к ней!\n"
    "Попробуйте переустановить программу Gim\nили обратитесь за помощью в Службу поддержки Orvanta!";
const char* const kRecoveryWriteFailedText =
    "Сбой восстановления - Не удалось записать стандартный блок параметров в радиостанцию!\n"
    "Обратитесь за помощью в Службу поддержки Orvanta!";

// Models whose standard codeplug differs by parameter-block version.
const char* const kVersionedSampleModels[4] = {"TP25LDC9AA", "TP45LDC9AA", "TM25LDC9AA", "TM45LDC9AA"};

namespace {

// Shown only after the writer returned status 1. Even then the text asks the user to check the
// radio, because a completed write is all that the program knows.
const char* const kDoneText =
    "Программа Gim завершила восстановление радиостанции. Убедитесь, что восстановление прошло успешно.\n"
    "Если радиостанция по-прежнему неисправна, обратитесь за помощью в Службу поддержки Orvanta!";
const char* const kNoRadioInfoText =
    "Сбой восстановления - Не удалость получить необходимую информацию о радиостанции!\n"
    "Обратитесь за помощью в Службу поддержки Orvanta!";
const char* const kNoSampleText =
    "Сбой восстановления - Не удалось найти стандартный блок параметров для данной радиостанции!\n"
    "Попробуйте переустановить программу Gim\nили обратитесь за помощью в Службу поддержки Orvanta!";
const char* const kBatteryText =
    "Убедитесь, что аккумулятор радиостанции не разряжен! \nЩелкните \"OK\" для продолжения, \"Отмена\" для выхода.";
const char* const kNoteText =
    "Замечание: эта функция восстановления не реанимирует радиостанцию, если повреждены параметры настройки. \n"
    "Если попытка восстановления не приведет к положительному результату, радиостанцию необходимо будет "
    "направить в сервис-центр для профессионального ремонта.";

// Every entry must be exactly two characters long: ModelNumberWithoutRegion compares two
// characters and cuts off two.
const char* const kRegionPrefixes[5] = {"LA", "LB", "LC", "LM", "LP"};

// Where the read-write region starts in the radio's memory.
constexpr int kRadioRwAddress = 768;
// The data part of a codeplug file: the format version, the read-only
// region, then the read-write region.
constexpr std::size_t kSampleSkip = 133;

// Removes blanks and tabs at both ends only; line breaks and blanks inside the text stay.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // A text of nothing but blanks has no first character to keep; going on with npos would make
    // substr throw.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    // Both positions are inclusive, hence the + 1: for " AB " first is 1 and last is 2, which
    // gives a length of 2.
    return text.substr(first, last - first + 1);
}

// Changes only the letters a to z and does not depend on the locale, so the bytes of other
// alphabets pass through unchanged. Model and identity comparisons rely on both sides having gone
// through here.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Reply bytes first .. last as characters; a zero byte adds nothing.
std::string ReplyChars(const std::uint8_t* reply, std::size_t first, std::size_t last)
{
    // A zero byte is skipped and does not end the text: the bytes 'A', 0, 'B' give "AB". Both
    // bounds are inclusive and must lie within the 64-byte reply.
    std::string text;
    for (std::size_t i = first; i <= last; ++i)
        if (reply[i] != 0)
            text.push_back(static_cast<char>(reply[i]));
    return text;
}

// The raw reply of a request, or null; an exception counts as no reply.
const std::uint8_t* RawReply(int request)
{
    // The pointer belongs to the shared query object and is overtaken by the next request, so a
    // caller must copy the bytes it wants before asking the radio anything else.
    try {
        CRadioQuery* query = GetRadioQuery();
        query->QueryRadio(request);
        return query->GetReply();
    } catch (...) {
        return nullptr;
    }
}

// The default prompt, used while no other is installed. It turns the dialog's radio-button index
// into the choice.
class DialogPrompt final : public IRadioRecoveryPrompt {
public:
    bool Ask(int& choice) override
    {
        // The template is registered on first need, so the dialog can be shown even if nobody
        // called RegisterRadioRecoveryResources beforehand.
        if (!win::FindDialog(IDD_RADIO_RECOVERY))
            RegisterRadioRecoveryResources();
        CRadioRecoveryDlg dialog;
        if (dialog.DoModal() != IDOK)
            return false;
        choice = dialog.m_nChoice;
        return true;
    }
};

// Returns a reference to the pointer itself, so that SetRadioRecoveryPrompt can assign through it;
// the function-local static exists from the first call on, whatever the order of start-up.
IRadioRecoveryPrompt*& InstalledPrompt()
{
    static IRadioRecoveryPrompt* prompt = nullptr;
    return prompt;
}

IRadioRecoveryPrompt& Prompt()
{
    static DialogPrompt dialogPrompt;
    IRadioRecoveryPrompt* installed = InstalledPrompt();
    return installed ? *installed : dialogPrompt;
}

void Error(const std::string& text) { win::MessageBox(text, {}, MB_OK | MB_ICONERROR); }

// A sample file of the folder: its path and its name's parts.
struct SampleFile {
    std::filesystem::path path;
    SampleKey key;
};

// The "samples" folder of the program folder (its name in any case).
std::filesystem::path SamplesFolder()
{
    // The plain name is tried first. The scan for another spelling, such as "Samples", matters on
    // file systems that tell upper from lower case. File-system errors end in an empty path, which
    // ListSampleFiles turns into an empty list.
    const std::filesystem::path program = win::ProgramFolder();
    std::error_code ec;
    if (std::filesystem::is_directory(program / "samples", ec))
        return program / "samples";
    for (std::filesystem::directory_iterator it(program, ec), end; !ec && it != end; it.increment(ec))
        if (Lower(it->path().filename().string()) == "samples" && it->is_directory(ec))
            return it->path();
    return {};
}

std::vector<SampleFile> ListSampleFiles()
{
    std::vector<SampleFile> files;
    const std::filesystem::path folder = SamplesFolder();
    if (folder.empty())
        return files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // An entry whose type cannot be read counts as no regular file and is passed over, while
        // the walk goes on with the next one.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc))
            continue;
        const std::string name = it->path().filename().string();
        // Five characters are the shortest usable name, one before ".cpg" as in "a.cpg". The size
        // test also keeps the subtraction of 4 from wrapping below zero.
        if (name.size() < 5 || Lower(name.substr(name.size() - 4)) != ".cpg")
            continue;
        const std::string base = Trim(name.substr(0, name.size() - 4));
        if (base.empty())
            continue;
        files.push_back({it->path(), SplitSampleName(base)});
    }
    // The file system's order is no order at all: sort, so that the same
    // folder always gives the same answer.
    std::sort(files.begin(), files.end(), [](const SampleFile& a, const SampleFile& b) { return a.path < b.path; });
    return files;
}

// Only the file's model is ever cut, never the radio's: a file model "TP25LDC9AA1" fits the radio
// model "TP25LDC9AA" when cutModel is set. Identity and version must be equal either way, so a
// radio key without a version fits only a file name without one.
bool SameKey(const SampleKey& file, const SampleKey& radio, bool cutModel)
{
    const std::string model = cutModel && file.model.size() > 10 ? file.model.substr(0, 10) : file.model;
    return !model.empty() && model == radio.model && file.identity == radio.identity && file.version == radio.version;
}

// The comparison is exact, so the model must already be in upper case and free of its region
// prefix.
bool IsVersionedModel(const std::string& model)
{
    for (const char* m : kVersionedSampleModels)
        if (model == m)
            return true;
    return false;
}

} // namespace

void RegisterRadioRecoveryResources()
{
    win::RegisterStrings({
        {IDS_RECOVERY_DONE, kDoneText},
        {IDS_RECOVERY_NO_RADIO_INFO, kNoRadioInfoText},
        {IDS_RECOVERY_NO_SAMPLE, kNoSampleText},
        {IDS_RECOVERY_BATTERY, kBatteryText},
        {IDS_RECOVERY_NOTE, kNoteText},
    });
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = IDD_RADIO_RECOVERY;
    t.caption = "Восстановление радиостанции";
    t.cx = 305;
    t.cy = 183;
    t.fontName = "Microsoft Sans Serif";
    t.fontSize = 8;
    // The order of the three radio buttons must follow RadioRecoveryChoice, since the dialog
    // reports the choice as an index. WS_GROUP on the first button starts the group, and WS_GROUP
    // on the static control behind them ends it.
    t.items = {
        DefPushButton("OK", IDOK, 126, 155, 50, 14),
        Label("Блок параметров радиостанции поврежден. Вы можете:", IDC_RECOVERY_LABEL, 56, 19, 227, 17),
        Radio("Попытаться восстановить радиостанцию \nсо стандартным блоком параметров.", IDC_RECOVERY_RESTORE, 62, 38,
              178, 19, BS_AUTORADIOBUTTON | BS_MULTILINE | WS_GROUP | WS_TABSTOP),
        Radio("Продолжить без восстановления.", IDC_RECOVERY_CONTINUE, 62, 59, 167, 10),
        Radio("Выйти без восстановления.", IDC_RECOVERY_EXIT, 62, 74, 141, 10),
        Control("", win::IDC_STATIC, "Static", SS_BITMAP | WS_GROUP, 20, 11, 36, 30),
        Icon(3011, win::IDC_STATIC, 26, 88),
        Edit(IDC_RECOVERY_NOTE, 61, 94, 237, 56, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | WS_GROUP),
    };
    win::RegisterDialog(t);
}

// The note is set here because the first data exchange copies m_strNote into the read-only edit
// field when the dialog opens.
CRadioRecoveryDlg::CRadioRecoveryDlg(CWnd* parent) : CDialog(IDD_RADIO_RECOVERY, parent), m_strNote(kNoteText) {}

void CRadioRecoveryDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Runs in both directions: it checks the button for m_nChoice on opening and stores the index
    // of the checked one on OK, 0 for restore, 1 for continue and 2 for exit.
    DDX_Radio(dx, IDC_RECOVERY_RESTORE, m_nChoice);
    DDX_Text(dx, IDC_RECOVERY_NOTE, m_strNote);
}

// Only the pointer is kept, so the prompt must live until another one or nullptr is installed.
void SetRadioRecoveryPrompt(IRadioRecoveryPrompt* prompt) { InstalledPrompt() = prompt; }

// A radio that does not answer the status request counts as needing no recovery, so the read or
// write goes on and nothing is asked.
RecoveryOffer OfferRadioRecovery()
{
    if (IsRadioRecoveryNeeded() == 0)
        return RecoveryOffer::Continue;
    int choice = kRecoveryRestore;
    if (!Prompt().Ask(choice))
        return RecoveryOffer::Stop;
    switch (choice) {
    case kRecoveryExit:
        return RecoveryOffer::Stop;
    case kRecoveryRestore:
        if (win::MessageBox(kBatteryText, {}, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return RecoveryOffer::Stop;
        // RecoverRadioWithSample has already shown a message for each of its failures, so only
        // success is reported here.
        if (RecoverRadioWithSample() == 1)
            win::MessageBox(kDoneText, {}, MB_OK | MB_ICONWARNING);
        return RecoveryOffer::Stop;
    default:
        return RecoveryOffer::Continue;
    }
}

int IsRadioRecoveryNeeded()
{
    std::uint8_t status = 0;
    if (!QueryRadioStatusByte(status))
        return 0;
    // Only bit 0x02 counts: a status of 0x06 gives 1, a status of 0x05 gives 0.
    return (status & 0x02) != 0 ? 1 : 0;
}

int QueryRadioStatusByte(std::uint8_t& out)
{
    out = 0;
    const std::uint8_t* reply = RawReply(CRadioQuery::kRawStatus);
    if (!reply)
        return 0;
    out = reply[3];
    return 1;
}

int QueryRadioModelNumber(std::string& out)
{
    out.clear();
    const std::uint8_t* reply = RawReply(CRadioQuery::kRawModelNumber);
    if (!reply)
        return 0;
    // The prefix goes before the blanks do, as it is looked for at the very start: "LATP25LDC9AA
    // " becomes "TP25LDC9AA". An answer of zeros or blanks still returns 1 with an empty text,
    // which is why RecoverRadioWithSample tests the model for emptiness too.
    out = Trim(ModelNumberWithoutRegion(ReplyChars(reply, 5, 20)));
    return 1;
}

int QueryRadioIdText(std::string& out)
{
    out.clear();
    const std::uint8_t* reply = RawReply(CRadioQuery::kRawIdText);
    if (!reply)
        return 0;
    out = Trim(ReplyChars(reply, 7, 16));
    return 1;
}

int QueryRadioVersionNumber(std::string& out)
{
    out.clear();
    const std::uint8_t* reply = RawReply(CRadioQuery::kRawVersion);
    if (!reply)
        return 0;
    // The byte becomes a decimal number without leading zeros: 5 gives "5", which fits a sample
    // name ending in "_5" but not one ending in "_05".
    out = std::to_string(reply[7]);
    return 1;
}

// Cuts at most one prefix and compares in upper case only; a number shorter than two characters
// comes back unchanged.
std::string ModelNumberWithoutRegion(const std::string& number)
{
    if (number.size() >= 2)
        for (const char* prefix : kRegionPrefixes)
            if (number.compare(0, 2, prefix) == 0)
                return number.substr(2);
    return number;
}

// "tp25ldc9aa_ab_1" gives model "TP25LDC9AA", identity "AB" and version "1". A third "_" is not a
// separator and stays in the version. Without any "_" the whole text is the model and the other
// parts stay empty.
SampleKey SplitSampleName(const std::string& name)
{
    const std::string text = Upper(Trim(name));
    SampleKey key;
    const auto first = text.find('_');
    key.model = text.substr(0, first);
    if (first == std::string::npos)
        return key;
    const std::string rest = text.substr(first + 1);
    const auto second = rest.find('_');
    key.identity = rest.substr(0, second);
    if (second != std::string::npos)
        key.version = rest.substr(second + 1);
    return key;
}

int FindSampleCodeplugFile(const SampleKey& wanted, std::filesystem::path& path)
{
    path.clear();
    SampleKey key{Upper(Trim(wanted.model)), Upper(Trim(wanted.identity)), Upper(Trim(wanted.version))};
    if (key.model.empty())
        return 0;
    const std::vector<SampleFile> files = ListSampleFiles();
    // The exact pass comes first, so a file with the full model name wins over one that fits only
    // after the cut. Two hits in the exact pass end the search at once; the second pass is not
    // tried as a way out.
    for (bool cutModel : {false, true}) {
        std::vector<const SampleFile*> matches;
        for (const SampleFile& file : files)
            if (SameKey(file.key, key, cutModel))
                matches.push_back(&file);
        if (matches.size() > 1) {
            // Two samples for one radio (names that differ only in case): we
            // cannot tell which one is meant, and write neither.
            win::Log("radio recovery: more than one sample file fits " + key.model + "_" + key.identity +
                     (key.version.empty() ? "" : "_" + key.version));
            return 0;
        }
        if (matches.size() == 1) {
            path = matches.front()->path;
            return 1;
        }
    }
    return 0;
}

int FindSampleCodeplugFile(const std::string& name, std::filesystem::path& path)
{
    return FindSampleCodeplugFile(SplitSampleName(name), path);
}

int ReadSampleCodeplugFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, const SampleKey* expect)
{
    bytes.clear();
    CFhHeader header;
    std::vector<std::uint8_t> data;
    std::string error;
    if (!CFhFileHandler::Read(path, CFhFileHandler::FH_CODEPLUG, header, data, error)) {
        win::Log("radio recovery: " + error);
        return 0;
    }
    // The size is tested first, since the comparison reads five bytes. More than 133 bytes also
    // means at least one byte to write and, with the five version characters removed, an image of
    // at least 129 bytes, which keeps the fixed offsets used below in range.
    if (data.size() <= kSampleSkip || std::string(data.begin(), data.begin() + 5) != GetCodeplugFormatVersion()) {
        win::Log("radio recovery: the sample " + fhPathText(path) + " holds no codeplug");
        return 0;
    }
    if (expect) {
        auto refuse = [&](const std::string& why) {
            win::Log("radio recovery: the sample " + fhPathText(path) + " " + why);
            return 0;
        };
        // The image begins after the five version characters, so image byte 0 is data byte 5, and
        // the region written from data byte 133 starts at image byte 128.
        std::vector<std::uint8_t> image(data.begin() + 5, data.end());
        CcgQelUp up;
        if (!up.LoadImage(image, error))
            return refuse("is damaged: " + error);
        // The size is stored high byte first: 0x04 and 0x80 mean 1152 bytes. A file cut short or
        // with bytes appended fails the comparison.
        const std::size_t total = (static_cast<std::size_t>(image[62]) << 8) | image[63];
        if (total != image.size())
            return refuse("is not a whole codeplug (its size field says " + std::to_string(total) + " bytes, it holds " +
                          std::to_string(image.size()) + ")");
        if (up.GetVectorBlock().GetCount() == 0)
            return refuse("holds no read-write blocks");
        std::string model;
        for (std::size_t i = 12; i <= 27 && image[i] != 0; ++i)
            model.push_back(static_cast<char>(image[i]));
        // Brought to the same form as the radio's model, without prefix, blanks or lower case, so
        // that the contents are compared and not just the file's name.
        model = Upper(Trim(ModelNumberWithoutRegion(Trim(model))));
        if (model != Upper(Trim(expect->model)))
            return refuse("is for model " + model);
        const int version = VersionFromBcdByte(image[30]);
        if (GetSupportedVersion(version) == 255)
            return refuse("has the unsupported version byte " + std::to_string(image[30]));
        if (!expect->version.empty() && std::to_string(version) != Trim(expect->version))
            return refuse("has version " + std::to_string(version));
    }
    // Filled only after every check has passed, so a refused file leaves bytes empty.
    bytes.assign(data.begin() + kSampleSkip, data.end());
    return 1;
}

int RecoverRadioWithSample()
{
    std::string model;
    std::string identity;
    // Without the radio's own model and identity nothing can be matched
    // exactly: a radio that does not tell them gets nothing written.
    if (!QueryRadioModelNumber(model) || model.empty() || !QueryRadioIdText(identity)) {
        Error(kNoRadioInfoText);
        return 0;
    }
    SampleKey key{Upper(model), Upper(identity), {}};
    // Only these models have the version in their key. For the others it stays empty and a sample
    // whose name carries a version is not matched.
    if (IsVersionedModel(key.model)) {
        if (!QueryRadioVersionNumber(key.version)) {
            Error(kNoRadioInfoText);
            return 0;
        }
    }
    std::filesystem::path path;
    if (!FindSampleCodeplugFile(key, path)) {
        Error(kNoSampleText);
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadSampleCodeplugFile(path, bytes, &key)) {
        Error(kRecoverySampleUnfitText);
        return 0;
    }
    // Starts at 0, so anything but a 1 set by the writer is reported as a failure.
    int status = 0;
    WriteToRadio(GetPortNumber(), kRadioRwAddress, bytes, status);
    if (status != 1)
        Error(kRecoveryWriteFailedText);
    return status;
}

std::string GetProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path folder = win::ProgramFolder();
    if (folder.empty())
        return {};
    std::string text = folder.string();
    // The folder is known not to be empty here, so back() has a character to read.
    if (text.back() != '/')
        text.push_back('/');
    return text;
}

int GetPortNumber()
{
    const std::string name = dev::GetPortSetting();
    // Only a "COMn" setting has a number; any other setting (a device path)
    // gives 0, and the writer takes the setting itself, so a number never
    // leads to another port than the user's.
    if (name.size() <= 3 || Upper(name.substr(0, 3)) != "COM")
        return 0;
    int number = 0;
    // Reading stops at the first character that is no digit: "COM12" gives 12 and "COM3x" gives 3.
    // The limit keeps the number at 999999 or less, so a long row of digits cannot overflow the
    // int.
    for (std::size_t i = 3; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && number < 100000; ++i)
        number = number * 10 + (name[i] - '0');
    return number;
}

std::string GetFileExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    return path.substr(dot + 1);
}
