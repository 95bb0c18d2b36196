// Small databases built in code for the summary tests: a root with the
// parts the summary reads, each field a value holder with its value, list
// index, applicability and validity.
#pragma once

#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/db/db.h"
#include "platform/win/codepage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace reporttest {

struct FieldDef {
    Am_Slot_Key key;
    Am_Value value;
    int index = 1;
};

inline Am_Object Field(const Am_Value& value, int index = 1, bool applies = true)
{
    return qelValueHolder.Create()
        .Set(SLOT_VALUE, value)
        .Set(SLOT_LIST_INDEX, index)
        .Set(SLOT_APPLICABLE, applies ? 1 : 0)
        .Set(SLOT_VALID, true);
}

inline Am_Object Holder(std::initializer_list<FieldDef> fields)
{
    Am_Object object = qelValueHolder.Create();
    for (const FieldDef& f : fields)
        object.Add_Part(f.key, Field(f.value, f.index));
    return object;
}

// A record set of `count` records of the prototype under key of owner (the
// records of a prototype's set are the least each instance holds).
inline CDbRecSet AddSet(const Am_Object& owner, Am_Slot_Key key, const Am_Object& prototype, int count)
{
    CDbRecSet set = CDbRecSet::Make(count, 1000, prototype);
    owner.Add_Part(key, set);
    return set;
}
// Empties a record set.
inline void Clear(const CDbRecSet& set)
{
    set.SetMinRecords(0);
    if (set.GetNumberOfRecords() > 0)
        set.DeleteRecords(1, set.GetNumberOfRecords());
}

inline Am_Object Rec(const CDbRecSet& set, int n) { return set.GetRecord(n); }

// Sets a field of a record or object: value, and the list index when given.
inline void Put(const Am_Object& object, Am_Slot_Key key, const Am_Value& value, int index = 0)
{
    const Am_Object f = object.Get_Part(key);
    ASSERT_TRUE(f.Valid()) << key;
    f.Set(SLOT_VALUE, value);
    if (index > 0)
        f.Set(SLOT_LIST_INDEX, index);
}
inline void NotApplicable(const Am_Object& object, Am_Slot_Key key) { object.Get_Part(key).Set(SLOT_APPLICABLE, 0); }

inline Am_Object CnvPerPrototype()
{
    return Holder({{4207, "КАНАЛ"},     {4216, 450.125},     {4217, 455.5},   {4208, "CSQ"},  {4212, "CSQ"},
                   {4210, "XZ"},        {4214, "XZ"},        {4209, 67.0},    {4213, 67.0},   {4211, "023"},
                   {4215, "023"},       {4244, "12.5"},      {4218, false},   {4219, false},  {4223, "Высок."},
                   {4242, "Выкл."},     {4239, "Выкл.", 1},  {4240, "Выкл.", 1}});
}

inline Am_Object LtrPerPrototype(int groups)
{
    Am_Object proto = Holder({{5101, "1", 1},       {5102, 1},           {5107, true},  {5112, "Выкл.", 1},
                              {5115, "Выкл.", 1},    {5119, "Нет", 1},    {5121, "Нет", 1}});
    Am_Object group = Holder({{5134, "ГРУППА"}, {5135, 1}, {5136, 10}, {5139, 5}, {5143, true}, {5144, false},
                              {5146, true}, {5152, false}});
    AddSet(proto, 5133, group, groups);
    return proto;
}

inline Am_Object SitePrototype()
{
    Am_Object proto = qelValueHolder.Create();
    AddSet(proto, 5301, Holder({{5316, true}, {5317, "25"}, {5323, "Полное расширение"}}), 20);
    return proto;
}

inline Am_Object ZuvSystemPrototype()
{
    return Holder({{6507, 0x1111L}, {6508, 0x111L}, {6502, "Начало"}, {6509, true}, {6517, false}, {6518, "Нет", 1}});
}

// A zone prototype with `channels` channels.
inline Am_Object ZonePrototype(int channels)
{
    Am_Object proto = Holder({{5403, "ЗОНА"}, {5404, "Конвенциональн.", 1}, {5405, "Транкинг JX-1", 1}});
    // The channel's display list and its reference ("Нет", then one entry
    // per personality): personality 1.
    AddSet(proto, 5401, Holder({{5407, "Конвенциональн-1", 1}, {5408, "Конвенциональн-1", 2}}), channels);
    return proto;
}

// Portable button fields first .. first + 14 (or the mobile lists), each
// with a function text.
inline Am_Object Buttons(std::initializer_list<std::pair<Am_Slot_Key, Am_Slot_Key>> ranges)
{
    Am_Object object = qelValueHolder.Create();
    for (const auto& [from, to] : ranges)
        for (Am_Slot_Key k = from; k <= to; ++k)
            object.Add_Part(k, Field("Функция " + std::to_string(k)));
    return object;
}

// The database root in use for the test's lifetime, with the capabilities.
class SummaryDb : public ::testing::Test {
public:
    void SetUp() override
    {
        scoped.reset();
        root = qelValueHolder.Create("root");
        SetDbRoot(root);
        caps.portable = 1;
        caps.ltrCapable = 0;
        caps.ergoType = 0;
        caps.regionId = 0;
        scoped = std::make_unique<ScopedCurrentModelCaps>(caps);
    }
    void TearDown() override
    {
        scoped.reset();
        SetDbRoot(Am_Object());
    }
    void AddRadInfo(const std::string& serial, const std::string& firmware, const std::string& model)
    {
        root.Add_Part(6301, Holder({{6302, serial}, {6352, firmware}, {6303, model}}));
    }

    Am_Object root;
    ModelCaps caps;
    std::unique_ptr<ScopedCurrentModelCaps> scoped;
};

// The text (cp1251) with LF line ends, after checking that every line end
// is CR LF and that there is no tab.
inline std::string Readable(const std::string& text)
{
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_NE(text[i], '\t') << "tab at " << i;
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
            continue;
        }
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
        }
        lf.push_back(text[i]);
    }
    return lf;
}

} // namespace reporttest
