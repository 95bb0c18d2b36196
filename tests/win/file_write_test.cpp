// Writing a whole file in place of another: through symbolic links into the
// file they lead to, never replacing the link; only over an ordinary file,
// keeping its owner, group, permissions, access list, attributes and other
// names, and a new file under the user's umask; written into the file
// itself where a new one could not be the same, with a copy of the old
// contents that a kill or a full disk leaves whole; temporaries named as
// ours whatever the target's length, and those a killed save left behind
// removed by the next save of the same file unless someone holds them, and
// nothing else.
#include "platform/win/file_read.h"
#include "tests/win/replace_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tavik-write-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "links");
    }
    void TearDown() override { fs::remove_all(dir); }

    static void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string Get(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Every name under the test's folder, with what each is (and, for a
    // link, where it leads; for a file, what it holds).
    std::set<std::string> Tree() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string name = e.path().lexically_relative(dir).string();
            if (e.is_symlink())
                names.insert(name + " -> " + fs::read_symlink(e.path()).string());
            else if (e.is_directory())
                names.insert(name + "/");
            else
                names.insert(name + " = " + Get(e.path()));
        }
        return names;
    }
    fs::path dir;
};

struct LinkCase {
    const char* name;
    const char* saved;     // the path saved to, under the test's folder
    std::function<void(const fs::path&)> make;
    const char* written;   // the file that gets the new contents; null: the save is refused
    const char* refusal;   // a piece of the reason of a refusal
};

TEST_F(FileWriteTest, ASaveThroughALinkWritesTheFileItLeadsToAndKeepsTheLink)
{
    const LinkCase cases[] = {
        {"regular file", "plain.cpg", [](const fs::path& d) { Put(d / "plain.cpg", "old"); }, "plain.cpg", nullptr},
        {"new file", "new.cpg", [](const fs::path&) {}, "new.cpg", nullptr},
        {"absolute link", "link.cpg",
         [](const fs::path& d) {
             Put(d / "data/target.cpg", "old");
             fs::create_symlink(d / "data/target.cpg", d / "link.cpg");
         },
         "data/target.cpg", nullptr},
        {"relative link", "link.cpg",
         [](const fs::path& d) {
             Put(d / "data/target.cpg", "old");
             fs::create_symlink("data/target.cpg", d / "link.cpg");
         },
         "data/target.cpg", nullptr},
        // Read from the link's folder, not from where the program runs.
        {"relative link in another folder", "links/link.cpg",
         [](const fs::path& d) {
             Put(d / "data/target.cpg", "old");
             fs::create_symlink("../data/target.cpg", d / "links/link.cpg");
         },
         "data/target.cpg", nullptr},
        {"chain of links", "first.cpg",
         [](const fs::path& d) {
             Put(d / "data/target.cpg", "old");
             fs::create_symlink("target.cpg", d / "data/second.cpg");
             fs::create_symlink(d / "links/third.cpg", d / "first.cpg");
             fs::create_symlink("../data/second.cpg", d / "links/third.cpg");
         },
         "data/target.cpg", nullptr},
        {"link to a new file's place", "dangling.cpg",
         [](const fs::path& d) { fs::create_symlink("data/none.cpg", d / "dangling.cpg"); }, nullptr,
         "символическая ссылка на файл"},
        {"link into a missing folder", "dangling.cpg",
         [](const fs::path& d) { fs::create_symlink("nowhere/none.cpg", d / "dangling.cpg"); }, nullptr,
         "символическая ссылка на файл"},
        {"links in a circle", "a.cpg",
         [](const fs::path& d) {
             fs::create_symlink("b.cpg", d / "a.cpg");
             fs::create_symlink("a.cpg", d / "b.cpg");
         },
         nullptr, "слишком много символических ссылок"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "links");
        c.make(dir);
        std::set<std::string> expected = Tree();
        std::string error;
        const bool written = win::WriteFileAtomically(dir / c.saved, "new", &error);
        if (c.written) {
            ASSERT_TRUE(written) << error;
            expected.erase(std::string(c.written) + " = old");
            expected.insert(std::string(c.written) + " = new");
            // Only the file the links lead to has changed: every link is
            // where it was, and no temporary is left.
            EXPECT_EQ(Tree(), expected);
            EXPECT_EQ(Get(dir / c.saved), "new");
        } else {
            EXPECT_FALSE(written);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_EQ(Tree(), expected);
        }
    }
}

TEST_F(FileWriteTest, ASavedFileKeepsItsPermissionsThroughALink)
{
    Put(dir / "data/target.cpg", "old");
    fs::permissions(dir / "data/target.cpg", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("data/target.cpg", dir / "link.cpg");
    ASSERT_TRUE(win::WriteFileAtomically(dir / "link.cpg", "new"));
    EXPECT_EQ(fs::status(dir / "data/target.cpg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink(dir / "link.cpg"));
}

TEST_F(FileWriteTest, TheTemporaryIsNamedAfterItsTargetAndGoneWhenDropped)
{
    Put(dir / "data/target.cpg", "old");
    fs::create_symlink("data/target.cpg", dir / "link.cpg");
    {
        win::ReplacingFile file;
        ASSERT_TRUE(file.Begin(dir / "link.cpg"));
        EXPECT_EQ(file.Target(), dir / "data/target.cpg");
        std::vector<std::string> temporaries;
        for (const auto& e : fs::directory_iterator(dir / "data"))
            if (e.path().filename() != "target.cpg") temporaries.push_back(e.path().filename().string());
        ASSERT_EQ(temporaries.size(), 1u);
        EXPECT_TRUE(win::IsReplacingTemporaryOf("target.cpg", temporaries[0])) << temporaries[0];
        ASSERT_EQ(write(file.Descriptor(), "half", 4), 4);
    }
    EXPECT_EQ(Tree(), (std::set<std::string>{"data/", "links/", "data/target.cpg = old", "link.cpg -> data/target.cpg"}));
}

TEST(FileWrite, OnlyOurTemporariesOfTheSameTargetAreRecognised)
{
    struct Case {
        const char* name;
        bool ours;
    };
    const Case cases[] = {
        {".codeplug.cpg.tavik-Ab3dE9.tmp", true},
        {".codeplug.cpg.tavik-000000.tmp", true},
        {".other.cpg.tavik-Ab3dE9.tmp", false},
        {".codeplug.cpg.tavik-Ab3dE.tmp", false},
        {".codeplug.cpg.tavik-Ab3dE9x.tmp", false},
        {".codeplug.cpg.tavik-Ab3d_9.tmp", false},
        {".codeplug.cpg.tavik-Ab3dE9.tmp.bak", false},
        {"codeplug.cpg.tavik-Ab3dE9.tmp", false},
        {".codeplug.cpg.Ab3dE9", false},
        {".codeplug.cpg.tavik-Ab3dE9.tmp.tavik-Cd4eF0.tmp", false},
        {".codeplug.cpg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::IsReplacingTemporaryOf("codeplug.cpg", c.name), c.ours) << c.name;
}

TEST_F(FileWriteTest, ASaveRemovesTheLeftoversOfItsOwnTargetOnly)
{
    Put(dir / "codeplug.cpg", "old");
    Put(dir / "other.cpg", "other");
    // What a save of codeplug.cpg killed part-way leaves; and what it must
    // not touch.
    const char* const leftovers[] = {".codeplug.cpg.tavik-Ab3dE9.tmp", ".codeplug.cpg.tavik-zz0099.tmp"};
    const char* const others[] = {
        ".other.cpg.tavik-Ab3dE9.tmp",       // another file's save
        ".codeplug.cpg.tavik-Ab3dE.tmp",     // names that only look like ours
        ".codeplug.cpg.tavik-Ab3dE9.tmp.bak",
        "codeplug.cpg.tavik-Ab3dE9.tmp",
        ".codeplug.cpg.Ab3dE9",
        ".codeplug.cpg.tavik-Lk0000.tmp",    // a link of that name (below)
        ".codeplug.cpg.tavik-Dr0000.tmp",    // a folder of that name (below)
        ".codeplug.cpg.tavik-Wr1ting.tmp",   // not our name: seven characters
        ".codeplug.cpg.tavik-Wrt1ng.tmp",    // a save writing now (locked, below)
    };
    for (const char* name : leftovers) Put(dir / name, "half");
    for (const char* name : others) Put(dir / name, "keep");
    fs::remove(dir / ".codeplug.cpg.tavik-Lk0000.tmp");
    fs::create_symlink("other.cpg", dir / ".codeplug.cpg.tavik-Lk0000.tmp");
    fs::remove(dir / ".codeplug.cpg.tavik-Dr0000.tmp");
    fs::create_directory(dir / ".codeplug.cpg.tavik-Dr0000.tmp");
    const int writing = open((dir / ".codeplug.cpg.tavik-Wrt1ng.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(flock(writing, LOCK_EX), 0);

    std::set<std::string> expected = Tree();
    for (const char* name : leftovers) expected.erase(std::string(name) + " = half");
    expected.erase("codeplug.cpg = old");
    expected.insert("codeplug.cpg = new");
    ASSERT_TRUE(win::WriteFileAtomically(dir / "codeplug.cpg", "new"));
    EXPECT_EQ(Tree(), expected);
    close(writing);

    // Once nobody writes it, it is a leftover like the others.
    ASSERT_TRUE(win::WriteFileAtomically(dir / "codeplug.cpg", "newer"));
    EXPECT_FALSE(fs::exists(dir / ".codeplug.cpg.tavik-Wrt1ng.tmp"));
}

TEST_F(FileWriteTest, ASaveKilledPartWayLeavesTheOldFileAndTheNextSaveClearsUp)
{
    Put(dir / "data/target.cpg", "old");
    fs::create_symlink("data/target.cpg", dir / "link.cpg");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A save that gets as far as writing half of the file.
        win::ReplacingFile file;
        if (file.Begin(dir / "link.cpg") && write(file.Descriptor(), "ha", 2) == 2) (void)!write(ready[1], "1", 1);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    std::set<std::string> tree = Tree();
    EXPECT_EQ(tree.count("data/target.cpg = old"), 1u);
    ASSERT_EQ(tree.size(), 5u); // data/, links/, the file, the link and the leftover
    ASSERT_TRUE(win::WriteFileAtomically(dir / "link.cpg", "new"));
    EXPECT_EQ(Tree(), (std::set<std::string>{"data/", "links/", "data/target.cpg = new", "link.cpg -> data/target.cpg"}));
}

// A pipe put in the target's place while the new contents are written is
// not replaced either: the commit is refused and the temporary goes.
TEST_F(FileWriteTest, WhatTakesTheTargetsPlaceBeforeTheCommitIsNotReplaced)
{
    Put(dir / "data/target.cpg", "old");
    fs::create_symlink("data/target.cpg", dir / "link.cpg");
    win::ReplacingFile file;
    ASSERT_TRUE(file.Begin(dir / "link.cpg"));
    ASSERT_EQ(write(file.Descriptor(), "new", 3), 3);
    fs::remove(dir / "data/target.cpg");
    ASSERT_EQ(mkfifo((dir / "data/target.cpg").c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(file.Commit(&error));
    EXPECT_NE(error.find("target.cpg» — именованный канал, а не обычный файл"), std::string::npos) << error;
    // The pipe, the link and the folders; no temporary.
    const std::map<std::string, std::string> tree = replacetest::Tree(dir);
    EXPECT_EQ(tree.size(), 4u);
    EXPECT_NE(tree.at("data/target.cpg").find(" pipe"), std::string::npos);
    EXPECT_EQ(tree.at("link.cpg"), "-> data/target.cpg");
}

// ---- What stands in the target's place

namespace {
bool WriteNew(const fs::path& saved, std::string& error) { return win::WriteFileAtomically(saved, "new", &error); }
} // namespace

TEST_F(FileWriteTest, OnlyAnOrdinaryFileIsReplacedWhateverStandsThere)
{
    replacetest::RunTargetCases(dir, replacetest::PlainTargetCases(), WriteNew, "new");
}

TEST_F(FileWriteTest, DevicesAndFilesOfOtherOwnersAreHandledAsRootFinds)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making device nodes and files of other owners, and saving as another user, needs root";
    replacetest::RunTargetCases(dir, replacetest::RootTargetCases(), WriteNew, "new");
}

// A saved file stays the file the user had, and a new one gets the
// permissions the user's umask gives.
TEST_F(FileWriteTest, ASavedFileKeepsWhatItHadAndANewOneFollowsTheUmask)
{
    replacetest::RunTargetCases(dir, replacetest::KeptFileCases(), WriteNew, "new");
}

// ---- Killed or failing while the file itself is written

// Contents of `size` bytes that no other contents of the tests begin with.
std::string Contents(const std::string& word, std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += word + " " + std::to_string(text.size()) + "\n";
    text.resize(size);
    return text;
}

// Runs `act` in a child process (as `user` when the test is root and `user`
// is not 0) and answers whether it answered true, with the text it gave.
bool InChild(uid_t user, const std::function<bool(std::string&)>& act, std::string& text)
{
    int answer[2];
    if (pipe(answer) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        std::string why;
        bool ok = false;
        if (user && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setresgid(replacetest::kWriterGroup, replacetest::kWriterGroup,
                                                     replacetest::kWriterGroup) != 0 ||
             setresuid(user, user, user) != 0))
            why = "could not become the user";
        else
            ok = act(why);
        const std::string out = (ok ? "1" : "0") + why;
        (void)!write(answer[1], out.data(), out.size());
        _exit(0);
    }
    close(answer[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(answer[0]);
    waitpid(child, nullptr, 0);
    if (out.empty())
        return false;
    text = out.substr(1);
    return out[0] == '1';
}

// The step a child's save stops itself at.
std::atomic<int> stopAt{-1};
void StopAtStep(win::InPlaceStep step)
{
    if (static_cast<int>(step) == stopAt.load()) {
        stopAt = -1;
        raise(SIGSTOP);
    }
}

// A save of new contents into `file` (a file with a second name, written in
// place) in a child, killed at `step`.
void KillSaveAt(const fs::path& file, win::InPlaceStep step)
{
    stopAt = static_cast<int>(step);
    const pid_t child = fork();
    if (child == 0) {
        win::SetInPlaceStepHook(StopAtStep);
        _exit(win::WriteFileAtomically(file, "new contents") ? 0 : 1);
    }
    stopAt = -1;
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    EXPECT_TRUE(WIFSTOPPED(status)) << "the save did not reach its step: " << status;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

// The copies of old contents of `target` beside it and in the cache folder.
std::vector<fs::path> CopiesOf(const fs::path& target, const fs::path& cache)
{
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(target.parent_path()))
        if (win::IsKeptCopyOf(target.filename().string(), e.path().filename().string()))
            copies.push_back(e.path());
    for (const std::string& file : replacetest::FilesUnder(cache))
        copies.push_back(cache / file);
    return copies;
}

// Killed at each step of a write into the file itself, a save leaves the
// whole old file, the whole new one, or the old contents whole in a copy
// (beside the file, or in the user's cache where its folder takes none),
// never less; the file keeps its inode and its other name; and the next
// save writes the file and clears the copy.
TEST_F(FileWriteTest, AKillDuringAWriteInPlaceLeavesTheOldFileTheNewOneOrTheOldInACopy)
{
    using win::InPlaceStep;
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    // As root a folder does not stop the writer: the saves are then a user's.
    const uid_t user = geteuid() == 0 ? replacetest::kWriter : 0;
    const struct {
        const char* name;
        bool lockedFolder;   // the copy goes to the cache
        std::size_t oldSize;
        std::size_t newSize;
    } places[] = {
        {"longer contents, the copy beside", false, 150 * 1024, 200 * 1024},
        {"shorter contents, the copy beside", false, 200 * 1024, 70 * 1024},
        {"longer contents, the copy in the cache", true, 150 * 1024, 200 * 1024},
    };
    const struct {
        InPlaceStep step;
        const char* name;
        bool copy;       // a copy of the old contents is left
        bool old;        // the file is the old one
        bool fresh;      // the file is the new one
    } steps[] = {
        {InPlaceStep::Locked, "locked", false, true, false},
        {InPlaceStep::CopyKept, "copy kept", true, true, false},
        {InPlaceStep::SpaceReserved, "space reserved", true, true, false},
        {InPlaceStep::PartWritten, "part written", true, false, false},
        // Longer contents have then covered the old ones; shorter ones not.
        {InPlaceStep::Written, "written", true, false, true},
        {InPlaceStep::Truncated, "cut to length", true, false, true},
        {InPlaceStep::Synced, "flushed", true, false, true},
        {InPlaceStep::CopyRemoved, "copy removed", false, false, true},
    };
    for (const auto& place : places) {
        const std::string old = Contents("old", place.oldSize);
        const std::string now = Contents("NEW", place.newSize);
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(place.name) + ", killed at: " + s.name);
            replacetest::OpenFolders(dir);
            fs::remove_all(dir);
            fs::remove_all(cache);
            fs::create_directories(dir / "folder");
            fs::create_directories(cache);
            // The user's alone whatever the umask: else it takes no copy.
            fs::permissions(cache, fs::perms::owner_all);
            fs::permissions(dir, fs::perms::all);
            const fs::path file = dir / "folder/codeplug.cpg";
            Put(file, old);
            fs::create_hard_link(file, dir / "second.cpg");
            if (user) {
                for (const fs::path& p : {dir / "folder", file, cache})
                    ASSERT_EQ(chown(p.c_str(), user, replacetest::kWriterGroup), 0);
            }
            if (place.lockedFolder)
                fs::permissions(dir / "folder", fs::perms::owner_read | fs::perms::owner_exec);
            struct stat before;
            ASSERT_EQ(stat(file.c_str(), &before), 0);

            stopAt = static_cast<int>(s.step);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (user && (setgroups(0, nullptr) != 0 ||
                             setresgid(replacetest::kWriterGroup, replacetest::kWriterGroup,
                                       replacetest::kWriterGroup) != 0 ||
                             setresuid(user, user, user) != 0))
                    _exit(2);
                win::SetInPlaceStepHook(StopAtStep);
                _exit(win::WriteFileAtomically(file, now) ? 0 : 1);
            }
            stopAt = -1;
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the save did not reach the step; it ended with " << status;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);

            const std::string left = Get(file);
            const std::vector<fs::path> copies = CopiesOf(file, place.lockedFolder ? cache : fs::path());
            EXPECT_EQ(left == old, s.old);
            EXPECT_EQ(left == now, s.fresh && (s.step != InPlaceStep::Written || place.newSize >= place.oldSize));
            if (s.copy) {
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_TRUE(Get(copies[0]) == old) << "the copy does not hold the old contents whole";
                EXPECT_EQ(copies[0].parent_path() == dir / "folder", !place.lockedFolder) << copies[0];
            } else {
                EXPECT_EQ(copies.size(), 0u);
            }
            EXPECT_TRUE(left == old || left == now || (copies.size() == 1 && Get(copies[0]) == old));
            // The same file, with its other name.
            struct stat after;
            ASSERT_EQ(stat(file.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_nlink, 2u);
            EXPECT_EQ(Get(dir / "second.cpg"), left);

            std::string error;
            // The copy is found from the file, and from its other name
            // where the copy went to the cache (beside the file, only its
            // own folder is looked in).
            if (s.copy) {
                std::vector<win::KeptCopy> found;
                ASSERT_TRUE(InChild(user,
                                    [&](std::string& why) {
                                        for (const win::KeptCopy& k : win::FindKeptCopies(file))
                                            why += k.path.string() + (k.readable ? "\n" : " unreadable\n");
                                        return true;
                                    },
                                    error));
                EXPECT_EQ(error, copies[0].string() + "\n");
                if (place.lockedFolder) {
                    ASSERT_TRUE(InChild(user,
                                        [&](std::string& why) {
                                            for (const win::KeptCopy& k : win::FindKeptCopies(dir / "second.cpg"))
                                                why += k.path.string() + "\n";
                                            return true;
                                        },
                                        error));
                    EXPECT_EQ(error, copies[0].string() + "\n");
                }
            }

            // The next save writes the file whole; it clears the leftover
            // copy only when the file it replaced was whole (its check
            // passes), for a torn file's old contents are whole only in the
            // copy. One another program holds is kept until it lets go.
            const bool torn = left != old && left != now;
            auto whole = [&](const fs::path& f) {
                const std::string bytes = Get(f);
                return bytes == old || bytes == now;
            };
            auto save = [&] {
                return InChild(user, [&](std::string& why) { return win::WriteFileAtomically(file, now, &why, whole); },
                               error);
            };
            if (s.step == InPlaceStep::CopyKept) {
                const fs::path copy = copies.at(0);
                replacetest::Held held([copy] { return replacetest::TakeLock(copy, replacetest::Lock::Flock); });
                ASSERT_TRUE(held.Holds());
                ASSERT_TRUE(save()) << error;
                EXPECT_TRUE(fs::exists(copy));
            }
            ASSERT_TRUE(save()) << error;
            EXPECT_TRUE(Get(file) == now);
            EXPECT_TRUE(Get(dir / "second.cpg") == now);
            const std::vector<fs::path> kept = CopiesOf(file, place.lockedFolder ? cache : fs::path());
            if (torn) {
                ASSERT_EQ(kept, copies);
                EXPECT_TRUE(Get(kept[0]) == old);
                // A save once the file is whole again clears it.
                ASSERT_TRUE(save()) << error;
            }
            EXPECT_EQ(CopiesOf(file, place.lockedFolder ? cache : fs::path()).size(), 0u);
            EXPECT_EQ(replacetest::FilesUnder(cache).size(), 0u);
        }
    }
    replacetest::OpenFolders(dir);
    fs::remove_all(cache);
}

// The size limit a child's save meets at the first piece written.
std::atomic<long> limitAtPart{0};
void LimitAtPart(win::InPlaceStep step)
{
    if (step == win::InPlaceStep::PartWritten && limitAtPart.load() > 0) {
        const rlimit limit{static_cast<rlim_t>(limitAtPart.load()), static_cast<rlim_t>(limitAtPart.load())};
        setrlimit(RLIMIT_FSIZE, &limit);
        limitAtPart = 0;
    }
}

// A full disk or a size limit met during a save leaves the old file, or,
// when the old contents cannot be put back, keeps them whole in a copy that
// the message names. A full disk is a small file system of its own (only
// root may make one); the size limit of a process gives the same failure to
// any user.
TEST_F(FileWriteTest, AFullDiskLeavesTheOldFileOrTheOldInTheCopyTheMessageNames)
{
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    const struct {
        const char* name;
        bool disk;               // on a small file system of its own
        std::size_t room;        // ... with this much room left
        bool secondName;         // the file has another name: written in place
        std::size_t oldSize;
        std::size_t newSize;
        long limitBefore;        // a size limit before the commit (0: none)
        long limitAtPart;        // ... set at the first piece written
        bool saved;
        const char* reason;      // a piece of the message
        bool copyKept;           // the message names a copy with the old contents
    } cases[] = {
        {"no room for the new contents", true, 48 * 1024, true, 32 * 1024, 100 * 1024, 0, 0, false,
         "на диске нет места. Файл не изменен", false},
        {"no room for a copy beside: it goes to the cache", true, 16 * 1024, true, 32 * 1024, 20 * 1024, 0, 0, true,
         "", false},
        {"no room for the temporary of a replaced file", true, 48 * 1024, false, 32 * 1024, 100 * 1024, 0, 0, false,
         "на диске нет места", false},
        {"a size limit met part-way: the old contents are put back", false, 0, true, 32 * 1024, 200 * 1024,
         100 * 1024, 0, false, "файл слишком велик для предела размера файлов, заданного программе (100 КБ). Прежнее содержимое файла "
         "восстановлено",
         false},
        {"a size limit below the old contents met part-way: the copy is kept", false, 0, true, 32 * 1024,
         200 * 1024, 0, 8 * 1024, false, "файл слишком велик для предела размера файлов, заданного программе (8 КБ). Файл мог остаться записанным не "
         "полностью",
         true},
        {"a size limit on the temporary of a replaced file", false, 0, false, 32 * 1024, 100 * 1024, 48 * 1024, 0,
         false, "файл слишком велик для предела размера файлов, заданного программе (48 КБ)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replacetest::OpenFolders(dir);
        fs::remove_all(dir);
        fs::remove_all(cache);
        fs::create_directories(dir / "disk");
        fs::create_directories(cache);
        fs::permissions(cache, fs::perms::owner_all);
        struct Unmount {
            fs::path at;
            bool mounted = false;
            ~Unmount()
            {
                if (mounted)
                    umount2(at.c_str(), MNT_DETACH);
            }
        } unmount{dir / "disk"};
        if (c.disk) {
            const std::string options = "size=" + std::to_string(c.oldSize + c.room) + ",mode=0777";
            if (geteuid() != 0) {
                std::cout << "[ SKIPPED  ] \"" << c.name << "\": a small file system of its own needs root\n";
                continue;
            }
            if (mount("tavik-test", (dir / "disk").c_str(), "tmpfs", 0, options.c_str()) != 0) {
                std::cout << "[ SKIPPED  ] \"" << c.name << "\": no small file system could be mounted ("
                          << strerror(errno) << ")\n";
                continue;
            }
            unmount.mounted = true;
        }
        const fs::path file = dir / "disk/codeplug.cpg";
        const std::string old = Contents("old", c.oldSize);
        const std::string now = Contents("NEW", c.newSize);
        Put(file, old);
        if (c.secondName)
            fs::create_hard_link(file, dir / "disk/second.cpg");
        if (c.disk) {
            struct statvfs disk;
            ASSERT_EQ(statvfs((dir / "disk").c_str(), &disk), 0);
            ASSERT_EQ(disk.f_bavail * disk.f_frsize, c.room);
        }
        std::string error;
        const bool saved = InChild(0,
                                   [&](std::string& why) {
                                       signal(SIGXFSZ, SIG_IGN);
                                       win::ReplacingFile replacing;
                                       if (!replacing.Begin(file, &why))
                                           return false;
                                       if (replacing.InPlace() != c.secondName) {
                                           why = "the wrong way of writing";
                                           return false;
                                       }
                                       // The limit meets the writing of the temporary, or
                                       // of the file itself at the commit.
                                       const std::size_t first =
                                           c.secondName ? now.size() : std::min<std::size_t>(now.size(), 4096);
                                       if (write(replacing.Descriptor(), now.data(), first) !=
                                           static_cast<ssize_t>(first)) {
                                           why = win::FileErrorText(errno);
                                           return false;
                                       }
                                       if (c.limitBefore) {
                                           const rlimit limit{static_cast<rlim_t>(c.limitBefore),
                                                              static_cast<rlim_t>(c.limitBefore)};
                                           setrlimit(RLIMIT_FSIZE, &limit);
                                       }
                                       limitAtPart = c.limitAtPart;
                                       win::SetInPlaceStepHook(LimitAtPart);
                                       for (std::size_t done = first; done < now.size();) {
                                           const ssize_t n = write(replacing.Descriptor(), now.data() + done,
                                                                   now.size() - done);
                                           if (n < 0) {
                                               why = win::FileErrorText(errno);
                                               return false;
                                           }
                                           done += static_cast<std::size_t>(n);
                                       }
                                       return replacing.Commit(&why);
                                   },
                                   error);
        EXPECT_EQ(saved, c.saved) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        const std::vector<fs::path> copies = CopiesOf(file, cache);
        if (c.saved) {
            EXPECT_TRUE(Get(file) == now);
        } else if (!c.copyKept) {
            EXPECT_TRUE(Get(file) == old);
        }
        if (c.secondName) {
            EXPECT_TRUE(Get(dir / "disk/second.cpg") == Get(file));
        }
        if (c.copyKept) {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(Get(copies[0]) == old);
            EXPECT_NE(error.find("сохранено в «" + copies[0].string() + "»"), std::string::npos) << error;
            // The next save, with room, writes the file and clears the copy.
            ASSERT_TRUE(win::WriteFileAtomically(file, now, &error)) << error;
            EXPECT_TRUE(Get(file) == now);
            EXPECT_EQ(CopiesOf(file, cache).size(), 0u);
        } else {
            EXPECT_EQ(copies.size(), 0u);
        }
        // Nothing but the file and its other name is left.
        std::size_t names = 0;
        for (const auto& e : fs::directory_iterator(dir / "disk"))
            names += e.path().filename() != "codeplug.cpg" && e.path().filename() != "second.cpg";
        EXPECT_EQ(names, 0u);
    }
    fs::remove_all(cache);
}

// The program under a size limit of its files (ulimit -f 9) saving 16 KB:
// it is not ended by a signal; the save fails with a message naming the
// limit, the old file whole and nothing left beside it, whether the file is
// replaced or written in place.
TEST_F(FileWriteTest, ASizeLimitFailsTheSaveWithAMessageNotTheProgram)
{
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    const std::string old = Contents("old", 4 * 1024);
    const std::string now = Contents("NEW", 16 * 1024);
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "written in place" : "replaced");
        replacetest::OpenFolders(dir);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "codeplug.cpg";
        Put(file, old);
        if (secondName)
            fs::create_hard_link(file, dir / "second.cpg");
        // A child ended by the signal would give no answer.
        std::string why;
        EXPECT_FALSE(InChild(0,
                             [&](std::string& reason) {
                                 win::IgnoreFileSizeSignal();
                                 const rlimit limit{9 * 1024, 9 * 1024};
                                 setrlimit(RLIMIT_FSIZE, &limit);
                                 return win::WriteFileAtomically(file, now, &reason);
                             },
                             why));
        EXPECT_NE(why.find("файл слишком велик для предела размера файлов, заданного программе (9 КБ)"),
                  std::string::npos)
            << why;
        EXPECT_TRUE(Get(file) == old);
        std::set<std::string> expected = {"codeplug.cpg = " + old};
        if (secondName)
            expected.insert("second.cpg = " + old);
        EXPECT_EQ(Tree(), expected);
        EXPECT_EQ(replacetest::FilesUnder(cache), std::vector<std::string>{});
    }
    fs::remove_all(cache);
}

#if !defined(__SANITIZE_ADDRESS__)
// The address space the process uses now, in bytes.
std::size_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
#endif

// A file far larger than the program may hold in memory (a sparse one, with
// contents at both ends), written in place as a file with a second name:
// its old contents go to a copy on disk, piece by piece and holes left as
// holes, never into memory; the save succeeds and the program lives. Without
// the address sanitizer (which reserves more address space than any limit
// leaves) the process is held to half a gigabyte more than it uses.
TEST_F(FileWriteTest, AWriteInPlaceOfAFileLargerThanMemoryKeepsTheFileAndTheProgram)
{
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    const fs::path file = dir / "data/large.cpg";
    const off_t size = off_t{6} << 30;
    {
        const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, "head", 4, 0), 4);
        ASSERT_EQ(pwrite(fd, "tail", 4, size - 4), 4);
        close(fd);
    }
    fs::create_hard_link(file, dir / "links/second.cpg");
    const std::string now = Contents("NEW", 200 * 1024);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        const rlim_t room = AddressSpaceInUse() + (std::size_t{512} << 20);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
#endif
        _exit(win::WriteFileAtomically(file, now) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Get(file) == now);
    EXPECT_TRUE(Get(dir / "links/second.cpg") == now);
    EXPECT_EQ(Tree(), (std::set<std::string>{"data/", "links/", "data/large.cpg = " + now,
                                             "links/second.cpg = " + now}));
    EXPECT_EQ(replacetest::FilesUnder(cache), std::vector<std::string>{});
    fs::remove_all(cache);
}

// A temporary's name fits the folder's limit for every name the system
// allows, and is known as the temporary of its own target only, even
// beside a target whose name begins the same.
TEST_F(FileWriteTest, TemporariesOfLongNamesFitAndAreKnownByTheirTargetOnly)
{
    const std::string letter = "\xD0\xB6";
    for (const std::string& name :
         {std::string("c"), replacetest::LongName(200), replacetest::LongName(220), replacetest::LongName(221),
          replacetest::LongName(240), replacetest::LongName(255), replacetest::LongName(255, letter),
          "a" + replacetest::LongName(254, letter)}) {
        SCOPED_TRACE(name.size());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A sibling whose name differs in its last letter before the end.
        std::string sibling = name;
        const std::size_t last = name.size() > 5 ? name.size() - 5 : 0;
        sibling[last] = sibling[last] == 'b' ? 'c' : 'b';
        auto temporaryOf = [&](const std::string& target) {
            win::ReplacingFile file;
            EXPECT_TRUE(file.Begin(dir / target));
            std::string temporary;
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().filename() != target && e.path().filename() != name && e.path().filename() != sibling)
                    temporary = e.path().filename().string();
            return temporary;
        };
        Put(dir / name, "old");
        const std::string ours = temporaryOf(name);
        const std::string theirs = temporaryOf(sibling);
        ASSERT_FALSE(ours.empty());
        ASSERT_FALSE(theirs.empty());
        EXPECT_LE(ours.size(), 255u);
        // Not cut inside a letter: the name is text still.
        for (std::size_t i = 0; i < ours.size();) {
            const unsigned char c = static_cast<unsigned char>(ours[i]);
            const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            ASSERT_LE(i + n, ours.size()) << ours;
            for (std::size_t k = 1; k < n; ++k)
                ASSERT_EQ(static_cast<unsigned char>(ours[i + k]) & 0xC0, 0x80) << ours;
            i += n;
        }
        EXPECT_TRUE(win::IsReplacingTemporaryOf(name, ours)) << ours;
        EXPECT_FALSE(win::IsReplacingTemporaryOf(sibling, ours)) << ours;
        EXPECT_FALSE(win::IsReplacingTemporaryOf(name, theirs)) << theirs;
        // Other random characters: ours still; anything else changed: not.
        std::string other = ours;
        other[other.size() - 5] = other[other.size() - 5] == 'Q' ? 'R' : 'Q';
        EXPECT_TRUE(win::IsReplacingTemporaryOf(name, other)) << other;
        for (const std::size_t at : {std::size_t(1), ours.size() - 12, ours.size() - 2}) {
            std::string changed = ours;
            changed[at] = changed[at] == '_' ? '-' : '_';
            EXPECT_FALSE(win::IsReplacingTemporaryOf(name, changed)) << changed;
        }
        EXPECT_FALSE(win::IsReplacingTemporaryOf(name, ours + ".bak"));
        EXPECT_FALSE(win::IsReplacingTemporaryOf(name, ours.substr(1)));

        // A save clears the leftover of its own target and keeps the
        // sibling's.
        Put(dir / ours, "half");
        Put(dir / theirs, "half");
        ASSERT_TRUE(win::WriteFileAtomically(dir / name, "new"));
        EXPECT_EQ(Get(dir / name), "new");
        EXPECT_FALSE(fs::exists(dir / ours));
        EXPECT_TRUE(fs::exists(dir / theirs));
    }
}

// Whoever may write the folder may put a file at a copy's name of a file,
// with its device and inode recorded and a later date: a copy is the file's
// own only when it is this user's or the file's owner's, and the own ones
// come first, each group the newest first, whatever the others' dates. A
// file with a second name at a copy's name is found, and known as linked,
// which no save's copy is.
TEST_F(FileWriteTest, OnlyACopyOfThisUserOrOfTheFilesOwnerIsOwnAndItComesFirst)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other owners need root";
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    fs::permissions(dir / "data", fs::perms::all);
    const fs::path file = dir / "data/f.cpg";
    Put(file, "torn contents");
    ASSERT_EQ(chown(file.c_str(), replacetest::kWriter, replacetest::kWriterGroup), 0);
    const fs::path leftover = replacetest::KilledSaveLeftover(file);
    ASSERT_FALSE(leftover.empty());
    fs::remove(leftover);
    // A copy's name: the temporary's with other random letters and ".bak".
    auto copyName = [&](const std::string& random) {
        std::string name = leftover.filename().string();
        name.replace(name.size() - 10, 10, random + ".bak");
        return dir / "data" / name;
    };
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    const std::string record = std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
                               std::to_string(static_cast<unsigned long long>(st.st_ino));
    const struct {
        const char* random;
        uid_t owner;
        long age;          // seconds before now
        bool forged;       // records the file's device and inode
    } made[] = {
        {"Plant1", replacetest::kThird, -3600, true},
        {"Owner1", replacetest::kWriter, 60, false},
        {"Plant2", replacetest::kOtherUser, -1800, false},
        {"Mine01", 0, 120, true},
    };
    for (const auto& m : made) {
        const fs::path copy = copyName(m.random);
        ASSERT_TRUE(win::IsKeptCopyOf("f.cpg", copy.filename().string()));
        Put(copy, m.random);
        if (m.forged)
            replacetest::SetAttribute(copy, "user.tavik.copy-of", record);
        ASSERT_EQ(chown(copy.c_str(), m.owner, m.owner), 0);
        const struct timespec when[2] = {{time(nullptr) - m.age, 0}, {time(nullptr) - m.age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), when, 0), 0);
    }
    // Another file of the owner linked at a copy's name, newest of all: a
    // save's copy has one name.
    Put(dir / "data/other.cpg", "Linked");
    ASSERT_EQ(chown((dir / "data/other.cpg").c_str(), replacetest::kWriter, replacetest::kWriterGroup), 0);
    fs::create_hard_link(dir / "data/other.cpg", copyName("Linked"));
    std::vector<std::string> found;
    for (const win::KeptCopy& k : win::FindKeptCopies(file))
        found.push_back(Get(k.path) + (k.own ? " own " : " not own ") + std::to_string(k.owner) +
                        (k.linked ? " linked" : ""));
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Linked own " + std::to_string(replacetest::kWriter) + " linked",
                         "Owner1 own " + std::to_string(replacetest::kWriter), "Mine01 own 0",
                         "Plant1 not own " + std::to_string(replacetest::kThird),
                         "Plant2 not own " + std::to_string(replacetest::kOtherUser)}));
}

// The record of a file a copy is kept for: its device and inode, and its
// birth time where the file system keeps one (else its name).
std::string BirthOf(const fs::path& file, long long& born)
{
    struct statx sx {};
    if (statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME))
        return {};
    born = static_cast<long long>(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    return std::to_string(born);
}
std::string DeviceAndInode(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0);
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// A file made after another was deleted often gets its inode back: a copy
// kept for the deleted file then records the new file's device and inode.
// The inode cannot be forced, so the copies here record the file's device
// and inode with what else a copy of another file would: another birth
// time, the form of an earlier version with another file's name or an
// earlier date, or nothing. Only a copy whose whole record is the file's,
// or, recording no more than the device and inode or nothing, that is named
// after the file and was made after the file was born, is the file's.
TEST_F(FileWriteTest, ACopyIsTheFilesOnlyWhenItsWholeRecordIs)
{
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    const fs::path data = dir / "data";
    // Copies' names of f.cpg and of another file, other.cpg.
    auto namer = [&](const std::string& of) {
        Put(data / of, "x");
        const fs::path leftover = replacetest::KilledSaveLeftover(data / of);
        EXPECT_FALSE(leftover.empty());
        fs::remove(leftover);
        fs::remove(data / of);
        return [leftover](const std::string& random) {
            std::string name = leftover.filename().string();
            name.replace(name.size() - 10, 10, random + ".bak");
            return leftover.parent_path() / name;
        };
    };
    const auto ofFile = namer("f.cpg");
    const auto ofOther = namer("other.cpg");
    enum Record { None, Earlier, Whole, OtherBirth, NameForm, LaterForm };
    const struct {
        const char* random;
        bool afterTheFile;   // made after the file was born
        bool namedAfterIt;   // a copy's name of f.cpg, else of other.cpg
        Record record;
        bool found;
    } cases[] = {
        {"Whole1", false, true, Whole, true},
        {"WholeO", true, false, Whole, true},
        {"Birth1", false, true, OtherBirth, false},
        {"Birth2", true, true, OtherBirth, false},
        {"Early1", false, true, Earlier, false},
        {"Early2", true, true, Earlier, true},
        {"EarlyO", true, false, Earlier, false},
        {"NoRec1", false, true, None, false},
        {"NoRec2", true, true, None, true},
        {"NoRecO", true, false, None, false},
        {"NameF1", true, true, NameForm, false},
        {"Later1", true, true, LaterForm, false},
    };
    // The copies made before the file first; the file is then made until
    // its birth time is later than theirs (the clock of file times is coarse).
    for (const auto& c : cases)
        if (!c.afterTheFile)
            Put((c.namedAfterIt ? ofFile : ofOther)(c.random), c.random);
    const fs::path file = data / "f.cpg";
    long long born = 0;
    long long last = 0;
    for (const auto& c : cases)
        if (!c.afterTheFile) {
            long long made = 0;
            BirthOf((c.namedAfterIt ? ofFile : ofOther)(c.random), made);
            last = std::max(last, made);
        }
    for (int tries = 0;; ++tries) {
        Put(file, "torn contents");
        if (BirthOf(file, born).empty())
            GTEST_SKIP() << "the file system keeps no birth times";
        if (born > last)
            break;
        ASSERT_LT(tries, 1000) << "the clock of file times did not move";
        fs::remove(file);
        usleep(1000);
    }
    const std::string identity = DeviceAndInode(file);
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.random);
        const fs::path copy = (c.namedAfterIt ? ofFile : ofOther)(c.random);
        if (c.afterTheFile)
            Put(copy, c.random);
        const std::string record = c.record == Earlier      ? identity
                                   : c.record == Whole      ? "2:" + identity + ":b:" + std::to_string(born)
                                   : c.record == OtherBirth ? "2:" + identity + ":b:" + std::to_string(born - 1000)
                                   : c.record == NameForm   ? "2:" + identity + ":n:f.cpg"
                                   : c.record == LaterForm  ? "3:" + identity + ":b:" + std::to_string(born)
                                                            : std::string();
        if (!record.empty())
            replacetest::SetAttribute(copy, "user.tavik.copy-of", record);
        if (c.found)
            expected.push_back(c.random);
    }
    std::vector<std::string> found;
    for (const win::KeptCopy& k : win::FindKeptCopies(file))
        found.push_back(Get(k.path));
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    // What a save of this version records is the file's whole record.
    fs::create_hard_link(file, data / "second.cpg");
    const fs::path leftover = [&] {
        KillSaveAt(file, win::InPlaceStep::CopyKept);
        for (const fs::path& p : CopiesOf(file, cache))
            if (Get(p) == "torn contents")
                return p;
        return fs::path();
    }();
    ASSERT_FALSE(leftover.empty());
    std::string record(256, '\0');
    const ssize_t size = getxattr(leftover.c_str(), "user.tavik.copy-of", record.data(), record.size());
    ASSERT_GT(size, 0);
    record.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(record, "2:" + identity + ":b:" + std::to_string(born));
}

// The names of copies of `file`: a killed save's temporary's with the
// random letters given and ".bak".
std::function<fs::path(const std::string&)> CopyNamer(const fs::path& file)
{
    const fs::path leftover = replacetest::KilledSaveLeftover(file);
    EXPECT_FALSE(leftover.empty());
    fs::remove(leftover);
    return [leftover](const std::string& random) {
        std::string name = leftover.filename().string();
        name.replace(name.size() - 10, 10, random + ".bak");
        return leftover.parent_path() / name;
    };
}

// The marks a test's file system gives every file (win::SetFileMarksHook).
win::FileMarks pretended;
void PretendMarks(const struct stat&, win::FileMarks& marks) { marks = pretended; }

// Where the file system keeps no birth times (ext4 with 128-byte inodes), a
// copy is proven the file's by the inode's generation number, which a new
// file at a deleted file's inode does not share; where it gives neither, or
// the copy records a mark the file system no longer gives, only the name
// or nothing, the copy may be a deleted file's of the same name: it is
// found unproven, to be named, never opened in the file's place. The file
// system's marks are pretended here, as no mount is needed; the copies
// record the file's device and inode, and are named after the file and made
// after it (a copy named after another file is never the file's).
TEST_F(FileWriteTest, ACopyIsProvenTheFilesByTheMarkTheFileSystemGives)
{
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    const fs::path file = dir / "data/f.cpg";
    Put(file, "torn contents");
    const auto copyName = CopyNamer(file);
    const std::string identity = DeviceAndInode(file);
    constexpr long long kBorn = 1000000000;   // long before any copy here
    constexpr unsigned kGeneration = 4242;
    const std::vector<std::pair<std::string, std::string>> records = {
        {"birth", "2:" + identity + ":b:" + std::to_string(kBorn)},
        {"other birth", "2:" + identity + ":b:" + std::to_string(kBorn + 1)},
        {"generation", "2:" + identity + ":g:" + std::to_string(kGeneration)},
        {"other generation", "2:" + identity + ":g:" + std::to_string(kGeneration + 1)},
        {"name", "2:" + identity + ":n:f.cpg"},
        {"other name", "2:" + identity + ":n:other.cpg"},
        {"device and inode", identity},
        {"nothing", ""},
    };
    // What each record makes of the copy, a column per record above:
    // P proven the file's, U unproven, - not the file's.
    const struct {
        const char* name;
        bool birth;
        bool generation;
        const char* found;
        const char* recorded;   // what a save records of the file
    } cases[] = {
        {"birth times and generations", true, true, "P-P---PP", ":b:"},
        {"birth times alone", true, false, "P-UU--PP", ":b:"},
        {"generations alone (ext4, 128-byte inodes)", false, true, "UUP-U-UU", ":g:"},
        {"neither", false, false, "UUUUU-UU", ":n:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pretended = {};
        pretended.hasBirth = c.birth;
        pretended.born = kBorn;
        pretended.hasGeneration = c.generation;
        pretended.generation = kGeneration;
        win::SetFileMarksHook(PretendMarks);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string random = "Case0" + std::to_string(i);
            const fs::path copy = copyName(random);
            Put(copy, records[i].first);
            if (!records[i].second.empty())
                replacetest::SetAttribute(copy, "user.tavik.copy-of", records[i].second);
            if (c.found[i] != '-')
                expected.push_back(records[i].first + (c.found[i] == 'U' ? " unproven" : " proven"));
        }
        std::vector<std::string> found;
        for (const win::KeptCopy& k : win::FindKeptCopies(file)) {
            EXPECT_TRUE(k.own && k.readable && k.refused.empty()) << Get(k.path);
            found.push_back(Get(k.path) + (k.unproven ? " unproven" : " proven"));
        }
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        for (std::size_t i = 0; i < records.size(); ++i)
            fs::remove(copyName("Case0" + std::to_string(i)));

        // What a save of this version records of the file, by the mark the
        // file system gives; a copy the file's only by its name is
        // unproven.
        if (!fs::exists(dir / "data/second.cpg"))
            fs::create_hard_link(file, dir / "data/second.cpg");
        KillSaveAt(file, win::InPlaceStep::CopyKept);
        const std::vector<fs::path> kept = CopiesOf(file, cache);
        ASSERT_EQ(kept.size(), 1u);
        std::string record(256, '\0');
        const ssize_t size = getxattr(kept[0].c_str(), "user.tavik.copy-of", record.data(), record.size());
        ASSERT_GT(size, 0);
        record.resize(static_cast<std::size_t>(size));
        const std::string mark = c.birth ? std::to_string(kBorn) : c.generation ? std::to_string(kGeneration) : "f.cpg";
        EXPECT_EQ(record, "2:" + identity + c.recorded + mark);
        const std::vector<win::KeptCopy> found2 = win::FindKeptCopies(file);
        ASSERT_EQ(found2.size(), 1u);
        EXPECT_EQ(found2[0].unproven, !c.birth && !c.generation);
        fs::remove(kept[0]);
        win::SetFileMarksHook(nullptr);
    }
}

// A copy the user has taken back is removed from the folder it was found
// in, and only when the file there is the copy that was checked: the
// folder's path given to another folder meanwhile, or the copy's name to
// another file, leaves what now stands there alone.
TEST_F(FileWriteTest, ATakenBackCopyIsRemovedFromTheFolderItWasFoundInAndNothingElse)
{
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    const struct {
        const char* name;
        bool folderMoved;     // the folder's path now another folder's
        bool nameTaken;       // another file at the copy's name, the copy moved aside
        bool copyRemoved;
    } cases[] = {
        {"as it was found", false, false, true},
        {"the folder moved, another at its path", true, false, true},
        {"the copy's name given to another file", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / "data" / "files";
        const fs::path file = folder / "f.cpg";
        fs::create_directories(folder);
        Put(file, "old contents");
        fs::create_hard_link(file, folder / "second.cpg");
        KillSaveAt(file, win::InPlaceStep::Written);
        const std::vector<win::KeptCopy> found = win::FindKeptCopies(file);
        ASSERT_EQ(found.size(), 1u);
        const fs::path copy = found[0].path;
        ASSERT_EQ(Get(copy), "old contents");
        fs::path copyNow = copy;
        if (c.folderMoved) {
            fs::rename(folder, dir / "data" / "moved");
            copyNow = dir / "data" / "moved" / copy.filename();
            fs::create_directories(folder);
            Put(copy, "another folder's");
        }
        if (c.nameTaken) {
            copyNow = folder / "aside.bak";
            fs::rename(copy, copyNow);
            Put(copy, "another file");
        }
        win::RemoveKeptCopy(found[0]);
        EXPECT_EQ(fs::exists(copyNow), !c.copyRemoved);
        if (c.folderMoved) {
            EXPECT_EQ(Get(copy), "another folder's");
        }
        if (c.nameTaken) {
            EXPECT_EQ(Get(copy), "another file");
        }
        // Nothing else of the folder goes, nor anything is left aside.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(copyNow.parent_path()))
            names.insert(e.path().filename().string());
        std::set<std::string> expected = {"f.cpg", "second.cpg"};
        if (c.nameTaken)
            expected = {"f.cpg", "second.cpg", "aside.bak", copy.filename().string()};
        if (c.folderMoved)
            expected = {"f.cpg", "second.cpg"};
        EXPECT_EQ(names, expected);
        fs::remove_all(dir / "data" / "moved");
        fs::remove_all(folder);
    }
}

// A write in place whose copy of the old contents neither the file's folder
// nor the user's cache takes says why the cache, the last place tried, did
// not, and leaves the file as it was.
TEST_F(FileWriteTest, ACopyNoPlaceTakesIsRefusedWithTheLastPlacesReason)
{
    const uid_t user = geteuid() == 0 ? replacetest::kWriter : 0;
    // A name longer than a folder's name may be.
    const fs::path cache = dir / std::string(300, 'c');
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    fs::permissions(dir, fs::perms::all);
    const fs::path file = dir / "data/f.cpg";
    Put(file, "old contents");
    if (user) {
        for (const fs::path& p : {dir / "data", file})
            ASSERT_EQ(chown(p.c_str(), user, replacetest::kWriterGroup), 0);
    }
    // The folder takes no new file: the file is written in place, and its
    // copy cannot go beside it.
    fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
    std::string told;
    EXPECT_FALSE(InChild(
        user, [&](std::string& why) { return win::WriteFileAtomically(file, "new contents", &why); }, told));
    fs::permissions(dir / "data", fs::perms::owner_all);
    EXPECT_EQ(told, "не удалось сохранить копию прежнего содержимого файла: слишком длинное имя. Файл не изменен");
    EXPECT_EQ(Get(file), "old contents");
}

// The user's cache takes a copy only where every folder from the cache
// folder down (the cache folder, tavik, saves) is the user's own and
// writable by nobody else, and tavik and saves are no links: whoever may
// write one of them may put a folder of theirs in the place of the one
// below it and hide the copy. Otherwise nothing is written there, and a
// write in place whose copy the file's own folder does not take either
// names the folder and the reason, and leaves the file as it was. The
// cache folder itself is reached by its path, links included.
TEST_F(FileWriteTest, ACacheFolderNotTheUsersAloneTakesNoCopyAndTheMessageSaysWhy)
{
    const bool root = geteuid() == 0;
    // As root a folder does not stop the writer: the saves are then a user's.
    const uid_t user = root ? replacetest::kWriter : geteuid();
    const gid_t group = root ? replacetest::kWriterGroup : getegid();
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    const std::string other = std::to_string(replacetest::kOtherUser);
    const std::string c = cache.string();
    // A folder of the chain, made as the case says: the user's with `mode`,
    // or another user's.
    auto folder = [&](const fs::path& at, mode_t mode, bool theirs = false) {
        fs::create_directories(at);
        ASSERT_EQ(chown(at.c_str(), theirs ? replacetest::kOtherUser : user, theirs ? replacetest::kOtherGroup : group),
                  0);
        ASSERT_EQ(chmod(at.c_str(), mode), 0);
    };
    const struct {
        const char* name;
        bool needsRoot;                                 // folders of another user
        std::function<void()> make;
        std::string refusal;                            // the reason; empty: the copy goes to the cache
    } cases[] = {
        {"no cache folder yet: made, the user's alone", false, [] {}, {}},
        {"the user's own chain", false,
         [&] {
             folder(cache, 0700);
             folder(cache / "tavik", 0755);
             folder(cache / "tavik/saves", 0700);
         },
         {}},
        {"the cache folder a link to a folder of the user's", false,
         [&] {
             folder(c + "-elsewhere", 0700);
             fs::create_symlink(c + "-elsewhere", cache);
         },
         {}},
        {"the cache folder another user's", true, [&] { folder(cache, 0755, true); },
         "папка «" + c + "» принадлежит другому пользователю (" + other + ")"},
        {"tavik another user's, open to all", true,
         [&] {
             folder(cache, 0700);
             folder(cache / "tavik", 0777, true);
             folder(cache / "tavik/saves", 0700);
         },
         "папка «" + c + "/tavik» принадлежит другому пользователю (" + other + ")"},
        {"saves another user's", true,
         [&] {
             folder(cache, 0700);
             folder(cache / "tavik", 0700);
             folder(cache / "tavik/saves", 0700, true);
         },
         "папка «" + c + "/tavik/saves» принадлежит другому пользователю (" + other + ")"},
        {"the cache folder writable by all", false, [&] { folder(cache, 0777); },
         "в папку «" + c + "» могут писать и другие пользователи"},
        {"tavik writable by its group", false,
         [&] {
             folder(cache, 0700);
             folder(cache / "tavik", 0770);
         },
         "в папку «" + c + "/tavik» могут писать и другие пользователи"},
        {"saves sticky and writable by all", false,
         [&] {
             folder(cache, 0700);
             folder(cache / "tavik", 0700);
             folder(cache / "tavik/saves", 01777);
         },
         "в папку «" + c + "/tavik/saves» могут писать и другие пользователи"},
        {"tavik a link to a folder of the user's", false,
         [&] {
             folder(cache, 0700);
             folder(cache / "real", 0700);
             fs::create_symlink("real", cache / "tavik");
             ASSERT_EQ(lchown((cache / "tavik").c_str(), user, group), 0);
         },
         "«" + c + "/tavik» — символическая ссылка, а не папка"},
        {"saves a link to a folder of the user's", false,
         [&] {
             folder(cache, 0700);
             folder(cache / "tavik", 0700);
             folder(cache / "tavik/real", 0700);
             fs::create_symlink("real", cache / "tavik/saves");
             ASSERT_EQ(lchown((cache / "tavik/saves").c_str(), user, group), 0);
         },
         "«" + c + "/tavik/saves» — символическая ссылка, а не папка"},
        {"tavik a file", false,
         [&] {
             folder(cache, 0700);
             Put(cache / "tavik", "not a folder");
             ASSERT_EQ(chown((cache / "tavik").c_str(), user, group), 0);
         },
         "«" + c + "/tavik» — не папка"},
    };
    fs::permissions(dir, fs::perms::all);
    const fs::path file = dir / "data/f.cpg";
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.needsRoot && !root) {
            std::cout << "[ SKIPPED  ] \"" << k.name << "\": folders of another user need root\n";
            continue;
        }
        replacetest::OpenFolders(dir / "data");
        fs::remove_all(cache);
        fs::remove_all(c + "-elsewhere");
        Put(file, "old contents");
        ASSERT_EQ(chown((dir / "data").c_str(), user, group), 0);
        ASSERT_EQ(chown(file.c_str(), user, group), 0);
        k.make();
        if (HasFatalFailure())
            return;
        // The folder takes no new file: the file is written in place, and
        // its copy cannot go beside it.
        fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
        const bool madeAfresh = !fs::exists(cache);
        const std::map<std::string, std::string> before =
            madeAfresh ? std::map<std::string, std::string>{} : replacetest::Tree(cache);
        // A copy made in the cache is seen on the way, when the file's old
        // contents are whole in it.
        std::string told;
        const bool saved = InChild(
            root ? user : 0,
            [&](std::string& why) {
                win::SetInPlaceStepHook([](win::InPlaceStep step) {
                    if (step == win::InPlaceStep::CopyKept) {
                        const std::vector<std::string> kept = replacetest::FilesUnder(win::KeptCopyFolder());
                        if (kept.size() != 1 || replacetest::Get(win::KeptCopyFolder() / kept[0]) != "old contents")
                            _exit(3);
                    }
                });
                return win::WriteFileAtomically(file, "new contents", &why);
            },
            told);
        fs::permissions(dir / "data", fs::perms::owner_all);
        if (k.refusal.empty()) {
            EXPECT_TRUE(saved) << told;
            EXPECT_EQ(Get(file), "new contents");
            // The user's, writable by nobody else; made where missing, the
            // user's alone. The copy has gone.
            for (const fs::path& f : {cache, cache / "tavik", cache / "tavik/saves"}) {
                struct stat st;
                ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
                EXPECT_EQ(st.st_uid, user) << f;
                EXPECT_EQ(st.st_mode & (madeAfresh ? 077 : 022), 0u) << f;
            }
            EXPECT_EQ(replacetest::FilesUnder(cache / "tavik/saves"), std::vector<std::string>{});
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(told, "не удалось сохранить копию прежнего содержимого файла: " + k.refusal + ". Файл не изменен");
            EXPECT_EQ(Get(file), "old contents");
            // Nothing written anywhere in the cache, nor where its links lead.
            EXPECT_EQ(replacetest::Tree(cache), before);
        }
        fs::remove_all(cache);
        fs::remove_all(c + "-elsewhere");
    }
}

// A file the user may write but not read is replaced like any other, and
// not under another program's write lock either: the save takes the
// whole-file lock and looks for a writer's record lock.
TEST_F(FileWriteTest, AFileTheUserMayOnlyWriteIsNotReplacedUnderAWriteLock)
{
    const uid_t user = geteuid() == 0 ? replacetest::kWriter : 0;
    fs::permissions(dir, fs::perms::all);
    const fs::path file = dir / "data/f.cpg";
    const struct {
        const char* name;
        short lock;        // of the other program's record lock
        bool saved;
    } cases[] = {
        {"a write lock", F_WRLCK, false},
        {"no lock", F_UNLCK, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(file, "old contents");
        if (user) {
            for (const fs::path& p : {dir / "data", file})
                ASSERT_EQ(chown(p.c_str(), user, replacetest::kWriterGroup), 0);
        }
        ASSERT_EQ(chmod(file.c_str(), 0200), 0);
        struct stat was {};
        ASSERT_EQ(stat(file.c_str(), &was), 0);
        const short kind = c.lock;
        replacetest::Held held([&file, kind] {
            const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
            struct flock whole {};
            whole.l_type = kind;
            whole.l_whence = SEEK_SET;
            return fd >= 0 && (kind == F_UNLCK || fcntl(fd, F_SETLK, &whole) == 0);
        });
        ASSERT_TRUE(held.Holds());
        std::string told;
        const bool saved =
            InChild(user, [&](std::string& why) { return win::WriteFileAtomically(file, "new contents", &why); }, told);
        EXPECT_EQ(saved, c.saved) << told;
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        struct stat now {};
        ASSERT_EQ(stat(file.c_str(), &now), 0);
        if (c.saved) {
            EXPECT_EQ(Get(file), "new contents");
        } else {
            EXPECT_EQ(told, "файл занят другой программой. Файл не изменен");
            EXPECT_EQ(Get(file), "old contents");
            EXPECT_EQ(now.st_ino, was.st_ino);
        }
        fs::remove(file);
    }
}

// Another program's write lease (as a file server takes one) stops a save
// as its lock does, whether the save writes into the file itself (a file
// with a second name) or replaces it: the save's opening asks the holder to
// let go, and one that does, after writing what it had not written yet, is
// waited for and the save goes through; one that holds on past about a
// second makes the file busy, and the file stays as it was, its inode, its
// names and its contents, with nothing of the save left beside it.
TEST_F(FileWriteTest, ASaveWaitsForALeaseAsForALockAndLeavesAFileHeldOnAsItWas)
{
    const struct {
        const char* name;
        bool secondName;
        replacetest::Lease lease;
        bool saved;
    } cases[] = {
        {"into the file, let go", true, replacetest::Lease::LetsGo, true},
        {"into the file, held on", true, replacetest::Lease::HoldsOn, false},
        {"replacing it, let go", false, replacetest::Lease::LetsGo, true},
        {"replacing it, held on", false, replacetest::Lease::HoldsOn, false},
    };
    const fs::path cache = dir.string() + "-cache";
    const replacetest::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own each time: a lease held on stays broken for
        // the system's lease-break time.
        const fs::path folder = dir / "data" / c.name;
        fs::create_directories(folder);
        const fs::path file = folder / "f.cpg";
        Put(file, "old contents");
        if (c.secondName)
            fs::create_hard_link(file, folder / "second.cpg");
        struct stat was {};
        ASSERT_EQ(stat(file.c_str(), &was), 0);
        auto held = replacetest::HoldLease(file, c.lease, "flushed by its holder");
        ASSERT_TRUE(held->Holds()) << "no lease could be taken here";
        std::string why;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(win::WriteFileAtomically(file, "new contents", &why), c.saved) << why;
        const auto took = std::chrono::steady_clock::now() - start;
        // Gone before the file is read here, which a lease held on would
        // stop for the system's lease-break time.
        held.reset();
        EXPECT_LT(took, std::chrono::seconds(4));
        struct stat now {};
        ASSERT_EQ(stat(file.c_str(), &now), 0);
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
        const std::set<std::string> expected =
            c.secondName ? std::set<std::string>{"f.cpg", "second.cpg"} : std::set<std::string>{"f.cpg"};
        EXPECT_EQ(names, expected);
        EXPECT_EQ(replacetest::FilesUnder(cache), std::vector<std::string>{});
        if (c.saved) {
            EXPECT_EQ(Get(file), "new contents");
            EXPECT_EQ(now.st_ino == was.st_ino, c.secondName);
            if (c.secondName) {
                EXPECT_EQ(Get(folder / "second.cpg"), "new contents");
            }
        } else {
            EXPECT_EQ(why, "файл занят другой программой. Файл не изменен");
            EXPECT_GE(took, std::chrono::milliseconds(900));
            EXPECT_EQ(now.st_ino, was.st_ino);
            EXPECT_EQ(Get(file), "old contents");
        }
    }
}

}} // namespace
