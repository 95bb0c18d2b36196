// Codeplug versions and radio models.
#include "document/doc_versions.h"

#include "identity/model_caps.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

namespace {

// Two positions matter: row 0 is the answer for a version not found, and the last row supplies the
// maximum version. A new version therefore goes in ascending order, with the highest at the end.
const CodeplugVersionRow kVersionRows[kCodeplugVersionRows] = {
    {255, 57368, "Неизвестный номер версии блока параметров"},
    {1, 57369, "Блок параметров версии 1.0"},
    {2, 57370, "Блок параметров версии 2.0"},
    {3, 57371, "Блок параметров версии 3.0"},
    {4, 57395, "\"Версия блока параметров 4.0\""},
    {5, 57387, "Версия блока параметров 5.0"},
    {6, 57394, "\"Версия блока параметров 6.0\""},
    {11, 57396, "\"Версия блока параметров 11.0\""},
};

const RadioModel kModels[kRadioModelCount] = {
    {{0x3B7D2A90, 0x41C6, 0x4E85, {0xA1, 0xF2, 0x6C, 0x09, 0xD5, 0xE8, 0x4B, 0x17}}, "Порт. Tavik"},
    {{0x8E4F1C62, 0x0B3A, 0x47D9, {0x9E, 0x25, 0x71, 0xA6, 0xC3, 0xF0, 0xD2, 0xB8}}, "Моб. Tavik"},
    {{0xC05A9E37, 0x6D14, 0x4B2F, {0x8A, 0x73, 0xE2, 0x9B, 0x41, 0xD6, 0xF0, 0x5C}}, "Нов. порт. Tavik"},
    {{0x5F21D7B4, 0x93E8, 0x4C06, {0xB5, 0xAD, 0x08, 0x71, 0xFA, 0x3C, 0x96, 0xE2}}, "Нов. моб. Tavik"},
};

// Kept out of kModels, so the model lists do not offer it; IsModelSupported accepts it only
// together with code 5.
const GUID kFifthModel = {0xD6A83F15, 0x2C79, 0x4E4B, {0x9F, 0x08, 0xB3, 0x5E, 0x17, 0xC2, 0xA6, 0xD9}};

const char kUnsupportedModelText[] = "Неподдерживаемая модель.";
const char kUnknownVersionName[] = "Неизвестная версия";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

const CodeplugVersionRow* GetCodeplugVersionTable() { return kVersionRows; }

int GetMaxVersion() { return kVersionRows[kCodeplugVersionRows - 1].version; }

// Starts at row 1 because row 0 is the fallback. Version 5 finds its own row; version 7 has none
// and gets row 0, whose version is 255.
const CodeplugVersionRow& FindVersionRow(int v)
{
    for (int row = 1; row < kCodeplugVersionRows; ++row)
        if (kVersionRows[row].version == v)
            return kVersionRows[row];
    return kVersionRows[0];
}

int GetSupportedVersion(int v) { return FindVersionRow(v).version; }

// Reads at most two digits before the first point: "5.0" gives 5, "11.0" gives 11 and "111.0" also
// gives 11. With "v5.0" the tens place holds a letter, so the result is the unknown version.
int GetVersionIndexFromString(const std::string& text)
{
    const std::size_t p = text.find('.');
    if (p == std::string::npos || p == 0)
        return kUnknownCodeplugVersion;
    // The units digit stands before the point, the tens digit (if any)
    // before it; characters further left do not count.
    const char units = text[p - 1];
    if (!IsDigit(units))
        return kUnknownCodeplugVersion;
    if (p == 1)
        return units - '0';
    const char tens = text[p - 2];
    if (!IsDigit(tens))
        return kUnknownCodeplugVersion;
    return ((tens - '0') * 10 + (units - '0')) & 0xFF;
}

// The low byte is taken as signed, so 255 becomes -1 and gets the unknown name, while 5 gives
// "5.00". The test is a range check only, so a number without a table row is still formatted.
std::string GetVersionName(int version)
{
    const int v = static_cast<std::int8_t>(version & 0xFF);
    if (v < 0 || v > GetMaxVersion())
        return kUnknownVersionName;
    return std::to_string(v) + ".00";
}

int GetCurrentVersionIndex(const CcgQelUpCp& image) { return image.GetImageVersionByte() + 1; }

std::string GetModelCaption() { return "Модель радиостанции"; }

bool IsVersionAccepted() { return true; }

std::string GetCodeplugFormatVersion() { return "03.00"; }

const RadioModel* GetRadioModels() { return kModels; }

const GUID& GetFifthModelGuid() { return kFifthModel; }

// Shows the error message itself before returning false, so a caller need not report the refusal
// again.
bool IsModelSupported(const GUID& model, int code)
{
    for (const RadioModel& m : kModels)
        if (m.guid == model)
            return true;
    if (model == kFifthModel && code == 5)
        return true;
    win::MessageBox(kUnsupportedModelText, {}, MB_OK | MB_ICONERROR);
    return false;
}

// Appends to both vectors without clearing them; if they start at equal length, a GUID and its
// name share an index.
void GetModelList(std::vector<GUID>& guids, std::vector<std::string>& names)
{
    for (const RadioModel& m : kModels) {
        guids.push_back(m.guid);
        names.emplace_back(m.name);
    }
}

void GetModelList(std::vector<GUID>& guids, std::vector<CString>& names)
{
    for (const RadioModel& m : kModels) {
        guids.push_back(m.guid);
        names.emplace_back(m.name);
    }
}

// Each half of the byte is one decimal digit: 0x11 gives 11, while 0x1A has a units value of 10
// and gives the unknown version.
int VersionFromBcdByte(std::uint8_t byte)
{
    const int tens = byte >> 4, units = byte & 0x0F;
    if (tens > 9 || units > 9)
        return kUnknownCodeplugVersion;
    return tens * 10 + units;
}

// Decodes the model capabilities into caps as a side effect and returns a version from the table,
// or row 0's version when there is no match.
int IdentifyImageVersion(const CcgQelUp& image, ModelCaps& caps)
{
    // Set before decoding, so the version stays unknown if the decoder leaves the field alone.
    caps.origCpVer = kUnknownCodeplugVersion;
    DecodeModelCaps(image, caps);
    bool held = false;
    const std::uint8_t byte = ReadImageBits(image, CcgBlockID(0, 0), 30, 7, 8, &held);
    // A byte that is present but not valid decimal overrides whatever version the decoder stored.
    // An absent byte is no objection, and the decoded version stands.
    if (held && VersionFromBcdByte(byte) == kUnknownCodeplugVersion) {
        caps.origCpVer = kUnknownCodeplugVersion;
        return kUnknownCodeplugVersion;
    }
    return FindVersionRow(static_cast<std::int8_t>(caps.origCpVer)).version;
}

void RegisterDocVersionStrings()
{
    for (const CodeplugVersionRow& row : kVersionRows)
        win::RegisterString(row.stringId, row.text);
    win::RegisterString(IDS_UNSUPPORTED_MODEL, kUnsupportedModelText);
}
