/*
 * Decides whether the open codeplug may be written to the radio whose image was just read, and
 * bends the document to that radio where it can. CheckBeforeDeviceWrite reads versions, password,
 * identity and keypad out of the image, then compares model, properties, band and version in that
 * order, since each compare leaves flags in the members that the later ones use. When the radio
 * differs but can hold the document, Adapt changes the database for the write.
 * UpdateDbAfterDeviceRead must then run before the next check, which drops the saved values.
 * VerifyDeviceIdentity needs the serial number the check has read.
 */
#include "document/write_checks.h"

#include "platform/win/codepage.h"
#include "document/doc_call_trace.h"

#include <cmath>
#include <cstdio>

#include "common/doc_state.h"
#include "document/doc_commands.h"
#include "document/radio_query.h"
#include "document/radio_recovery.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/db/db.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "radiocfg/radiocfg.h"
#include "tones/tones.h"

namespace {

// Parts and fields read or written.
enum : Am_Slot_Key {
    RADCFG = 4100,
    RADCFG_MIC_KEYPAD = 4109,
    CNVPER = 4200,
    CNVPER_RX = 4216,
    CNVPER_TX = 4217,
    CNVBTN = 4400,
    CNVBTN_KNOB = 4401,
    LTRBTN = 4500,
    LTRBTN_KNOB = 4501,
    LTRPER = 5100,
    LTRSITE = 5300,
    LTRSITE_RPTR = 5301,
    RPTR_RX = 5314,
    RPTR_TX = 5315,
    ZONES = 5400,
    ZONE_CHANNELS = 5401,
    RADINFO = 6301,
    RADINFO_MODEL_NUMBER = 6303,
    RADINFO_BASE = 6308,
    RADINFO_LOW = 6309,
    RADINFO_HIGH = 6310,
    RADINFO_BAND_LIST = 6314,
    RADINFO_MAIN_VERSION = 6336,
    RADINFO_ADD_VERSION = 6337,
};

// The readers take serial number, model, band and original version from (0,0), the properties
// entry from (0,1), the latest version from (1,0), and keypad and password from (1,1).
const CcgBlockID kInfoBlock(0, 0), kMdfBlock(0, 1), kVersionBlock(1, 0), kRadCfgBlock(1, 1);
constexpr unsigned kMdfImageOffset = 91;
// The compares look at bytes 0 to 8, so the short entry is just long enough for them; nothing
// shorter may be used.
constexpr std::size_t kLongEntry = 14, kShortEntry = 9;

// The number in the text tells which group of reads failed, so a reader should keep using its own
// text.
const char* const kErrorReading2 = "Ошибка 2 \n\nОшибка считывания из радиостанции.";
const char* const kErrorReading3 = "Ошибка 3 \n\nОшибка считывания из радиостанции.";
const char* const kErrorSerial4 = "Ошибка 4 \n\nОшибка считывания серийного номера.";
const char* const kErrorModel4 = "Ошибка 4 \n\nОшибка считывания номера модели.";
const char* const kErrorReading4 = "Ошибка 4 \n\nОшибка считывания из радиостанции.";
const char* const kErrorKeypad5 = "Ошибка 5\n\nОшибка считывания из радиостанции.";

// KnobIsContinuous compares these letter by letter with the knob field's value, so they must stay
// identical to the texts the database holds; a changed abbreviation would make a continuous knob
// count as a different one.
const char* const kKnobContinuous1 = "Выбор канала (непрерывн.)";
const char* const kKnobContinuous2 = "Выбр. канал (непрерывн.)";

// Slots of the model-properties entry that ApplyModelPropsToDb writes.
const Am_Slot_Key kAppliedProps[] = {
    4301, 4302, 4305, 4306, 4307, 4324, 4325, 4316, 4326, 4318, 4330, 4317,
    4320, 4327, 4322, 4323, 4328, 4331, 4332, 4333, 4334, 4336, 4335,
};

void ReaderError(const char* text) { win::MessageBox(text, {}, MB_OK | MB_ICONERROR); }

// A message of this file's string table (registered on first need).
std::string Message(UINT id);
void Show(UINT id, unsigned type, unsigned help = 0) { win::MessageBox(Message(id), {}, type, help); }
int Ask(UINT id, unsigned type) { return win::MessageBox(Message(id), {}, type); }

// 0x15 gives 15. A nibble above 9 is not refused: 0x1F gives 1 * 10 + 15 = 25, and DecimalText
// follows the same arithmetic.
int Decimal(std::uint8_t bcd) { return (bcd >> 4) * 10 + (bcd & 0x0F); }

// The added 3 keeps the result in 0..2 for negative versions too. Version 15 gives 0, 16 gives 1,
// 17 gives 2, and the -1 of an unreadable version gives 2.
int Family(int version) { return ((version % 3) + 3) % 3; }

// The number a version text of two-digit BCD stands for, read as the radio's
// byte is read: each character is the nibble the pack writes for it, so that
// a version byte with nibbles above 9 gives the same number on both sides.
int DecimalText(const std::string& text)
{
    int value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<int>(cgEncodeChar(CG_CHAR_TYPE_NIBBLE, static_cast<unsigned char>(c)));
    return value;
}

// No tracking block and no radio configuration: a radio never programmed.
bool IsNeverProgrammed(const CcgQelUp& image)
{
    // Both blocks must be missing. With only one of them gone the radio counts as programmed, and
    // the reader that needs the missing block reports the error.
    CcgImageBlockInfo info;
    return !image.GetBlockInfo(kVersionBlock, info) && !image.GetBlockInfo(kRadCfgBlock, info);
}

// The rule of the long (0,1) entry applied to a version.
bool HasLongMdfEntry(int version)
{
    // ModelCpVerHasLongMdfEntry takes no argument and judges the current model, so a stand-alone
    // set of capabilities with just this version is made current while the question is asked. The
    // return expression is evaluated before the scope object is destroyed.
    ModelCaps caps;
    caps.origCpVer = static_cast<std::uint8_t>(version);
    ScopedCurrentModelCaps scope(caps);
    return ModelCpVerHasLongMdfEntry();
}

// The frequencies compared here are computed from steps of 0.005 and 0.025, so 5e-7 absorbs
// floating-point rounding while a difference of one real step is still seen.
bool Same(double a, double b) { return std::fabs(a - b) < 5e-7; }
// Both limits belong to the range, with the same tolerance as Same, so a frequency exactly on the
// band edge is accepted.
bool Inside(double v, double low, double high) { return v >= low - 5e-7 && v <= high + 5e-7; }

// A missing object or field gives an empty value, which lets callers chain Part and FieldValue
// without testing each step.
Am_Value FieldValue(const Am_Object& object, Am_Slot_Key key)
{
    if (!object.Valid())
        return Am_Value();
    const Am_Object field = object.Get_Part(key);
    return field.Valid() ? field.Get(SLOT_VALUE) : Am_Value();
}

// List indexes count from 1 here, so 0 stands for a missing object or field. Whoever needs the
// radio's number for the choice subtracts 1, as EncodeDocModelProps and CheckBandCompat do.
int FieldIndex(const Am_Object& object, Am_Slot_Key key)
{
    if (!object.Valid())
        return 0;
    const Am_Object field = object.Get_Part(key);
    return field.Valid() ? field.Get(SLOT_LIST_INDEX).AsInt() : 0;
}

// Writing to a missing object or field does nothing and is not reported, so a caller cannot tell
// from here whether the value was stored.
void SetFieldValue(const Am_Object& object, Am_Slot_Key key, const Am_Value& value)
{
    if (!object.Valid())
        return;
    const Am_Object field = object.Get_Part(key);
    if (field.Valid())
        field.Set(SLOT_VALUE, value);
}

// The text of a field's value (empty when there is none).
std::string Text(const Am_Value& value) { return value.Valid() ? value.AsString() : std::string(); }

// A text of image bytes up to the first zero.
std::string ImageText(const CcgQelUp& image, unsigned index, unsigned count)
{
    // Reads at most `count` bytes, so a text that fills its whole field needs no closing zero.
    // `index` is an image index that the caller has already located.
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t b = image.GetByte(index + i);
        if (b == 0)
            break;
        text.push_back(static_cast<char>(b));
    }
    return text;
}

// The first ten characters of a model number after its region prefix.
std::string ModelKey(const std::string& number)
{
    // Only these ten characters take part in the model compare: two numbers that differ in the
    // region prefix, or after the tenth character, count as the same model.
    return ModelNumberWithoutRegion(number).substr(0, 10);
}

// Shared by all CWriteChecks objects and kept for the whole run of the program; it moves on only
// when a check accepts a write.
int g_writeCounter = 1;

IRadioPasswordPrompt*& Prompt()
{
    // A local static is initialised on first use, so the prompt can be installed from other
    // start-up code whatever the order of static initialisation.
    static IRadioPasswordPrompt* prompt = nullptr;
    return prompt;
}

std::string Message(UINT id)
{
    // Show and Ask go through here, so no caller has to register the strings before the first
    // message.
    if (!win::HasString(id))
        RegisterWriteCheckStrings();
    return win::LoadString(id);
}

} // namespace

void RegisterWriteCheckStrings()
{
    win::RegisterStrings({
        {IDS_WRITE_NEED_PASSWORD, "Для программирования радиостанции\n необходимо правильно ввести пароль!"},
        {IDS_WRITE_ENTRY_LONGER, "Не удается запрограммировать радиостанцию.\n\nАрхивный файл не соответствует "
                                 "структуре блока параметров, поддерживаемой радиостанцией-получателем."},
        {IDS_WRITE_UNSUPPORTED, "Не удается запрограммировать радиостанцию.\n\nОдна или более функций не "
                                "поддерживаются радиостанцией-получателем."},
        {IDS_WRITE_FREQ_OUTSIDE, "Не удается запрограммировать радиостанцию.\n\nДиапазон частот в архивном файле "
                                 "выходит за рамки диапазона частот радиостанции-получателя."},
        {IDS_WRITE_MAIN_VERSION, "Не удается запрограммировать радиостанцию.\n\nОсновная версия блока параметров в "
                                 "архивном файле не совпадает с версией в радиостанции-получателе."},
        {IDS_WRITE_UPDATED_COPY,
         "Программирование будет выполнено, но…\n\nРадиостанция-получатель будет запрограммирована \nОБНОВЛЕННОЙ "
         "версией данного архивного файла, и программные \nнастройки радиостанции-получателя не будут "
         "соответствовать \nпервоначальному содержимому файла-источника."},
        {IDS_WRITE_BAND_MISMATCH, "Не удается запрограммировать радиостанцию.\n\nНе совпадают диапазоны частот!"},
        {IDS_WRITE_ARCHIVE_NEWER,
         "Программирование будет выполнено, но…\n\nАрхивный файл новее, чем программируемая радиостанция. "
         "\nРадиостанция-получатель может поддерживать \nне все функции архивного файла."},
        {IDS_WRITE_ARCHIVE_OLDER,
         "Не удается запрограммировать радиостанцию.\n\nВерсия архивного файла является устаревшей для "
         "радиостанции-получателя.\n\nДля программирования радиостанции необходимо, чтобы версия архивного файла "
         "поддерживалась радиостанцией-получателем."},
        {IDS_WRITE_MODEL_MISMATCH, "Не удается запрограммировать радиостанцию.\n\nНе совпадает номер модели!"},
        {IDS_WRITE_KEYPAD_MISSING,
         "Программирование будет выполнено, но…\n\nВ архивном файле предусмотрена поддержка функций клавиатуры. "
         "\nРадиостанция-получатель не поддерживает эти функции.\n\nЧтобы пользоваться функциями клавиатуры \nи "
         "сопутствующими функциями, дополните радиостанцию клавиатурой, \nподготовьте обновление в Gim и "
         "перепрограммируйте радиостанцию."},
        {IDS_WRITE_KEYPAD_UNUSED,
         "Программирование будет выполнено, но…\n\nВ архивном файле не предусмотрена поддержка функций "
         "клавиатуры. \nРадиостанция-получатель поддерживает эти функции.\n\nРадиостанция-получатель продолжит "
         "поддерживать функции клавиатуры."},
        {IDS_WRITE_KNOB_TALKGROUP,
         "Опция \"Назначение разг. групп для повор. ручки\" доступна, \nтолько если в поле \"Поворотная ручка\" "
         "выбрана опция \nВыбор канала (непрерывн.) или Выбр. канал (непрерывн.)."},
        {IDS_WRITE_EMER_REVERT_CNV,
         "\"В поле \"Экстренная базовая персональность\" Zuv выбрана \nопция \"Без базового\", но некоторые "
         "конвенциональные \nперсональности не поддерживают Zuv-передачи. \n\nЛибо выберите экстренную базовую "
         "персональность, \nлибо задайте систему передачи Zuv для всех конвенциональных \nперсональностей, чтобы "
         "обеспечить использование всех каналов в экстренном режиме. \n\nТекущую конфигурацию рекомендуется "
         "изменить, так как она может \nпривести к потенциально опасным ситуациям при эксплуатации радиостанции. "
         "\n\n\n                Программирование радиостанции будет отменено."},
        {IDS_WRITE_EMER_REVERT_LTR,
         "\"В поле \"Экстренная базовая персональность\" Zuv выбрана \nопция \"Без базового\", но некоторые "
         "конвенциональные \nи/или LTR-персональности не поддерживают Zuv-передачи. \n\nЛибо выберите экстренную "
         "базовую персональность, либо задайте \nсистему передачи Zuv для всех конвенциональных и "
         "LTR-персональностей, чтобы обеспечить \nиспользование всех каналов в экстренном режиме. \n\nТекущую "
         "конфигурацию рекомендуется изменить, так как она может \nпривести к потенциально опасным ситуациям при "
         "эксплуатации радиостанции. \n\n\n                Программирование радиостанции будет отменено."},
    });
}

// Keeps the bare pointer and does not own it: the prompt must outlive its installation, or be
// replaced by nullptr before it is destroyed.
void SetRadioPasswordPrompt(IRadioPasswordPrompt* prompt) { Prompt() = prompt; }
IRadioPasswordPrompt* GetRadioPasswordPrompt() { return Prompt(); }

// The leading :: picks the free function of the same name; without it the method would call itself
// without end.
void CWriteCheckHost::PreparePhoneListForPack()
{
    NoteDocCall("PreparePhoneListForPack");
    ::PreparePhoneListForPack();
}
void CWriteCheckHost::PrepareVoiceStorForPack()
{
    NoteDocCall("PrepareVoiceStorForPack");
    ::PrepareVoiceStorForPack();
}
void CWriteCheckHost::WriteSummaryTextFiles() { ::WriteSummaryTextFiles(); }

// Without a prompt the answer is "not accepted", so a radio that demands a password is refused
// rather than written unasked.
bool CWriteCheckHost::AskRadioPassword(const std::string& expectedPassword)
{
    IRadioPasswordPrompt* prompt = GetRadioPasswordPrompt();
    if (!prompt) {
        win::Log("write check: no password prompt is installed; the radio's password cannot be asked");
        return false;
    }
    return prompt->Verify(expectedPassword);
}

std::string CWriteCheckHost::QueryRadioIdentity()
{
    CRadioQuery* query = GetRadioQuery();
    query->QueryIdentityText(CRadioQuery::kIdentitySerial);
    return query->GetIdentityText();
}

// Gives the full count, whereas the check hands out only its low 8 bits in `o2`; the two differ
// from 256 on.
int CWriteChecks::WriteCounter() { return g_writeCounter; }

// Without a database this gives an invalid object, which FieldValue, FieldIndex and SetFieldValue
// all tolerate.
Am_Object CWriteChecks::Part(Am_Slot_Key key) const
{
    const Am_Object root = m_host.GetDatabase();
    return root.Valid() ? root.Get_Part(key) : Am_Object();
}

// Also drops the frequencies saved by Adapt, so an adapted write has to be undone by
// UpdateDbAfterDeviceRead before another check begins; afterwards the original values are gone.
void CWriteChecks::ResetState()
{
    // Nothing of an earlier radio may decide about this one: a reader that
    // fails leaves values no radio has.
    m_radioSerial.clear();
    m_radioModel.clear();
    m_docModelProps.clear();
    m_radioModelProps.clear();
    // No list choice yields -1 as a usable band: CheckBandCompat refuses every negative one, so a
    // failed band read cannot pass as a match.
    m_radioBand = -1;
    m_radioBaseWord = m_radioLowWord = m_radioHighWord = 0;
    m_radioLow = m_radioHigh = 0;
    m_radioAddVersion = 0;
    m_radioKeypad = 0;
    m_savedCnvFreqs.clear();
    m_propsIdentical = true;
    m_propsSubset = false;
    m_bandIdentical = true;
    m_bandWithin = false;
    // True is the cautious default. When CheckModelPropsCompat returns early on equal entries it
    // does not set these, and CheckBandCompat then goes through the trunked repeaters as well as
    // the conventional personalities.
    m_docHasLtr = m_docHasCnv = m_radioHasCnv = true;
}

// ---- Readers

bool CWriteChecks::ReadImageIdentity(const CcgQelUp& image, std::vector<std::uint8_t>& entry, std::size_t len) const
{
    // When the block table cannot locate the entry, the fixed offset 91 is used. It is assigned
    // again after a failed lookup, so whatever the lookup left in `index` does not matter.
    unsigned index = kMdfImageOffset;
    if (!image.GetImageIndex(kMdfBlock, 0, index))
        index = kMdfImageOffset;
    // The bytes go through a local buffer so that the caller's `entry` stays untouched when the
    // read fails. `len` must be at least 9, because byte 8 is read below.
    std::vector<std::uint8_t> bytes(len);
    if (!image.GetBytes(index, len, bytes.data())) {
        ReaderError(kErrorReading2);
        return false;
    }
    entry = bytes;
    // A side effect outside this object, although the method is const: bit 0x08 of the entry just
    // read is put into the shared document state.
    SetDocNarrowbandOnly((entry[8] & 0x08) != 0 ? 1 : 0);
    return true;
}

// The caller goes on even when this returns false. Members not reached keep the values of
// ResetState, and the model and band compares then judge those; what was read before the failure
// stays set.
bool CWriteChecks::ReadRadioBlock00Identity(const CcgQelUp& image)
{
    unsigned index = 0;
    // `index` is not used as a position in this method. Each such lookup asks for the last byte
    // wanted, so that a block too short is noticed before anything is read from it.
    if (!image.GetImageIndex(kInfoBlock, 81, index)) {
        ReaderError(kErrorReading3);
        return false;
    }
    unsigned band = 0;
    // The seven bytes 39 to 45 are the band number and three 16-bit words, so 45 is the last one
    // read, as band + 6.
    if (!image.GetImageIndex(kInfoBlock, 39, band) || !image.GetImageIndex(kInfoBlock, 45, index)) {
        ReaderError(kErrorReading2);
        return false;
    }
    m_radioBand = image.GetByte(band);
    // The words are stored high byte first: 0x17 followed by 0x70 gives 0x1770, that is 6000.
    m_radioBaseWord = (unsigned(image.GetByte(band + 1)) << 8) | image.GetByte(band + 2);
    m_radioLowWord = (unsigned(image.GetByte(band + 3)) << 8) | image.GetByte(band + 4);
    m_radioHighWord = (unsigned(image.GetByte(band + 5)) << 8) | image.GetByte(band + 6);
    unsigned serial = 0;
    // Ten bytes of serial number, 0 to 9. The model number below takes sixteen, 12 to 27.
    if (!image.GetImageIndex(kInfoBlock, 0, serial) || !image.GetImageIndex(kInfoBlock, 9, index)) {
        ReaderError(kErrorSerial4);
        return false;
    }
    m_radioSerial = ImageText(image, serial, 10);
    unsigned model = 0;
    if (!image.GetImageIndex(kInfoBlock, 12, model) || !image.GetImageIndex(kInfoBlock, 27, index)) {
        ReaderError(kErrorModel4);
        return false;
    }
    m_radioModel = ImageText(image, model, 16);
    return true;
}

// On failure `version` is left alone, so the caller's -1 remains and marks the original version as
// unknown.
bool CWriteChecks::ReadRadioOrigVersion(const CcgQelUp& image, int& version) const
{
    unsigned index = 0;
    if (!image.GetImageIndex(kInfoBlock, 30, index)) {
        ReaderError(kErrorReading2);
        return false;
    }
    version = Decimal(image.GetByte(index));
    return true;
}

bool CWriteChecks::ReadRadioLastVersion(const CcgQelUp& image, int& mainVersion, std::uint8_t& addVersion) const
{
    unsigned main = 0, add = 0;
    if (!image.GetImageIndex(kVersionBlock, 0, main) || !image.GetImageIndex(kVersionBlock, 1, add)) {
        ReaderError(kErrorReading4);
        return false;
    }
    mainVersion = Decimal(image.GetByte(main));
    // Kept as the raw byte, unlike the main version: Adapt writes it into the document as two hex
    // digits, so decoding it here would change the text.
    addVersion = image.GetByte(add);
    return true;
}

bool CWriteChecks::ReadRadioKeypadCfg(const CcgQelUp& image, int& keypad) const
{
    unsigned index = 0;
    if (!image.GetImageIndex(kRadCfgBlock, 1, index)) {
        ReaderError(kErrorKeypad5);
        return false;
    }
    // Only the low nibble counts, so 0x30 means 0. On failure `keypad` keeps the 0 that ResetState
    // gave it.
    keypad = image.GetByte(index) & 0x0F;
    return true;
}

// ---- The check

bool CWriteChecks::PasswordAccepted(const CcgQelUp& image, bool haveLastVersion, int lastMain)
{
    // Radios of the first version family have no codeplug password.
    if (haveLastVersion && Family(lastMain) == 1)
        return true;
    unsigned flag = 0;
    if (!image.GetImageIndex(kRadCfgBlock, 37, flag)) {
        ReaderError(kErrorReading4);
        return true;  // no radio configuration: nothing protects the radio
    }
    // Bit 0x02 of byte 37 says whether the radio asks for a password; when it is clear nobody is
    // asked.
    if ((image.GetByte(flag) & 0x02) == 0)
        return true;
    // The password fills bytes 38 to 45, eight characters at most; `last` only proves that the
    // block reaches that far.
    unsigned first = 0, last = 0;
    if (!image.GetImageIndex(kRadCfgBlock, 38, first) || !image.GetImageIndex(kRadCfgBlock, 45, last)) {
        // A radio that asks for a password whose password cannot be read is
        // not written.
        ReaderError(kErrorReading4);
        Show(IDS_WRITE_NEED_PASSWORD, MB_OK | MB_ICONERROR);
        return false;
    }
    std::string password = ImageText(image, first, 8);
    const bool typed = m_host.AskRadioPassword(password);
    // Wiped before the answer is looked at, so the plain text is overwritten on both the accepted
    // and the refused path.
    win::WipeText(password);
    if (!typed) {
        Show(IDS_WRITE_NEED_PASSWORD, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// The document's capabilities decide which knob setting counts. With only one system its own knob
// is looked at; with both, the two texts must be equal as well as continuous, so one knob on each
// of the two continuous choices gives false. With neither system the answer is false.
bool CWriteChecks::KnobIsContinuous() const
{
    const bool c = FieldValue(Part(MDF_PART), MDF_CNV_CAPABLE).AsBool();
    const bool j = FieldValue(Part(MDF_PART), MDF_LTR_CAPABLE).AsBool();
    const std::string knobC = Text(FieldValue(Part(CNVBTN), CNVBTN_KNOB));
    const std::string knobJ = Text(FieldValue(Part(LTRBTN), LTRBTN_KNOB));
    auto continuous = [](const std::string& t) { return t == kKnobContinuous1 || t == kKnobContinuous2; };
    if (c && !j)
        return continuous(knobC);
    if (c && j)
        return knobJ == knobC && continuous(knobJ);
    if (j && !c)
        return continuous(knobJ);
    return false;
}

// Applies to direction 1 only, and never to a model without a control head. It reads the current
// database through DbPart, not through a host, so it can be asked without a CWriteChecks object.
bool WritePreparesPhoneList(int direction)
{
    if (direction != 1 || ModelHasNoControlHead())
        return false;
    const int ergo = FieldIndex(DbPart(MDF_PART), MDF_ERGOTYPE);
    const int keypad = FieldIndex(DbPart(RADCFG), RADCFG_MIC_KEYPAD);
    return ergo >= 3 || keypad > 1;
}

bool CWriteChecks::DocSupportsKeypad() const
{
    const int ergo = FieldIndex(Part(MDF_PART), MDF_ERGOTYPE);
    const int keypad = FieldIndex(Part(RADCFG), RADCFG_MIC_KEYPAD);
    // The keypad rule of WritePreparesPhoneList with one exception: ergo type 5 never counts as
    // having a keypad. With ergo 5 and keypad index 3 the phone list may be prepared, yet this
    // gives false.
    return (ergo >= 3 || keypad >= 2) && ergo != 5;
}

// Answers 1 when the write may go on and 0 when it may not; `o1` and `o2` are set only with the 1.
// Questions and refusals come before Adapt, so that cancelling one of them leaves no adapted
// values in the database.
int CWriteChecks::CheckBeforeDeviceWrite(int, int m, int k, int, CcgQelUp* radioImage, std::uint8_t& o1,
                                         std::uint8_t& o2, const std::vector<std::uint8_t>* raw)
{
    // 1
    m_adaptedWrite = false;
    m_cnvFreqsAdapted = false;
    ResetState();
    const int direction = m_host.GetCallingDirection();
    SetCallingFileType(m_host.GetCallingFileType());
    if (!radioImage && !raw) {
        win::Log("write check: no image of the receiving radio");
        return 0;
    }

    // 2
    int origVersion = -1;
    if (radioImage)
        ReadRadioOrigVersion(*radioImage, origVersion);
    // The length follows the radio's original version, not its latest. An unreadable version gives
    // the short entry of 9 bytes, and a document with the long one is then refused by
    // CheckModelPropsCompat.
    m_radioEntryLen = origVersion >= 0 && HasLongMdfEntry(origVersion) ? kLongEntry : kShortEntry;
    m_docEntryLen = ModelCpVerHasLongMdfEntry() ? kLongEntry : kShortEntry;

    // 3: the latest version is read once, for the password rule and the
    // version compare.
    int lastMain = origVersion;
    bool haveLast = false;
    // A radio never programmed (its read-write region erased, as the
    // factory leaves it before the first write) holds neither the tracking
    // block nor the radio configuration: there is nothing of them to read,
    // no password protects it and no keypad set-up is there to compare.
    const bool neverProgrammed = radioImage && IsNeverProgrammed(*radioImage);
    // Must run before the compares: it finds `lastMain` for CheckVersionCompat and
    // `m_radioAddVersion` for Adapt.
    if (radioImage && !neverProgrammed) {
        haveLast = ReadRadioLastVersion(*radioImage, lastMain, m_radioAddVersion);
        if (!haveLast)
            lastMain = origVersion;  // a radio never written keeps its original version
        if (!PasswordAccepted(*radioImage, haveLast, lastMain))
            return 0;
    }

    // 4
    const bool cnv = FieldValue(Part(MDF_PART), MDF_CNV_CAPABLE).AsBool();
    // The user gets no choice here, only the message and a refusal; which of the two texts appears
    // depends on the model, and the help topic is derived from the same id.
    if ((cnv || ModelIsMainErgoLtr()) && m_host.HasEmergencyRevertConflict()) {
        const UINT id = ModelIsMainErgoLtr() ? IDS_WRITE_EMER_REVERT_LTR : IDS_WRITE_EMER_REVERT_CNV;
        Show(id, MB_OK, 0x30000 + id);
        return 0;
    }

    // 5
    if (CurrentModelCaps().portable) {
        const int talkgroup = FieldValue(Part(RADCFG), RADCFG_KNOB_TALKGROUP).AsInt();
        // Only a warning: OK goes on with the write. KnobIsContinuous is asked only when the
        // talkgroup option is 1, and a model with a fixed zone skips the question.
        if (talkgroup == 1 && !KnobIsContinuous() && CurrentModelCaps().fixedZoneCapable == 0 &&
            Ask(IDS_WRITE_KNOB_TALKGROUP, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return 0;
    }

    // 6
    if (WritePreparesPhoneList(direction))
        m_host.PreparePhoneListForPack();
    // Not tied to the direction or the control head, unlike the phone list.
    m_host.PrepareVoiceStorForPack();

    // 7
    std::vector<std::uint8_t> radioEntry;
    if (raw) {
        // The entry must lie completely inside the bytes: 91 + 9 = 100 bytes for the short entry,
        // 91 + 14 = 105 for the long one.
        if (raw->size() < kMdfImageOffset + m_radioEntryLen)
            return 0;
        radioEntry.assign(raw->begin() + kMdfImageOffset, raw->begin() + kMdfImageOffset + m_radioEntryLen);
    } else {
        if (!ReadImageIdentity(*radioImage, radioEntry, m_radioEntryLen))
            return 0;
        ReadRadioBlock00Identity(*radioImage);
        // A radio never programmed has no such block; skipping the read avoids an error message,
        // and step 10 leaves that radio out of both keypad questions.
        if (!neverProgrammed)
            ReadRadioKeypadCfg(*radioImage, m_radioKeypad);
    }

    // 8
    const std::vector<std::uint8_t> docEntry = EncodeDocModelProps(m_docEntryLen);
    if (raw) {
        // Only our own road reads the radio; an image handed over as bytes
        // carries none of the identity the compares need.
        win::Log("write check: refused an image of the receiving radio given as bytes");
        return 0;
    }

    // 9
    if (!CheckModelNumberMatch() || !CheckModelPropsCompat(docEntry, radioEntry) || !CheckBandCompat() ||
        !CheckVersionCompat(lastMain))
        return 0;

    // 10
    const bool docKeypad = DocSupportsKeypad() && !neverProgrammed;
    // The document expects a keypad and the radio reports none. The next question is the reverse
    // case; in both the user may continue.
    if (docKeypad && m_radioKeypad == 0 && Ask(IDS_WRITE_KEYPAD_MISSING, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return 0;
    if (!docKeypad && !neverProgrammed && m_radioKeypad != 0 && Ask(IDS_WRITE_KEYPAD_UNUSED, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return 0;

    // 12, before anything is adapted: a refusal leaves the document as it was.
    if (m < 1 || k < -1)
        return 0;

    // 11
    if ((m_propsSubset && m_bandWithin) || (m_propsIdentical && m_bandWithin) || (m_propsSubset && m_bandIdentical))
        Adapt();

    // 13
    o1 = 1;
    ++g_writeCounter;
    // The counter starts at 1 and is raised first, so the first accepted write gets 2. Only the
    // low byte is handed out: 255 is followed by 0.
    o2 = static_cast<std::uint8_t>(g_writeCounter & 0xFF);
    m_host.WriteSummaryTextFiles();
    return 1;
}

// Changes the open database for the duration of the write and remembers what it replaces. It
// relies on the entries, limits and flags that CheckModelPropsCompat and CheckBandCompat left
// behind, and UpdateDbAfterDeviceRead is its counterpart: a field added here must be restored
// there.
void CWriteChecks::Adapt()
{
    m_adaptedWrite = true;
    if (m_propsSubset) {
        std::vector<std::uint8_t> entry = m_docModelProps;
        entry.resize(std::max(entry.size(), m_radioModelProps.size()), 0);
        // CheckModelPropsCompat has padded the document's entry to the radio's length, so the copy
        // replaces it entirely. `m_docModelProps` itself stays as it was, for the way back.
        std::copy(m_radioModelProps.begin(), m_radioModelProps.end(), entry.begin());
        ApplyModelPropsToDb(entry);
    }
    const Am_Object info = Part(RADINFO);
    if (m_bandWithin) {
        // The old limits must be saved before the radio's are written over them.
        m_savedDocLow = FieldValue(info, RADINFO_LOW).AsDouble();
        m_savedDocHigh = FieldValue(info, RADINFO_HIGH).AsDouble();
        SetFieldValue(info, RADINFO_LOW, Am_Value(m_radioLow));
        SetFieldValue(info, RADINFO_HIGH, Am_Value(m_radioHigh));
        // CheckBandCompat skips the conventional personalities of a document without that system,
        // so theirs were not tested and may lie outside the radio's limits. The radio's low limit
        // is sure to be inside.
        if (!m_docHasCnv && m_radioHasCnv) {
            m_cnvFreqsAdapted = true;
            const CDbRecSet personalities(Part(CNVPER));
            for (int i = 1; personalities.Valid() && i <= personalities.GetNumberOfRecords(); ++i) {
                const Am_Object rec = personalities.GetRecord(i);
                // One pair for each record, in record order: record i is stored at position i - 1,
                // which is how the restore finds it.
                m_savedCnvFreqs.emplace_back(FieldValue(rec, CNVPER_RX), FieldValue(rec, CNVPER_TX));
                SetFieldValue(rec, CNVPER_RX, Am_Value(m_radioLow));
                SetFieldValue(rec, CNVPER_TX, Am_Value(m_radioLow));
            }
        }
    }
    m_savedAddVersion = Text(FieldValue(info, RADINFO_ADD_VERSION));
    char text[8];
    // Two upper-case hex digits with a leading zero: 0x0A becomes "0A".
    std::snprintf(text, sizeof text, "%02X", m_radioAddVersion);
    SetFieldValue(info, RADINFO_ADD_VERSION, Am_Value(std::string(text)));
}

// Undoes Adapt. Clearing the flag first makes a second call harmless, and without an adapted write
// nothing is touched. The result is 0 on every path.
int CWriteChecks::UpdateDbAfterDeviceRead(int, int)
{
    if (!m_adaptedWrite)
        return 0;
    m_adaptedWrite = false;
    // The same flags that steered Adapt steer the way back, so they must not change between the
    // two calls.
    if (m_propsSubset)
        ApplyModelPropsToDb(m_docModelProps);
    const Am_Object info = Part(RADINFO);
    if (m_bandWithin) {
        SetFieldValue(info, RADINFO_LOW, Am_Value(m_savedDocLow));
        SetFieldValue(info, RADINFO_HIGH, Am_Value(m_savedDocHigh));
        if (m_cnvFreqsAdapted) {
            // Each personality gets back the frequencies it had.
            const CDbRecSet personalities(Part(CNVPER));
            // Also bounded by the saved pairs, so records beyond those that Adapt saw are left
            // alone.
            for (int i = 1; personalities.Valid() && i <= personalities.GetNumberOfRecords() &&
                            static_cast<std::size_t>(i) <= m_savedCnvFreqs.size();
                 ++i) {
                const Am_Object rec = personalities.GetRecord(i);
                SetFieldValue(rec, CNVPER_RX, m_savedCnvFreqs[static_cast<std::size_t>(i - 1)].first);
                SetFieldValue(rec, CNVPER_TX, m_savedCnvFreqs[static_cast<std::size_t>(i - 1)].second);
            }
            m_savedCnvFreqs.clear();
            m_cnvFreqsAdapted = false;
        }
    }
    SetFieldValue(info, RADINFO_ADD_VERSION, Am_Value(m_savedAddVersion));
    return 0;
}

// 0 means the radio is the one checked before the write, or that a non-zero `flag` waived the
// question; 1 means it could not be shown. The text passed in is overwritten, not compared.
int CWriteChecks::VerifyDeviceIdentity(int, int, std::string text, int flag)
{
    if (flag != 0)
        return 0;
    // No answer, or no serial number read before the write, never proves
    // that the radio is the same.
    auto same = [this](const std::string& answer) { return !answer.empty() && answer == m_radioSerial; };
    text = m_host.QueryRadioIdentity();
    if (same(text))
        return 0;
    // A first answer that does not match is followed by ten more queries without an early stop;
    // only the last answer decides.
    for (int i = 0; i < 10; ++i)
        text = m_host.QueryRadioIdentity();
    return same(text) ? 0 : 1;
}

// ---- Model properties

std::vector<std::uint8_t> CWriteChecks::EncodeDocModelProps(std::size_t len) const
{
    // Bits of fields the document lacks stay 0, and later count as a feature not used.
    std::vector<std::uint8_t> entry(len, 0);
    const Am_Object mdf = Part(MDF_PART);
    std::size_t count = 0;
    const MdfFieldInfo* fields = GetMdfFields(count);
    for (std::size_t i = 0; i < count; ++i) {
        const MdfFieldInfo& f = fields[i];
        // Fields beyond the wanted length are left out, so one field table serves both the 9-byte
        // and the 14-byte entry.
        if (f.byte >= len || !mdf.Valid() || !mdf.Get_Part(f.slot).Valid())
            continue;
        unsigned value = 0;
        switch (f.kind) {
        case MdfFieldInfo::Int: value = static_cast<unsigned>(FieldValue(mdf, f.slot).AsInt()); break;
        case MdfFieldInfo::Bool: value = FieldValue(mdf, f.slot).AsBool() ? 1 : 0; break;
        case MdfFieldInfo::List: {
            const int index = FieldIndex(mdf, f.slot);
            // The entry counts choices from 0, the list from 1: the third choice is stored as 2.
            // No choice is stored as 0, just like the first one.
            value = index > 0 ? static_cast<unsigned>(index - 1) : 0;
            break;
        }
        }
        // `msb` is the field's highest bit, counted from 0. A field with msb 5 and 3 bits has
        // shift 5 + 1 - 3 = 3 and mask 7, so it fills bits 3 to 5.
        const unsigned shift = f.msb + 1 - f.bits;
        const unsigned mask = (1u << f.bits) - 1u;
        // Clears the field's own bits before setting them, so neighbours in the same byte survive;
        // a value too large for its field loses its upper bits instead of spilling over.
        entry[f.byte] = static_cast<std::uint8_t>((entry[f.byte] & ~(mask << shift)) | ((value & mask) << shift));
    }
    return entry;
}

// The reverse of EncodeDocModelProps, but only for the slots in kAppliedProps; other properties of
// the document keep their values. Adapt calls it with the radio's entry, UpdateDbAfterDeviceRead
// with the document's.
void CWriteChecks::ApplyModelPropsToDb(const std::vector<std::uint8_t>& entry) const
{
    const Am_Object mdf = Part(MDF_PART);
    if (!mdf.Valid())
        return;
    std::size_t count = 0;
    const MdfFieldInfo* fields = GetMdfFields(count);
    for (Am_Slot_Key slot : kAppliedProps) {
        const MdfFieldInfo* f = nullptr;
        for (std::size_t i = 0; i < count && !f; ++i)
            if (fields[i].slot == slot)
                f = &fields[i];
        const Am_Object field = mdf.Get_Part(slot);
        // A slot without a table row, beyond the end of the entry or absent from the document is
        // passed over, so a short entry leaves the fields of the long one unchanged.
        if (!f || f->byte >= entry.size() || !field.Valid())
            continue;
        const unsigned value = (entry[f->byte] >> (f->msb + 1 - f->bits)) & ((1u << f->bits) - 1u);
        switch (f->kind) {
        case MdfFieldInfo::Int: field.Set(SLOT_VALUE, static_cast<int>(value)); break;
        case MdfFieldInfo::Bool: field.Set(SLOT_VALUE, value != 0); break;
        // List choices count from 1 in the database, so a stored 2 selects the third choice.
        case MdfFieldInfo::List: field.Set(SLOT_LIST_INDEX, static_cast<int>(value) + 1); break;
        }
    }
    if (entry.size() > 8)
        SetDocNarrowbandOnly((entry[8] & 0x08) != 0 ? 1 : 0);
}

bool CWriteChecks::CheckModelNumberMatch() const
{
    const std::string doc = Text(FieldValue(Part(RADINFO), RADINFO_MODEL_NUMBER));
    if (ModelKey(doc) != ModelKey(m_radioModel)) {
        Show(IDS_WRITE_MODEL_MISMATCH, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Sets `m_propsIdentical` or `m_propsSubset`, and in the second case the system flags, for the
// band and version compares and for Adapt. A false result has already been shown to the user.
bool CWriteChecks::CheckModelPropsCompat(const std::vector<std::uint8_t>& docEntry,
                                         const std::vector<std::uint8_t>& radioEntry)
{
    auto fail = [] {
        Show(IDS_WRITE_UNSUPPORTED, MB_OK | MB_ICONERROR);
        return false;
    };
    // 1
    m_propsIdentical = true;
    m_propsSubset = false;
    // A 14-byte document does not go into a 9-byte radio. The other way round is allowed: the
    // document's entry is padded with zeros, which read as features not used.
    if (docEntry.size() > radioEntry.size()) {
        Show(IDS_WRITE_ENTRY_LONGER, MB_OK | MB_ICONERROR);
        return false;
    }
    std::vector<std::uint8_t> d = docEntry;
    d.resize(radioEntry.size(), 0);
    const std::vector<std::uint8_t>& r = radioEntry;
    m_docModelProps = d;
    m_radioModelProps = r;
    if (r.size() < 9)
        return fail();
    // 2, 3: the edit-mode bit and byte 8's 0x40 make no difference.
    if (d == r)
        return true;
    {
        // Works on copies because the stored entries must keep their real bits for Adapt and the
        // restore.
        std::vector<std::uint8_t> d3 = d, r3 = r;
        d3[6] |= 0x04;
        r3[6] |= 0x04;
        d3[8] |= 0x40;
        r3[8] |= 0x40;
        if (d3 == r3)
            return true;
    }
    // 4: what must be the same for the document to fit at all.
    m_propsIdentical = false;
    m_propsSubset = true;
    // This table and the subset table divide the bits between them: in byte 1, 0x22 must be equal
    // and the remaining 0xDD may be fewer than the radio's. Moving a bit means changing both
    // masks.
    const struct {
        unsigned byte;
        std::uint8_t compared;
    } same[] = {{1, 0x22}, {2, 0xFF}, {3, 0xFF}, {4, 0x3F}, {5, 0x0C}, {8, 0x80}};
    for (const auto& s : same)
        if ((d[s.byte] & s.compared) != (r[s.byte] & s.compared))
            return fail();
    // 5: what the document uses, the radio must have.
    const struct {
        unsigned byte;
        std::uint8_t features;
    } subset[] = {{1, 0xDD}, {4, 0xC0}, {8, 0x3F}};
    for (const auto& s : subset)
        if ((d[s.byte] & ~r[s.byte] & s.features) != 0)
            return fail();
    // 6
    m_docHasLtr = (d[1] & 0x02) != 0;
    m_docHasCnv = (d[1] & 0x01) != 0;
    m_radioHasCnv = (r[1] & 0x01) != 0;
    // 7: counts.
    const CDbRecSet zones(Part(ZONES));
    int zoneCount = 0;
    if (zones.Valid()) {
        // The low nibble of byte 2 decides what the limit in r[0] counts. Zones of 16 and 10
        // channels count as 26 when it is 0, otherwise as 2. Byte 2 has been found equal on both
        // sides, so the document's copy can be used.
        if ((d[2] & 0x0F) == 0) {
            for (int i = 1; i <= zones.GetNumberOfRecords(); ++i) {
                const CDbRecSet channels(zones.GetRecord(i).Get_Part(ZONE_CHANNELS));
                zoneCount += channels.Valid() ? channels.GetNumberOfRecords() : 0;
            }
        } else {
            zoneCount = zones.GetNumberOfRecords();
        }
    }
    if (zoneCount > r[0])
        return fail();
    if (m_docHasLtr) {
        const CDbRecSet ltr(Part(LTRPER));
        // The limit sits in the upper five bits of byte 6, 31 at most: 0x53 allows 0x53 >> 3 = 10
        // personalities, while its low two bits are a mode compared below.
        if ((ltr.Valid() ? ltr.GetNumberOfRecords() : 0) > (r[6] >> 3))
            return fail();
    }
    if (m_docHasCnv) {
        const CDbRecSet cnvPers(Part(CNVPER));
        if (!m_radioHasCnv || (cnvPers.Valid() ? cnvPers.GetNumberOfRecords() : 0) > r[7])
            return fail();
    }
    // 8: operation modes (0 none, 3 both): the document's mode must be the
    // radio's, none, or the radio must do both.
    const struct {
        unsigned byte;
        unsigned shift;
    } modes[] = {{5, 6}, {5, 4}, {5, 0}, {6, 0}};
    for (const auto& mode : modes) {
        const int dm = (d[mode.byte] >> mode.shift) & 3;
        const int rm = (r[mode.byte] >> mode.shift) & 3;
        // With document mode 1 the radio may have 1 or 3; a document with 3 needs a radio with 3.
        if (!(dm == rm || dm == 0 || rm == 3))
            return fail();
    }
    return true;
}

// Needs the radio's band data and the system flags of CheckModelPropsCompat. It passes with
// exactly one of `m_bandIdentical` and `m_bandWithin` set, and that pair decides whether Adapt
// runs.
bool CWriteChecks::CheckBandCompat()
{
    m_bandIdentical = false;
    m_bandWithin = false;
    const Am_Object info = Part(RADINFO);
    // The document's list counts from 1 and the radio's byte from 0, so the third choice matches
    // band 2.
    if (FieldIndex(info, RADINFO_BAND_LIST) - 1 != m_radioBand || m_radioBand < 0) {
        Show(IDS_WRITE_BAND_MISMATCH, MB_OK | MB_ICONERROR);
        return false;
    }
    // The base counts in steps of 0.025, the limits in steps of 0.005 above it. With words 6000, 0
    // and 4800 the base is 150, the low limit 150 and the high limit 150 + 24 = 174.
    const double base = m_radioBaseWord * 0.025;
    m_radioLow = base + m_radioLowWord * 0.005;
    m_radioHigh = base + m_radioHighWord * 0.005;
    m_bandIdentical = true;
    const double docBase = FieldValue(info, RADINFO_BASE).AsDouble();
    const double docLow = FieldValue(info, RADINFO_LOW).AsDouble();
    const double docHigh = FieldValue(info, RADINFO_HIGH).AsDouble();
    if (Same(docBase, base) && Same(docLow, m_radioLow) && Same(docHigh, m_radioHigh))
        return true;
    m_bandIdentical = false;
    m_bandWithin = true;
    // A document range that lies inside the radio's is enough; the single frequencies are then not
    // looked at.
    if (Inside(docLow, m_radioLow, m_radioHigh) && Inside(docHigh, m_radioLow, m_radioHigh))
        return true;
    // The document's range reaches beyond the radio's, so what counts is the frequencies really
    // used: receive and transmit of each record must both be inside.
    auto outside = [this](const Am_Object& rec, Am_Slot_Key rx, Am_Slot_Key tx) {
        return !Inside(FieldValue(rec, rx).AsDouble(), m_radioLow, m_radioHigh) ||
               !Inside(FieldValue(rec, tx).AsDouble(), m_radioLow, m_radioHigh);
    };
    // Each loop tests `fits` first, so the search ends with the first frequency outside.
    bool fits = true;
    if (m_docHasLtr) {
        const CDbRecSet sites(Part(LTRSITE));
        for (int s = 1; fits && sites.Valid() && s <= sites.GetNumberOfRecords(); ++s) {
            const CDbRecSet repeaters(sites.GetRecord(s).Get_Part(LTRSITE_RPTR));
            for (int i = 1; fits && repeaters.Valid() && i <= repeaters.GetNumberOfRecords(); ++i)
                fits = !outside(repeaters.GetRecord(i), RPTR_RX, RPTR_TX);
        }
    }
    if (fits && m_docHasCnv) {
        const CDbRecSet personalities(Part(CNVPER));
        for (int i = 1; fits && personalities.Valid() && i <= personalities.GetNumberOfRecords(); ++i)
            fits = !outside(personalities.GetRecord(i), CNVPER_RX, CNVPER_TX);
    }
    if (!fits) {
        m_bandWithin = false;
        Show(IDS_WRITE_FREQ_OUTSIDE, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Compares remainders modulo 3, not the versions themselves: 15 and 18 are equal here, and 17
// ranks above 18. It must come last, as the flags of both earlier compares choose which rule
// applies.
bool CWriteChecks::CheckVersionCompat(int radioMainVersion)
{
    const Am_Value docVersion = FieldValue(Part(RADINFO), RADINFO_MAIN_VERSION);
    // A version kept as text is converted nibble by nibble, like the radio's byte, so "15" and
    // 0x15 both become 15.
    const int dv = Family(docVersion.IsString() ? DecimalText(docVersion.Text()) : docVersion.AsInt());
    const int rv = Family(radioMainVersion);
    if (m_propsIdentical && m_bandIdentical) {
        // With equal properties and band, a document ranked higher is only a warning; one ranked
        // lower is refused below.
        if (dv > rv && Ask(IDS_WRITE_ARCHIVE_NEWER, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
        if (dv < rv) {
            Show(IDS_WRITE_ARCHIVE_OLDER, MB_OK | MB_ICONERROR);
            return false;
        }
        return true;
    }
    if ((m_propsSubset && m_bandWithin) || (m_propsIdentical && m_bandWithin) || (m_propsSubset && m_bandIdentical)) {
        // An adapted write demands equal remainders, and the user must still agree, because the
        // radio will not receive the document exactly as it stands.
        if (dv != rv) {
            Show(IDS_WRITE_MAIN_VERSION, MB_OK | MB_ICONERROR);
            return false;
        }
        return Ask(IDS_WRITE_UPDATED_COPY, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
    }
    return true;
}
