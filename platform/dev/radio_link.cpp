/*
 * Reads and writes the radio's memory in blocks, each one a request and reply through the
 * LineSession. The public calls check the port, learn the memory layout through Hello and check
 * the range before they pass to ReadRange or WriteRange. Reads end with a CRC-32 comparison by the
 * radio's own count; writes are enclosed in a begin and an end request. Failures go through Fail,
 * which keeps the code for ErrorMessage, while refusal_, sizeAsked_ and sizeRoom_ hold its
 * details. The accept functions fix the size of each reply, and the code after them indexes the
 * body on that ground.
 */
#include "platform/dev/radio_link.h"

#include <algorithm>
#include <cstdio>

#include "platform/win/codepage.h"

namespace dev {

namespace {

using namespace exchange;

std::uint8_t Hi(std::uint32_t v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }
std::uint8_t Lo(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
// High byte first: 03 78 gives 0x0378. There is no bounds check, so the caller must know that byte
// at + 1 exists.
std::uint16_t Word(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]); }

// A refusal by the radio of `command`: F3 3F <command> <reason>.
bool IsRefusalOf(const Bytes& body, std::uint8_t command) {
    // The reason in the third byte is not tested here; the callers keep it in refusal_.
    return body.size() == 3 && body[0] == kRefused && body[1] == command;
}

LinkError FromPort(PortStatus status) {
    switch (status) {
    case PortStatus::Ok: return LinkError::None;
    case PortStatus::NotFound: return LinkError::PortNotFound;
    case PortStatus::Busy: return LinkError::PortBusy;
    case PortStatus::NotSerial: return LinkError::NotSerialPort;
    case PortStatus::NoAccess: return LinkError::PortAccess;
    case PortStatus::BadSetting:
    case PortStatus::Error: return LinkError::PortError;
    }
    return LinkError::PortError;
}

// Inserted text is not scanned again, so a "%s" within a port name stays as it is. Other percent
// signs are copied unchanged.
std::string Format(const char* pattern, const std::string& a) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += a;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

const char* const kIncomplete =
    "\n\nЗапись прервана: блок параметров радиостанции может быть записан не полностью. "
    "Повторите запись, прежде чем пользоваться радиостанцией.";

std::string BaseText(LinkError error, const std::string& port) {
    const std::string shown = win::Utf8ToCp1251(port);
    switch (error) {
    case LinkError::None:
        return {};
    case LinkError::PortNotFound:
        return Format("Последовательный порт \"%s\" не найден. Проверьте настройку порта.", shown);
    case LinkError::PortBusy:
        return Format("Последовательный порт \"%s\" занят другой программой.", shown);
    case LinkError::NotSerialPort:
        return Format("\"%s\" не является последовательным портом. Проверьте настройку порта.", shown);
    case LinkError::PortAccess:
        return Format("Нет доступа к последовательному порту \"%s\".", shown);
    case LinkError::PortError:
        return Format("Не удалось открыть последовательный порт \"%s\".", shown);
    case LinkError::NoReply:
        return "Радиостанция не отвечает. Проверьте кабель и убедитесь, что радиостанция включена.";
    case LinkError::BadReply:
        return "Ответы радиостанции искажены или неполны. Проверьте кабель.";
    case LinkError::PortLost:
        return "Связь с радиостанцией потеряна: последовательный порт отключен.";
    case LinkError::Refused:
        return "Радиостанция отклонила запрос.";
    case LinkError::WrongExchange:
        return "Радиостанция использует неизвестную версию протокола обмена.";
    case LinkError::BadImageSize:
        return "Размер блока параметров не соответствует памяти радиостанции.";
    case LinkError::VerifyFailed:
        return "Данные в радиостанции не совпадают с переданными.";
    case LinkError::NotOpen:
        return "Последовательный порт не открыт.";
    case LinkError::Cancelled:
        return "Обмен с радиостанцией прерван пользователем.";
    }
    return {};
}

} // namespace

// Works from the code alone, so it lacks the refusal code, sizes and version that ErrorMessage
// adds.
std::string LinkErrorText(LinkError error, const std::string& portName, bool touched) {
    std::string text = BaseText(error, portName);
    if (touched && error != LinkError::None)
        text += kIncomplete;
    return text;
}

RadioLink::RadioLink(const LinkOptions& options) : RadioLink(MakeSerialLine(), options) {}

// `line` must not be null, since session_ is bound to the object it points to.
RadioLink::RadioLink(std::unique_ptr<SerialLine> line, const LinkOptions& options)
    : line_(std::move(line)), options_(options), session_(*line_, options) {}

RadioLink::~RadioLink() { Close(); }

LinkError RadioLink::Open(const std::string& portName) {
    // Closing also forgets the memory layout, so a radio on the new port is asked for its own.
    Close();
    portName_ = portName;
    touched_ = false;
    return Fail(FromPort(line_->Open(portName, options_.baud)));
}

void RadioLink::Close() {
    if (line_)
        line_->Close();
    haveInfo_ = false;
}

bool RadioLink::IsOpen() const { return line_->IsOpen(); }

// Also called with None: the public operations finish that way, which clears the error of an
// earlier call.
LinkError RadioLink::Fail(LinkError error) {
    lastError_ = error;
    return error;
}

LinkError RadioLink::FromLine(LineStatus status) {
    switch (status) {
    // Success leaves lastError_ alone, as a single good exchange does not yet mean that the whole
    // operation succeeded.
    case LineStatus::Ok: return LinkError::None;
    case LineStatus::NoReply: return Fail(LinkError::NoReply);
    case LineStatus::BadReply: return Fail(LinkError::BadReply);
    case LineStatus::PortLost: return Fail(LinkError::PortLost);
    case LineStatus::NotOpen: return Fail(LinkError::NotOpen);
    }
    return Fail(LinkError::PortError);
}

std::string RadioLink::ErrorMessage() const {
    std::string text = BaseText(lastError_, portName_);
    char detail[160] = {};
    if (lastError_ == LinkError::Refused)
        std::snprintf(detail, sizeof detail, " (код %u)", static_cast<unsigned>(refusal_));
    else if (lastError_ == LinkError::BadImageSize)
        std::snprintf(detail, sizeof detail, "\nБлок параметров: %zu байт, память радиостанции: %zu байт.", sizeAsked_,
                      sizeRoom_);
    else if (lastError_ == LinkError::WrongExchange)
        std::snprintf(detail, sizeof detail, " (версия %d)", info_.exchangeVersion);
    text += detail;
    // touched_ stays set after a successful write too, so the error has to be tested as well
    // before the warning is added.
    if (touched_ && lastError_ != LinkError::None)
        text += kIncomplete;
    return text;
}

bool RadioLink::StopAsked() { return cancelled_ && cancelled_(); }

// The smallest of our setting, the frame's limit and the radio's limit: a setting of 300 becomes
// 252, and a radio that names 128 brings it to 128. A radio that names 0 sets no limit. The result
// is at least 1, without which the block loops would not advance.
int RadioLink::Block() const {
    int block = std::clamp(options_.blockSize, 1, kMaxBlock);
    if (haveInfo_ && info_.maxBlock > 0)
        block = std::min(block, info_.maxBlock);
    return block;
}

void RadioLink::Report(std::size_t done, std::size_t total) {
    if (!progress_ || total == 0)
        return;
    // Rounded down: 248 of 1024 bytes give 24. A percentage equal to the last one is not reported
    // again; the public calls start from -1 so that 0 gets through.
    const int percent = static_cast<int>(std::min<std::size_t>(100, done * 100 / total));
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    progress_(percent);
}

LinkError RadioLink::Hello(RadioMemoryInfo& info) {
    const Bytes request = MakeFrame({kHello, 0x00});
    Bytes reply;
    const auto accept = [](const Bytes& frame) {
        const Bytes body = FrameBody(frame);
        // The nine bytes are the command, a zero, version, largest block, base address (2), memory
        // size (2) and status.
        return (body.size() == 9 && body[0] == kHello && body[1] == 0x00) || IsRefusalOf(body, kHello);
    };
    if (const LinkError e = FromLine(session_.Transact(request, reply, accept)); e != LinkError::None)
        return e;
    const Bytes body = FrameBody(reply);
    if (body[0] == kRefused) {
        refusal_ = body[2];
        return Fail(LinkError::Refused);
    }
    info.exchangeVersion = body[2];
    info.maxBlock = body[3];
    info.codeplugBase = Word(body, 4);
    info.memorySize = Word(body, 6);
    info.status = body[8];
    // Stored before the version is judged, because ErrorMessage shows the version from info_ when
    // it is the wrong one.
    info_ = info;
    if (info.exchangeVersion != kExchangeVersion) {
        // Keeps ReadMemory and WriteMemory from relying on this layout; they will ask again.
        haveInfo_ = false;
        return Fail(LinkError::WrongExchange);
    }
    haveInfo_ = true;
    return LinkError::None;
}

LinkError RadioLink::ReadRange(std::uint16_t address, std::size_t size, Bytes& data, std::size_t progressBase,
                               std::size_t progressTotal) {
    data.clear();
    data.reserve(size);
    // Taken after Hello, so that the radio's own limit is already known.
    const std::size_t block = static_cast<std::size_t>(Block());
    while (data.size() < size) {
        if (StopAsked())
            return Fail(LinkError::Cancelled);
        // With 248 bytes read from 0x0280 the next block starts at 0x0378 and is asked for as 03
        // 78.
        const std::uint32_t at = address + static_cast<std::uint32_t>(data.size());
        const std::size_t n = std::min(block, size - data.size());
        const Bytes request = MakeFrame({kRead, Hi(at), Lo(at), static_cast<std::uint8_t>(n)});
        const auto accept = [at, n](const Bytes& frame) {
            const Bytes body = FrameBody(frame);
            // Size and address must both match, so a late reply to an earlier block is skipped
            // instead of being added in the wrong place.
            return (body.size() == n + 3 && body[0] == kRead && Word(body, 1) == at) || IsRefusalOf(body, kRead);
        };
        Bytes reply;
        if (const LinkError e = FromLine(session_.Transact(request, reply, accept)); e != LinkError::None)
            return e;
        // Small blocks come back in the short form and large ones in the long form. Up to 12 data
        // bytes, with the command and address, still fit the short form's 15, so the offset is
        // taken from the reply itself.
        const std::size_t offset = FrameBodyOffset(reply);
        if (reply[offset] == kRefused) {
            refusal_ = reply[offset + 2];
            return Fail(LinkError::Refused);
        }
        // Drops the command and two address bytes in front and the check byte at the end.
        data.insert(data.end(), reply.begin() + static_cast<std::ptrdiff_t>(offset + 3), reply.end() - 1);
        Report(progressBase + data.size(), progressTotal);
    }
    return LinkError::None;
}

LinkError RadioLink::CheckRange(std::uint16_t address, std::size_t size, std::uint32_t expected) {
    const Bytes request = MakeFrame({kCheck, Hi(address), Lo(address), Hi(static_cast<std::uint32_t>(size)),
                                     Lo(static_cast<std::uint32_t>(size))});
    const auto accept = [&request](const Bytes& frame) {
        const Bytes body = FrameBody(frame);
        // The radio must repeat the five request bytes after the header, 34 AH AL SH SL, before
        // its four CRC bytes. That ties the answer to this range and not to an earlier check.
        return (body.size() == 9 && std::equal(body.begin(), body.begin() + 5, request.begin() + 1)) ||
               IsRefusalOf(body, kCheck);
    };
    Bytes reply;
    if (const LinkError e = FromLine(session_.Transact(request, reply, accept)); e != LinkError::None)
        return e;
    const Bytes body = FrameBody(reply);
    if (body[0] == kRefused) {
        refusal_ = body[2];
        return Fail(LinkError::Refused);
    }
    // High byte first. Each byte is widened before the shift, so that a first byte of 0x80 or more
    // does not run into the sign bit of an int.
    const std::uint32_t crc = (static_cast<std::uint32_t>(body[5]) << 24) | (static_cast<std::uint32_t>(body[6]) << 16) |
                              (static_cast<std::uint32_t>(body[7]) << 8) | body[8];
    return crc == expected ? LinkError::None : Fail(LinkError::VerifyFailed);
}

LinkError RadioLink::Session(std::uint8_t what) {
    const Bytes request = MakeFrame({kSession, what});
    const auto accept = [what](const Bytes& frame) {
        const Bytes body = FrameBody(frame);
        // The repeated second byte tells the answer to a begin from a late answer to an end.
        return (body.size() == 2 && body[0] == kSession && body[1] == what) || IsRefusalOf(body, kSession);
    };
    Bytes reply;
    if (const LinkError e = FromLine(session_.Transact(request, reply, accept)); e != LinkError::None)
        return e;
    const Bytes body = FrameBody(reply);
    if (body[0] == kRefused) {
        refusal_ = body[2];
        return Fail(LinkError::Refused);
    }
    return LinkError::None;
}

// The order is begin, blocks, optional check, end. Every early return after the begin leaves the
// write without its end, and touched_ then makes ErrorMessage tell the user to repeat it.
LinkError RadioLink::WriteRange(std::uint16_t address, const Bytes& data, bool verify) {
    // From the moment the radio is told a write begins, it counts its codeplug
    // as being changed (and reports it damaged until the write ends).
    touched_ = true;
    if (const LinkError e = Session(kBeginWrite); e != LinkError::None)
        return e;
    const std::size_t block = static_cast<std::size_t>(Block());
    for (std::size_t done = 0; done < data.size();) {
        if (StopAsked())
            return Fail(LinkError::Cancelled);
        const std::uint32_t at = address + static_cast<std::uint32_t>(done);
        const std::size_t n = std::min(block, data.size() - done);
        Bytes body(3 + n);
        body[0] = kWrite;
        body[1] = Hi(at);
        body[2] = Lo(at);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(done), n, body.begin() + 3);
        const Bytes request = MakeFrame(body);
        // Covers the data bytes alone, without command and address, to be compared with the
        // radio's figure for the block.
        const std::uint16_t expected = Crc16(data.data() + done, n);
        const auto accept = [at](const Bytes& frame) {
            const Bytes b = FrameBody(frame);
            return (b.size() == 5 && b[0] == kWrite && Word(b, 1) == at) || IsRefusalOf(b, kWrite);
        };
        bool stored = false;
        // These tries are for a block that arrived well but was stored differently; Transact has
        // its own for faults on the line. With 3 tries each, one block may be sent up to 9 times.
        for (int attempt = 0; attempt < session_.timing().tries && !stored; ++attempt) {
            Bytes reply;
            if (const LinkError e = FromLine(session_.Transact(request, reply, accept)); e != LinkError::None)
                return e;
            const Bytes b = FrameBody(reply);
            if (b[0] == kRefused) {
                refusal_ = b[2];
                return Fail(LinkError::Refused);
            }
            stored = Word(b, 3) == expected;  // the radio's check of what it stored
        }
        if (!stored)
            return Fail(LinkError::VerifyFailed);
        done += n;
        // Held one byte short of the end, so that 100 percent appears only once the radio has
        // confirmed the end: after the last block of 1000 bytes this reports 999, which is 99
        // percent.
        Report(std::min(done, data.size() - 1), data.size());
    }
    if (verify) {
        // The last point at which the user can stop; once the check has passed, the end is sent
        // without asking.
        if (StopAsked())
            return Fail(LinkError::Cancelled);
        if (onCheck_)
            onCheck_();
        // Done before the end request, so that a mismatch leaves the write unfinished and the
        // radio does not count the codeplug as whole.
        if (const LinkError e = CheckRange(address, data.size(), Crc32(data.data(), data.size())); e != LinkError::None)
            return e;
    }
    if (const LinkError e = Session(kEndWrite); e != LinkError::None)
        return e;
    Report(data.size(), data.size());
    return LinkError::None;
}

// Takes the layout from an earlier Hello if there is one. After a failure `data` may hold the
// blocks read so far or bytes that did not pass the check, so use it only on None.
LinkError RadioLink::ReadMemory(std::uint16_t address, std::size_t size, Bytes& data) {
    lastPercent_ = -1;
    touched_ = false;
    if (!IsOpen())
        return Fail(LinkError::NotOpen);
    if (!haveInfo_) {
        RadioMemoryInfo info;
        if (const LinkError e = Hello(info); e != LinkError::None)
            return e;
    }
    // The range may end exactly at the top of the 16-bit address space: 0xFF00 with 0x100 bytes
    // passes, with one byte more it does not.
    if (size == 0 || address + size > 0x10000) {
        sizeAsked_ = size;
        sizeRoom_ = 0x10000 - address;
        return Fail(LinkError::BadImageSize);
    }
    if (const LinkError e = ReadRange(address, size, data, 0, size); e != LinkError::None)
        return e;
    if (const LinkError e = CheckRange(address, size, Crc32(data.data(), data.size())); e != LinkError::None)
        return e;
    return Fail(LinkError::None);
}

LinkError RadioLink::WriteMemory(std::uint16_t address, const Bytes& data, bool verify) {
    lastPercent_ = -1;
    touched_ = false;
    if (!IsOpen())
        return Fail(LinkError::NotOpen);
    if (!haveInfo_) {
        RadioMemoryInfo info;
        if (const LinkError e = Hello(info); e != LinkError::None)
            return e;
    }
    const std::size_t start = info_.codeplugBase;
    const std::size_t end = start + info_.memorySize;
    // The size must also fit two bytes, because CheckRange sends it that way.
    if (data.empty() || address < start || address + data.size() > end || data.size() > 0xFFFF) {
        sizeAsked_ = data.size();
        // Room from the address to the end of memory: base 640 with 1024 bytes ends at 1664, so
        // address 768 leaves 896. An address outside the memory has none.
        sizeRoom_ = address >= start && address < end ? end - address : 0;
        return Fail(LinkError::BadImageSize);
    }
    // With base 640 the first address that may be written is 768. touched_ is still false here, so
    // the message carries no warning of an incomplete write.
    if (address < start + kRoRegionSize) {
        // The read-only region holds the radio's own identity; the radio
        // would refuse it, and must not be left in a begun write for that.
        refusal_ = kReadOnly;
        return Fail(LinkError::Refused);
    }
    if (const LinkError e = WriteRange(address, data, verify); e != LinkError::None)
        return e;
    return Fail(LinkError::None);
}

LinkError RadioLink::ReadImage(Bytes& image) {
    lastPercent_ = -1;
    touched_ = false;
    image.clear();
    if (!IsOpen())
        return Fail(LinkError::NotOpen);
    // Asked anew on every call, even when the layout is already known.
    RadioMemoryInfo info;
    if (const LinkError e = Hello(info); e != LinkError::None)
        return e;
    // Shows 0 percent at once; the real total is not known until the first region has been read.
    Report(0, 1);
    Bytes ro;
    // A progress total of 0 keeps Report silent for this part.
    if (const LinkError e = ReadRange(info.codeplugBase, kRoRegionSize, ro, 0, 0); e != LinkError::None)
        return e;
    // The image states its own size in bytes 62 and 63, high byte first: 04 00 means 1024 bytes in
    // all, the read-only region included.
    const std::size_t total = Word(ro, 62);
    // The total must leave something to read after the 128 bytes, or the subtraction below would
    // give zero or wrap round.
    if (total <= kRoRegionSize || total > info.memorySize) {
        sizeAsked_ = total;
        sizeRoom_ = info.memorySize;
        return Fail(LinkError::BadImageSize);
    }
    Bytes rw;
    const auto rwBase = static_cast<std::uint16_t>(info.codeplugBase + kRoRegionSize);
    // Progress starts from the 128 bytes already held: with a total of 1024 the first block of 248
    // gives 376, or 36 percent.
    if (const LinkError e = ReadRange(rwBase, total - kRoRegionSize, rw, kRoRegionSize, total); e != LinkError::None)
        return e;
    Bytes whole = std::move(ro);
    whole.insert(whole.end(), rw.begin(), rw.end());
    // One check from the base over both parts, so it also shows that they were joined correctly.
    if (const LinkError e = CheckRange(info.codeplugBase, total, Crc32(whole.data(), whole.size()));
        e != LinkError::None)
        return e;
    // Filled only after the check has passed; after any failure the caller's image is empty.
    image = std::move(whole);
    Report(total, total);
    return Fail(LinkError::None);
}

LinkError RadioLink::WriteImage(const Bytes& image, bool verify) {
    lastPercent_ = -1;
    touched_ = false;
    if (!IsOpen())
        return Fail(LinkError::NotOpen);
    RadioMemoryInfo info;
    if (const LinkError e = Hello(info); e != LinkError::None)
        return e;
    // An image of 128 bytes or fewer has nothing that could be written.
    if (image.size() > info.memorySize || image.size() <= kRoRegionSize) {
        sizeAsked_ = image.size();
        sizeRoom_ = info.memorySize;
        return Fail(LinkError::BadImageSize);
    }
    Report(0, 1);
    // The first 128 bytes of the image are never sent: byte 128 is the first to go out, to the
    // base plus 128, and the radio keeps its own read-only region.
    const Bytes rw(image.begin() + kRoRegionSize, image.end());
    if (const LinkError e = WriteRange(static_cast<std::uint16_t>(info.codeplugBase + kRoRegionSize), rw, verify);
        e != LinkError::None)
        return e;
    return Fail(LinkError::None);
}

} // namespace dev
