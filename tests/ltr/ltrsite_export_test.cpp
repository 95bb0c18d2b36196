// JX site export and import through the codeplug document: the commands with
// a scripted selection and file dialog, the file they write, the import into
// a second codeplug of the same or another base frequency, the refusals,
// damaged and foreign files (and the fuzz corpus's), and a site carried on
// to the simulated radio.
#include "tests/document/doc_fixture.h"

#include "conventional/cnvper_db.h"
#include "document/doc_commands.h"
#include "ltr/ltr.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrsite_expimp.h"
#include "platform/cg/cg_image.h"
#include "platform/dev/radio_sim.h"
#include "platform/dev/radio_writer.h"
#include "platform/ud/ud_export.h"
#include "platform/win/input.h"
#include "platform/win/services.h"
#include "platform/win/window.h"

#include <gmock/gmock.h>

#include <fstream>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

// In a site file the repeater block unpacks to one row of 20 entries, one per repeater, while the
// system block holds a single nine-byte entry for the site.
const CcgBlockID kRptrBlock(5, 5), kSystemBlock(5, 6);

// Record numbers count from 1 here and in the repeater helper below, unlike the site list of the
// export sheet, which counts from 0.
Am_Object Site(CTavikDoc& doc, int n) { return CDbRecSet(Part(doc, LTRSITE_RECSET)).GetRecord(n); }
Am_Object Repeater(CTavikDoc& doc, int site, int n)
{
    return CDbRecSet(Site(doc, site).Get_Part(LTRSITE_RPTR_RECSET)).GetRecord(n);
}
int SiteCount(CTavikDoc& doc) { return CDbRecSet(Part(doc, LTRSITE_RECSET)).GetNumberOfRecords(); }
// Reads the minimum from the prototype of the site set and not from a site. The tests compare it
// with 20 after imports that succeed and after ones that are refused, so an import that left it
// changed would be noticed.
int RepeaterMinimum(CTavikDoc& doc)
{
    return CDbRecSet(CDbRecSet(Part(doc, LTRSITE_RECSET)).GetPrototype().Get_Part(LTRSITE_RPTR_RECSET)).GetMinRecords();
}
void Put(const Am_Object& record, Am_Slot_Key key, const Am_Value& value) { record.Get_Object(key).Set(SLOT_VALUE, value); }
// Chooses an entry of a list field by its position. Fields set by number or flag, such as the data
// delay, go through Put and SLOT_VALUE instead.
void PutIndex(const Am_Object& record, Am_Slot_Key key, int index)
{
    record.Get_Object(key).Set(SLOT_LIST_INDEX, index);
}
double Freq(CTavikDoc& doc, int site, int r, Am_Slot_Key key)
{
    return Repeater(doc, site, r).Get_Object(key).Get(SLOT_VALUE).AsDouble();
}

// Every field of a site and of its repeaters, as text.
std::vector<std::string> DescribeSite(CTavikDoc& doc, int n)
{
    std::vector<std::string> out;
    const Am_Object site = Site(doc, n);
    // The lines come out in the order of the part keys, so two sites can be compared line by line.
    for (Am_Slot_Key key : site.Get_Part_Keys()) {
        const Am_Object part = site.Get_Part(key);
        // The nested repeater set has no text of its own, so it is opened up below instead of
        // being printed as a field.
        if (!CDbRecSet::Is(part)) {
            out.push_back(std::to_string(key) + " " + part.Get(SLOT_VALUE).AsString());
            continue;
        }
        const CDbRecSet repeaters(part);
        // Each line starts with the repeater number, as in "4/key value", so the same field of two
        // repeaters stays distinct and a swap of repeaters shows as a difference.
        for (int r = 1; r <= repeaters.GetNumberOfRecords(); ++r)
            for (Am_Slot_Key k : repeaters.GetRecord(r).Get_Part_Keys())
                out.push_back(std::to_string(r) + "/" + std::to_string(k) + " " +
                              repeaters.GetRecord(r).Get_Part(k).Get(SLOT_VALUE).AsString());
    }
    return out;
}

// The lines of two descriptions that differ, for a failure message.
std::string Differences(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::string out;
    // Runs to the end of the longer list and puts "-" where the other has no line, so a missing
    // repeater is reported too.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "-", y = i < b.size() ? b[i] : "-";
        // The field texts are in code page 1251; they are turned into UTF-8 so that the failure
        // message can be read.
        if (x != y)
            out += win::Cp1251ToUtf8(x) + " | " + win::Cp1251ToUtf8(y) + "\n";
    }
    return out;
}
// A macro and not a function, so that a failure is reported at the line of the test. The arguments
// are evaluated a second time when the comparison fails, which is harmless for descriptions that
// are only read from a document.
#define EXPECT_SAME_SITE(a, b) EXPECT_EQ(a, b) << Differences(a, b)

// Frequencies are stored as counts of steps above the base, so the base must not lie above the
// lower limit, or a frequency between the two could not be packed.
struct Band {
    int index;
    double base, lower, upper;
    double perRx, perTx;   // the conventional personalities' frequencies in the band
};
const Band k800{4, 806.0, 806.0, 870.0, 851.0125, 806.0125};
// Differs from k800 in the base alone. The same 851.0125 MHz is 7202 steps of 6.25 kHz above 806
// but 8162 above 800, so a site carried between the two has to be coded anew.
const Band k800LowBase{4, 800.0, 806.0, 870.0, 851.0125, 806.0125};
// The limits exclude the frequencies of an 800 MHz site, which makes this the receiving codeplug
// for the out-of-band refusal.
const Band kUhf{3, 400.0, 403.0, 470.0, 450.0, 455.0};

// A codeplug of the first model with the band, JX capable or not, saved and
// opened again (so that its frequency fields are those of its band).
std::unique_ptr<CTavikDoc> Codeplug(const TempFolder& folder, const std::string& name, const Band& band,
                                    bool jx = true)
{
    // A second call with the same name writes over the earlier file, which the loops below rely on
    // when they make "b.cpg" again for each case.
    const std::string path = folder.File(name);
    {
        auto fresh = NewDocument(GetRadioModels()[0].guid);
        // With false here both site commands stop with their message that JX trunking is not
        // supported, although the codeplug still has its one site.
        Part(*fresh, MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, jx);
        const Am_Object info = Part(*fresh, RADINFO_PART);
        info.Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, band.index);
        info.Get_Object(RADINFO_BASE_FREQ).Set(SLOT_VALUE, band.base);
        info.Get_Object(RADINFO_LOWER_LIMIT).Set(SLOT_VALUE, band.lower);
        info.Get_Object(RADINFO_UPPER_LIMIT).Set(SLOT_VALUE, band.upper);
        // Repeater 1 is the one a new site has assigned, so its frequencies are really coded
        // against the base at the save and must lie in the band. Unassigned repeaters are stored
        // with the marker 0xFFFF instead of a step count.
        Put(Repeater(*fresh, 1, 1), LTRSITE_RPTR_RX_FREQ, band.perRx);
        Put(Repeater(*fresh, 1, 1), LTRSITE_RPTR_TX_FREQ, band.perTx);
        const CDbRecSet personalities(Part(*fresh, CNVPER_RECSET));
        // The conventional personalities are moved into the band as well, so that the whole
        // codeplug fits the limits set above.
        for (int r = 1; r <= personalities.GetNumberOfRecords(); ++r) {
            Put(personalities.GetRecord(r), CNVPER_RX_FREQ, band.perRx);
            Put(personalities.GetRecord(r), CNVPER_TX_FREQ, band.perTx);
        }
        // EXPECT and not ASSERT, because the fatal macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(fresh->OnSaveDocument(path.c_str()));
    }
    auto doc = std::make_unique<CTavikDoc>();
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    doc->SetPathName(path.c_str(), FALSE);
    return doc;
}

// The document saved and opened again: what its codeplug file holds (an
// unassigned repeater, for one, has the unassigned frequencies there).
std::unique_ptr<CTavikDoc> Reopened(const TempFolder& folder, CTavikDoc& doc)
{
    // The name is fixed, so a second call in the same folder replaces the file of the first.
    const std::string path = folder.File("reopened.cpg");
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    auto again = std::make_unique<CTavikDoc>();
    EXPECT_TRUE(again->OnOpenDocument(path.c_str()));
    return again;
}

// Site 2 of the 800 MHz codeplug: its settings, three assigned repeaters on
// several channel steps, the others unassigned.
void MakeSiteTwo(CTavikDoc& doc)
{
    // Needs a document with exactly one site, since the record added at the end has to be number 2
    // for the lines below.
    ASSERT_TRUE(CDbRecSet(Part(doc, LTRSITE_RECSET)).AddRecordsAtEnd(1));
    const Am_Object site = Site(doc, 2);
    PutIndex(site, LTRSITE_AREA, 2);
    // The delay is packed in units of 4 ms, so 20 ms becomes code 5.
    Put(site, LTRSITE_DATA_DELAY, 20);
    PutIndex(site, LTRSITE_DISCONNECT_WORDS, 3);
    PutIndex(site, LTRSITE_DATA_DEV_WIDE, 2);
    Put(site, LTRSITE_RX_DATA_INVERT, true);
    Put(site, LTRSITE_UNASSIGNED_RPTR_DISPLAY, true);
    Put(site, LTRSITE_ACCESS_NAME_2, 99);
    // Above a base of 806 MHz these are 7202, 8648 and 9759 steps of 6.25 kHz; above 800 MHz each
    // count is 960 higher.
    const double rx[] = {851.0125, 860.05, 866.99375};
    // Each transmit frequency lies 45 MHz below the receive frequency of the same repeater.
    const double tx[] = {806.0125, 815.05, 821.99375};
    for (int r = 1; r <= 3; ++r) {
        const Am_Object repeater = Repeater(doc, 2, r);
        Put(repeater, LTRSITE_RPTR_ASSIGNED, true);
        Put(repeater, LTRSITE_RPTR_RX_FREQ, rx[r - 1]);
        // Transmit is written after receive because an edit of the receive frequency can move the
        // transmit frequency when the offset option is on. In the other order the value set here
        // could be lost.
        Put(repeater, LTRSITE_RPTR_TX_FREQ, tx[r - 1]);
        // The repeaters get different list positions, and below only the second has interconnect
        // and only the third a changed compression, so mixed-up repeaters cannot compare as equal.
        PutIndex(repeater, LTRSITE_RPTR_RX_REF_FREQ, r);
        Put(repeater, LTRSITE_RPTR_INTERCONNECT, r == 2);
    }
    PutIndex(Repeater(doc, 2, 3), LTRSITE_RPTR_COMPRESSION, 2);
}

// The export sheet answered: the site (0-based in its list), all repeaters
// or not, one repeater taken out again (-1: none), OK.
void AnswerSheet(win::ScopedModalScript& script, int site, bool all, int without = -1)
{
    // The answer is stored now and runs later, when the command opens its modal sheet, so the
    // lambda captures its values by copy.
    script.Add([=](HWND hwnd) {
        // Looks up the existing window object of the handle and gives null when there is none,
        // where a temporary wrapper could not be cast to a property sheet.
        auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(hwnd));
        ASSERT_NE(sheet, nullptr);
        // The site combo and the repeater list belong to the active page, while the closing OK
        // goes to the sheet itself.
        HWND page = sheet->GetActivePage()->m_hWnd;
        win::input::ChooseItem(::GetDlgItem(page, UD_EXP_PARENT_COMBO), site);
        if (all)
            win::input::Click(::GetDlgItem(page, UD_EXP_SELECT_ALL));
        // Choosing an item that is already selected takes it out again, so this has to follow the
        // select-all click. With `without` at 7 the eighth repeater is dropped and 19 remain.
        if (without >= 0)
            win::input::ChooseItem(::GetDlgItem(page, UD_EXP_RECORD_LIST), without);
        ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    });
}

class LtrSiteExport : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    void TearDown() override
    {
        // Only a test that started the simulated radio has changed the port setting, so for the
        // others there is nothing to put back.
        if (sim) {
            sim->Stop();
            dev::SetPortSetting(previousPort);
        }
    }
    // The simulated radio holding the image, on the port setting.
    void StartRadio(Bytes image)
    {
        sim = std::make_unique<dev::RadioSim>(std::move(image));
        std::string error;
        ASSERT_TRUE(sim->Start(&error)) << error;
        // The setting is global to the process; the old value is kept so that TearDown can restore
        // it for the tests that follow.
        previousPort = dev::GetPortSetting();
        dev::SetPortSetting(sim->DevicePath());
    }

    // Exports site `site` (1-based) of the document with all its repeaters.
    std::filesystem::path Export(CTavikDoc& doc, int site, const std::string& name = "site.lss")
    {
        // The script has to be alive while the command runs, because the command does not return
        // until its sheet is closed.
        win::ScopedModalScript script;
        AnswerSheet(script, site - 1, true);
        const auto path = folder.Path() / name;
        // The file dialog's answer is queued before the command starts, as the dialog opens and is
        // answered within the command call.
        dialogs.Answer(path);
        // Tests keep several codeplugs open at once, so the one the command is to work on is made
        // current first.
        doc.MakeContextCurrent();
        OnExportLTRSite(doc.GetRoads().Commands());
        // Shows that the sheet really appeared and was answered. The path is returned in either
        // case, so a missing file is noticed by whoever reads it.
        EXPECT_TRUE(script.Done());
        return path;
    }
    void Import(CTavikDoc& doc, const std::filesystem::path& path)
    {
        dialogs.Answer(path);
        doc.MakeContextCurrent();
        OnImportLTRSite(doc.GetRoads().Commands());
    }
    std::vector<std::string> Errors() const { return OtherThanButtonCheck(boxes.Texts()); }

    // Declared first and so destroyed last: the files stay in place until the other members are
    // gone.
    TempFolder folder;
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedScriptedFileDialogs dialogs;
    std::unique_ptr<dev::RadioSim> sim;
    std::string previousPort;
};

TEST_F(LtrSiteExport, TheFileHoldsTheSiteBlocksInOneRegionFromAddressZero)
{
    auto source = Codeplug(folder, "a.cpg", k800);
    MakeSiteTwo(*source);
    // Drops whatever the making of the codeplug may have shown, so that the comparison below sees
    // the boxes of the export alone.
    boxes.shown.clear();
    const auto path = Export(*source, 2);
    // This hint appears although all 20 repeaters are then chosen and the export succeeds. The
    // refusals tested further down add a second message after it.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Для экспорта сайта транкинга JX необходимо выбрать все 20 "
                                                      "ретрансляторов.\nПожалуйста, используйте кнопку \"Выбрать все\"."});
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_FALSE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].filter, "Файлы lss (*.lss)|*.lss|Все файлы (*.*)|*.*||");
    EXPECT_EQ(dialogs.requests[0].defaultExtension, "lss");

    CFhHeader header;
    Bytes data;
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Read(path, CFhFileHandler::FH_EXPORT_IMAGE, header, data, error)) << error;
    EXPECT_EQ(header.formatVersion, "03.00");
    EXPECT_EQ(header.versionIndex, 255u);
    EXPECT_EQ(header.modelIndex, 255u);
    ASSERT_GT(data.size(), 5u);
    // The format version stands twice, in the file header and in the first five bytes of the data;
    // the block image starts right after those bytes.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 5), "03.00");
    const Bytes image(data.begin() + 5, data.end());
    // The directory at 0 names two blocks, (5,5) first.
    ASSERT_GE(image.size(), 70u);
    EXPECT_EQ(image[0], 'C');
    EXPECT_EQ(image[3], 2);
    // The bytes from 10 on are looked up by the absolute bit number of a block and give its place
    // in the directory, counted from 1.
    EXPECT_EQ(image[10 + kRptrBlock.GetAbsoluteBitNum()], 1);
    EXPECT_EQ(image[10 + kSystemBlock.GetAbsoluteBitNum()], 2);
    // The word at offset 4 is the length of the whole image, so nothing may follow the last block.
    EXPECT_EQ(Word(image, 4), image.size());

    CLTRSiteExpImp reader(255, 255, source.get());
    // The file is read back through the layout that the import side builds, which checks that both
    // directions agree on the blocks and on the start at address 0.
    std::unique_ptr<CcgCpLayout> layout(reader.AppCreateLayoutForUnpack(255, 255, "lss"));
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(layout->HasReadOnlyRegion());
    EXPECT_EQ(layout->GetReadWriteRegion()->GetStart(), 0);
    ASSERT_TRUE(reader.LoadImage(image, error)) << error;
    ASSERT_TRUE(reader.UnpackImage(*layout, error)) << error;
    const CcgUpStdBlock* repeaters = reader.GetUnpackedBlock(kRptrBlock);
    ASSERT_NE(repeaters, nullptr);
    ASSERT_EQ(repeaters->GetNumRows(), 1u);
    EXPECT_EQ(repeaters->GetRowEntryCount(0), 20u);
    ASSERT_NE(reader.GetUnpackedBlock(kSystemBlock), nullptr);
    // The system entry as the codeplug's, with the exporting base (806 MHz)
    // in its last two bytes.
    const std::string entry = reader.GetUnpackedBlock(kSystemBlock)->GetFirstEntry()->GetRawBytes();
    ASSERT_EQ(entry.size(), 9u);
    // The base is stored in units of 25 kHz, high byte first: 806 * 40 is 32240, or 0x7DF0, so
    // byte 7 is 0x7D and byte 8 is 0xF0.
    EXPECT_EQ(static_cast<uint8_t>(entry[7]) * 256u + static_cast<uint8_t>(entry[8]), 806u * 40);
    EXPECT_EQ(static_cast<uint8_t>(entry[0]), 0u);   // the site ID is not transferred

    // The customer information typed in the file dialog goes into the header.
    const auto typed = folder.Path() / "typed.lss";
    CudcExportTopRecInfo top(LTRSITE_RECSET, 2);
    CudcExportChildRecInfo child(LTRSITE_RPTR_RECSET, 2, kSystemBlock, {});
    // The map holds plain pointers to the two record descriptions, so both must stay alive until
    // the export call below returns.
    const CudcXchgInfoMap map{{kSystemBlock.GetAbsoluteBitNum(), &top}, {kRptrBlock.GetAbsoluteBitNum(), &child}};
    ASSERT_TRUE(source->QelExport(map, new CLTRSiteExpImp(255, 255, source.get()), win::Utf8ToCp1251(typed.u8string()).c_str(),
                                  "Склад 7, стойка 2"));
    ASSERT_TRUE(CFhFileHandler::Read(typed, CFhFileHandler::FH_EXPORT_IMAGE, header, data, error)) << error;
    EXPECT_EQ(header.customerInfo, "Склад 7, стойка 2");
}

TEST_F(LtrSiteExport, ImportIntoAnotherCodeplugGivesTheSameSite)
{
    auto edited = Codeplug(folder, "a.cpg", k800);
    MakeSiteTwo(*edited);
    // The file holds the unassigned frequencies for unassigned repeaters, while the edited
    // document may still show others. Comparing with the reopened document leaves only differences
    // that the transfer made.
    auto source = Reopened(folder, *edited);
    const auto path = Export(*source, 2);

    // Same base, other base: the same site, with the same frequencies.
    for (const Band& band : {k800, k800LowBase}) {
        SCOPED_TRACE(band.base);
        // A new target for each base, since the site imported in the round before would otherwise
        // count as a third.
        auto target = Codeplug(folder, "b.cpg", band);
        boxes.shown.clear();
        Import(*target, path);
        EXPECT_THAT(Errors(), ::testing::IsEmpty());
        ASSERT_EQ(SiteCount(*target), 2);
        EXPECT_EQ(RepeaterMinimum(*target), 20);
        EXPECT_TRUE(target->IsModified());
        EXPECT_SAME_SITE(DescribeSite(*target, 2), DescribeSite(*source, 2));
        // With the base at 800 MHz this is 10719 steps where the exporting codeplug had 9759, so
        // the right value shows that the increments were worked out again and not copied.
        EXPECT_DOUBLE_EQ(Freq(*target, 2, 3, LTRSITE_RPTR_RX_FREQ), 866.99375);
        EXPECT_DOUBLE_EQ(Freq(*target, 2, 3, LTRSITE_RPTR_TX_FREQ), 821.99375);
        // An unassigned repeater arrives unassigned, on the band's unassigned frequency.
        EXPECT_FALSE(Repeater(*target, 2, 4).Get_Object(LTRSITE_RPTR_ASSIGNED).Get(SLOT_VALUE).AsBool());
        EXPECT_DOUBLE_EQ(Freq(*target, 2, 4, LTRSITE_RPTR_RX_FREQ), 851.0);

        // Saved and opened again: the new site is last, as imported.
        const std::string saved = folder.File("b-saved.cpg");
        ASSERT_TRUE(target->OnSaveDocument(saved.c_str()));
        CTavikDoc again;
        ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
        ASSERT_EQ(SiteCount(again), 2);
        // Saving packs the site against the target's own base and opening reads it back, so this
        // also covers the coding in the receiving codeplug.
        EXPECT_SAME_SITE(DescribeSite(again, 2), DescribeSite(*source, 2));
    }
}

TEST_F(LtrSiteExport, AFullSiteSetIsRefusedWithoutAFileDialog)
{
    auto source = Codeplug(folder, "a.cpg", k800);
    const auto path = Export(*source, 1);
    auto target = Codeplug(folder, "b.cpg", k800);
    // One site is there already, so 13 more give 14 and the next import fills the last of the 15
    // places.
    ASSERT_TRUE(CDbRecSet(Part(*target, LTRSITE_RECSET)).AddRecordsAtEnd(13));
    // 14 sites take one more.
    Import(*target, path);
    EXPECT_EQ(SiteCount(*target), 15);
    boxes.shown.clear();
    dialogs.requests.clear();
    // An answer left over would stay in the queue. With both lists cleared, an empty request list
    // after the import proves that no file dialog was opened.
    dialogs.answers.clear();
    Import(*target, path);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"У вас уже имеется 15 сайтов транкинга JX. Это максимально допустимое число."});
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_EQ(SiteCount(*target), 15);
    EXPECT_EQ(RepeaterMinimum(*target), 20);

    // A model of fewer sites, all there: the converter's own refusal.
    auto small = Codeplug(folder, "c.cpg", k800);
    const CDbRecSet sites(Part(*small, LTRSITE_RECSET));
    // The maximum drops to 2 and the added site fills it. As 2 is still below the 15 that the
    // command tests for, the import gets past that check, and the refusal comes from the
    // converter.
    sites.SetMaxRecords(2);
    ASSERT_TRUE(sites.AddRecordsAtEnd(1));
    // Adding the site may have marked the document as modified; the flag is cleared so that the
    // check at the end speaks of the import alone.
    small->SetModifiedFlag(FALSE);
    boxes.shown.clear();
    Import(*small, path);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_THAT(boxes.Texts()[0], ::testing::HasSubstr("не может принять ещё 1"));
    EXPECT_EQ(SiteCount(*small), 2);
    EXPECT_EQ(RepeaterMinimum(*small), 20);
    EXPECT_FALSE(small->IsModified());
}

TEST_F(LtrSiteExport, TheCommandsRefuseWithTheirMessagesAndWriteNothing)
{
    auto jx = Codeplug(folder, "a.cpg", k800);
    auto plain = Codeplug(folder, "n.cpg", k800, false);
    const struct {
        const char* name;
        CTavikDoc* doc;
        int site;         // 0: the sheet is not answered (no JX)
        bool all;
        int without;
        std::vector<std::string> texts;
        // Zero in each case, because these refusals must come before the user is asked for a file
        // name.
        size_t fileDialogs;
    } cases[] = {
        {"no JX", plain.get(), 0, false, -1, {"Загруженный блок параметров не поддерживает транкинг JX"}, 0},
        {"nothing chosen", jx.get(), 1, false, -1,
         {"Для экспорта сайта транкинга JX необходимо выбрать все 20 ретрансляторов.\nПожалуйста, используйте "
          "кнопку \"Выбрать все\".",
          "Необходимо выбрать систему и ретранслятор"},
         0},
        {"19 repeaters", jx.get(), 1, true, 7,
         {"Для экспорта сайта транкинга JX необходимо выбрать все 20 ретрансляторов.\nПожалуйста, используйте "
          "кнопку \"Выбрать все\".",
          "Для экспорта сайта транкинга JX необходимо выбрать все 20 ретрансляторов"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::ScopedModalScript script;
        // The codeplug without JX is refused before a sheet opens, so a scripted answer would
        // never be used.
        if (c.site > 0)
            AnswerSheet(script, c.site - 1, c.all, c.without);
        boxes.shown.clear();
        dialogs.requests.clear();
        // An answer is provided although none should be needed: if a command wrongly went on, it
        // would write this file and the existence check below would catch it.
        dialogs.Answer(folder.Path() / "refused.lss");
        c.doc->MakeContextCurrent();
        OnExportLTRSite(c.doc->GetRoads().Commands());
        EXPECT_EQ(boxes.Texts(), c.texts);
        EXPECT_EQ(dialogs.requests.size(), c.fileDialogs);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "refused.lss"));
        // Removes the unused answer; otherwise the export after the loop would take this path in
        // place of its own.
        dialogs.answers.clear();
    }
    // The import on a model without JX.
    const auto path = Export(*jx, 1);
    boxes.shown.clear();
    Import(*plain, path);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Загруженный блок параметров не поддерживает транкинг JX"});
    EXPECT_EQ(SiteCount(*plain), 1);
}

TEST_F(LtrSiteExport, AnotherBlockReachingTheExportLayoutGivesNoLayout)
{
    auto doc = Codeplug(folder, "a.cpg", k800);
    CLTRSiteExpImp expImp(255, 255, doc.get());
    boxes.shown.clear();
    // Block (5,3), the universal ID list, has a layout in a codeplug but no place in a site file,
    // so the converter must report it and return null.
    EXPECT_EQ(expImp.BuildBlockLayout(CcgBlockID(5, 3), 255, 255, 0), nullptr);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Блок с ID ByteOffset 5, bitNum 3 не поддерживается\n"});
    EXPECT_EQ(expImp.TransferBlock(CcgBlockID(5, 3), nullptr, 4, 0, 0, nullptr), 0);
}

// ---- Damaged, foreign and unfitting files

// The export image of a file, rebuilt with its blocks changed by `edit`;
// with `univIds` the layout also knows block (5,3), so that one can be added.
using BlockMap = std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>>;
void RewriteImage(CTavikDoc& doc, const std::filesystem::path& from, const std::filesystem::path& to, bool univIds,
                  const std::function<void(CcgCpLayout&, BlockMap&)>& edit)
{
    CFhHeader header;
    Bytes data;
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Read(from, CFhFileHandler::FH_EXPORT_IMAGE, header, data, error)) << error;
    CLTRSiteExpImp reader(255, 255, &doc);
    // The layout is put together by hand, and not taken from the converter, so that a block that
    // does not belong in a site file can be added to it.
    auto layout = std::make_unique<CcgCpLayout>(255, 255, 0xFFFF, new CcgConfigLayout("lss", 0, 1, 1), 2);
    auto* region = new CcgRegionLayout(0, 0xFFFF, CcgLayoutOptions(0), 0);
    region->AddBlockLayout(reader.BuildRptrBlockLayout(kRptrBlock, 255, 255, 0));
    region->AddBlockLayout(reader.BuildSystemBlockLayout(kSystemBlock, 255, 255, 0));
    if (univIds)
        region->AddBlockLayout(BuildLTRUnivIDBlockLayout(doc, CcgBlockID(5, 3), 255, 255, 0));
    layout->AddReadWriteRegionLayout(region);
    ASSERT_TRUE(reader.LoadImage(Bytes(data.begin() + 5, data.end()), error)) << error;
    ASSERT_TRUE(reader.UnpackImage(*layout, error)) << error;
    BlockMap blocks;
    for (const CcgBlockID& id : {kRptrBlock, kSystemBlock}) {
        const CcgUpStdBlock* up = reader.GetUnpackedBlock(id);
        ASSERT_NE(up, nullptr);
        auto block = std::make_unique<CcgPackedBlock>(*layout->GetBlockLayout(id));
        // The repeater block is two-dimensional and must be copied row by row, while the system
        // block is a plain list of entries.
        if (up->GetDim() == BLOCK_DIM_TWO) {
            for (size_t r = 0; r < up->GetNumRows(); ++r) {
                block->AddRow();
                for (size_t j = 0; j < up->GetRowEntryCount(r); ++j) {
                    // Entries are copied as raw bytes without going through the document's fields,
                    // so whatever `edit` leaves alone is the same as in the original file.
                    const std::string raw = up->GetRowEntry(r, j)->GetRawBytes();
                    block->AddRowEntry(&raw);
                }
            }
        } else {
            for (size_t i = 0; i < up->GetNumEntries(); ++i) {
                const std::string raw = up->GetEntry(i)->GetRawBytes();
                block->AddEntry(&raw);
            }
        }
        blocks[id] = std::move(block);
    }
    // The change is made before the image is built and written, so the file is well formed around
    // it and the import meets unusual contents, not a broken container.
    edit(*layout, blocks);
    // The builder takes borrowed pointers; the blocks stay owned by the map above, including one
    // that `edit` has added.
    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, block] : blocks)
        view[id] = block.get();
    Bytes image;
    ASSERT_TRUE(cgBuildImage(*layout, view, image, error)) << error;
    // Keeps the five version bytes and replaces everything after them with the new image.
    data.resize(5);
    data.insert(data.end(), image.begin(), image.end());
    ASSERT_TRUE(CFhFileHandler::Write(to, header, data, error)) << error;
}

TEST_F(LtrSiteExport, DamagedForeignAndUnfittingFilesAreRefusedBeforeAnythingChanges)
{
    auto source = Codeplug(folder, "a.cpg", k800);
    MakeSiteTwo(*source);
    const auto good = Export(*source, 2);
    Bytes bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto write = [&](const std::string& name, const Bytes& content) {
        const auto path = folder.Path() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                     static_cast<std::streamsize>(content.size()));
        return path;
    };
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    files.emplace_back("truncated", write("truncated.lss", Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2)));
    Bytes damaged = bytes;
    // One byte of the contents is changed and the length stays the same, so only the checksum can
    // give the damage away.
    damaged[CFhFileHandler::kHeaderSize + 40] ^= 0x5A;
    files.emplace_back("checksum", write("damaged.lss", damaged));
    files.emplace_back("foreign", write("foreign.lss", Bytes(300, 0x42)));
    {
        CFhHeader header;
        Bytes data;
        std::string error;
        ASSERT_TRUE(CFhFileHandler::Read(good, CFhFileHandler::FH_EXPORT_IMAGE, header, data, error));
        header.formatVersion = "04.00";
        // The version is changed in the data as well as in the header, so the two copies agree and
        // the file is refused for its version, not for a mismatch. Both versions are five
        // characters long, so nothing else moves.
        std::copy(header.formatVersion.begin(), header.formatVersion.end(), data.begin());
        ASSERT_TRUE(CFhFileHandler::Write(folder.Path() / "newer.lss", header, data, error));
        files.emplace_back("newer version", folder.Path() / "newer.lss");
    }
    {
        const std::string cpg = folder.File("a.cpg");
        ASSERT_TRUE(source->OnSaveDocument(cpg.c_str()));
        // A complete, valid codeplug under the extension of a site file, to show that the contents
        // are tested and not the name.
        std::filesystem::copy_file(std::filesystem::u8path(win::Cp1251ToUtf8(cpg)), folder.Path() / "codeplug.lss");
        files.emplace_back("a codeplug file", folder.Path() / "codeplug.lss");
    }
    RewriteImage(*source, good, folder.Path() / "other-block.lss", true, [&](CcgCpLayout& layout, BlockMap& blocks) {
        // A universal-ID list beside the site.
        const CcgBlockLayout* univ = layout.GetBlockLayout(CcgBlockID(5, 3));
        ASSERT_NE(univ, nullptr);
        auto block = std::make_unique<CcgPackedBlock>(*univ);
        block->AddRow();
        // Null entries leave the contents to the block's defaults; here it matters only that the
        // block is present.
        for (int i = 0; i < 4; ++i)
            block->AddRowEntry(nullptr);
        blocks[CcgBlockID(5, 3)] = std::move(block);
    });
    files.emplace_back("another block", folder.Path() / "other-block.lss");
    RewriteImage(*source, good, folder.Path() / "nineteen.lss", false, [&](CcgCpLayout& layout, BlockMap& blocks) {
        auto block = std::make_unique<CcgPackedBlock>(*layout.GetBlockLayout(kRptrBlock));
        block->AddRow();
        // One entry short of the 20 that a site needs, in a file that is otherwise sound.
        for (int i = 0; i < 19; ++i)
            block->AddRowEntry(nullptr);
        blocks[kRptrBlock] = std::move(block);
    });
    files.emplace_back("19 repeaters", folder.Path() / "nineteen.lss");
    files.emplace_back("out of the band", good);   // into a UHF codeplug, below

    for (const auto& [what, path] : files) {
        SCOPED_TRACE(what);
        // The file itself is good in the last case, and only the receiving band makes it unfit.
        auto target = Codeplug(folder, "b.cpg", what == "out of the band" ? kUhf : k800);
        const std::vector<std::string> before = DescribeSite(*target, 1);
        boxes.shown.clear();
        Import(*target, path);
        // Exactly one message for each file, and it has to name the file. The checks after it show
        // that site count, first site, repeater minimum and modified flag are as before, so the
        // refusal comes before any change to the document.
        ASSERT_EQ(Errors().size(), 1u) << ::testing::PrintToString(boxes.Texts());
        EXPECT_THAT(Errors()[0], ::testing::HasSubstr(path.filename().string()));
        EXPECT_EQ(SiteCount(*target), 1);
        EXPECT_EQ(DescribeSite(*target, 1), before);
        EXPECT_EQ(RepeaterMinimum(*target), 20);
        EXPECT_FALSE(target->IsModified());
    }
}

// A site file laid out without the base frequency (bytes 7-8 of the system
// entry zero) is read with the receiving codeplug's base: into a codeplug of
// the exporting base the same site, into one of another base the same step
// codes and increments, so frequencies moved by the difference.
TEST_F(LtrSiteExport, AFileWithoutItsBaseIsImportedWithTheReceivingCodeplugsBase)
{
    // Exported from a codeplug of base 800 MHz, the third repeater low
    // enough to stay in the band when read 6 MHz higher.
    auto edited = Codeplug(folder, "a.cpg", k800LowBase);
    MakeSiteTwo(*edited);
    // The frequency set by MakeSiteTwo, 866.99375, would become 872.99375 when read 6 MHz higher
    // and pass the upper limit of 870. At 861.0 it becomes 867.0 and stays inside.
    Put(Repeater(*edited, 2, 3), LTRSITE_RPTR_RX_FREQ, 861.0);
    Put(Repeater(*edited, 2, 3), LTRSITE_RPTR_TX_FREQ, 816.0);
    auto source = Reopened(folder, *edited);
    const auto good = Export(*source, 2);
    const auto path = folder.Path() / "no-base.lss";
    RewriteImage(*source, good, path, false, [&](CcgCpLayout&, BlockMap& blocks) {
        blocks[kSystemBlock]->EntryData(0)[7] = 0;
        blocks[kSystemBlock]->EntryData(0)[8] = 0;
    });

    const struct {
        const Band* band;
        double shift;   // MHz the assigned repeaters move by
    } cases[] = {{&k800LowBase, 0.0}, {&k800, 6.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band->base);
        auto target = Codeplug(folder, "b.cpg", *c.band);
        boxes.shown.clear();
        Import(*target, path);
        EXPECT_THAT(Errors(), ::testing::IsEmpty());
        ASSERT_EQ(SiteCount(*target), 2);
        EXPECT_EQ(RepeaterMinimum(*target), 20);
        // Whole sites are compared only for the same base; with the other base the frequencies
        // differ by design and are checked one by one below.
        if (c.shift == 0.0) {
            EXPECT_SAME_SITE(DescribeSite(*target, 2), DescribeSite(*source, 2));
        }
        const double rx[] = {851.0125, 860.05, 861.0};
        const double tx[] = {806.0125, 815.05, 816.0};
        for (int r = 1; r <= 3; ++r) {
            // The stored 8162 steps of 851.0125 above 800 MHz, counted from 806, give 857.0125.
            // The tolerance of 1e-6 MHz allows for rounding in the sum.
            EXPECT_NEAR(Freq(*target, 2, r, LTRSITE_RPTR_RX_FREQ), rx[r - 1] + c.shift, 1e-6) << r;
            EXPECT_NEAR(Freq(*target, 2, r, LTRSITE_RPTR_TX_FREQ), tx[r - 1] + c.shift, 1e-6) << r;
        }
        EXPECT_FALSE(Repeater(*target, 2, 4).Get_Object(LTRSITE_RPTR_ASSIGNED).Get(SLOT_VALUE).AsBool());
    }
}

TEST_F(LtrSiteExport, TheFuzzCorpusReplaysThroughTheImport)
{
    const auto dir = std::filesystem::path(TAVIK_SOURCE_DIR_PATH) / "tests" / "udc" / "fuzz" / "corpus";
    // Each file goes into a codeplug of its own, opened from the one saved
    // file of the 800 MHz codeplug.
    Codeplug(folder, "blank.cpg", k800);
    int sites = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string path = folder.File("b.cpg");
        // The target file of the round before is still there, so it has to be overwritten for each
        // corpus file to start from an unchanged codeplug.
        std::filesystem::copy_file(folder.File("blank.cpg"), path, std::filesystem::copy_options::overwrite_existing);
        auto target = std::make_unique<CTavikDoc>();
        ASSERT_TRUE(target->OnOpenDocument(path.c_str()));
        target->SetPathName(path.c_str(), FALSE);
        boxes.shown.clear();
        Import(*target, entry.path());
        // The file name carries the expected result: names starting with "lss-ok-" must add a site
        // without a message, and the others must show an error and leave the document unmodified.
        const bool site = name.rfind("lss-ok-", 0) == 0;
        EXPECT_EQ(SiteCount(*target), site ? 2 : 1);
        EXPECT_EQ(target->IsModified() != FALSE, site);
        EXPECT_EQ(Errors().empty(), site) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(RepeaterMinimum(*target), 20);
        sites += site;
    }
    // Without this a corpus that holds no importable site file would pass unnoticed.
    EXPECT_GE(sites, 1);
}

// ---- End to end: a site exported, imported, saved, opened, written to the
// simulated radio and read back.

class WritingDoc : public CTavikDoc {
public:
    // The three overrides give fixed results that let a transfer go ahead without their usual
    // work. Note that the identity check reports success with 0, the other two with 1.
    int CheckBeforeDeviceWrite(int, int, int, int, CcgQelUp*, unsigned char&, unsigned char&,
                               const std::vector<uint8_t>*) override
    {
        return 1;
    }
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

TEST_F(LtrSiteExport, AnImportedSiteIsSavedOpenedAndWrittenToTheRadio)
{
    auto edited = Codeplug(folder, "a.cpg", k800);
    MakeSiteTwo(*edited);
    auto source = Reopened(folder, *edited);
    {
        win::ScopedModalScript script;
        // The sheet counts sites from 0, so 1 chooses site 2.
        AnswerSheet(script, 1, true);
        dialogs.Answer(folder.Path() / "site2.lss");
        source->MakeContextCurrent();
        OnExportLTRSite(source->GetRoads().Commands());
    }
    // The receiving codeplug has the other base, so the repeaters have to be coded anew on their
    // way to the radio.
    auto target = Codeplug(folder, "b.cpg", k800LowBase);
    dialogs.Answer(folder.Path() / "site2.lss");
    target->MakeContextCurrent();
    OnImportLTRSite(target->GetRoads().Commands());
    const std::string saved = folder.File("b.cpg");
    ASSERT_TRUE(target->OnSaveDocument(saved.c_str()));

    // The simulated radio has to be running, and the port setting pointing to it, before the write
    // and the read below.
    StartRadio(FileImage(saved));
    WritingDoc writer;
    writer.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(writer.OnOpenDocument(saved.c_str()));
    ASSERT_TRUE(writer.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    WritingDoc reader;
    reader.SetCurUUID(GetRadioModels()[0].guid);
    // This name stands for a read from the radio and not for a file on disk; the radio is reached
    // through the port setting made by StartRadio.
    ASSERT_TRUE(reader.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    ASSERT_EQ(SiteCount(reader), 2);
    // Compares the site read from the radio, coded above 800 MHz, with the exporting document,
    // coded above 806 MHz, so the match covers the whole way from one to the other.
    EXPECT_SAME_SITE(DescribeSite(reader, 2), DescribeSite(*source, 2));
}

}} // namespace
