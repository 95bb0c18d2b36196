// Option-board data: the import of an option-board file (.obd) into the
// option-board records, the entry width the option-board block is laid out
// with, and the debug write of a raw image file to the radio.
//
// An option-board file is the codeplug-file header (skipped unread), then a
// record size S (0 .. 63), a record count N (0 .. 255) and N records of S
// bytes. Each record becomes the hexadecimal text of its bytes in field 5901
// of one record of 5900, in the 4-bit character form the block packs.
#pragma once

#include "platform/am/am.h"
#include "radiocfg/radiocfg.h"
#include "platform/win/wintypes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CcgQelUp;
class CudcDrQelDoc;

// Commands.
constexpr UINT ID_IMPORT_OPTNBOARD = 33905;      // "Функц. плата" (import submenu)
constexpr UINT ID_DEBUG_BLAST_TO_RADIO = 36009;  // "Blast To Radio" (debug menu)

// Parts and fields.
constexpr Am_Slot_Key OPTNBOARD_RECSET = 5900;
constexpr Am_Slot_Key OPTNBOARD_DATA = 5901;
constexpr Am_Slot_Key OBD_RADCFG_PART = 4100;

// Strings.
constexpr UINT IDS_OBD_OPEN_FAILED = 9569;
constexpr UINT IDS_OBD_TOO_LARGE = 9623;
constexpr UINT IDS_OBD_READ_FAILED = 9689;
constexpr UINT IDS_OBD_INVALID = 9690;
// Registers the texts above.
void RegisterObdStrings();

// The largest data part: 63 x 255 records and the two counts.
constexpr std::size_t kMaxOptnBoardData = 63u * 255u + 2u;

// What the data part of a file holds.
enum class ObdVerdict {
    Records,    // S > 0 and N > 0, sizes consistent
    Empty,      // S = N = 0 (and at most one pad byte): no option-board data
    TooLarge,   // longer than kMaxOptnBoardData
    Invalid,    // sizes inconsistent, or S above 63
    ZeroCount,  // exactly one of S and N is 0
};
struct ObdData {
    int recordSize = 0;
    int recordCount = 0;
    // Each record as two uppercase hexadecimal digits per byte.
    std::vector<std::string> records;
};
// Judges a data part (the bytes after the header) and, for Records, cuts it
// into records.
ObdVerdict ParseOptnBoardData(const std::vector<std::uint8_t>& data, ObdData& out);

// The 4-bit character form of a hexadecimal text: a digit stays, 'A'..'E'
// become ':'..'>'; every other character ('F', lower case, anything else)
// becomes '?', the value 15.
std::string EncodeOptnBoardHexText(const std::string& hex);

// Imports a file into the database under root: on success the records of
// 5900 are replaced, entryWidth becomes 2 x S and the applicability of 4137
// follows the option-board type and the records. Every refusal shows its
// message and changes nothing. A file that is not a regular file (a pipe, a
// device) is refused without waiting on it. True when the codeplug changed:
// the records were replaced, or the file cleared records that were there.
bool ImportOptnBoardFile(const std::filesystem::path& path, const Am_Object& root, std::uint8_t& entryWidth);

// The import command: asks for the file, then imports it; true when the
// codeplug changed.
bool OnImportOptnBoard(const Am_Object& root, std::uint8_t& entryWidth);

// The option-board entry width stored in an image: byte 5 of block (2,5)
// counted from the block's start; 2 when the image has no such block.
std::uint8_t GetOptnBoardTypeByte(const CcgQelUp& image);

// The debug image write: "hardware.bin" of `folder` (the current directory
// when empty), checked as an image, written whole to the radio on the user's
// port after the user confirms the port and the file.
void OnDebugBlastToRadio(CudcDrQelDoc& doc, const std::filesystem::path& folder = {});
