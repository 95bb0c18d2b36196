/*
 * Plays the radio's side of the serial line on a pseudo-terminal, answering from a codeplug image
 * in memory. A worker thread collects bytes into frames, logs each intact request, works out the
 * answer and sends it at the pace of the chosen baud rate, with any planned fault applied. Tests
 * steer it from other threads; one mutex guards the image, settings, fault list and request log,
 * and it is released before an answer goes out. The builder at the top makes a valid image to
 * start from. Start must succeed before a client can open the device path, and Stop joins the
 * thread before the descriptors are closed.
 */
#include "platform/dev/radio_sim.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cg/cg_image.h"
#include "platform/dev/radio_exchange.h"
#include "platform/dev/serial_port.h"

namespace dev {

namespace {

using namespace exchange;
using SteadyClock = std::chrono::steady_clock;

// Two decimal digits in one byte, tens in the high half: 11 becomes 0x11. Hundreds are dropped, so
// callers keep to 0 - 99.
std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }
int FromBcd(std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

// The field is always filled to its width: short text is padded with zeros, long text is cut and
// then has no terminating zero.
void PutText(Bytes& image, std::size_t at, std::size_t width, const std::string& text) {
    for (std::size_t i = 0; i < width; ++i)
        image[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

// High byte first, the order WordAt reads: 64896 is stored as FD 80.
void PutWord(Bytes& image, std::size_t at, unsigned value) {
    image[at] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// Both limits count from the base. Low band: 1000 x 25 kHz is 25 MHz; 940 x 5 kHz adds 4.7 MHz for
// the lower limit of 29.7 MHz, and 5000 x 5 kHz adds 25 MHz for the upper limit of 50 MHz.
struct BandPlan {
    unsigned baseRaw;   // units of 25 kHz
    unsigned lowerRaw;  // units of 5 kHz above the base
    unsigned upperRaw;
};

// Base frequency and limits of each band code.
constexpr BandPlan kBands[] = {
    {1000, 940, 5000},   // low band 29.7 - 50 MHz
    {5440, 0, 6800},     // VHF 136 - 170 MHz
    {15000, 5600, 19000},// UHF 403 - 470 MHz
    {32240, 0, 12800},   // 800: 806 - 870 MHz
    {35840, 0, 9000},    // 900: 896 - 941 MHz
    {8640, 0, 1800},     // 220: 216 - 225 MHz
    {30560, 0, 8400},    // 700: 764 - 806 MHz
};

// The rule by which a parameter-block version carries the long (14-byte)
// model-properties entry.
bool HasLongModelEntry(int v) {
    // The threshold depends on the remainder, so the answer does not simply rise with the version:
    // of those BuildSimImage accepts, 4, 6 and 11 are long, while 1, 2, 3 and 5 are short (5
    // leaves remainder 2 and is below 11).
    switch (v % 3) {
    case 1: return v >= 4;
    case 2: return v >= 11;
    default: return v >= 6;
    }
}

// The body names the refused command; callers pass 0x00 when no command could be read.
Bytes Refusal(std::uint8_t command, std::uint8_t reason) { return {kRefused, command, reason}; }

// Reads two bytes without a length check, so the body's size must be tested before the call.
std::uint16_t WordAt(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]); }

} // namespace

// A shape out of range gives an empty image and, if `error` is set, the reason; on success `error`
// is left as it was. The fields go in first and the checksum last, since it covers all the others.
Bytes BuildSimImage(const SimImageShape& imageShape, std::string* error) {
    auto fail = [error](const char* why) {
        if (error)
            *error = why;
        return Bytes{};
    };
    static const int kVersions[] = {1, 2, 3, 4, 5, 6, 11};
    if (std::find(std::begin(kVersions), std::end(kVersions), imageShape.version) == std::end(kVersions))
        return fail("version must be 1 to 6 or 11");
    if (imageShape.band < 0 || imageShape.band > 6)
        return fail("band must be 0 to 6");
    // The upper limit keeps base + size within 0x10000, so every byte of the image can be named by
    // a 16-bit address and the size fits its two-byte field.
    if (imageShape.totalSize < 1024 || imageShape.totalSize > 0x10000 - kCodeplugBase)
        return fail("size must be 1024 to 64896 bytes");
    if (imageShape.region < 0 || imageShape.region > 255)
        return fail("region must be 0 to 255");

    Bytes image(static_cast<std::size_t>(imageShape.totalSize), 0xFF);
    // Zeros here, over the 0xFF fill, make unset fields of the read-only region read as 0 instead
    // of as erased memory.
    std::fill(image.begin(), image.begin() + kRoRegionSize, 0x00);

    // Radio-information block at 0.
    PutText(image, 0, 10, imageShape.serial);
    PutText(image, 12, 16, imageShape.model);
    // Answer decodes this byte again with FromBcd for the version query, so both must keep the
    // same form.
    image[30] = Bcd(imageShape.version);
    image[31] = 0x00;
    image[32] = 0;                         // programmed at the factory
    image[33] = 0x20; image[34] = 0x24;    // first programmed 2024-03-15 10:30
    image[35] = 0x03; image[36] = 0x15; image[37] = 0x10; image[38] = 0x30;
    image[39] = static_cast<std::uint8_t>(imageShape.band);
    const BandPlan& band = kBands[imageShape.band];
    PutWord(image, 40, band.baseRaw);
    PutWord(image, 42, band.lowerRaw);
    PutWord(image, 44, band.upperRaw);
    PutText(image, 46, 16, "PMUE3012A");
    // ReadImage on the link's side learns from these two bytes how much to read, so they must
    // match the real length of the image.
    PutWord(image, 62, static_cast<unsigned>(imageShape.totalSize));
    PutText(image, 64, 10, imageShape.chassis);
    image[74] = 25;                          // 1 W
    image[75] = imageShape.portable ? 71 : 168;    // 8 W or 45 W
    image[81] = static_cast<std::uint8_t>(imageShape.region);

    // Model-properties entry at 91.
    const std::size_t mdf = 91;
    image[mdf + 0] = 16;                                  // zones/channels
    image[mdf + 1] = 0x1D;                                // conventional, Zuv conventional, Pilvan, DTMF
    image[mdf + 2] = 0x11;                                // ergotype 1, one-line display
    image[mdf + 3] = imageShape.portable ? 0x20 : 0x00;         // radio form; language set 0
    image[mdf + 4] = 0x00;
    image[mdf + 5] = 0x08;                                // PTT ID encode
    image[mdf + 6] = 15 << 3;                             // JX personalities
    image[mdf + 7] = 16;                                  // conventional personalities
    image[mdf + 8] = 0x00;
    if (HasLongModelEntry(imageShape.version))
        std::fill(image.begin() + mdf + 9, image.begin() + mdf + 14, 0x00);

    // The read-only region ends with the image's size and a checksum byte
    // that brings the region's byte sum to zero (the image format of the
    // layout library); the erased read-write region holds no blocks.
    const std::size_t trailer = kRoRegionSize - cgfmt::kRoTrailerSize;
    PutWord(image, trailer, static_cast<unsigned>(imageShape.totalSize));
    unsigned sum = 0;
    // Stops before the last byte, which is the checksum itself, but takes in the size just stored.
    // With a sum ending in 0x3C the checksum is 0xC4; with one ending in 0x00 the outer mask turns
    // 0x100 into 0.
    for (std::size_t i = 0; i + 1 < kRoRegionSize; ++i)
        sum += image[i];
    image[kRoRegionSize - 1] = static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF);
    return image;
}

// Takes a band's name in any letter case or its code as a digit: "UHF" and "2" both give 2, "220"
// and "5" both give 5. `code` is left alone when nothing matches.
bool BandFromName(const std::string& text, int& code) {
    std::string t;
    for (char c : text)
        t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kNames[] = {"low", "vhf", "uhf", "800", "900", "220", "700"};
    for (int i = 0; i < 7; ++i) {
        if (t == kNames[i] || t == std::to_string(i)) {
            code = i;
            return true;
        }
    }
    return false;
}

RadioSim::RadioSim(Bytes image) : image_(std::move(image)), maxBlock_(kMaxBlock), exchangeVersion_(kExchangeVersion) {}

// A std::thread destroyed while still joinable ends the program, so the worker is joined here if
// the caller has not done so.
RadioSim::~RadioSim() { Stop(); }

// The thread is started last, so a step that fails has just descriptors to clean up and no worker
// using them.
bool RadioSim::Start(std::string* error) {
    auto fail = [&](const char* what) {
        // The error text is made before the closes, which could change errno.
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        if (master_ >= 0) ::close(master_);
        if (hold_ >= 0) ::close(hold_);
        master_ = hold_ = -1;
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return fail("unlockpt");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname");
    path_ = name;
    // Our own handle on the terminal side stays open so that a client can close and reopen the
    // port without the master seeing a hang-up in between.
    hold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (hold_ < 0)
        return fail("open terminal");
    // Raw from the start: no echo, no line editing, whoever opens it.
    termios tio{};
    if (::tcgetattr(hold_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(hold_, TCSANOW, &tio);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Wakes the worker out of poll when Stop is called. Reads must not block, because Run drains
    // the pipe until it is empty.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("pipe");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stop leaves this set; clearing it lets a stopped simulator be started again, and it must
        // happen before the thread first looks at it.
        stopping_ = false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

// The flag comes first, then both wake-ups: the condition variable for a worker waiting in
// SleepUntil, the pipe for one waiting in poll. Descriptors are closed after the join, as the
// worker uses them without the lock. A second call finds them at -1 and skips them.
void RadioSim::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (wake_[1] >= 0) {
        const std::uint8_t b = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &b, 1);
    }
    if (thread_.joinable())
        thread_.join();
    HangUp();
    for (int& fd : wake_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

std::string RadioSim::DevicePath() const { return path_; }

// Copies under the lock, so a block being written is seen either whole or not at all.
Bytes RadioSim::Image() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return image_;
}

void RadioSim::SetImage(Bytes image) {
    std::lock_guard<std::mutex> lock(mutex_);
    image_ = std::move(image);
}

// At 0, which negative rates become, Reply sends an answer in one go instead of pacing it.
void RadioSim::SetBaud(int baud) {
    std::lock_guard<std::mutex> lock(mutex_);
    baud_ = std::max(0, baud);
}

void RadioSim::SetDamaged(bool damaged) {
    std::lock_guard<std::mutex> lock(mutex_);
    damaged_ = damaged;
}

bool RadioSim::Damaged() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return damaged_;
}

void RadioSim::SetFirmwareVersion(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    firmware_ = text;
}

void RadioSim::SetFeatureMarker(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    featureMarker_ = on;
}

// At least 1, since a maximum of 0 would have every read and write refused.
void RadioSim::SetMaxBlock(int bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    maxBlock_ = std::clamp(bytes, 1, kMaxBlock);
}

void RadioSim::SetExchangeVersion(int version) {
    std::lock_guard<std::mutex> lock(mutex_);
    exchangeVersion_ = version;
}

// Faults are tied to the running number of the answer, counted from this call. With 5 answers
// already given, skip 2 and count 3 hit numbers 7 to 9 (the first answer is number 0). Where
// ranges overlap, the fault added first wins.
void RadioSim::AddFault(SimFault fault, int skip, int count, int delayMs) {
    if (count <= 0)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uint64_t first = replies_ + static_cast<std::uint64_t>(std::max(0, skip));
    faults_.push_back({fault, first, first + static_cast<std::uint64_t>(count) - 1, delayMs});
}

void RadioSim::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

// That many further blocks are stored and acknowledged; the next valid one is neither. With 0 the
// very next block makes the radio vanish.
void RadioSim::VanishAfterWriteBlocks(int blocks, bool hangUp) {
    std::lock_guard<std::mutex> lock(mutex_);
    vanishAfter_ = std::max(0, blocks);
    hangUpOnVanish_ = hangUp;
    blocksSinceArmed_ = 0;
}

bool RadioSim::Vanished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return vanished_;
}

// Brings back answers but not a line that was hung up. The image, the open write session and the
// damaged mark stay as the broken write left them.
void RadioSim::Reappear() {
    std::lock_guard<std::mutex> lock(mutex_);
    vanished_ = false;
    vanishAfter_ = -1;
}

// The handler runs on the worker thread with mutex_ held. It must not call back into methods that
// take the lock, or the worker would wait for itself.
void RadioSim::SetCommitHandler(std::function<void(const Bytes&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    onCommit_ = std::move(handler);
}

std::vector<Bytes> RadioSim::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void RadioSim::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

// `count` is the total in the log since it was last cleared, not the number of new requests. True
// means the request has arrived; its answer may still be on the way.
bool RadioSim::WaitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

int RadioSim::RestartCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return restarts_;
}

void RadioSim::Run() {
    FrameReader reader;
    auto frameStart = SteadyClock::now();
    auto lastByte = frameStart;
    std::uint8_t buffer[1024];
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
        }
        if (master_ < 0)
            return;  // hung up
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const int r = ::poll(fds, 2, 50);
        if (r < 0 && errno != EINTR)
            return;
        if (r <= 0)
            continue;
        if (fds[1].revents & POLLIN) {
            while (::read(wake_[0], buffer, sizeof buffer) > 0) {
            }
            // Back to the top, where the stop flag is checked.
            continue;
        }
        const auto now = SteadyClock::now();
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                // Handle may hang up in the middle of a buffer; the bytes left over are then
                // dropped.
                for (ssize_t i = 0; i < n && master_ >= 0; ++i) {
                    // Marks the arrival of a frame's first byte, from which Handle reckons when
                    // the request would have fully crossed the line.
                    if (!reader.InFrame())
                        frameStart = now;
                    switch (reader.Push(buffer[i])) {
                    case FrameReader::Result::NeedMore:
                        break;
                    case FrameReader::Result::Frame:
                        Handle(reader.frame(), frameStart);
                        break;
                    case FrameReader::Result::BadCheck:
                        Handle({}, frameStart);  // a request that arrived garbled
                        break;
                    }
                }
                lastByte = now;
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // With a hang-up pending poll returns at once, so without this pause the loop would
            // spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A request cut short is forgotten once the line has been quiet.
        if (reader.InFrame() && SteadyClock::now() - lastByte > std::chrono::milliseconds(250))
            reader.Reset();
    }
}

// All shared state is settled inside the locked block. Sending and hanging up come after it,
// because Reply's helpers take the same mutex and would otherwise block forever. An empty `frame`
// stands for a garbled request: it is refused but not logged.
void RadioSim::Handle(const Bytes& frame, SteadyClock::time_point arrived) {
    Bytes reply;
    Fault fault{};
    bool faulty = false;
    bool hangUp = false;
    int baud = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!frame.empty())
            requests_.push_back(frame);
        changed_.notify_all();
        if (vanished_)
            return;
        bool answers = true;
        if (frame.empty())
            reply = MakeFrame(Refusal(0x00, kBadCheck));
        else
            answers = Answer(FrameBody(frame), reply);
        // Answer has just set this on a write block, so the hang-up, if asked for, happens once,
        // at that request.
        if (vanished_) {
            hangUp = hangUpOnVanish_;
            answers = false;
        }
        if (answers) {
            // Requests that get no answer do not use up a number, so a fault's skip and count
            // refer to answers alone.
            const std::uint64_t index = replies_++;
            for (const Fault& f : faults_) {
                if (index >= f.first && index <= f.last) {
                    // A copy, since ClearFaults may empty the list once the lock is released.
                    fault = f;
                    faulty = true;
                    break;
                }
            }
        }
        baud = baud_;
        if (!answers && !hangUp)
            return;
    }
    if (hangUp) {
        HangUp();
        return;
    }
    // Answers go in frames of the right form (see Answer).
    const auto notBefore = arrived + LineTime(frame.empty() ? 1 : frame.size(), baud);
    // A pseudo-terminal delivers a request at once, so the answer is held back for the time its
    // bytes would have taken at this rate.
    Reply(std::move(reply), notBefore, faulty ? &fault : nullptr, baud);
}

// Called with mutex_ held. Returns true with a complete frame in `reply`, or false when the radio
// stays silent. Short queries must match byte for byte; whatever is left is sorted by its first
// byte.
bool RadioSim::Answer(const Bytes& body, Bytes& reply) {
    const std::size_t size = image_.size();
    // Positions past the end read as 0, so an image too short for a field still gets an answer of
    // full width.
    const auto imageText = [&](std::size_t at, std::size_t width) {
        Bytes t;
        for (std::size_t i = 0; i < width; ++i)
            t.push_back(at + i < size ? image_[at + i] : 0);
        return t;
    };
    auto frame = [&reply](const Bytes& b) {
        reply = MakeFrame(b);
        return true;
    };
    auto longFrame = [&reply](const Bytes& b) {
        reply = MakeLongFrame(b);
        return true;
    };
    auto append = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::uint8_t status = damaged_ ? kStatusCodeplugDamaged : 0;
    if (body.empty())
        return frame(Refusal(0x00, kUnknown));

    // The program's short queries.
    if (body == Bytes{0x23, 0x03}) {
        Bytes text(firmware_.begin(), firmware_.end());
        // The answer has a fixed width: shorter text is padded with spaces, longer text is cut to
        // 9 characters.
        text.resize(9, ' ');
        return frame(append({0x23, 0x03}, text));
    }
    if (body == Bytes{0x23, 0x01})
        return frame(append({0x23, 0x01}, imageText(0, 10)));
    if (body == Bytes{0x23, 0x0E})
        return frame({0x23, 0x0E, 0x01, static_cast<std::uint8_t>(featureMarker_ ? 0xFE : 0x00)});
    if (body == Bytes{0x23, 0x05})
        return frame({0x23, 0x05, status});
    if (body == Bytes{0x23, 0x00})
        return longFrame(append({0x23, 0x00, 16}, imageText(12, 16)));
    if (body == Bytes{0x11, 0x0A, 0x00, 0x02, 0xC5})
        return longFrame(append(body, imageText(64, 10)));
    if (body == Bytes{0x11, 0x02, 0x00, 0x02, 0xA3})
        return longFrame(append(body, {static_cast<std::uint8_t>(FromBcd(size > 30 ? image_[30] : 0))}));
    if (body == Bytes{0x22, 0x00, 0x00, 0x00}) {
        // Remembered until a write session ends, which turns it into a pending restart. The query
        // 23 0D then reports 0xFE until the restart command 10 clears it; a session without this
        // announcement leaves no restart pending.
        writeAnnounced_ = true;
        return frame({0x8C});
    }
    if (body == Bytes{0x23, 0x0D})
        return frame({0x8B, 0x0D, static_cast<std::uint8_t>(restartPending_ ? 0xFE : 0xFF)});
    if (body == Bytes{0x10}) {
        restartPending_ = false;
        ++restarts_;
        return false;  // sent without a reply
    }

    // Our memory exchange.
    const std::uint8_t command = body[0];
    const std::size_t base = kCodeplugBase;
    const std::size_t end = base + size;
    switch (command) {
    case kHello:
        if (body.size() != 2 || body[1] != 0x00)
            return frame(Refusal(command, kBadLength));
        return frame({kHello, 0x00, static_cast<std::uint8_t>(exchangeVersion_), static_cast<std::uint8_t>(maxBlock_),
                      static_cast<std::uint8_t>(base >> 8), static_cast<std::uint8_t>(base & 0xFF),
                      static_cast<std::uint8_t>((size >> 8) & 0xFF), static_cast<std::uint8_t>(size & 0xFF), status});
    case kRead: {
        if (body.size() != 4 || body[3] == 0 || body[3] > maxBlock_)
            return frame(Refusal(command, kBadLength));
        const std::size_t at = WordAt(body, 1);
        const std::size_t n = body[3];
        // The sum is made in size_t and cannot wrap at 16 bits: 0xFFF0 + 0x20 is 0x10010, past the
        // end, not 0x0010.
        if (at < base || at + n > end)
            return frame(Refusal(command, kBadAddress));
        Bytes out(body.begin(), body.begin() + 3);
        out.insert(out.end(), image_.begin() + static_cast<std::ptrdiff_t>(at - base),
                   image_.begin() + static_cast<std::ptrdiff_t>(at - base + n));
        return frame(out);
    }
    case kSession:
        if (body.size() != 2 || (body[1] != kBeginWrite && body[1] != kEndWrite))
            return frame(Refusal(command, kBadLength));
        if (body[1] == kBeginWrite) {
            writeSession_ = true;
            damaged_ = true;  // until the write ends, the codeplug is incomplete
        } else {
            // Ending twice is refused, since the first end closed the session; beginning twice is
            // accepted and sets the same flags again.
            if (!writeSession_)
                return frame(Refusal(command, kNoSession));
            writeSession_ = false;
            damaged_ = false;
            restartPending_ = writeAnnounced_;
            writeAnnounced_ = false;
            if (onCommit_)
                onCommit_(image_);
        }
        return frame(body);
    case kWrite: {
        // The lower bound is tested first because size - 3 is unsigned and would wrap for a
        // shorter body. It also demands at least one data byte.
        if (body.size() < 4 || body.size() - 3 > static_cast<std::size_t>(maxBlock_))
            return frame(Refusal(command, kBadLength));
        if (!writeSession_)
            return frame(Refusal(command, kNoSession));
        const std::size_t at = WordAt(body, 1);
        const std::size_t n = body.size() - 3;
        if (at < base || at + n > end)
            return frame(Refusal(command, kBadAddress));
        // Testing the start is enough: a block that starts past the read-only region cannot reach
        // back into it.
        if (at < base + kRoRegionSize)
            return frame(Refusal(command, kReadOnly));
        // Comes before the copy, so the block that triggers it leaves the image unchanged, with
        // the session open and the codeplug still marked damaged.
        if (vanishAfter_ >= 0 && blocksSinceArmed_ >= vanishAfter_) {
            vanished_ = true;
            return false;
        }
        std::copy(body.begin() + 3, body.end(), image_.begin() + static_cast<std::ptrdiff_t>(at - base));
        ++blocksSinceArmed_;
        // Taken from the image after the copy, not from the request, so the sender learns what was
        // really stored.
        const std::uint16_t crc = Crc16(image_.data() + (at - base), n);
        return frame({kWrite, body[1], body[2], static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc & 0xFF)});
    }
    case kCheck: {
        if (body.size() != 5)
            return frame(Refusal(command, kBadLength));
        const std::size_t at = WordAt(body, 1);
        const std::size_t n = WordAt(body, 3);
        if (at < base || at + n > end)
            return frame(Refusal(command, kBadAddress));
        const std::uint32_t crc = Crc32(image_.data() + (at - base), n);
        Bytes out = body;
        // The check follows the echoed request high byte first: 0x12345678 goes out as 12 34 56
        // 78.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>((crc >> shift) & 0xFF));
        return frame(out);
    }
    default:
        return frame(Refusal(command, kUnknown));
    }
}

// Waiting comes before the faults, so even a dropped answer takes up its time on the line. A null
// `fault` sends the answer unchanged.
void RadioSim::Reply(Bytes reply, SteadyClock::time_point notBefore, const Fault* fault, int baud) {
    auto start = std::max(SteadyClock::now(), notBefore);
    if (fault && fault->kind == SimFault::Delay)
        start += std::chrono::milliseconds(fault->delayMs);
    if (!SleepUntil(start))
        return;
    if (fault) {
        switch (fault->kind) {
        case SimFault::Drop:
            return;
        case SimFault::Garble:
            // Flips bits in the middle byte and keeps the length, so the frame arrives complete
            // but wrong.
            reply[reply.size() / 2] ^= 0x5A;
            break;
        case SimFault::Truncate:
            // Sends the first half, at least one byte: 9 bytes become 4.
            reply.resize(std::max<std::size_t>(1, reply.size() / 2));
            break;
        case SimFault::Delay:
            break;
        }
    }
    if (baud <= 0) {
        WriteOut(reply.data(), reply.size());
        return;
    }
    // Each piece leaves when its last byte would have crossed the line.
    constexpr std::size_t kPiece = 8;
    const auto t0 = SteadyClock::now();
    for (std::size_t sent = 0; sent < reply.size();) {
        const std::size_t n = std::min(kPiece, reply.size() - sent);
        // Each deadline counts from t0, not from the piece before, so late wake-ups do not add up.
        // A 20-byte answer leaves as 8, 8 and 4 bytes, when 8, 16 and 20 bytes would have crossed.
        if (!SleepUntil(t0 + LineTime(sent + n, baud)))
            return;
        if (!WriteOut(reply.data() + sent, n))
            return;
        sent += n;
    }
}

// Carries on after partial writes and returns true once every byte has been taken. False means a
// write or poll error, a stop, or a closed line.
bool RadioSim::WriteOut(const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size && master_ >= 0) {
        const ssize_t n = ::write(master_, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        pollfd p{master_, POLLOUT, 0};
        if (::poll(&p, 1, 100) < 0 && errno != EINTR)
            return false;
        // While the terminal's buffer is full and nobody reads, this check after each wait of up
        // to 100 ms is what lets Stop end the loop.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return false;
    }
    return done == size;
}

// The wait gives up the mutex, so setters and Stop can run meanwhile. Other notices on changed_ do
// not end it early, as the condition is tested again. False means the simulator is stopping and
// nothing more should be sent.
bool RadioSim::SleepUntil(SteadyClock::time_point when) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_until(lock, when, [&] { return stopping_ || SteadyClock::now() >= when; });
    return !stopping_;
}

// Called by the worker itself or by Stop after the join, so two threads never close the same
// descriptors. The -1 makes Run end and turns a second call into nothing.
void RadioSim::HangUp() {
    if (master_ >= 0)
        ::close(master_);
    if (hold_ >= 0)
        ::close(hold_);
    master_ = hold_ = -1;
}

} // namespace dev
