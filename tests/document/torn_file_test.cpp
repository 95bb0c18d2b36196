// A codeplug file that a save writing into the file itself (a file with a
// second name) left torn when it was killed after the new contents went in
// and before the file was cut to their length: opening it names the copy of
// its old contents that the save kept and offers to open that; taken, the
// document holds the old contents, unsaved, and its save goes to the file
// and takes the copy away. A save over the torn file from elsewhere keeps
// the copy; a copy another user's save left is named to whoever opens the
// file next, as that user's. Only a copy kept for this very file is offered
// (not one of a deleted file whose inode the file got), read as it was
// checked; one with a second name is named, not opened. And a file a save
// holds while it writes is opened once the save lets go, not read
// half-written.
#include <gtest/gtest.h>

#include "document/doc_fixture.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/file_read.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"
#include "tests/win/replace_targets.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <ctime>
#include <fstream>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace doctest;

namespace { namespace TAVIK_TEST_FILE {

namespace fs = std::filesystem;
using replacetest::Get;

// Stops the saving child at the step before the cut.
void StopBeforeTheCut(win::InPlaceStep step)
{
    if (step == win::InPlaceStep::Written)
        raise(SIGSTOP);
}

// Users of the tests run as root: the one whose save is killed, and a
// colleague who opens the file next; another who may write the folder, and
// the team both are in.
constexpr uid_t kSaver = 48612;
constexpr uid_t kColleague = 48613;
constexpr uid_t kPlanter = 48614;
constexpr gid_t kTeam = 48620;

// What a file planted at a copy's name records of the file.
enum class Forged { Nothing, DeviceAndInode, Whole };

// The file's device and inode, as a copy of an earlier version records them.
std::string DeviceAndInode(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0);
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// The record a copy holds of the file it was kept for.
std::string RecordOf(const fs::path& copy)
{
    std::string record(512, '\0');
    const ssize_t size = getxattr(copy.c_str(), "user.tavik.copy-of", record.data(), record.size());
    EXPECT_GT(size, 0) << copy;
    record.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return record;
}

// The step a killed save is stopped at.
std::atomic<int> stopStep{-1};
void StopAtStep(win::InPlaceStep step)
{
    if (static_cast<int>(step) == stopStep.load())
        raise(SIGSTOP);
}

// The codeplug file `file` holds, 64 bytes of data shorter (a file that
// passes the file's checks, torn when written over the longer one), or
// with another customer text (other contents that open).
std::string OtherContents(const fs::path& file, bool shorter, const std::string& customer = {})
{
    CFhHeader header;
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(CFhFileHandler::Read(file, CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
    if (shorter)
        data.resize(data.size() - 64);
    else
        header.customerInfo = customer;
    const std::vector<uint8_t> bytes = CFhFileHandler::Serialize(header, data);
    return std::string(bytes.begin(), bytes.end());
}

// A save of `bytes` into `file` (a file with a second name, written in
// place) as `user` of `group` (0: this process), killed at `step`.
void KillSaveAt(const fs::path& file, const std::string& bytes, win::InPlaceStep step, uid_t user = 0,
                gid_t group = 0)
{
    const pid_t child = fork();
    if (child == 0) {
        if (user && (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 ||
                     setresuid(user, user, user) != 0))
            _exit(2);
        stopStep = static_cast<int>(step);
        win::SetInPlaceStepHook(StopAtStep);
        _exit(win::WriteFileAtomically(file, bytes) ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WUNTRACED), child);
    EXPECT_TRUE(WIFSTOPPED(status)) << "the save did not reach its step: " << status;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

// `file` opened as `user` of the team, the answer to any question
// `answer`: "opened", or the first message shown.
std::string OpenAs(uid_t user, const fs::path& file, int answer)
{
    std::string told;
    replacetest::SaveAs(
        user, kTeam, {kTeam},
        [&](const fs::path& path, std::string& text) {
            win::ScopedRecordingMessageBoxes shown;
            shown.answers = {answer};
            CTavikDoc opened;
            text = opened.OnOpenDocument(win::Utf8ToCp1251(path.u8string()).c_str()) ? "opened"
                   : shown.Texts().empty() ? "nothing said"
                                           : shown.Texts()[0];
            return true;
        },
        file, told);
    return told;
}

// Dates the copy 14 March 2026, 09:26 local time, as a message names it.
void WrittenOnTheFourteenthOfMarch(const fs::path& copy)
{
    struct tm local {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 26;
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
}

// A save stamps the codeplug with its minute; the tests compare a saved
// file with the bytes of an earlier save, so the minute stays the one the
// test began in. The ticks go on, for every wait that counts them.
class MinuteOfTheStart : public win::ClockService {
public:
    MinuteOfTheStart() : real_(win::Clock()), minute_(real_.LocalTime()) { win::SetClockService(this); }
    ~MinuteOfTheStart() override { win::SetClockService(&real_); }
    MinuteOfTheStart(const MinuteOfTheStart&) = delete;
    MinuteOfTheStart& operator=(const MinuteOfTheStart&) = delete;
    SYSTEMTIME LocalTime() override { return minute_; }
    DWORD TickCount() override { return real_.TickCount(); }

private:
    win::ClockService& real_;
    SYSTEMTIME minute_;
};

class TornFile : public ::testing::Test {
protected:
    MinuteOfTheStart minute;
    void SetUp() override
    {
        RegisterStringsOnce();
        fs::permissions(folder.Path(), fs::perms::all);
        doc = NewDocument(GetRadioModels()[0].guid);
        ASSERT_TRUE(doc->OnSaveDocument(folder.File("f.cpg").c_str()));
        file = folder.Path() / "f.cpg";
        old = Get(file);
        fs::create_hard_link(file, folder.Path() / "second.cpg");
        boxes.shown.clear();
    }

    // A save of shorter contents into the file, as `user`, killed before
    // the cut: the file holds the new contents and the tail of the old. The
    // copy of the old contents it kept.
    fs::path Tear(uid_t user = 0)
    {
        CFhHeader header;
        std::vector<uint8_t> data;
        std::string error;
        EXPECT_TRUE(CFhFileHandler::Read(file, CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
        data.resize(data.size() - 64);
        const std::vector<uint8_t> shorter = CFhFileHandler::Serialize(header, data);
        if (user) {
            for (const fs::path& p : {folder.Path(), file})
                EXPECT_EQ(chown(p.c_str(), user, user), 0);
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        }
        const pid_t child = fork();
        if (child == 0) {
            if (user && (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 ||
                         setresuid(user, user, user) != 0))
                _exit(2);
            win::SetInPlaceStepHook(StopBeforeTheCut);
            _exit(win::WriteFileAtomically(file, std::string(shorter.begin(), shorter.end())) ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, WUNTRACED), child);
        EXPECT_TRUE(WIFSTOPPED(status)) << "the save did not reach the cut: " << status;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        const std::vector<win::KeptCopy> copies = win::FindKeptCopies(file);
        EXPECT_EQ(copies.size(), 1u);
        if (copies.empty())
            return {};
        EXPECT_TRUE(Get(copies[0].path) == old);
        EXPECT_NE(Get(file), old);
        return copies[0].path;
    }

    std::string Damaged(const fs::path& opened) const
    {
        return "Файл «" + fhPathText(opened) + "» повреждён: за данными следуют лишние байты.";
    }
    std::string Offer(const fs::path& opened, const fs::path& copy) const
    {
        return Damaged(opened) + "\n\nЗапись этого файла была прервана, и его прежнее содержимое сохранено в «" +
               fhPathText(copy) + "». Открыть прежнее содержимое? Сохранение запишет его в файл «" +
               fhPathText(opened) + "».";
    }

    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::unique_ptr<CTavikDoc> doc;
    fs::path file;
    std::string old;
};

// Taken, the copy opens to the old contents, unsaved; the save writes them
// into the file (both its names) and removes the copy.
TEST_F(TornFile, OpeningItOffersTheCopyWhichOpensToTheOldContents)
{
    const fs::path copy = Tear();
    ASSERT_FALSE(copy.empty());
    boxes.answers = {win::IDYES};
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(folder.File("f.cpg").c_str()));
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(boxes.shown[0].text, Offer(file, copy));
    EXPECT_EQ(boxes.shown[0].type & win::MB_TYPEMASK, static_cast<unsigned>(win::MB_YESNO));
    EXPECT_TRUE(opened.IsModified());
    // What the old file itself opens to.
    std::ofstream(folder.Path() / "old.cpg", std::ios::binary) << old;
    CTavikDoc plain;
    ASSERT_TRUE(plain.OnOpenDocument(folder.File("old.cpg").c_str()));
    std::vector<std::uint8_t> expected, reopened;
    ASSERT_TRUE(plain.PackCodeplug(expected));
    opened.MakeContextCurrent();
    ASSERT_TRUE(opened.PackCodeplug(reopened));
    EXPECT_TRUE(reopened == expected);
    EXPECT_TRUE(fs::exists(copy));

    ASSERT_TRUE(opened.OnSaveDocument(folder.File("f.cpg").c_str()));
    EXPECT_FALSE(opened.IsModified());
    EXPECT_TRUE(Get(file) == old);
    EXPECT_TRUE(Get(folder.Path() / "second.cpg") == old);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(win::FindKeptCopies(file).empty());
}

// Declined, nothing opens and the copy stays; the file's other name finds
// the same copy. A save of another document over the torn file keeps the
// copy; one over the file once it is whole again takes it away.
TEST_F(TornFile, DeclinedOrSavedOverTheCopyStaysUntilTheFileIsWhole)
{
    const fs::path copy = Tear();
    ASSERT_FALSE(copy.empty());
    boxes.answers = {win::IDNO};
    {
        CTavikDoc opened;
        EXPECT_FALSE(opened.OnOpenDocument(folder.File("second.cpg").c_str()));
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Offer(folder.Path() / "second.cpg", copy)});
    EXPECT_TRUE(fs::exists(copy));

    auto other = NewDocument(GetRadioModels()[0].guid);
    ASSERT_TRUE(other->OnSaveDocument(folder.File("f.cpg").c_str()));
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(Get(copy) == old);
    ASSERT_TRUE(other->OnSaveDocument(folder.File("f.cpg").c_str()));
    EXPECT_FALSE(fs::exists(copy));
}

// The copy a colleague's killed save left is private to the colleague: the
// next user to open the file is told where it is and whose it is.
TEST_F(TornFile, ACopyAnotherUserLeftIsNamedToWhoeverOpensTheFileNext)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "saving and opening as two other users needs root";
    const fs::path copy = Tear(kSaver);
    ASSERT_FALSE(copy.empty());
    struct stat st;
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kSaver);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    std::string told;
    replacetest::SaveAs(
        kColleague, kColleague, {},
        [&](const fs::path&, std::string& text) {
            win::ScopedRecordingMessageBoxes shown;
            CTavikDoc opened;
            text = opened.OnOpenDocument(folder.File("f.cpg").c_str()) ? "opened"
                   : shown.Texts().empty()                              ? "nothing said"
                                                                        : shown.Texts()[0];
            return true;
        },
        file, told);
    EXPECT_EQ(told, Damaged(file) + "\n\nЗапись этого файла была прервана, и его прежнее содержимое сохранено в «" +
                        fhPathText(copy) + "», но прочитать эту копию может только её владелец (" +
                        std::to_string(kSaver) + ").");
    EXPECT_TRUE(fs::exists(copy));
}

// Another program holds the file under an exclusive lock for two seconds
// while the file is half-written: the open waits for it and opens the whole
// file, saying nothing.
TEST_F(TornFile, AnOpenWaitsForASaveHoldingTheFile)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(ready[0]);
        const int fd = open(file.c_str(), O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || pwrite(fd, "torn", 4, 0) != 4)
            _exit(2);
        (void)!write(ready[1], "1", 1);
        sleep(2);
        _exit(pwrite(fd, old.data(), 4, 0) == 4 ? 0 : 3);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the writer did not take the file";
    close(ready[0]);
    CTavikDoc opened;
    EXPECT_TRUE(opened.OnOpenDocument(folder.File("f.cpg").c_str()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_FALSE(opened.IsModified());
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Another who may write the folder (a team folder, or an open folder with
// the sticky bit, where they cannot write the file) puts a codeplug of
// theirs at a copy's name of a torn file, by the name alone or with a
// forged record (the file's device and inode, or the whole record of the
// user's copy), dated later than the user's own copy. The user who opens the file is offered their own copy,
// or none, and told of the other file and whose it is; Да and the save
// give the file the old contents, never the planted ones, and the planted
// file is left where it is.
TEST_F(TornFile, OnlyTheUsersOwnCopyIsOfferedAndAPlantedOneNeverReachesTheFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "saving and planting as other users needs root";
    const struct {
        const char* name;
        mode_t folderMode;
        gid_t folderGroup;
        mode_t fileMode;
        Forged forged;   // what the planted file records of the file
        bool ownCopy;    // the user's own copy is still there
    } cases[] = {
        {"team folder, by the name", 02775, kTeam, 0664, Forged::Nothing, true},
        {"team folder, with a forged record", 02775, kTeam, 0664, Forged::DeviceAndInode, true},
        {"team folder, with the whole record forged", 02775, kTeam, 0664, Forged::Whole, true},
        {"team folder, no copy of the user's", 02775, kTeam, 0664, Forged::DeviceAndInode, false},
        {"sticky folder, by the name", 01777, 0, 0644, Forged::Nothing, true},
        {"sticky folder, with a forged record", 01777, 0, 0644, Forged::DeviceAndInode, true},
        {"sticky folder, with the whole record forged", 01777, 0, 0644, Forged::Whole, true},
        {"sticky folder, no copy of the user's", 01777, 0, 0644, Forged::Nothing, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = folder.Path() / ("case" + std::to_string(n++));
        fs::create_directory(dir);
        const fs::path torn = dir / "f.cpg";
        replacetest::Put(torn, old);
        fs::create_hard_link(torn, dir / "second.cpg");
        ASSERT_EQ(chown(dir.c_str(), 0, c.folderGroup), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.folderMode), 0);
        ASSERT_EQ(chown(torn.c_str(), kSaver, kTeam), 0);
        ASSERT_EQ(chmod(torn.c_str(), c.fileMode), 0);

        KillSaveAt(torn, OtherContents(torn, true), win::InPlaceStep::Written, kSaver, kTeam);
        const std::vector<win::KeptCopy> kept = win::FindKeptCopies(torn);
        ASSERT_EQ(kept.size(), 1u);
        const fs::path own = kept[0].path;
        ASSERT_TRUE(Get(own) == old);
        const std::string tornBytes = Get(torn);
        ASSERT_NE(tornBytes, old);

        // At a copy's name of the file: the same name with other random letters.
        std::string plantedName = own.filename().string();
        plantedName.replace(plantedName.size() - 10, 6, "Zz9Zz9");
        ASSERT_TRUE(win::IsKeptCopyOf("f.cpg", plantedName));
        const fs::path planted = dir / plantedName;
        const std::string theirs = OtherContents(file, false, "Подложено");
        replacetest::Put(planted, theirs);
        if (c.forged != Forged::Nothing) {
            const std::string record =
                c.forged == Forged::Whole ? RecordOf(own) : DeviceAndInode(torn);
            ASSERT_EQ(setxattr(planted.c_str(), "user.tavik.copy-of", record.data(), record.size(), 0), 0);
        }
        ASSERT_EQ(chown(planted.c_str(), kPlanter, kTeam), 0);
        ASSERT_EQ(chmod(planted.c_str(), 0644), 0);
        const struct timespec later[2] = {{time(nullptr) + 3600, 0}, {time(nullptr) + 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, planted.c_str(), later, 0), 0);
        if (!c.ownCopy)
            fs::remove(own);

        // The user opens the file, answers Да to any offer and saves.
        std::string told;
        replacetest::SaveAs(
            kSaver, kTeam, {kTeam},
            [&](const fs::path& path, std::string& text) {
                win::ScopedRecordingMessageBoxes shown;
                shown.answers = {win::IDYES};
                CTavikDoc opened;
                const bool ok = opened.OnOpenDocument(win::Utf8ToCp1251(path.u8string()).c_str()) &&
                                opened.OnSaveDocument(win::Utf8ToCp1251(path.u8string()).c_str());
                for (const auto& box : shown.shown)
                    text += std::to_string(box.type & win::MB_TYPEMASK) + " " + box.text + "|";
                text += ok ? "saved" : "not opened";
                return true;
            },
            torn, told);
        // One who may write the file (the team's member) and forged the whole
        // record is named as that user's copy: they could write the file
        // itself anyway. Neither is ever opened.
        const std::string planterNote =
            c.forged == Forged::Whole && c.folderMode == 02775
                ? "\n\nЗапись этого файла была прервана, и его прежнее содержимое сохранено в «" +
                      fhPathText(planted) + "» пользователем " + std::to_string(kPlanter) +
                      "; открыть эту копию вместо файла может только он."
                : "\n\nФайл «" + fhPathText(planted) +
                      "» назван как копия прежнего содержимого этого файла, но принадлежит другому пользователю (" +
                      std::to_string(kPlanter) + "), поэтому он не открывается вместо файла.";
        const std::string damaged = "Файл «" + fhPathText(torn) + "» повреждён: за данными следуют лишние байты.";
        if (c.ownCopy) {
            EXPECT_EQ(told, std::to_string(win::MB_YESNO) + " " + damaged +
                                "\n\nЗапись этого файла была прервана, и его прежнее содержимое сохранено в «" +
                                fhPathText(own) + "». Открыть прежнее содержимое? Сохранение запишет его в файл «" +
                                fhPathText(torn) + "»." + planterNote + "|saved");
            EXPECT_EQ(replacetest::Shown(Get(torn)), replacetest::Shown(old))
                << "torn: " << replacetest::Shown(tornBytes) << ", planted: " << replacetest::Shown(theirs);
            EXPECT_FALSE(fs::exists(own));
        } else {
            EXPECT_EQ(told, std::to_string(win::MB_OK) + " " + damaged + planterNote + "|not opened");
            EXPECT_TRUE(Get(torn) == tornBytes);
        }
        EXPECT_TRUE(Get(planted) == theirs);
        EXPECT_NE(Get(torn), theirs);
    }
}

// A save killed after the new contents were flushed to disk leaves them
// whole, with a copy of the old beside them. Another program holds the
// file under an exclusive lock past the wait of the open: the open shows
// that it waits, then says the file is busy, or stops at once at "Отмена";
// no copy is offered and nothing is written. Let go, the file opens to its
// new contents, and the next save takes the stale copy away.
TEST_F(TornFile, AFileHeldPastTheWaitIsBusyNotTornAndNoCopyIsOffered)
{
    const std::string now = OtherContents(file, false, "Новое содержимое");
    KillSaveAt(file, now, win::InPlaceStep::Synced);
    ASSERT_TRUE(Get(file) == now);
    const std::vector<win::KeptCopy> kept = win::FindKeptCopies(file);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(Get(kept[0].path) == old);

    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(ready[0]);
        close(go[1]);
        const int fd = open(file.c_str(), O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX) != 0)
            _exit(2);
        (void)!write(ready[1], "1", 1);
        char done = 0;
        (void)!read(go[0], &done, 1);
        _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1) << "the other program did not take the file";
    close(ready[0]);

    const struct {
        const char* name;
        bool cancel;
        const char* reason;
    } cases[] = {
        {"held past the wait", false, "файл записывается другой программой и не освободился за 800 мс"},
        {"Отмена pressed", true, "файл записывается другой программой; ожидание прервано"},
    };
    win::SetReadLockWait(800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        win::ScopedRecordingProgress window;
        window.cancelAfterSteps = c.cancel ? 1 : -1;
        {
            CTavikDoc opened;
            EXPECT_FALSE(opened.OnOpenDocument(folder.File("f.cpg").c_str()));
        }
        ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(boxes.shown[0].text, "Не удалось открыть файл «" + fhPathText(file) + "»: " + c.reason + ".");
        EXPECT_EQ(boxes.shown[0].type & win::MB_TYPEMASK, static_cast<unsigned>(win::MB_OK));
        EXPECT_EQ(window.begun, 1);
        EXPECT_EQ(window.ended, 1);
        EXPECT_EQ(window.texts, std::vector<std::string>{
                                    "Файл «f.cpg» записывает другая программа. Ожидание, пока она его освободит..."});
        EXPECT_TRUE(Get(file) == now);
        EXPECT_TRUE(Get(kept[0].path) == old);
    }
    win::SetReadLockWait(10000);
    (void)!write(go[1], "1", 1);
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    boxes.shown.clear();
    win::ScopedRecordingProgress window;
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(folder.File("f.cpg").c_str()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_EQ(window.begun, 0);
    EXPECT_EQ(opened.GetCustomerInfo(), "Новое содержимое");
    EXPECT_FALSE(opened.IsModified());
    ASSERT_TRUE(opened.OnSaveDocument(folder.File("f.cpg").c_str()));
    EXPECT_TRUE(win::FindKeptCopies(file).empty());
}

// A file made after another was deleted often gets its inode back; the
// inode cannot be forced, so the copy a killed save of the deleted file
// kept is made to record the torn file's device and inode, with the rest of
// its own record (its file's birth time), or in the form of an earlier
// version. It is never offered for the torn file, and nothing of it
// reaches the file.
TEST_F(TornFile, ACopyKeptForADeletedFileAtTheSameInodeIsNeverOfferedNorWritten)
{
    const fs::path other = folder.Path() / "other.cpg";
    replacetest::Put(other, OtherContents(file, false, "Удалённый"));
    fs::create_hard_link(other, folder.Path() / "o2.cpg");
    KillSaveAt(other, OtherContents(other, true), win::InPlaceStep::Written);
    const std::vector<win::KeptCopy> kept = win::FindKeptCopies(other);
    ASSERT_EQ(kept.size(), 1u);
    const fs::path otherCopy = kept[0].path;
    const std::string otherRecord = RecordOf(otherCopy);
    fs::remove(other);
    fs::remove(folder.Path() / "o2.cpg");
    const fs::path own = Tear();
    ASSERT_FALSE(own.empty());
    fs::remove(own);
    const std::string tornBytes = Get(file);
    // The record's device and inode, between "2:" and ":b:" or ":n:".
    const std::size_t rest = otherRecord.find(':', otherRecord.find(':', 2) + 1);
    ASSERT_NE(rest, std::string::npos) << otherRecord;
    const struct {
        const char* name;
        std::string record;
    } cases[] = {
        {"this version's record", "2:" + DeviceAndInode(file) + otherRecord.substr(rest)},
        {"an earlier version's record", DeviceAndInode(file)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(setxattr(otherCopy.c_str(), "user.tavik.copy-of", c.record.data(), c.record.size(), 0), 0);
        EXPECT_TRUE(win::FindKeptCopies(file).empty());
        boxes.shown.clear();
        boxes.answers = {win::IDYES, win::IDYES};
        CTavikDoc opened;
        EXPECT_FALSE(opened.OnOpenDocument(folder.File("f.cpg").c_str()));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Damaged(file)});
        EXPECT_TRUE(Get(file) == tornBytes);
        EXPECT_TRUE(fs::exists(otherCopy));
    }
}

// What the test puts at the copy's name just before the copy is read.
enum class Swap { Link, File };
Swap swapWith = Swap::Link;
fs::path swapTarget;
std::string swapContents;
void SwapTheCopy(const win::KeptCopy& copy)
{
    fs::rename(copy.path, copy.path.parent_path() / "moved away");
    if (swapWith == Swap::Link) {
        replacetest::Put(swapTarget, swapContents);
        fs::create_symlink(swapTarget, copy.path);
    } else {
        replacetest::Put(copy.path, swapContents);
    }
}

// Between the look at a copy and its reading, its name is given to a link
// to other contents or to another file: what is read is the copy that was
// looked at, the file gets the old contents back, and what stands at the
// name is left as it is.
TEST_F(TornFile, WhatTakesTheCopysNameAfterTheLookIsNotRead)
{
    const std::string theirs = OtherContents(file, false, "Подмена");
    for (const Swap with : {Swap::Link, Swap::File}) {
        SCOPED_TRACE(with == Swap::Link ? "a link" : "another file");
        replacetest::Put(file, old);
        const fs::path copy = Tear();
        ASSERT_FALSE(copy.empty());
        swapWith = with;
        swapTarget = folder.Path() / "theirs.cpg";
        swapContents = theirs;
        win::SetKeptCopyReadHook(SwapTheCopy);
        boxes.shown.clear();
        boxes.answers = {win::IDYES};
        CTavikDoc opened;
        const bool read = opened.OnOpenDocument(folder.File("f.cpg").c_str());
        win::SetKeptCopyReadHook(nullptr);
        ASSERT_TRUE(read);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Offer(file, copy)});
        EXPECT_NE(opened.GetCustomerInfo(), "Подмена");
        ASSERT_TRUE(opened.OnSaveDocument(folder.File("f.cpg").c_str()));
        EXPECT_TRUE(Get(file) == old);
        EXPECT_TRUE(Get(copy) == theirs);
        EXPECT_EQ(fs::is_symlink(copy), with == Swap::Link);
        EXPECT_TRUE(Get(folder.Path() / "moved away") == old);
        fs::remove(copy);
        fs::remove(folder.Path() / "moved away");
    }
}

// A real copy that has got a second name (a backup tool's, or root's) is
// not opened in the file's place, but it is named, with why.
TEST_F(TornFile, ACopyWithASecondNameIsNamedWithWhyItIsNotOpened)
{
    const fs::path copy = Tear();
    ASSERT_FALSE(copy.empty());
    const std::string tornBytes = Get(file);
    fs::create_hard_link(copy, folder.Path() / "backup.bak");
    boxes.answers = {win::IDYES};
    CTavikDoc opened;
    EXPECT_FALSE(opened.OnOpenDocument(folder.File("f.cpg").c_str()));
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(boxes.shown[0].text,
              Damaged(file) + "\n\nЗапись этого файла была прервана, и его прежнее содержимое сохранено в «" +
                  fhPathText(copy) +
                  "», но у этой копии есть и другие имена (жёсткие ссылки), а у копии, которую делает сохранение, "
                  "имя одно, поэтому она не открывается вместо файла.");
    EXPECT_EQ(boxes.shown[0].type & win::MB_TYPEMASK, static_cast<unsigned>(win::MB_OK));
    EXPECT_TRUE(Get(file) == tornBytes);
    EXPECT_TRUE(Get(copy) == old);
}

// A colleague who may write the file (a team folder) tears it with a killed
// save: the file's owner is told where its old contents are and whose copy
// that is, unreadable as a save keeps it or made readable by the colleague;
// the colleague is offered it.
TEST_F(TornFile, TheOwnerIsToldWhoseCopyAColleaguesSaveKept)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "saving and opening as two other users needs root";
    for (const bool readable : {false, true}) {
        SCOPED_TRACE(readable ? "made readable" : "as kept");
        const fs::path dir = folder.Path() / (readable ? "readable" : "kept");
        fs::create_directory(dir);
        const fs::path torn = dir / "f.cpg";
        replacetest::Put(torn, old);
        fs::create_hard_link(torn, dir / "second.cpg");
        ASSERT_EQ(chown(dir.c_str(), 0, kTeam), 0);
        ASSERT_EQ(chmod(dir.c_str(), 02775), 0);
        ASSERT_EQ(chown(torn.c_str(), kSaver, kTeam), 0);
        ASSERT_EQ(chmod(torn.c_str(), 0664), 0);
        KillSaveAt(torn, OtherContents(torn, true), win::InPlaceStep::Written, kColleague, kTeam);
        const std::vector<win::KeptCopy> kept = win::FindKeptCopies(torn);
        ASSERT_EQ(kept.size(), 1u);
        const fs::path copy = kept[0].path;
        ASSERT_EQ(kept[0].owner, kColleague);
        ASSERT_TRUE(Get(copy) == old);
        if (readable) {
            ASSERT_EQ(chmod(copy.c_str(), 0644), 0);
        }
        auto open = [&](uid_t user) { return OpenAs(user, torn, win::IDNO); };
        const std::string damaged = "Файл «" + fhPathText(torn) + "» повреждён: за данными следуют лишние байты.";
        const std::string kept0 =
            damaged + "\n\nЗапись этого файла была прервана, и его прежнее содержимое сохранено в «" + fhPathText(copy);
        EXPECT_EQ(open(kSaver), readable ? kept0 + "» пользователем " + std::to_string(kColleague) +
                                               "; открыть эту копию вместо файла может только он."
                                         : kept0 + "», но прочитать эту копию может только её владелец (" +
                                               std::to_string(kColleague) + ").");
        EXPECT_EQ(open(kColleague), kept0 + "». Открыть прежнее содержимое? Сохранение запишет его в файл «" +
                                        fhPathText(torn) + "».");
        EXPECT_TRUE(Get(copy) == old);
    }
}

// An ext4 file system of 128-byte inodes (mke2fs's choice for small file
// systems), which keeps no birth times, made in a file under `at` and
// mounted on a loop device while the object lives. Path() is empty, with
// the reason in Why(), where it cannot be had here.
class Ext4WithoutBirthTimes {
public:
    explicit Ext4WithoutBirthTimes(const fs::path& at) : image_(at / "ext4.img"), mount_(at / "ext4")
    {
        if (geteuid() != 0) {
            why_ = "mounting a file system needs root";
            return;
        }
        fs::create_directories(mount_);
        const std::string image = "'" + image_.string() + "'";
        if (std::system(("truncate -s 16M " + image + " && mkfs.ext4 -q -F -I 128 " + image +
                         " >/dev/null 2>&1").c_str()) != 0) {
            why_ = "mkfs.ext4 could not make the file system";
            return;
        }
        if (std::system(("mount -o loop " + image + " '" + mount_.string() + "' >/dev/null 2>&1").c_str()) != 0) {
            why_ = "no loop device can be mounted here";
            return;
        }
        mounted_ = true;
        struct statx sx {};
        if (statx(AT_FDCWD, mount_.c_str(), 0, STATX_BTIME, &sx) != 0 || (sx.stx_mask & STATX_BTIME))
            why_ = "the file system made keeps birth times";
    }
    ~Ext4WithoutBirthTimes()
    {
        if (mounted_)
            (void)!std::system(("umount '" + mount_.string() + "'").c_str());
    }
    Ext4WithoutBirthTimes(const Ext4WithoutBirthTimes&) = delete;
    Ext4WithoutBirthTimes& operator=(const Ext4WithoutBirthTimes&) = delete;
    fs::path Path() const { return mounted_ && why_.empty() ? mount_ : fs::path(); }
    const std::string& Why() const { return why_; }

private:
    fs::path image_;
    fs::path mount_;
    bool mounted_ = false;
    std::string why_;
};

// On ext4 with birth times and on ext4 of 128-byte inodes (no birth times,
// the copy told by the inode's generation number): a torn file renamed
// since is still offered its copy; a file made after it was deleted, which
// gets its inode back, torn too, is never offered the deleted file's copy,
// nor gets anything of it. A copy an earlier version kept there, which
// records only the file's name, is named with its date and never opened in
// the file's place.
TEST_F(TornFile, ADeletedFilesCopyIsNeverOfferedForANewFileAtItsInodeOnEitherExt4)
{
    const Ext4WithoutBirthTimes ext4(folder.Path());
    const struct {
        const char* name;
        fs::path at;
        bool birthTimes;
    } places[] = {
        {"ext4 with birth times", folder.Path() / "birth", true},
        {"ext4 of 128-byte inodes", ext4.Path(), false},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        if (p.at.empty()) {
            std::cout << "[ SKIPPED  ] " << p.name << ": " << ext4.Why() << "\n";
            continue;
        }
        fs::create_directories(p.at);
        const fs::path torn = p.at / "f.cpg";
        replacetest::Put(torn, old);
        fs::create_hard_link(torn, p.at / "second.cpg");
        KillSaveAt(torn, OtherContents(torn, true), win::InPlaceStep::Written);
        const std::vector<win::KeptCopy> kept = win::FindKeptCopies(torn);
        ASSERT_EQ(kept.size(), 1u);
        const fs::path copy = kept[0].path;
        ASSERT_TRUE(Get(copy) == old);
        EXPECT_NE(RecordOf(copy).find(p.birthTimes ? ":b:" : ":g:"), std::string::npos) << RecordOf(copy);
        const std::string tornBytes = Get(torn);

        // Renamed, the torn file is still offered its copy.
        const fs::path renamed = p.at / "g.cpg";
        fs::rename(torn, renamed);
        boxes.shown.clear();
        boxes.answers = {win::IDNO};
        {
            CTavikDoc opened;
            EXPECT_FALSE(opened.OnOpenDocument(win::Utf8ToCp1251(renamed.u8string()).c_str()));
        }
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Offer(renamed, copy)});

        // Deleted, and a new file made that gets its inode back.
        struct stat was {};
        ASSERT_EQ(stat(renamed.c_str(), &was), 0);
        fs::remove(renamed);
        fs::remove(p.at / "second.cpg");
        bool reused = false;
        for (int i = 0; i < 16 && !reused; ++i) {
            const fs::path made = p.at / ("new" + std::to_string(i));
            replacetest::Put(made, tornBytes);
            struct stat st {};
            ASSERT_EQ(stat(made.c_str(), &st), 0);
            if (st.st_ino == was.st_ino) {
                fs::rename(made, torn);
                reused = true;
            }
        }
        for (int i = 0; i < 16; ++i)
            fs::remove(p.at / ("new" + std::to_string(i)));
        if (!reused) {
            std::cout << "[ SKIPPED  ] " << p.name << ": no new file got the deleted file's inode\n";
            continue;
        }
        EXPECT_TRUE(win::FindKeptCopies(torn).empty());
        boxes.shown.clear();
        boxes.answers = {win::IDYES, win::IDYES};
        {
            CTavikDoc opened;
            EXPECT_FALSE(opened.OnOpenDocument(win::Utf8ToCp1251(torn.u8string()).c_str()));
        }
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Damaged(torn)});
        EXPECT_TRUE(Get(torn) == tornBytes);
        EXPECT_TRUE(Get(copy) == old);

        // The record of an earlier version, the name alone, written on 14
        // March 2026 at 09:26.
        const std::string record = "2:" + DeviceAndInode(torn) + ":n:f.cpg";
        ASSERT_EQ(setxattr(copy.c_str(), "user.tavik.copy-of", record.data(), record.size(), 0), 0);
        WrittenOnTheFourteenthOfMarch(copy);
        boxes.shown.clear();
        boxes.answers = {win::IDYES, win::IDYES};
        {
            CTavikDoc opened;
            EXPECT_FALSE(opened.OnOpenDocument(win::Utf8ToCp1251(torn.u8string()).c_str()));
        }
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{
                      p.birthTimes
                          ? Damaged(torn)
                          : Damaged(torn) +
                                "\n\nЗапись файла с этим именем была прервана, и его прежнее содержимое сохранено в «" +
                                fhPathText(copy) +
                                "» (14.03.2026 09:26), но файловая система не позволяет убедиться, что это копия "
                                "этого файла, а не удалённого файла с тем же именем, поэтому она не открывается "
                                "вместо файла; если это его прежнее содержимое, откройте копию по её имени."});
        EXPECT_TRUE(Get(torn) == tornBytes);
        EXPECT_TRUE(Get(copy) == old);
    }
}

// A copy kept in the user's cache folder (the file's own folder took none)
// whose folder has since become writable by others is named at the open,
// with the folder's fault, and nothing of it is opened.
TEST_F(TornFile, ACopyInACacheFolderSinceOpenToOthersIsNamedWithTheFoldersFault)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder that takes no new file stops only a user other than root";
    const fs::path cache = folder.Path() / "cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    const fs::path dir = folder.Path() / "shut";
    fs::create_directories(dir);
    fs::create_directories(cache);
    const fs::path torn = dir / "f.cpg";
    replacetest::Put(torn, old);
    for (const fs::path& at : {dir, torn, cache})
        ASSERT_EQ(chown(at.c_str(), kSaver, kTeam), 0);
    ASSERT_EQ(chmod(cache.c_str(), 0700), 0);
    // The folder takes no new file: the save writes into the file, its copy
    // in the cache.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    KillSaveAt(torn, OtherContents(torn, true), win::InPlaceStep::Written, kSaver, kTeam);
    const std::vector<std::string> kept = replacetest::FilesUnder(cache / "tavik/saves");
    ASSERT_EQ(kept.size(), 1u);
    const fs::path copy = cache / "tavik/saves" / kept[0];
    ASSERT_TRUE(Get(copy) == old);
    const std::string tornBytes = Get(torn);
    auto open = [&] { return OpenAs(kSaver, torn, win::IDYES); };
    // Kept as it was, the copy is offered.
    EXPECT_EQ(open(), "opened");
    ASSERT_EQ(chmod((cache / "tavik/saves").c_str(), 0777), 0);
    WrittenOnTheFourteenthOfMarch(copy);
    EXPECT_EQ(open(), Damaged(torn) +
                          "\n\nЗапись этого файла была прервана, и его прежнее содержимое, возможно, сохранено в «" +
                          fhPathText(copy) + "» (14.03.2026 09:26), но в папку «" +
                          fhPathText(cache / "tavik/saves") +
                          "» могут писать и другие пользователи, поэтому эта копия не открывается вместо файла.");
    EXPECT_TRUE(Get(torn) == tornBytes);
    EXPECT_TRUE(Get(copy) == old);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
}

// Another program's write lease on the file (as a file server takes one)
// is met as its lock: let go when the open asks, the file opens as its
// holder left it; held on past the wait, the open says the file is busy,
// and nothing is offered or written.
TEST_F(TornFile, AnOpenBesideAWriteLeaseGoesThroughOnceLetGoOrSaysTheFileIsBusy)
{
    const std::string flushed = OtherContents(file, false, "Сброшено держателем");
    const struct {
        const char* name;
        replacetest::Lease lease;
        bool opened;
    } cases[] = {
        {"let go", replacetest::Lease::LetsGo, true},
        {"held on", replacetest::Lease::HoldsOn, false},
    };
    win::SetReadLockWait(500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own each time: a lease held on stays broken for the
        // system's lease-break time.
        const fs::path leased = folder.Path() / (std::string(c.name) + ".cpg");
        replacetest::Put(leased, old);
        boxes.shown.clear();
        win::ScopedRecordingProgress window;
        auto held = replacetest::HoldLease(leased, c.lease, flushed);
        ASSERT_TRUE(held->Holds()) << "no lease could be taken here";
        CTavikDoc opened;
        const bool read = opened.OnOpenDocument(win::Utf8ToCp1251(leased.u8string()).c_str());
        held.reset();
        EXPECT_EQ(read, c.opened);
        if (c.opened) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
            EXPECT_EQ(opened.GetCustomerInfo(), "Сброшено держателем");
            EXPECT_TRUE(Get(leased) == flushed);
        } else {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Не удалось открыть файл «" + fhPathText(leased) +
                                                              "»: файл записывается другой программой и не "
                                                              "освободился за 500 мс."});
            EXPECT_TRUE(Get(leased) == old);
        }
    }
    win::SetReadLockWait(10000);
}

}} // namespace
