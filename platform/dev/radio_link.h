// The radio link: our memory read and write exchange over the serial line,
// for whole codeplug images. Reads in large blocks and checks the whole range
// at the end; writes in large blocks, each acknowledged with the check of
// what the radio stored, then checks the whole range and ends the write.
// Progress is reported in percent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dev/line_session.h"
#include "platform/dev/radio_exchange.h"

namespace dev {

enum class LinkError {
    None,
    PortNotFound,
    PortBusy,
    NotSerialPort,
    PortAccess,
    PortError,
    NoReply,        // the radio does not answer
    BadReply,       // answers came garbled or short on every try
    PortLost,       // the port went away during the exchange
    Refused,        // the radio refused a request (reason in refusalReason())
    WrongExchange,  // the radio speaks another version of the exchange
    BadImageSize,   // the image does not fit the radio's memory, or the radio names an impossible size
    VerifyFailed,   // what the radio holds differs from what was sent or read
    NotOpen,
    Cancelled,      // the user stopped the transfer (at a frame boundary)
};

struct LinkOptions : LineTiming {
    // Data bytes per read or write block (the radio may name a smaller one).
    int blockSize = exchange::kDefaultBlock;
};

// What the radio says of itself in reply to the hello.
struct RadioMemoryInfo {
    int exchangeVersion = 0;
    int maxBlock = 0;
    std::uint16_t codeplugBase = 0;
    std::uint32_t memorySize = 0;  // bytes of codeplug memory from codeplugBase
    std::uint8_t status = 0;       // bit 1: the codeplug is damaged
    bool CodeplugDamaged() const { return (status & exchange::kStatusCodeplugDamaged) != 0; }
};

class RadioLink {
public:
    using Progress = std::function<void(int percent)>;

    explicit RadioLink(const LinkOptions& options = {});
    // Over a line of the caller's (tests).
    RadioLink(std::unique_ptr<SerialLine> line, const LinkOptions& options);
    ~RadioLink();
    RadioLink(const RadioLink&) = delete;
    RadioLink& operator=(const RadioLink&) = delete;

    LinkError Open(const std::string& portName);
    void Close();
    bool IsOpen() const;

    // Called with 0 .. 100 as a read or write goes on; each value at most once.
    void SetProgress(Progress progress) { progress_ = std::move(progress); }
    // Asked before every block of a read or write and before a write's
    // final check: true stops the transfer there (LinkError::Cancelled). A
    // write stopped so is left begun, as any broken write: the radio knows
    // its codeplug is incomplete.
    void SetCancel(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
    // Told when a write's final check of the whole range begins.
    void SetOnCheck(std::function<void()> onCheck) { onCheck_ = std::move(onCheck); }

    LinkError Hello(RadioMemoryInfo& info);
    // Reads `size` bytes from `address` and checks the whole range.
    LinkError ReadMemory(std::uint16_t address, std::size_t size, Bytes& data);
    // Writes `data` at `address` in one write session; with `verify` the whole
    // range is checked against the radio before the session ends.
    LinkError WriteMemory(std::uint16_t address, const Bytes& data, bool verify = true);

    // The whole codeplug: the read-only region first, then as many bytes as
    // its size field (bytes 62-63 of the radio-information block) names.
    LinkError ReadImage(Bytes& image);
    // Writes the read-write region of `image` (the radio's read-only region is
    // its own and is never written) and checks it. The image must fit the
    // radio's codeplug memory; memory past a shorter image keeps what it held.
    LinkError WriteImage(const Bytes& image, bool verify = true);

    // After a failure: the error, and the text the user is shown (cp1251).
    LinkError lastError() const { return lastError_; }
    std::string ErrorMessage() const;
    // True when the last write had begun changing the radio's memory, so that
    // a failure leaves its codeplug incomplete.
    bool RadioTouched() const { return touched_; }
    std::uint8_t refusalReason() const { return refusal_; }
    const RadioMemoryInfo& memoryInfo() const { return info_; }

    const LineStats& stats() const { return session_.stats(); }
    void ResetStats() { session_.ResetStats(); }

private:
    LinkError Fail(LinkError error);
    LinkError FromLine(LineStatus status);
    LinkError ReadRange(std::uint16_t address, std::size_t size, Bytes& data, std::size_t progressBase,
                        std::size_t progressTotal);
    LinkError CheckRange(std::uint16_t address, std::size_t size, std::uint32_t expected);
    LinkError WriteRange(std::uint16_t address, const Bytes& data, bool verify);
    LinkError Session(std::uint8_t what);
    int Block() const;
    void Report(std::size_t done, std::size_t total);

    std::unique_ptr<SerialLine> line_;
    LinkOptions options_;
    LineSession session_;
    bool StopAsked();

    Progress progress_;
    std::function<bool()> cancelled_;
    std::function<void()> onCheck_;
    int lastPercent_ = -1;
    std::string portName_;
    RadioMemoryInfo info_;
    bool haveInfo_ = false;
    LinkError lastError_ = LinkError::None;
    std::uint8_t refusal_ = 0;
    bool touched_ = false;
    std::size_t sizeAsked_ = 0;  // sizes for the size message
    std::size_t sizeRoom_ = 0;
};

// The user's text for an error of the link (cp1251); `portName` as the user
// gave it, `touched` when a write had begun.
std::string LinkErrorText(LinkError error, const std::string& portName, bool touched);

} // namespace dev
