// The one-function radio writer (used by radio recovery) and the port
// setting it reaches the radio through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dev/radio_link.h"

namespace dev {

// The user's port setting (a device path such as "/dev/ttyUSB0", or "COMn"),
// kept by the main frame; the radio writer uses it.
void SetPortSetting(const std::string& portName);
std::string GetPortSetting();

// The port to open for a port number: the port setting when the number is 0
// or is the setting's own COM number, else "COMn".
std::string PortNameForNumber(int portNumber);

// Writes `data` into the radio's memory at `address` through `portName`, in
// one checked write session. Shows the user what went wrong (through the
// message-box service) and returns false on failure.
bool WriteToRadioPort(const std::string& portName, int address, std::vector<std::uint8_t> data,
                      const RadioLink::Progress& progress = {}, const LinkOptions& options = {});

} // namespace dev

// Writes `bytes` into the radio's read-write memory, from radio address
// `address` (768, where the read-write region begins), through the port of
// `portNumber` (see dev::PortNameForNumber). Sets `status` to 1 when the
// write completed and was checked, leaves it alone otherwise (the caller sets
// it to 0 first). One zero byte past the end of the radio's memory is
// dropped; anything longer is refused before the radio is touched. The
// return value is `status`.
int WriteToRadio(int portNumber, int address, const std::vector<std::uint8_t>& bytes, int& status);
