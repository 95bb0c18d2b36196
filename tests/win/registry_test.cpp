/*
 * Tests the registry store from both sides: through the win::registry helpers and the
 * Windows-style calls, and through the text files in which it keeps its keys. Nearly every test
 * works in a temporary pair of folders, one for the user's files and one for the system's, and
 * writes or damages files there by hand. ReloadRegistry then makes the store forget what it holds,
 * so that the next lookup shows what is really on disk. Tests of unreadable files install the
 * message recorder after the reload and before the first lookup, because it is that lookup which
 * reports the trouble.
 */
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

// Reads in binary, so that line ends and encoding are compared byte for byte. A file that is
// missing or cannot be opened gives an empty text and no error, so a check that something is
// absent means little unless the file is known to be readable.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file and makes its folder first, since the store may not have made it yet.
// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the next line of a test runs.
void WriteFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The first part names the root and so picks the file, hkcu.ini. It is not repeated in the section
// names inside that file.
const char* kAppKey = "HKCU\\Software\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}\\Tavik";

TEST(RegistryStore, ValuesSurviveARestartInTheDocumentedFormat)
{
    win::ScopedTemporaryRegistry reg;
    ASSERT_TRUE(win::registry::SetString(std::string(kAppKey) + "\\Recent File List", "File1", "/дом/кодплаг \"1\".cpg"));
    ASSERT_TRUE(win::registry::SetDword(std::string(kAppKey) + "\\Settings", "Ширина", 42));
    win::ReloadRegistry(); // as a new run of the program would
    // Key and value names are looked up without regard to case, Cyrillic letters included, while
    // the file keeps the spelling they were written with.
    EXPECT_EQ(win::registry::GetString(std::string(kAppKey) + "\\recent file list", "FILE1"), "/дом/кодплаг \"1\".cpg");
    EXPECT_EQ(win::registry::GetDword(std::string(kAppKey) + "\\Settings", "ширина"), 42u);
    EXPECT_FALSE(win::registry::GetString(std::string(kAppKey) + "\\Settings", "Ширина")); // a number, not a text
    std::string file = ReadFile(reg.location().userFolder / "hkcu.ini");
    // The program's strings are in code page 1251 and the file is in UTF-8, hence the conversions.
    // Quotes inside a value are escaped with a backslash, and a number is written as eight
    // hexadecimal digits: 42 becomes 0000002a.
    EXPECT_EQ(file,
              "; Tavik registry store, format 1\n"
              "\n[Software\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}\\Tavik\\Recent File List]\n"
              "\"File1\"=\"/" + win::Cp1251ToUtf8("дом/кодплаг") + " \\\"1\\\".cpg\"\n"
              "\n[Software\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}\\Tavik\\Settings]\n"
              "\"" + win::Cp1251ToUtf8("Ширина") + "\"=dword:0000002a\n");
}

TEST(RegistryStore, TheSystemFileShowsThroughTheUserFile)
{
    win::ScopedTemporaryRegistry reg;
    // The system's file is written by hand, as an administrator would supply it. The user folder
    // has no hklm.ini yet, so the first lookups can only be answered from here.
    WriteFile(reg.location().systemFolder / "hklm.ini",
              "; Tavik registry store, format 1\n"
              "[SOFTWARE\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}]\n"
              "\"" + win::Cp1251ToUtf8("Организация") + "\"=\"" + win::Cp1251ToUtf8("Завод") + "\"\n"
              "\"" + win::Cp1251ToUtf8("Имя пользователя") + "\"=\"admin\"\n"
              "[SOFTWARE\\Orvanta\\Telvyn\\ExternalApps\\Halvorn]\n"
              "\"ExternalAppName\"=\"Halvorn\"\n");
    win::ReloadRegistry();
    // The helpers take the root as part of the path, but the Windows calls take it as a handle.
    // That is why the first five characters, "HKLM\", are cut off further down.
    const std::string about = "HKLM\\SOFTWARE\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}";
    EXPECT_EQ(win::registry::GetString(about, "Организация"), "Завод");
    // A write to a machine key goes to the user's file and wins from then on.
    ASSERT_TRUE(win::registry::SetString(about, "Имя пользователя", "Иванов"));
    EXPECT_EQ(win::registry::GetString(about, "Имя пользователя"), "Иванов");
    EXPECT_TRUE(fs::exists(reg.location().userFolder / "hklm.ini"));
    // The system's file must stay untouched: the new name is laid over the old one, not written in
    // its place.
    EXPECT_EQ(ReadFile(reg.location().systemFolder / "hklm.ini").find("Иванов"), std::string::npos);
    // The list joins both files. QEL is by now in the user's file as well as the system's but is
    // named once, and Telvyn comes from the system's file alone.
    EXPECT_EQ(win::registry::SubKeys("HKLM\\SOFTWARE\\Orvanta"), (std::vector<std::string>{"QEL", "Telvyn"}));

    // The Windows calls see the same.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanta\\Telvyn\\ExternalApps", 0, KEY_READ, &key), ERROR_SUCCESS);
    char name[64];
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Halvorn");
    // The size goes in as the room in the buffer and comes back as the length of the name, so it
    // has to be set again before each call.
    size = sizeof name;
    EXPECT_EQ(RegEnumKeyEx(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
    // A value only the system file holds cannot be deleted.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, about.substr(5).c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "Организация"), ERROR_ACCESS_DENIED);
    // This deletes only the user's own value. The system's value under it shows again, so the name
    // goes back to "admin" and does not disappear.
    EXPECT_EQ(RegDeleteValue(key, "Имя пользователя"), ERROR_SUCCESS);
    EXPECT_EQ(win::registry::GetString(about, "Имя пользователя"), "admin");
    RegCloseKey(key);
}

TEST(RegistryStore, QueryValueFollowsTheWindowsRules)
{
    win::ScopedTemporaryRegistry reg;
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Opening never creates a key. Only RegCreateKeyEx does, and it tells through the disposition
    // whether the key is new.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Нет", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Tavik\\Options", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    const char value[] = "TRUE";
    ASSERT_EQ(RegSetValueEx(key, "TX_BO_RX", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // Without a buffer the call reports only the type and the size needed. "TRUE" takes five bytes
    // with its terminator.
    EXPECT_EQ(RegQueryValueEx(key, "TX_BO_RX", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 5u); // the terminator counts
    BYTE small[3];
    size = sizeof small;
    // Three bytes are too few for five. The call fails but still puts the needed size into the
    // variable, so a caller can allocate that much and ask again.
    EXPECT_EQ(RegQueryValueEx(key, "TX_BO_RX", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    BYTE buffer[16];
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueEx(key, "tx_bo_rx", nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "TRUE");
    EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // The variable still holds the old handle after the close. The store must know that it is no
    // longer open and refuse it, even though the value exists.
    EXPECT_EQ(RegQueryValueEx(key, "TX_BO_RX", nullptr, &type, buffer, &size), ERROR_INVALID_HANDLE);
    // A key opened for reading takes no values.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Tavik\\Options", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    // An empty key is kept too.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Tavik\\Empty", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Without the reload the check would only show that the key is in memory. After it, the key
    // must come from the file, where it has a section but no values.
    win::ReloadRegistry();
    EXPECT_TRUE(win::registry::KeyExists("HKCU\\Software\\Tavik\\Empty"));
}

TEST(RegistryStore, ADamagedUserFileIsSetAsideWithAMessage)
{
    win::ScopedTemporaryRegistry reg;
    fs::path file = reg.location().userFolder / "hkcu.ini";
    WriteFile(file, "; Tavik registry store, format 1\n[Software\\Tavik]\n\"a\"=\"unterminated\n");
    win::ReloadRegistry();
    // The recorder can be installed after the reload because the file is read only at the next
    // lookup, which is also when the message appears.
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_FALSE(win::registry::GetString("HKCU\\Software\\Tavik", "a"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("повреждён (строка 3)"), std::string::npos);
    EXPECT_FALSE(fs::exists(file));
    // The name of the file set aside has a varying end, so it is found by its beginning. There
    // must be exactly one, and it must still hold the damaged text.
    int aside = 0;
    for (auto& entry : fs::directory_iterator(reg.location().userFolder))
        if (entry.path().filename().string().rfind("hkcu.ini.damaged-", 0) == 0) {
            ++aside;
            EXPECT_NE(ReadFile(entry.path()).find("unterminated"), std::string::npos); // nothing lost
        }
    EXPECT_EQ(aside, 1);
    // The store goes on with defaults and writes a sound file.
    EXPECT_TRUE(win::registry::SetString("HKCU\\Software\\Tavik", "a", "b"));
    win::ReloadRegistry();
    EXPECT_EQ(win::registry::GetString("HKCU\\Software\\Tavik", "a"), "b");
    // Still the one message from the start: neither the write nor the reading of the new file may
    // add another.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(RegistryStore, ForeignOrDamagedFilesAreRefused)
{
    const char* bad[] = {
        "[Software\\Tavik]\n\"a\"=\"b\"\n",                               // no header
        "; Tavik registry store, format 2\n",                            // another version
        "; Tavik registry store, format 1\n\"a\"=\"b\"\n",              // value outside a key
        "; Tavik registry store, format 1\n[Software]\n\"a\"=dword:xyz\n", // bad number
        "; Tavik registry store, format 1\n[Software]\n\"a\"=\"b\\q\"\n",  // bad escape
        "; Tavik registry store, format 1\n[]\n",                         // empty key name
    };
    // Each text gets a registry and a recorder of its own, so a message or a file set aside in one
    // round cannot count in the next.
    for (const char* text : bad) {
        win::ScopedTemporaryRegistry reg;
        WriteFile(reg.location().userFolder / "hkcu.ini", text);
        win::ReloadRegistry();
        win::ScopedRecordingMessageBoxes boxes;
        // Only the first text names this key at all. For the others the lookup would fail in any
        // case and serves to make the store read the file; it is the single message that shows the
        // refusal.
        EXPECT_FALSE(win::registry::KeyExists("HKCU\\Software\\Tavik")) << text;
        EXPECT_EQ(boxes.shown.size(), 1u) << text;
    }
}

TEST(RegistryStore, ADamagedSystemFileIsIgnoredAndKept)
{
    win::ScopedTemporaryRegistry reg;
    fs::path file = reg.location().systemFolder / "hklm.ini";
    WriteFile(file, "garbage\n");
    win::ReloadRegistry();
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_FALSE(win::registry::KeyExists("HKLM\\SOFTWARE"));
    EXPECT_EQ(boxes.shown.size(), 1u);
    // Unlike a damaged file of the user's, this one is not renamed, because it belongs to the
    // system and not to the program's user.
    EXPECT_TRUE(fs::exists(file));
}

TEST(RegistryStore, AWriteThatCannotBeStoredFailsAndChangesNothing)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    win::ScopedTemporaryRegistry reg;
    // This write has to succeed before any permission is taken away. It creates the folder and the
    // file, and gives the value that must survive the failed write.
    ASSERT_TRUE(win::registry::SetString("HKCU\\Software\\Tavik", "kept", "1"));
    // A settings file that may be written is written in place even in a
    // folder the user cannot write: here neither may be.
    for (const auto& e : fs::directory_iterator(reg.location().userFolder))
        fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    // Without write permission no new file can be made in the folder. Read and search permission
    // stay, so the settings already there can still be reached.
    fs::permissions(reg.location().userFolder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(win::registry::SetString("HKCU\\Software\\Tavik", "lost", "2"));
    // A refused write must not linger in memory either, or the program would show a setting that
    // is gone at the next start.
    EXPECT_FALSE(win::registry::GetString("HKCU\\Software\\Tavik", "lost"));
    EXPECT_EQ(win::registry::GetString("HKCU\\Software\\Tavik", "kept"), "1");
    // Removing files from a folder needs write permission on it, so the permission is given back
    // before the temporary registry goes.
    fs::permissions(reg.location().userFolder, fs::perms::owner_all);
}

TEST(RegistryStore, AWriteThatCannotBeStoredFailsAsRootToo)
{
    // The user folder's place is taken by a file: nothing can be written there.
    win::ScopedTemporaryRegistry reg;
    // Permissions do not stop root, but a regular file cannot hold other files for anyone, so this
    // variant needs no skip.
    WriteFile(reg.root() / "blocked", "");
    win::SetRegistryLocation({reg.root() / "blocked", reg.location().systemFolder});
    EXPECT_FALSE(win::registry::SetString("HKCU\\Software\\Tavik", "lost", "2"));
    EXPECT_FALSE(win::registry::GetString("HKCU\\Software\\Tavik", "lost"));
    win::SetRegistryLocation(reg.location());
}

// A settings file the store cannot read: a folder, a pipe, a file without
// read access, or a damaged file that cannot be set aside. The program
// starts with the defaults, says once which file and why, keeps changes for
// the run, and never writes over what is there.
TEST(RegistryStore, AUserFileThatCannotBeReadIsNeverWrittenOver)
{
    struct Case {
        const char* name;
        const char* reason; // part of the message
        // Puts the obstacle in place and then checks that it works for the user running the test.
        // Root passes the permission checks, so the last two cases are left out for it.
        std::function<bool(const fs::path& file)> make; // false: not possible for this user
    };
    const Case cases[] = {
        {"a folder", "это папка",
         [](const fs::path& file) {
             fs::create_directories(file / "inside");
             return true;
         }},
        {"a pipe", "именованный канал",
         [](const fs::path& file) {
             fs::create_directories(file.parent_path());
             // Opening a pipe for reading normally waits until somebody opens it for writing. The
             // store has to recognise the pipe before such an open, or the program would hang at
             // its start and this test with it.
             return mkfifo(file.c_str(), 0600) == 0;
         }},
        {"no read access", "нет доступа",
         [](const fs::path& file) {
             WriteFile(file, "; Tavik registry store, format 1\n[Software\\Tavik]\n\"kept\"=\"1\"\n");
             fs::permissions(file, fs::perms::none);
             return access(file.c_str(), R_OK) != 0; // root reads it all the same
         }},
        {"damaged in a folder that cannot be changed", "повреждён",
         [](const fs::path& file) {
             WriteFile(file, "garbage\n");
             fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
             return access(file.parent_path().c_str(), W_OK) != 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::ScopedTemporaryRegistry reg;
        const fs::path file = reg.location().userFolder / "hkcu.ini";
        const bool possible = c.make(file);
        // Gives the permissions back when the round ends, also when an ASSERT leaves the test
        // early. It is declared after reg and so destroyed before it, while the folders still
        // exist. Error codes are used so that the destructor cannot throw.
        struct Restore {
            fs::path folder, file;
            ~Restore()
            {
                std::error_code ec;
                fs::permissions(folder, fs::perms::owner_all, ec);
                // A folder is left out because these permissions lack the search bit, without
                // which its contents could not be reached.
                if (!fs::is_directory(file, ec)) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
            }
        } restore{reg.location().userFolder, file};
        // The check stands after the guard, so that a case which does not apply still has its
        // permissions restored.
        if (!possible) continue;
        // Looks at the kind of the entry without opening it, which works for a pipe and for a file
        // that may not be read.
        const auto typeBefore = fs::symlink_status(file).type();
        win::ReloadRegistry();
        win::ScopedRecordingMessageBoxes boxes;
        // In the case without read access the file does hold this value. Not finding it shows that
        // the store runs on its defaults.
        EXPECT_FALSE(win::registry::GetString("HKCU\\Software\\Tavik", "kept"));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(win::PathToText(file)), std::string::npos) << boxes.shown[0].text;
        EXPECT_NE(boxes.shown[0].text.find(c.reason), std::string::npos) << boxes.shown[0].text;
        // Changes hold for the run, and say nothing more.
        EXPECT_TRUE(win::registry::SetString("HKCU\\Software\\Tavik", "new", "2"));
        EXPECT_TRUE(win::registry::SetDword("HKCU\\Software\\Tavik", "more", 3));
        EXPECT_EQ(win::registry::GetString("HKCU\\Software\\Tavik", "new"), "2");
        EXPECT_EQ(boxes.shown.size(), 1u);
        // What was there is still there, as it was.
        EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
        // Only a regular file can be read back; reading the pipe would block. Access is restored
        // first, because ReadFile gives an empty text for a file it cannot open and the search
        // would then succeed without having looked at anything.
        if (typeBefore == fs::file_type::regular) {
            std::error_code ec;
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
            fs::permissions(file.parent_path(), fs::perms::owner_all, ec);
            EXPECT_EQ(ReadFile(file).find("\"new\""), std::string::npos);
        }
        // The count does not go into subfolders, so in the folder case "inside" is not counted and
        // the expected number is one there too.
        std::size_t entries = 0;
        for (auto& entry : fs::directory_iterator(reg.location().userFolder)) {
            (void)entry;
            ++entries;
        }
        EXPECT_EQ(entries, 1u); // no temporary file, no file set aside
    }
}

TEST(RegistryStore, ASystemFileThatCannotBeReadIsIgnoredWithAMessage)
{
    win::ScopedTemporaryRegistry reg;
    const fs::path file = reg.location().systemFolder / "hklm.ini";
    // Nothing here creates the system folder, so this relies on the temporary registry having made
    // it.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    win::ReloadRegistry();
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_FALSE(win::registry::KeyExists("HKLM\\SOFTWARE"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(win::PathToText(file)), std::string::npos);
    // The user file of the same root is written as usual.
    EXPECT_TRUE(win::registry::SetString("HKLM\\SOFTWARE\\Tavik", "a", "1"));
    // The value must now come from the user's hklm.ini, although the system's file beside it is
    // still unreadable.
    win::ReloadRegistry();
    EXPECT_EQ(win::registry::GetString("HKLM\\SOFTWARE\\Tavik", "a"), "1");
}

TEST(RegistryStore, ABatchWritesOnceAndAnotherRunsChangesAreKept)
{
    win::ScopedTemporaryRegistry reg;
    fs::path file = reg.location().userFolder / "hkcu.ini";
    {
        // While the batch lives, changes stay in memory and no file appears. The inner block ends
        // its life, and that is when both values are written.
        win::ScopedRegistryBatch batch;
        win::registry::SetString("HKCU\\Software\\Tavik", "a", "1");
        win::registry::SetString("HKCU\\Software\\Tavik", "b", "2");
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_TRUE(fs::exists(file));
    // Another instance of the program adds a value; ours is not lost by our next write.
    std::string text = ReadFile(file) + "\"c\"=\"3\"\n";
    // The added line falls under the last section of the file, which is Software\Tavik, the only
    // key written so far.
    WriteFile(file, text);
    // The first entry leaves the access time alone, and the second sets the modification time to
    // one second after the epoch. The time thus surely differs from that of our own write, even if
    // both writes fall within one tick of the clock.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
    EXPECT_TRUE(win::registry::SetString("HKCU\\Software\\Tavik", "d", "4"));
    // Reads the file afresh, so the list shows what was stored: our "a" and "b", the foreign "c"
    // and the later "d".
    win::ReloadRegistry();
    EXPECT_EQ(win::registry::ValueNames("HKCU\\Software\\Tavik"), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(RegistryStore, TheSystemFolderCanBeChosenByEnvironment)
{
    // The value is copied into a string because the pointer from getenv need not stay valid once
    // the variable is set anew below.
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("TAVIK_SYSCONFDIR", "/opt/tavik-test/etc", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    win::RegistryLocation loc = win::DefaultRegistryLocation();
    // The system folder is taken exactly as the variable gives it, while the user folder gets
    // "tavik" added to the configuration folder.
    EXPECT_EQ(loc.systemFolder, fs::path("/opt/tavik-test/etc"));
    EXPECT_EQ(loc.userFolder, fs::path("/tmp/xdg-test/tavik"));
    unsetenv("TAVIK_SYSCONFDIR");
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    setenv("HOME", "/home/radio", 1);
    // The location is worked out from the environment at each call, so the changed variables take
    // effect at once. With the relative path ignored, the user folder falls back to .config under
    // HOME.
    loc = win::DefaultRegistryLocation();
    EXPECT_EQ(loc.systemFolder, fs::path("/etc/tavik"));
    EXPECT_EQ(loc.userFolder, fs::path("/home/radio/.config/tavik"));
    unsetenv("XDG_CONFIG_HOME");
    // The environment belongs to the whole test process, so HOME is put back for the tests that
    // run after this one.
    setenv("HOME", home.c_str(), 1);
}

}} // namespace
