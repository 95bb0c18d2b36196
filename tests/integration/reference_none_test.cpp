// The empty entry of a reference is "none", and the radio gets none or
// nothing: in every preset, every reference (and list of a set's records)
// whose window offers an empty entry is cleared by the user and the codeplug saved. The
// save either writes a "none" that reopens as the empty entry, or refuses
// with one message that names the field and the record as the window does;
// it never writes the first record's code.
#include "tests/integration/presets.h"

#include "document/tavik_view.h"
#include "platform/ud/ud_xchg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// A field whose window offers an empty entry, the first of its kind: one
// case per field key of every record set (the same key in other records
// packs through the same registration).
struct EmptyEntry {
    std::string path;   // "part/key#record/key", as the other preset tests name a field
    Am_Object field;
    int emptyChoice;    // the empty entry's place among the window's choices
    int record;         // the number of the record it belongs to, 0 for none
};

// The path with the record numbers taken out.
std::string Shape(const std::string& path) { return std::regex_replace(path, std::regex("#[0-9]+"), "#"); }

int OfferedEmptyChoice(const Am_Object& field)
{
    // A reference, or a list of the records of a set (its part 933 is
    // the reference).
    const UdFieldKind kind = udGetFieldKind(field);
    if (kind != UdFieldKind::RecRef &&
        !(kind == UdFieldKind::List && CDbRecRefIndex::Is(field.Get_Object(SLOT_REC_REF_INDEX))))
        return -1;
    const std::vector<std::string> choices = udFieldChoices(field);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].find_first_not_of(' ') == std::string::npos)
            return static_cast<int>(i);
    return -1;
}

// The windows of a feature the model lacks are not in its tree: their
// references are offered nowhere.
bool FeatureShown(const Preset& p, Am_Slot_Key part)
{
    const std::pair<Am_Slot_Key, bool> features[] = {
        {4200, p.cnv},         // conventional personalities
        {7501, p.oneTouch},    // one-touch calls
        {7315, p.msgStatus},   // Zuv messages
        {7330, p.msgStatus},   // Zuv statuses
    };
    for (const auto& [key, shown] : features)
        if (key == part)
            return shown;
    return true;
}

void Walk(const Am_Object& object, const std::string& path, int record, std::set<std::string>& shapes,
          std::vector<EmptyEntry>& out)
{
    for (Am_Slot_Key key : object.Get_Part_Keys()) {
        const Am_Object part = object.Get_Part(key);
        if (!part.Valid())
            continue;
        const std::string where = path + "/" + std::to_string(key);
        if (CDbRecSet::Is(part)) {
            const CDbRecSet set(part);
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                Walk(set.GetRecord(r), where + "#" + std::to_string(r), r, shapes, out);
            continue;
        }
        const int empty = OfferedEmptyChoice(part);
        if (empty >= 0) {
            // Offered: the field applies and the user may change it, and it
            // does not already hold the empty entry.
            if (udIsApplicable(part) && udIsEditable(part) && udFieldChoiceIndex(part) != empty &&
                shapes.insert(Shape(where)).second)
                out.push_back({where, part, empty, record});
            continue;
        }
        if (!CDbListInfo::Is(part) && !CDbRange::Is(part) && !CDbRecRefIndex::Is(part))
            Walk(part, where, record, shapes, out);
    }
}

std::vector<EmptyEntry> EmptyEntries(CTavikDoc& doc, const Preset& p)
{
    doc.MakeContextCurrent();
    std::vector<EmptyEntry> out;
    std::set<std::string> shapes;
    const Am_Object root = doc.GetDatabase();
    for (Am_Slot_Key key : root.Get_Part_Keys()) {
        const Am_Object part = root.Get_Part(key);
        if (!part.Valid() || !FeatureShown(p, key))
            continue;
        if (CDbRecSet::Is(part)) {
            const CDbRecSet set(part);
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                Walk(set.GetRecord(r), std::to_string(key) + "#" + std::to_string(r), r, shapes, out);
        } else {
            Walk(part, std::to_string(key), 0, shapes, out);
        }
    }
    return out;
}

// The field at `path` in another document of the same shape.
Am_Object FieldAt(CTavikDoc& doc, const std::string& path) { return ObjectAtPath(doc, path); }

class ReferenceNone : public ::testing::TestWithParam<Preset>, protected PresetSession {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
};

TEST_P(ReferenceNone, AnEmptyEntryIsSavedAsNoneOrRefusedByName)
{
    const Preset& p = GetParam();
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const std::vector<EmptyEntry> cases = EmptyEntries(doc, p);
    // Only the plainest portable, with none of the features that point at
    // records, offers none.
    EXPECT_EQ(cases.empty(), p.Portable() && !p.oneTouch && !p.msgStatus && !p.ltrPers && !p.zuvCnv && !p.pilvan &&
                                 !p.dtmf);
    const std::string out = folder.File("out.cpg");
    // What a save with no edit says (a notice some models give on every
    // save); a case's messages are those beyond it.
    boxes.shown.clear();
    ASSERT_TRUE(doc.OnSaveDocument(out.c_str()));
    std::set<std::string> always;
    for (const auto& shown : boxes.shown)
        always.insert(shown.text);
    auto said = [&] {
        std::vector<std::string> texts;
        for (const auto& shown : boxes.shown)
            if (!always.count(shown.text))
                texts.push_back(shown.text);
        return texts;
    };

    const std::regex ourFunction("[Pp]ack|[Uu]npack|функци|#[0-9]");
    for (const EmptyEntry& c : cases) {
        SCOPED_TRACE(c.path);
        doc.MakeContextCurrent();
        const int before = udFieldChoiceIndex(c.field);
        const UdWriteResult chosen = udWriteFieldChoice(c.field, c.emptyChoice);
        if (chosen.IsRefused()) {
            // The window itself turns the empty entry down, with its reason.
            EXPECT_FALSE(chosen.message.empty());
            continue;
        }
        boxes.shown.clear();
        std::remove(out.c_str());
        const bool saved = doc.OnSaveDocument(out.c_str());
        const std::vector<std::string> texts = said();
        if (!saved) {
            ASSERT_EQ(texts.size(), 1u) << (texts.empty() ? "" : texts.back());
            const std::string& text = texts.front();
            EXPECT_FALSE(std::regex_search(text, ourFunction)) << text;
            EXPECT_NE(text.find("«"), std::string::npos) << text;
            if (c.record > 0) {
                // The record as the tree names it (its set and number).
                const std::string record = TavikRecordName(c.field.Get_Owner());
                if (record.empty()) {
                    EXPECT_NE(text.find("запись " + std::to_string(c.record)), std::string::npos) << text;
                } else {
                    EXPECT_NE(text.find(record), std::string::npos) << text;
                    EXPECT_NE(record.find(" " + std::to_string(c.record)), std::string::npos) << record;
                }
            }
        } else {
            EXPECT_TRUE(texts.empty()) << texts.front();
            CTavikDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(out.c_str()));
            const Am_Object again = FieldAt(reopened, c.path);
            ASSERT_TRUE(again.Valid());
            EXPECT_EQ(udFieldChoiceIndex(again), c.emptyChoice) << "saved as another entry";
        }
        doc.MakeContextCurrent();
        ASSERT_FALSE(udWriteFieldChoice(c.field, before).IsRefused());
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, ReferenceNone, ::testing::ValuesIn(PresetsToCheck()),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
