// A codeplug file that a save writing into the file itself (a file with a
// second name) left torn when it was killed after the new contents went in
// and before the file was cut to their length: opening it names the copy of
// its old contents that the save kept and offers to open that; taken, the
// document holds the old contents, unsaved, and its save goes to the file
// and takes the copy away. A save over the torn file from elsewhere keeps
// the copy; a copy another user's save left is named to whoever opens the
// file next. And a file a save holds while it writes is opened once the save
// lets go, not read half-written.
#include <gtest/gtest.h>

#include "document/doc_fixture.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/file_read.h"
#include "platform/win/msgbox.h"
#include "tests/win/replace_targets.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
// colleague who opens the file next.
constexpr uid_t kSaver = 48612;
constexpr uid_t kColleague = 48613;

class TornFile : public ::testing::Test {
protected:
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

}} // namespace
