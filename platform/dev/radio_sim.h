// A simulated radio on a pseudo-terminal: it holds a codeplug image, answers
// the program's short queries and our memory read and write exchange, keeps
// what is written, and can be told to misbehave (drop, garble, cut short or
// delay replies, answer at a given line speed, report a damaged codeplug,
// disappear in the middle of a write). The radiosim tool runs one; tests and
// benchmarks run one in their own process.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dev/line_frame.h"

namespace dev {

// What the image built from flags says of the radio.
struct SimImageShape {
    std::string model = "H25KDF9PW5AN";  // model number, bytes 12-27 of the radio-information block
    int version = 6;                     // parameter-block version: 1 .. 6 or 11
    int band = 2;                        // band code 0 .. 6 (0 low band, 1 VHF, 2 UHF, 3 800, 4 900, 5 220, 6 700)
    bool portable = true;
    std::string serial = "492TKD0001";   // 10 characters
    std::string chassis = "CH00000001";  // 10 characters; also the radio's identity text
    int totalSize = 8128;                // codeplug size, bytes 62-63
    int region = 255;                    // region code, 255 not programmed
};

// The image of a radio as it leaves the factory: the read-only region filled
// from `imageShape`, the read-write region erased (0xFF). Empty, with the reason in
// `error`, when that shape cannot be built.
Bytes BuildSimImage(const SimImageShape& imageShape, std::string* error = nullptr);
// A band code from its number or name ("low", "vhf", "uhf", "800", "900",
// "220", "700").
bool BandFromName(const std::string& text, int& code);

enum class SimFault {
    Drop,      // no reply
    Garble,    // one byte of the reply changed
    Truncate,  // only the first half of the reply
    Delay,     // the reply after a pause
};

class RadioSim {
public:
    explicit RadioSim(Bytes image);
    ~RadioSim();
    RadioSim(const RadioSim&) = delete;
    RadioSim& operator=(const RadioSim&) = delete;

    // Opens the pseudo-terminal and starts answering.
    bool Start(std::string* error = nullptr);
    void Stop();
    // The terminal the program opens as its serial port.
    std::string DevicePath() const;

    Bytes Image() const;
    void SetImage(Bytes image);
    // Paces replies (and the arrival of requests) at this line speed; 0 answers
    // as fast as the terminal goes.
    void SetBaud(int baud);
    void SetDamaged(bool damaged);
    bool Damaged() const;
    void SetFirmwareVersion(const std::string& text);
    void SetFeatureMarker(bool on);
    void SetMaxBlock(int bytes);
    void SetExchangeVersion(int version);

    // `fault` for `count` replies, beginning after the next `skip` replies.
    void AddFault(SimFault fault, int skip, int count, int delayMs = 0);
    void ClearFaults();
    // After `blocks` more write blocks, the radio is gone: it stops answering
    // (or, with `hangUp`, its terminal closes as an unplugged adapter does).
    // The block that finds it gone is not stored.
    void VanishAfterWriteBlocks(int blocks, bool hangUp);
    bool Vanished() const;
    // A radio that stopped answering is back (switched on again).
    void Reappear();
    // Called after each completed write session with the new image.
    void SetCommitHandler(std::function<void(const Bytes&)> handler);

    // Every request frame received, in order.
    std::vector<Bytes> Requests() const;
    void ClearRequests();
    // Waits until at least `count` requests have come in.
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    int RestartCount() const;

private:
    struct Fault {
        SimFault kind;
        std::uint64_t first;
        std::uint64_t last;
        int delayMs;
    };

    void Run();
    void Handle(const Bytes& frame, std::chrono::steady_clock::time_point arrived);
    bool Answer(const Bytes& body, Bytes& reply);  // false: no reply
    void Reply(Bytes reply, std::chrono::steady_clock::time_point notBefore, const Fault* fault, int baud);
    bool WriteOut(const std::uint8_t* data, std::size_t size);
    bool SleepUntil(std::chrono::steady_clock::time_point when);
    void HangUp();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Bytes image_;
    int baud_ = 0;
    bool damaged_ = false;
    std::string firmware_ = "R03.21.07";
    bool featureMarker_ = false;
    int maxBlock_;
    int exchangeVersion_;
    bool writeSession_ = false;
    bool writeAnnounced_ = false;
    bool restartPending_ = false;
    int restarts_ = 0;
    std::vector<Fault> faults_;
    std::uint64_t replies_ = 0;
    int vanishAfter_ = -1;
    bool hangUpOnVanish_ = false;
    int blocksSinceArmed_ = 0;
    bool vanished_ = false;
    std::function<void(const Bytes&)> onCommit_;
    std::vector<Bytes> requests_;
    bool stopping_ = false;

    std::string path_;
    int master_ = -1;
    int hold_ = -1;  // our own hold on the terminal, so that it stays up between the program's uses
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace dev
