// One request, one reply: sends a frame over an open serial line, waits for
// the radio's reply frame, and tries again when the reply is missing,
// garbled, short, or when the radio says our request arrived garbled.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/dev/line_frame.h"
#include "platform/dev/serial_port.h"

namespace dev {

// Time-outs and retries of the line. The defaults are the documented limits.
struct LineTiming {
    int baud = 9600;
    // Longest wait for the first byte of a reply, counted from the moment our
    // request has left (its own line time is added).
    int replyTimeoutMs = 1000;
    // Longest silence between two bytes of one reply; a reply that stops for
    // longer is short.
    int byteGapMs = 100;
    // Times one request is sent before the exchange is given up.
    int tries = 3;
};

struct LineStats {
    std::uint64_t bytesOut = 0;
    std::uint64_t bytesIn = 0;
    std::uint64_t exchanges = 0;
    std::uint64_t retries = 0;
    std::uint64_t timeouts = 0;    // tries that saw no reply at all
    std::uint64_t badFrames = 0;   // garbled or short replies
    std::uint64_t staleFrames = 0; // well-formed replies to an earlier request, skipped
};

enum class LineStatus {
    Ok,
    NoReply,   // every try went unanswered
    BadReply,  // replies came, but garbled or short, on every try
    PortLost,  // the port went away (unplugged adapter, closed terminal)
    NotOpen,
};

class LineSession {
public:
    // Decides whether a well-formed frame answers the request just sent;
    // frames it refuses are late replies to an earlier request and skipped.
    using Accept = std::function<bool(const Bytes& frame)>;

    LineSession(SerialLine& line, const LineTiming& timing);

    // `request` is a complete frame (check byte included). On Ok `reply`
    // holds the whole reply frame.
    LineStatus Transact(const Bytes& request, Bytes& reply, const Accept& accept = {});
    // Sends a frame that gets no reply.
    LineStatus Send(const Bytes& request);

    const LineTiming& timing() const { return timing_; }
    const LineStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

private:
    enum class Outcome { Frame, Timeout, Garbled, Resend, Lost };

    Outcome ReadReply(Clock::time_point firstByteDeadline, const Accept& accept, Bytes& reply);
    void WaitForQuiet();
    Clock::duration Gap() const;

    SerialLine& line_;
    LineTiming timing_;
    LineStats stats_;
};

// True for the radio's "send that again" reply (F3 3F xx 06).
bool IsResendRequest(const Bytes& frame);

} // namespace dev
