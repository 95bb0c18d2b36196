/*
 * Sends a request frame over the serial line and gathers the incoming bytes into frames until one
 * answers it. Transact runs the tries: each drops old input, writes the request and hands
 * ReadReply a deadline, and every try after the first begins by waiting for silence. The outcome
 * of ReadReply decides whether Transact returns or goes round again. Send shares the port check
 * and the counters but does not listen. The line must be open before either is called.
 */
#include "platform/dev/line_session.h"

#include <algorithm>

#include "platform/dev/radio_exchange.h"

namespace dev {

// Five bytes are the header, three body bytes and the check byte. Byte 2, the refused command, is
// not compared, so the request may have been of any kind.
bool IsResendRequest(const Bytes& frame) {
    return frame.size() == 5 && frame[0] == 0xF3 && frame[1] == exchange::kRefused &&
           frame[3] == exchange::kBadCheck;
}

// With 0 tries the loop in Transact would never send and would still report NoReply, hence the
// lower limit of 1.
LineSession::LineSession(SerialLine& line, const LineTiming& timing) : line_(line), timing_(timing) {
    timing_.tries = std::max(1, timing_.tries);
    timing_.replyTimeoutMs = std::max(1, timing_.replyTimeoutMs);
    timing_.byteGapMs = std::max(1, timing_.byteGapMs);
}

Clock::duration LineSession::Gap() const {
    return std::chrono::milliseconds(timing_.byteGapMs) + LineTime(4, timing_.baud);
}

LineStatus LineSession::Transact(const Bytes& request, Bytes& reply, const Accept& accept) {
    if (!line_.IsOpen())
        return LineStatus::NotOpen;
    // Counted once per request, however many tries follow; a call on a closed port is not counted.
    ++stats_.exchanges;
    bool garbled = false;
    for (int attempt = 0; attempt < timing_.tries; ++attempt) {
        if (attempt > 0) {
            ++stats_.retries;
            WaitForQuiet();
        }
        // What came in before this request cannot answer it. Late replies that arrive after this
        // point are left to `accept`.
        line_.DiscardInput();
        const auto requestTime = LineTime(request.size(), timing_.baud);
        if (!line_.Write(request.data(), request.size(), Clock::now() + requestTime + std::chrono::seconds(2)))
            return LineStatus::PortLost;
        stats_.bytesOut += request.size();
        const auto deadline = Clock::now() + requestTime + std::chrono::milliseconds(timing_.replyTimeoutMs);
        // A lost port ends the exchange at once; only a time-out, a garbled reply or a resend
        // request leads to another try.
        switch (ReadReply(deadline, accept, reply)) {
        case Outcome::Frame:
            return LineStatus::Ok;
        case Outcome::Lost:
            return LineStatus::PortLost;
        case Outcome::Garbled:
            garbled = true;
            ++stats_.badFrames;
            break;
        case Outcome::Timeout:
            ++stats_.timeouts;
            break;
        case Outcome::Resend:
            break;
        }
    }
    // One garbled try is enough for BadReply: time-out, garbled, time-out gives BadReply. Tries
    // that all end in a resend request give NoReply, since they leave `garbled` false.
    return garbled ? LineStatus::BadReply : LineStatus::NoReply;
}

LineStatus LineSession::Send(const Bytes& request) {
    if (!line_.IsOpen())
        return LineStatus::NotOpen;
    ++stats_.exchanges;
    const auto requestTime = LineTime(request.size(), timing_.baud);
    if (!line_.Write(request.data(), request.size(), Clock::now() + requestTime + std::chrono::seconds(2)))
        return LineStatus::PortLost;
    stats_.bytesOut += request.size();
    return LineStatus::Ok;
}

LineSession::Outcome LineSession::ReadReply(Clock::time_point firstByteDeadline, const Accept& accept,
                                            Bytes& reply) {
    FrameReader reader;
    std::uint8_t buffer[512];
    // While bytes keep coming the wait goes on, up to the time of two of the
    // longest frames past the first deadline.
    const auto cap = firstByteDeadline + LineTime(2 * kMaxFrameSize, timing_.baud) + Gap();
    auto deadline = firstByteDeadline;
    for (;;) {
        const long n = line_.Read(buffer, sizeof buffer, std::min(deadline, cap));
        if (n < 0)
            return Outcome::Lost;
        // Silence in the middle of a frame means a short reply; silence outside one means that no
        // answer came.
        if (n == 0)
            return reader.InFrame() ? Outcome::Garbled : Outcome::Timeout;
        stats_.bytesIn += static_cast<std::uint64_t>(n);
        for (long i = 0; i < n; ++i) {
            switch (reader.Push(buffer[i])) {
            case FrameReader::Result::NeedMore:
                break;
            case FrameReader::Result::BadCheck:
                return Outcome::Garbled;
            case FrameReader::Result::Frame:
                // Tested before `accept`, because an accept function that takes refusals would
                // otherwise end the exchange with this one.
                if (IsResendRequest(reader.frame()))
                    return Outcome::Resend;
                if (!accept || accept(reader.frame())) {
                    reply = reader.frame();
                    return Outcome::Frame;
                }
                ++stats_.staleFrames;
                break;
            }
        }
        const auto now = Clock::now();
        // Inside a frame only the byte gap counts. Outside one, noise or a stale frame may
        // lengthen the first wait but never shorten it.
        deadline = reader.InFrame() ? now + Gap() : std::max(firstByteDeadline, now + Gap());
        // Each arriving byte moves the deadline on, so without this limit a steady stream of noise
        // would hold the loop for good.
        if (now >= cap)
            return reader.InFrame() ? Outcome::Garbled : Outcome::Timeout;
    }
}

void LineSession::WaitForQuiet() {
    // The rest of a garbled or late reply may still be on its way: wait until
    // the line has been silent for a gap, so that it is not taken for the
    // reply to the next try.
    std::uint8_t buffer[512];
    const auto cap = Clock::now() + LineTime(kMaxFrameSize, timing_.baud) + Gap();
    for (;;) {
        const auto now = Clock::now();
        if (now >= cap)
            return;
        const long n = line_.Read(buffer, sizeof buffer, std::min(cap, now + Gap()));
        // A read error ends the wait just as silence does, as there is no result to report it by.
        if (n <= 0)
            return;
        stats_.bytesIn += static_cast<std::uint64_t>(n);
    }
}

} // namespace dev
