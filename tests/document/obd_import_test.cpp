// The option-board import: the validation cases of a file and what each does
// to the records, the entry width and the download option; the entry width
// read from an image; the debug image write with its confirmation.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "document/obd_import.h"
#include "document/roads_fixture.h"
#include "identity/identity_image.h"
#include "platform/db/db.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

using roadstest::Bytes;

namespace { namespace TAVIK_TEST_FILE {

const char* const kInvalid = "Выбран недействительный файл функциональной платы.";
const char* const kTooLarge = "Выбранная файл функциональной платы слишком велик для данной радиостанции.";
const char* const kZeroCount = "Число записей и размер записи не могут равняться 0.";
const char* const kCleared = "Все данные функциональной платы удалены!";
const char* const kImported = "Импорт функциональной платы выполнен";

// 4100 with the option-board type (4138) and the download option (4137),
// and 5900, the option-board records (0 .. maxRecords).
struct ObdDb {
    // Builds the least database the import needs. The members typeList, download and records are
    // handles to the objects placed under root, so a test sees through them what the import
    // changed by way of root. The prototype gets its data part before the record set is made from
    // it, as new records take their shape from there.
    explicit ObdDb(int maxRecords = 255, const char* type = "Простой интерфейс") {
        RegisterObdStrings();
        root = qelValueHolder.Create("root");
        Am_Object radcfg = qelValueHolder.Create("radcfg");
        Am_Value_List types;
        for (const char* t : {"Нет", "Простой интерфейс", "Продвинутый интерфейс", "Продвин. и голосовая память"})
            types.Add(Am_Value(t));
        typeList = CDbListInfo::Make(types, 1);
        typeList.Set(SLOT_VALUE, Am_Value(type));
        radcfg.Add_Part(RADCFG_OPTNBOARD_TYPE, typeList);
        download = qelBoolObj.Create();
        radcfg.Add_Part(RADCFG_OPTNBOARD_CFG_DOWNLOAD, download);
        root.Add_Part(OBD_RADCFG_PART, radcfg);
        Am_Object proto = qelValueHolder.Create("board");
        proto.Add_Part(OPTNBOARD_DATA, qelStringObj.Create());
        records = CDbRecSet::Make(0, maxRecords, proto);
        root.Add_Part(OPTNBOARD_RECSET, records);
    }
    // Destroying the root takes its parts with it, so the other handles must not be used
    // afterwards.
    ~ObdDb() { root.Destroy(); }

    // Replaces the records directly, without the import, so neither the download option nor an
    // entry width is brought into line with them. The texts are stored as given, with no encoding.
    void SetRecords(const std::vector<std::string>& texts) {
        if (records.GetNumberOfRecords() > 0)
            records.DeleteRecords(1, records.GetNumberOfRecords());
        records.AddRecordsAtEnd(static_cast<int>(texts.size()));
        for (std::size_t i = 0; i < texts.size(); ++i)
            records.GetRecord(static_cast<int>(i + 1)).Get_Part(OPTNBOARD_DATA).Set(SLOT_VALUE, Am_Value(texts[i]));
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (int i = 1; i <= records.GetNumberOfRecords(); ++i)
            out.push_back(records.GetRecord(i).Get_Part(OPTNBOARD_DATA).Get(SLOT_VALUE).AsString());
        return out;
    }
    bool DownloadApplies() const { return download.Get(SLOT_APPLICABLE).AsBool(); }

    Am_Object root;
    CDbListInfo typeList;
    Am_Object download;
    CDbRecSet records;
};

// A file: a header of the handler's size (its content is not read), then data.
std::filesystem::path WriteObd(const roadstest::TempDir& dir, const Bytes& data, const char* name = "board.obd") {
    // The stream is closed on return, so the caller can import the file at once. A second file in
    // the same folder needs its own name, or it overwrites the first.
    const std::filesystem::path path = dir.path() / name;
    std::ofstream out(path, std::ios::binary);
    const std::string header(CFhFileHandler::GetHeaderSize(), '\x5A');
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return path;
}

// Makes a file body of two count bytes and size * count record bytes that run 0, 1, 2 and wrap
// after 255. With extra the body no longer fits its counts: Data(4, 3, 1) has 2 + 12 + 1 = 15
// bytes.
Bytes Data(int size, int count, std::size_t extra = 0) {
    Bytes data = {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(count)};
    for (std::size_t i = 0; i < static_cast<std::size_t>(size) * count + extra; ++i)
        data.push_back(static_cast<std::uint8_t>(i));
    return data;
}

// Works on its own copy, which must not be empty. Data(4, 3) shrinks from 14 bytes to 13, while
// its counts still promise 12 bytes of records.
Bytes Shortened(Bytes data) {
    data.pop_back();
    return data;
}

TEST(ObdImport, TwoRecordsBecomeEncodedHexTextsAndSetTheEntryWidth)
{
    roadstest::TempDir dir;
    ObdDb db;
    // Starting with three records and ending with two shows that the import replaces the old ones
    // and does not append.
    db.SetRecords({"11", "22", "33"});
    win::ScopedRecordingMessageBoxes boxes;
    std::uint8_t width = 2;
    EXPECT_TRUE(ImportOptnBoardFile(WriteObd(dir, {0x03, 0x02, 0x01, 0xAB, 0x2F, 0x00, 0xFF, 0x10}), db.root, width));
    // Bytes 01 AB 2F are the digits 01AB2F, and A, B and F turn into ':', ';' and '?'. FF in the
    // second record gives two question marks.
    EXPECT_EQ(db.Texts(), (std::vector<std::string>{"01:;2?", "00??10"}));
    EXPECT_EQ(width, 6);
    EXPECT_TRUE(db.DownloadApplies());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kImported});
    // The type is compared whole, so an icon or a modal flag on the success message would fail
    // here.
    EXPECT_EQ(boxes.shown[0].type, MB_OK);
}

TEST(ObdImport, ValidationCases)
{
    // An icon of 0 means a message without one. The replaced flag is both the expected return
    // value and the sign that the old records are gone.
    struct Case {
        const char* name;
        Bytes data;
        const char* message;
        unsigned icon;
        bool replaced;
    };
    // The limits in numbers: a record has at most 63 bytes, so 64 is refused even though its 128
    // bytes fit the counts, and the largest body is 2 + 63 * 255 = 16067 bytes. One zero count
    // beside a count that is not zero has a message of its own. The last case would also fail the
    // length check, as counts of 63 and 63 promise 3969 bytes; that it reports the size shows that
    // the total size is tested first.
    const Case cases[] = {
        {"no data: 00 00 clears the records", {0x00, 0x00}, kCleared, 0, true},
        {"record size 64 is refused", Data(64, 2), kInvalid, MB_ICONERROR, false},
        {"the largest file is taken", Data(63, 255), kImported, 0, true},
        {"a byte short", Shortened(Data(4, 3)), kInvalid, MB_ICONERROR, false},
        {"a byte beyond the records", Data(4, 3, 1), kInvalid, MB_ICONERROR, false},
        {"no data, with the pad byte of older files", {0x00, 0x00, 0x00}, kCleared, 0, true},
        {"no data, and yet bytes follow", {0x00, 0x00, 0x00, 0x00}, kInvalid, MB_ICONERROR, false},
        {"records of size 5 but no count", {0x05, 0x00, 0x01}, kZeroCount, 0, false},
        {"a count but no size", {0x00, 0x03, 0x01}, kZeroCount, 0, false},
        {"one byte beyond the largest file", Bytes(kMaxOptnBoardData + 1, 0x3F), kTooLarge, MB_ICONERROR, false},
    };
    for (const Case& c : cases) {
        roadstest::TempDir dir;
        ObdDb db;
        db.SetRecords({"0102"});
        win::ScopedRecordingMessageBoxes boxes;
        // The starting width 4 fits the record 0102, so the state is consistent before the import
        // and a refused file has to leave it so.
        std::uint8_t width = 4;
        EXPECT_EQ(ImportOptnBoardFile(WriteObd(dir, c.data), db.root, width), c.replaced) << c.name;
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(boxes.shown[0].type & MB_ICONMASK, c.icon) << c.name;
        // Error messages must be system modal as well.
        if (c.icon == MB_ICONERROR) {
            EXPECT_EQ(boxes.shown[0].type & MB_SYSTEMMODAL, MB_SYSTEMMODAL) << c.name;
        }
        // Refused files leave both the records and the width as they were, including those with a
        // zero count, whose message has no error icon.
        if (!c.replaced) {
            EXPECT_EQ(db.Texts(), std::vector<std::string>{"0102"}) << c.name;
            EXPECT_EQ(width, 4) << c.name;
        }
    }
}

TEST(ObdImport, ClearingKeepsTheEntryWidthAndTakesAwayTheDownloadOption)
{
    roadstest::TempDir dir;
    ObdDb db;
    win::ScopedRecordingMessageBoxes boxes;
    std::uint8_t width = 2;
    ASSERT_TRUE(ImportOptnBoardFile(WriteObd(dir, Data(3, 1)), db.root, width));
    EXPECT_TRUE(db.DownloadApplies());
    // The second file needs another name in the same folder. Its import returns true although it
    // brings no records, because clearing counts as a change.
    EXPECT_TRUE(ImportOptnBoardFile(WriteObd(dir, {0x00, 0x00}, "empty.obd"), db.root, width));
    EXPECT_TRUE(db.Texts().empty());
    // The width stays at the 6 that the three-byte record set before; an empty file has no record
    // size to derive a new one from.
    EXPECT_EQ(width, 6);
    // With no records there is nothing for the radio to download.
    EXPECT_FALSE(db.DownloadApplies());
}

TEST(ObdImport, TheDownloadOptionFollowsTheOptionBoardType)
{
    const struct {
        const char* type;
        bool applies;
    } cases[] = {{"Нет", false},
                 {"Простой интерфейс", true},
                 {"Продвинутый интерфейс", true},
                 {"Продвин. и голосовая память", true}};
    for (const auto& c : cases) {
        roadstest::TempDir dir;
        ObdDb db(255, c.type);
        win::ScopedRecordingMessageBoxes boxes;
        std::uint8_t width = 2;
        // The import succeeds for each type, even the one that means no option board, so the type
        // alone decides the difference in the check below.
        ASSERT_TRUE(ImportOptnBoardFile(WriteObd(dir, Data(2, 1)), db.root, width)) << c.type;
        EXPECT_EQ(db.DownloadApplies(), c.applies) << c.type;
    }
}

TEST(ObdImport, FilesThatCannotBeReadOrDoNotFitChangeNothing)
{
    roadstest::TempDir dir;
    // A limit of four records makes the five-record file below too large for this radio, although
    // the file itself is well formed.
    ObdDb db(4);
    db.SetRecords({"AA"});
    std::uint8_t width = 2;
    {
        // Each attempt has its own recorder, so its message is compared without those of the
        // others.
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_FALSE(ImportOptnBoardFile(dir.path() / "missing.obd", db.root, width));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Ошибка при открытии или считывании выбранного файла "
                                                          "функциональной платы.  Открыть файл не удалось."});
    }
    {
        // Shorter than the header and the two counts.
        win::ScopedRecordingMessageBoxes boxes;
        // Behind the header there is one byte, so the record count is missing and nothing can be
        // checked against it.
        EXPECT_FALSE(ImportOptnBoardFile(WriteObd(dir, {0x01}, "short.obd"), db.root, width));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kInvalid});
    }
    {
        // More records than this radio's option board holds.
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_FALSE(ImportOptnBoardFile(WriteObd(dir, Data(2, 5), "many.obd"), db.root, width));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kTooLarge});
    }
    // The database and the width are shared by the three attempts, so one check at the end covers
    // them together.
    EXPECT_EQ(db.Texts(), std::vector<std::string>{"AA"});
    EXPECT_EQ(width, 2);
}

// Runs `road` and answers whether it came back within a few seconds; when it
// hangs on the pipe, a writer opens the pipe so that it can end.
template <class Road>
bool EndsWithoutWaitingOn(const std::filesystem::path& fifo, Road road)
{
    // The road runs on a thread of its own, so a blocked open cannot hang the test program without
    // end.
    auto done = std::async(std::launch::async, road);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return true;
    // Opening a pipe for writing with O_NONBLOCK fails at once if no reader has it open, so this
    // step cannot hang either. If the road is stuck in its open, the writer releases it, and
    // closing the descriptor then gives the reader end of file.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    // The road works on the caller's variables by reference, so it must have finished before this
    // function returns.
    done.wait();
    return false;
}

TEST(ObdImport, APipeInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    roadstest::TempDir dir;
    ObdDb db;
    db.SetRecords({"AA"});
    std::uint8_t width = 2;
    const std::filesystem::path fifo = dir.path() / "board.obd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    win::ScopedRecordingMessageBoxes boxes;
    // Starts as true, so the check below passes only if the import ran and returned false.
    bool changed = true;
    EXPECT_TRUE(EndsWithoutWaitingOn(fifo, [&] { changed = ImportOptnBoardFile(fifo, db.root, width); }));
    EXPECT_FALSE(changed);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Ошибка при открытии или считывании выбранного файла "
                                                      "функциональной платы.  Открыть файл не удалось."});
    EXPECT_EQ(db.Texts(), std::vector<std::string>{"AA"});
    EXPECT_EQ(width, 2);
}

TEST(ObdImport, TheCommandAsksForAnObdFileAndCancelChangesNothing)
{
    roadstest::TempDir dir;
    ObdDb db;
    db.SetRecords({"AA"});
    std::uint8_t width = 2;
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedScriptedFileDialogs dialogs;
    // The scripted answers are used up in order: the first command meets the cancel, the second
    // gets the file.
    dialogs.Cancel();
    dialogs.Answer(WriteObd(dir, Data(1, 2)));
    OnImportOptnBoard(db.root, width);
    EXPECT_EQ(db.Texts(), std::vector<std::string>{"AA"});
    OnImportOptnBoard(db.root, width);
    // Data(1, 2) holds two records of one byte, 0 and 1, which become 00 and 01.
    EXPECT_EQ(db.Texts(), (std::vector<std::string>{"00", "01"}));
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_TRUE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].defaultExtension, "obd");
    EXPECT_EQ(dialogs.requests[0].filter, "Файл функц. платы (*.obd)|*.obd||");
}

TEST(ObdImport, HexTextEncoding)
{
    // The encoding turns a digit of value v into the character '0' + v, so 0 to 9 stay as they are
    // and A to F become the six characters from ':' to '?'. Since ':' is not a hex digit itself,
    // encoded text must not be encoded again.
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"0123456789ABCDEF", "0123456789:;<=>?"},
        {"", ""},
        // Lower case and any other character are the value 15.
        {"7a", "7?"},
        {"abcdef", "??????"},
        {"G-z :", "?????"},
        // Encoding twice turns the letters' codes into 15.
        {"0123456789:;<=>?", "0123456789??????"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeOptnBoardHexText(c.text), c.encoded) << c.text;
}

TEST(ObdImport, TheEntryWidthComesFromTheOptionBoardBlockOfAnImage)
{
    identity_test::IdentityBytes bytes;
    // The block has ten bytes of value 1, so the 10 expected below cannot have been taken from its
    // data.
    bytes.rwBlocks[CcgBlockID(2, 5)] = std::string(10, '\x01');
    const auto withBlock = identity_test::LoadIdentityImage(bytes);
    EXPECT_EQ(GetOptnBoardTypeByte(*withBlock), 10);  // byte 5 of the block's header

    identity_test::IdentityBytes none;
    const auto withoutBlock = identity_test::LoadIdentityImage(none);
    // Without the block the width falls back to 2, the hex digits of a single byte, and the same
    // holds for an object that has loaded no image.
    EXPECT_EQ(GetOptnBoardTypeByte(*withoutBlock), 2);
    EXPECT_EQ(GetOptnBoardTypeByte(CcgQelUp()), 2);
}

// ---- Debug image write

class DebugBlast : public roadstest::SimRadioTest {};

Bytes RadioImage(const dev::SimImageShape& imageShape) {
    Bytes image = dev::BuildSimImage(imageShape);
    return image;
}

TEST_F(DebugBlast, AsksFirstAndWritesTheFileToTheUsersPortOnlyAfterOk)
{
    dev::SimImageShape imageShape;
    StartSim(RadioImage(imageShape));
    roadstest::TempDir dir;
    // A readable image: the identity blocks of a radio of the same size.
    identity_test::IdentityBytes bytes;
    // These two values bring the file's identity in line with the radio simulated above.
    bytes.Info(62, 0x1F);
    bytes.Info(63, 0xC0);
    bytes.rwBlocks[CcgBlockID(1, 1)] = std::string(40, '\x11');
    Bytes image = identity_test::IdentityImage(bytes);
    {
        std::ofstream out(dir.path() / "hardware.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    CudcDrQelDoc doc;
    {
        win::ScopedRecordingMessageBoxes boxes;
        // The first round answers the question with Cancel; the box must name the port, so the
        // user can see which radio is about to be overwritten.
        boxes.answers = {IDCANCEL};
        OnDebugBlastToRadio(doc, dir.path());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(sim->DevicePath()), std::string::npos);
        // The second button is the default, so pressing Enter by reflex does not start the write.
        EXPECT_EQ(boxes.shown[0].type & MB_DEFMASK, MB_DEFBUTTON2);
        // Building the image again from the same shape gives the bytes the radio started with, so
        // equality means it was left untouched.
        EXPECT_EQ(sim->Image(), RadioImage(imageShape));  // nothing written
    }
    {
        win::ScopedRecordingMessageBoxes boxes;
        boxes.answers = {IDOK};
        OnDebugBlastToRadio(doc, dir.path());
        // After OK there are two boxes, the question and then the report that the write is done.
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, "Запись выполнена");
        const Bytes now = sim->Image();
        // The comparison skips the first 128 bytes and ends at the file's length, so it says
        // nothing about what the radio holds outside that range.
        EXPECT_EQ(Bytes(now.begin() + 128, now.begin() + static_cast<long>(image.size())),
                  Bytes(image.begin() + 128, image.end()));
    }
}

TEST_F(DebugBlast, APipeInPlaceOfTheImageFileIsRefusedWithoutWaiting)
{
    StartSim(RadioImage({}));
    roadstest::TempDir dir;
    const std::filesystem::path fifo = dir.path() / "hardware.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CudcDrQelDoc doc;
    win::ScopedRecordingMessageBoxes boxes;
    // The command is run on another thread, and the pipe has no writer, so a plain blocking open
    // for reading would wait here.
    EXPECT_TRUE(EndsWithoutWaitingOn(fifo, [&] { OnDebugBlastToRadio(doc, dir.path()); }));
    // The single box is the one about the file, so the user is not asked to confirm a write that
    // cannot happen.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("hardware.bin"), std::string::npos);
    EXPECT_TRUE(sim->Requests().empty());
}

TEST_F(DebugBlast, AMissingOrDamagedFileIsNotWritten)
{
    StartSim(RadioImage({}));
    roadstest::TempDir dir;
    CudcDrQelDoc doc;
    {
        // At this point the folder is still empty; the damaged file is created after this block,
        // so the two failures are seen apart.
        win::ScopedRecordingMessageBoxes boxes;
        OnDebugBlastToRadio(doc, dir.path());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("hardware.bin"), std::string::npos);
    }
    {
        std::ofstream out(dir.path() / "hardware.bin", std::ios::binary);
        out << "not an image at all";
    }
    {
        // One box with the error icon means that the file is checked before the user is asked to
        // confirm.
        win::ScopedRecordingMessageBoxes boxes;
        OnDebugBlastToRadio(doc, dir.path());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].type & MB_ICONMASK, MB_ICONERROR);
    }
    // The request log spans both attempts, so an empty one shows that the radio was not even
    // contacted.
    EXPECT_TRUE(sim->Requests().empty());
}

}} // namespace
