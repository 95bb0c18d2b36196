/*
 * Checks the CString, collection and file classes of the platform layer against fixed expected
 * results. The string tests cover formatting, searching and case in CP1251, where one Cyrillic
 * letter takes one byte. The collection test follows positions, growth and lookups. The file tests
 * write into a directory of their own under the system's temporary folder, read the raw bytes back
 * through standard streams and remove the directory at the end.
 */
#include "platform/mfc/mfc.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

TEST(CStringTest, FormatUsesPrintfRulesInTheCLocale)
{
    // Copied into a std::string because a later setlocale call may overwrite the text its returned
    // pointer refers to.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "ru_RU.UTF-8"); // a comma locale, where installed
    CString s;
    // 12.25 is exact in binary, so one decimal is a tie and goes to the even digit, 12.2; a comma
    // locale must not turn the point into a comma.
    s.Format("%0.1f", 12.25);
    EXPECT_EQ(s, "12.2");
    s.Format("Конвенциональн-%d", 7);
    EXPECT_EQ(s, "Конвенциональн-7");
    // The double nearest 0.05 lies slightly above it, so -0.05 rounds to -0.1; the width of 3 is a
    // minimum and cuts nothing.
    s.Format("%04X|%3.1f|%s", 0x2a, -0.05, "x");
    EXPECT_EQ(s, "002A|-0.1|x");
    std::setlocale(LC_ALL, saved.c_str());
    win::RegisterString(9430, "Свойства модели %d");
    // The unsigned argument picks the overload that takes its format from the string registered
    // under that id.
    s.Format(9430U, 3);
    EXPECT_EQ(s, "Свойства модели 3");
    EXPECT_TRUE(s.LoadString(9430));
    EXPECT_FALSE(s.LoadString(65000));
    // The failed load has to clear the text that the load of 9430 left in s.
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, TextOperationsOnCp1251)
{
    CString s = "Транкинг JX-12";
    // Eight Cyrillic letters and a space come first, one byte each, hence 9.
    EXPECT_EQ(s.Find("JX"), 9);
    EXPECT_EQ(s.Find("Транкинг JX-"), 0);
    EXPECT_EQ(s.Left(12), "Транкинг JX-"); // bytes, as the system counts them
    EXPECT_EQ(s.Mid(12), "12");
    EXPECT_EQ(s.Mid(40), "");
    EXPECT_EQ(s.Right(2), "12");
    EXPECT_EQ(s[0], static_cast<char>(0xD2));
    CString upper = "ёлка Ёж abc";
    // Ё and ё (A8 and B8 in CP1251) lie outside the run of the other Russian letters and are 0x10
    // apart instead of 0x20, so they need their own case rule.
    upper.MakeUpper();
    EXPECT_EQ(upper, "ЁЛКА ЁЖ ABC");
    EXPECT_EQ(CString("Нет").CompareNoCase("нЕТ"), 0);
    CString t = "  a b  ";
    EXPECT_EQ(t.Trim(), "a b");
    EXPECT_EQ(CString("a,b,c").Replace(",", ";"), 2);
    CString buffer;
    std::strcpy(buffer.GetBuffer(10), "abc");
    // Takes the length anew from the terminating zero: 3, not the 10 asked for.
    buffer.ReleaseBuffer();
    EXPECT_EQ(buffer.GetLength(), 3);
}

TEST(Collections, ListsArraysAndMaps)
{
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    list.InsertBefore(c, "b2");
    std::string joined;
    // GetNext returns the element at pos and moves pos on; it becomes null after the tail, which
    // ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;) joined += list.GetNext(pos).str();
    EXPECT_EQ(joined, "abb2c");
    list.RemoveAt(list.Find("b2"));
    EXPECT_EQ(list.GetCount(), 3);
    // Position c still names the same element after an insertion before it and the removal of its
    // neighbour.
    EXPECT_EQ(list.FindIndex(2), c);

    CDWordArray parents;
    parents.SetAtGrow(2, 7);
    EXPECT_EQ(parents.GetSize(), 3);
    EXPECT_EQ(parents[2], 7u);
    // Asks for five elements where three exist; the removal stops at the end.
    parents.RemoveAt(0, 5);
    EXPECT_EQ(parents.GetSize(), 0);

    CMap<UINT, UINT, CString, const CString&> map;
    map[4100] = "RADCFG";
    map.SetAt(5300, "LTR sites");
    CString found;
    EXPECT_TRUE(map.Lookup(5300, found));
    EXPECT_EQ(found, "LTR sites");
    EXPECT_FALSE(map.Lookup(1, found));
    int seen = 0;
    // Only the number of pairs is checked, so the test does not depend on the order of the walk.
    for (POSITION pos = map.GetStartPosition(); pos;) {
        UINT key;
        CString value;
        map.GetNextAssoc(pos, key, value);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
}

TEST(Files, TextFilesGetWindowsLineEndsAndWritesAreAllOrNothing)
{
    fs::path dir = fs::temp_directory_path() / ("tavik-cfile-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string path = win::PathToText(dir / "Telvyn.txt");
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        file.WriteString("Сводка\nстрока 2\n");
        file.Close();
    }
    // Binary mode keeps the \r\n pairs visible on any platform.
    std::ifstream in(dir / "Telvyn.txt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "Сводка\r\nстрока 2\r\n");
    {
        CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
        CString line;
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, "Сводка");
    }
    // A write that fails half-way leaves the old file untouched.
    try {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("half", 4);
        // Leaves the block without Close, so the file object is destroyed during unwinding and
        // must drop the four bytes written.
        AfxThrowUserException();
    } catch (CException* e) {
        e->Delete();
    }
    std::ifstream again(dir / "Telvyn.txt", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, bytes);
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir)) (void)e, ++files;
    // One entry means that the abandoned write left no second file behind.
    EXPECT_EQ(files, 1u);
    CFileException error;
    CFile missing;
    EXPECT_FALSE(missing.Open((path + ".none").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    fs::remove_all(dir);
}

// A file written whole goes, as every such write of the program, into the
// file a symbolic link leads to, and the link stays; a link that leads
// nowhere is refused and left as it is.
TEST(Files, AWholeFileWriteThroughALinkWritesItsTarget)
{
    fs::path dir = fs::temp_directory_path() / ("tavik-cfile-link-" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "Telvyn.txt") << "old";
    // A relative link target is resolved from the link's own directory, not from the working
    // directory.
    fs::create_symlink("data/Telvyn.txt", dir / "link.txt");
    fs::create_symlink("data/none.txt", dir / "dangling.txt");
    {
        CFile file(win::PathToText(dir / "link.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("new", 3);
        file.Close();
    }
    std::ifstream in(dir / "data" / "Telvyn.txt", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    CFile dangling;
    CFileException error;
    // modeCreate would normally make a missing file; through a dangling link it must fail and
    // create nothing at the target.
    EXPECT_FALSE(dangling.Open(win::PathToText(dir / "dangling.txt").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
    EXPECT_FALSE(fs::exists(dir / "data" / "none.txt"));
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir / "data")) (void)e, ++files;
    EXPECT_EQ(files, 1u); // no temporary left beside the target
    fs::remove_all(dir);
}

}} // namespace
