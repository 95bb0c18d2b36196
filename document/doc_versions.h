// Codeplug versions and radio models: the version table and names, the
// parsing of a version text, the radio models with their GUIDs and names,
// the acceptance of a model GUID, and the identification of a loaded image.
// The codeplug document's overrides of the converter document forward here.
#pragma once

#include "platform/mfc/mfc_string.h"
#include "platform/win/wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CcgQelUp;
class CcgQelUpCp;
struct ModelCaps;

// One row of the version table: the version number (row key and value are
// the same) and the string that names it.
struct CodeplugVersionRow {
    std::uint8_t version;
    unsigned stringId;
    const char* text;
};

// The eight rows; row 0 stands for an unknown version (255).
constexpr int kCodeplugVersionRows = 8;
const CodeplugVersionRow* GetCodeplugVersionTable();

// Strings of this table (registered with the string table by
// RegisterDocVersionStrings).
constexpr unsigned IDS_UNSUPPORTED_MODEL = 9694;   // "Неподдерживаемая модель."
constexpr std::uint8_t kUnknownCodeplugVersion = 255;

// The highest supported version, the version of the last row: 11.
int GetMaxVersion();
// The row whose version equals v, or row 0 when there is none.
const CodeplugVersionRow& FindVersionRow(int v);
// The version of the row of v: v itself for 1, 2, 3, 4, 5, 6 and 11, else 255.
int GetSupportedVersion(int v);

// "6.00" -> 6, "11.00" -> 11; 255 when the text has no point, starts with
// it, or the one or two characters before the point are not digits.
int GetVersionIndexFromString(const std::string& text);
// "n.00" for 0 .. GetMaxVersion(), "Неизвестная версия" otherwise; the
// number is read as a signed 8-bit value (255 is -1).
std::string GetVersionName(int version);
// One more than the version byte the unpacked-image part keeps.
int GetCurrentVersionIndex(const CcgQelUpCp& image);
// "Модель радиостанции".
std::string GetModelCaption();
// Every version is accepted.
bool IsVersionAccepted();
// The codeplug file-format version, "03.00".
std::string GetCodeplugFormatVersion();

// ---- Radio models
struct RadioModel {
    GUID guid;
    const char* name;
};
constexpr int kRadioModelCount = 4;
// The four models in order: portable, mobile, new portable, new mobile.
const RadioModel* GetRadioModels();
// The fifth GUID, accepted only with the code 5.
const GUID& GetFifthModelGuid();

// True for one of the four models, or the fifth GUID with code 5; otherwise
// shows "Неподдерживаемая модель." (error icon, OK) and answers false.
bool IsModelSupported(const GUID& model, int code);
// Appends the four models, GUIDs to the first list and names to the second.
void GetModelList(std::vector<GUID>& guids, std::vector<std::string>& names);
void GetModelList(std::vector<GUID>& guids, std::vector<CString>& names);

// ---- Image identification
// The version that a parameter block's version byte (byte 30 of block
// (0,0)) stands for: the byte is binary-coded decimal, 0x11 for 11; a byte
// with a digit above 9 (0x0B, 0xFF) stands for no version and gives 255.
int VersionFromBcdByte(std::uint8_t byte);
// Identifies a loaded image: sets caps' version to 255, decodes the
// capabilities of the image into caps, and answers the image's version
// (1, 2, 3, 4, 5, 6 or 11), or 255 when the version is not supported (a
// version byte that is not binary-coded decimal included). The
// document decodes into a record of its own and keeps it only when it
// accepts the image.
int IdentifyImageVersion(const CcgQelUp& image, ModelCaps& caps);

// Registers the texts of the version table and of the model refusal.
void RegisterDocVersionStrings();
