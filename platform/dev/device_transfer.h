// Whole-image transfers as the device document's roads run them: open the
// user's port, read or write with the progress dialog (win::Progress(),
// whose "Отмена" stops the transfer at the next frame boundary), and tell
// the user what went wrong through the message-box service. Nothing that failed is reported as
// done; a write that failed after it began says the radio's codeplug may be
// incomplete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dev/radio_link.h"
#include "platform/win/wintypes.h"

namespace dev {

// What the progress dialog shows while the radio is read, written and checked.
constexpr const char* kReadingText = "Считывание из радиостанции…";
constexpr const char* kWritingText = "Запись в радиостанцию…";
constexpr const char* kCheckingText = "Проверка…";

// Reads the whole codeplug of the radio on `portName`. On failure `image` is
// empty and the user has been told why.
bool ReadRadioImage(const std::string& portName, Bytes& image, const RadioLink::Progress& progress = {},
                    const LinkOptions& options = {});

// Writes `image` (its read-write region) to the radio on `portName`, with the
// final check when `verify`. On failure the user has been told why.
bool WriteRadioImage(const std::string& portName, const Bytes& image, bool verify = true,
                     const RadioLink::Progress& progress = {}, const LinkOptions& options = {});

// Shows the link's failure to the user (an error box) and logs it.
void ShowLinkFailure(const std::string& text);

// The debug image write: the whole image file straight to the radio on the
// user's port setting, without reading the radio first or asking the
// document to accept the write. The image is checked against the radio's
// memory and the write against the radio as every write is. `formatVersion`
// must be the codeplug format the program writes ("03.00"); the GUID and the
// three numbers are taken as the caller gives them and not used. Returns 1
// when the image was written, 0 otherwise.
int WriteCpWithoutVerifyToDevice(const GUID& application, const std::vector<std::uint8_t>& image, int, int,
                                 const std::string& formatVersion, int);

} // namespace dev
