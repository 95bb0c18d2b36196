// radiosim: a simulated radio on a pseudo-terminal. Prints the terminal's
// device path on the first line of its output, then answers until it is
// interrupted. Point the program's port setting at that path.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/dev/radio_sim.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/codepage.h"

namespace {

// Builds a radio image from flags, a raw file or a codeplug file, then serves it through a
// simulated radio until a signal arrives. The options are parsed completely before anything is
// loaded, so their order on the command line does not matter, except that a repeated option keeps
// its last value. Faults and the save handler are set up before the simulator starts, and the main
// thread then only waits. Exit code 2 means bad options, 1 a failed file or start, and 0 a normal
// stop.
const char* const kUsage =
    "usage: radiosim [options]\n"
    "The radio's image, from flags (the default) or from a file:\n"
    "  --model TEXT        model number (default H25KDF9PW5AN)\n"
    "  --version N         parameter-block version: 1 to 6 or 11 (default 6)\n"
    "  --band NAME         low, vhf, uhf, 800, 900, 220, 700 or 0 to 6 (default uhf)\n"
    "  --serial TEXT       serial number, 10 characters\n"
    "  --chassis TEXT      chassis number, also the identity text\n"
    "  --mobile            a mobile radio (default portable)\n"
    "  --size N            codeplug size in bytes (default 8128)\n"
    "  --region N          region code (default 255, not programmed)\n"
    "  --image FILE        the whole codeplug image, raw bytes\n"
    "  --cpg FILE          the image of a codeplug file\n"
    "  --save FILE         write the image to FILE after every completed write\n"
    "How it answers:\n"
    "  --baud N            answer at N baud (default: as fast as it can)\n"
    "  --damaged           report a damaged codeplug (the recovery bit)\n"
    "  --fe-marker         answer the feature-marker query with FE\n"
    "  --firmware TEXT     firmware version text (9 characters)\n"
    "  --max-block N       largest read or write block it takes (1 to 252)\n"
    "Faults (counted in replies from the start, after --skip K replies):\n"
    "  --skip K            replies answered normally before the faults\n"
    "  --drop N            send no reply N times\n"
    "  --garble N          change one byte of N replies\n"
    "  --truncate N        send only half of N replies\n"
    "  --delay MS          hold replies back MS milliseconds (--delay-count N times, default every one)\n"
    "  --vanish-after N    stop answering after N write blocks (--hang-up: close the terminal instead)\n";

// Fails only when the file cannot be opened; an empty file succeeds with no bytes, and the size
// check in main turns it away.
bool ReadFile(const std::string& path, dev::Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes through a temporary file in the same folder, then renames it over
// the old one, so that an interrupted save never leaves half an image.
bool SaveFile(const std::string& path, const dev::Bytes& bytes) {
    // The same folder keeps both names on one file system, which rename needs to replace the old
    // file in one step.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    // One write may take fewer bytes than asked, so the loop goes on from the count already done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            // The partial temporary file is gone by now, and the earlier image under the real name
            // is untouched.
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushes the data to disk before the rename; otherwise a crash could leave the real name on
    // incomplete contents.
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Accepts a whole decimal number from -1000000 to 1000000 and leaves the target unchanged on
// failure. For "12x" parsing stops at the x, so the text is refused; an empty text is refused
// because nothing was parsed.
bool ToInt(const char* text, int& value) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would refuse
    // a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || !end || *end || end == text || v < -1000000 || v > 1000000)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    dev::SimImageShape imageShape;
    std::string imagePath, cpgPath, savePath, firmware;
    // For delayCount and vanish, -1 means not given, because 0 is a meaningful count for vanish.
    int baud = 0, skip = 0, drop = 0, garble = 0, truncate = 0, delay = 0, delayCount = -1, vanish = -1,
        maxBlock = 0;
    bool damaged = false, feMarker = false, hangUp = false;

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Only a look ahead: number and text step past the value when they use it, so a plain flag
        // such as --mobile leaves the next argument to be read as an option.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&](int& target) {
            if (!value || !ToInt(value, target)) {
                std::cerr << "radiosim: " << a << " needs a number\n";
                std::exit(2);
            }
            // With "--skip 3" this moves i onto the 3, and the loop's own step then reaches the
            // next option.
            ++i;
        };
        auto text = [&](std::string& target) {
            if (!value) {
                std::cerr << "radiosim: " << a << " needs a value\n";
                std::exit(2);
            }
            target = value;
            ++i;
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--model") text(imageShape.model);
        else if (a == "--version") number(imageShape.version);
        else if (a == "--band") {
            std::string name;
            text(name);
            if (!dev::BandFromName(name, imageShape.band)) {
                std::cerr << "radiosim: unknown band " << name << "\n";
                return 2;
            }
        } else if (a == "--serial") text(imageShape.serial);
        else if (a == "--chassis") text(imageShape.chassis);
        else if (a == "--mobile") imageShape.portable = false;
        else if (a == "--size") number(imageShape.totalSize);
        else if (a == "--region") number(imageShape.region);
        else if (a == "--image") text(imagePath);
        else if (a == "--cpg") text(cpgPath);
        else if (a == "--save") text(savePath);
        else if (a == "--baud") number(baud);
        else if (a == "--damaged") damaged = true;
        else if (a == "--fe-marker") feMarker = true;
        else if (a == "--firmware") text(firmware);
        else if (a == "--max-block") number(maxBlock);
        else if (a == "--skip") number(skip);
        else if (a == "--drop") number(drop);
        else if (a == "--garble") number(garble);
        else if (a == "--truncate") number(truncate);
        else if (a == "--delay") number(delay);
        else if (a == "--delay-count") number(delayCount);
        else if (a == "--vanish-after") number(vanish);
        else if (a == "--hang-up") hangUp = true;
        else {
            std::cerr << "radiosim: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }

    dev::Bytes image;
    std::string error;
    // A codeplug file takes precedence over a raw image, and either one makes the shape flags
    // irrelevant.
    if (!cpgPath.empty()) {
        // The data part of a codeplug file: the format version, then the image.
        CFhHeader header;
        dev::Bytes data;
        if (!CFhFileHandler::Read(cpgPath, CFhFileHandler::FH_CODEPLUG, header, data, error)) {
            std::cerr << "radiosim: " << win::Cp1251ToUtf8(error) << "\n";
            return 1;
        }
        // The minimum keeps the start within the data: a file shorter than the version field gives
        // an empty image, which the next check refuses.
        image.assign(data.begin() + static_cast<std::ptrdiff_t>(
                                        std::min(data.size(), CFhFileHandler::kFormatVersionSize)),
                     data.end());
        // The bounds admit 129 to 64896 bytes, as 0x10000 - 0x280 is 65536 - 640. A raw image is
        // held to the same limits.
        if (image.size() <= 128 || image.size() > 0x10000 - 0x280) {
            std::cerr << "radiosim: " << cpgPath << " holds no usable image\n";
            return 1;
        }
    } else if (!imagePath.empty()) {
        if (!ReadFile(imagePath, image) || image.size() <= 128 || image.size() > 0x10000 - 0x280) {
            std::cerr << "radiosim: cannot use " << imagePath << " as an image\n";
            return 1;
        }
    } else {
        image = dev::BuildSimImage(imageShape, &error);
        // An empty image is the sign of failure, with the reason in error. It exits with 2 because
        // the flags describe the image.
        if (image.empty()) {
            std::cerr << "radiosim: " << error << "\n";
            return 2;
        }
    }

    // Signals are taken by sigwait below, not by handlers.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // Must come before Start, since threads inherit the mask of the thread that creates them.
    // Unblocked, one of these signals would by default end the process before Stop could run.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The image is moved into the simulator and must not be used here afterwards.
    dev::RadioSim sim(std::move(image));
    sim.SetBaud(baud);
    sim.SetDamaged(damaged);
    sim.SetFeatureMarker(feMarker);
    // An empty text or a block limit of 0 or less leaves the simulator's own setting alone.
    if (!firmware.empty())
        sim.SetFirmwareVersion(firmware);
    if (maxBlock > 0)
        sim.SetMaxBlock(maxBlock);
    // All the fault kinds get the same skip count, so "--skip 2 --drop 1 --garble 1" gives both
    // faults a skip of 2.
    if (drop > 0) sim.AddFault(dev::SimFault::Drop, skip, drop);
    if (garble > 0) sim.AddFault(dev::SimFault::Garble, skip, garble);
    if (truncate > 0) sim.AddFault(dev::SimFault::Truncate, skip, truncate);
    // Without a count the delay is given 1 << 30 replies, about a thousand million, which stands
    // for every reply. With "--delay 50 --delay-count 3" it is given 3.
    if (delay > 0) sim.AddFault(dev::SimFault::Delay, skip, delayCount < 0 ? 1 << 30 : delayCount, delay);
    // Zero counts as given here, unlike for the faults above. The hang-up flag has an effect only
    // together with this option.
    if (vanish >= 0)
        sim.VanishAfterWriteBlocks(vanish, hangUp);
    if (!savePath.empty()) {
        // The path is captured by copy, so the handler holds its own. A failed save is only
        // reported and does not stop the simulator.
        sim.SetCommitHandler([savePath](const dev::Bytes& written) {
            if (!SaveFile(savePath, written))
                std::cerr << "radiosim: could not save " << savePath << "\n";
        });
    }
    if (!sim.Start(&error)) {
        std::cerr << "radiosim: " << error << "\n";
        return 1;
    }
    // endl flushes the line, so a script reading through a pipe gets the path at once, although
    // the process goes on running.
    std::cout << sim.DevicePath() << std::endl;

    int signal = 0;
    // Blocks until one of the three signals arrives; whichever it is, the simulator is stopped and
    // the exit code is 0.
    sigwait(&signals, &signal);
    sim.Stop();
    return 0;
}
