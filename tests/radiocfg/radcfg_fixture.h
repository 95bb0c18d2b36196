// Test fixture of the radio configuration: a database for one radio model
// (model properties, radio information, the radio configuration with its
// constraints) made current, with small stand-ins for the zones and the
// option-board records.
#pragma once

#include "common/doc_state.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "radiocfg/radcfg_db.h"
#include "radiocfg/radcfg_formulas.h"
#include "platform/db/db.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace radcfgtest {

// An unpacked entry of numeric fields (key, byte, msb, bits) over raw bytes.
struct TestEntry {
    struct Field {
        unsigned key, byte, msb, bits;
    };
    TestEntry(std::initializer_list<Field> fields, std::string raw) : layout(std::make_unique<CcgEntryLayout>())
    {
        for (const Field& f : fields)
            layout->AddField(f.key, new CcgNumFieldLayout(f.byte, f.bits, f.msb));
        entry = std::make_unique<CcgUpEntry>(layout.get(), std::move(raw), 1, 1);
    }
    std::unique_ptr<CcgEntryLayout> layout;
    std::unique_ptr<CcgUpEntry> entry;
};

// The values an unpack function gives for field `cgKeys` of the entry, or
// nothing when it refuses.
inline std::optional<Am_Value_List> RunUnpack(CudcUnpackFn fn, const TestEntry& e, std::vector<unsigned> cgKeys,
                                              Am_Slot_Key dbKey, CudcXchgParam param = 0)
{
    const cgDbXchgTransform xform(std::move(cgKeys), {dbKey}, fn, nullptr, "unpack", "pack", param);
    Am_Value_List list = fn(nullptr, e.entry.get(), &xform, 0, nullptr, 0);
    if (list.Length() == 0)
        return std::nullopt;
    return list;
}

// The values a pack function gives for field dbKey of the object, or nothing.
inline std::optional<Am_Value_List> RunPack(CudcPackFn fn, const Am_Object& object, Am_Slot_Key dbKey,
                                            std::vector<unsigned> cgKeys = {9999}, CudcXchgParam param = 0)
{
    const cgDbXchgTransform xform(std::move(cgKeys), {dbKey}, nullptr, fn, "unpack", "pack", param);
    Am_Value_List list = fn(&xform, object, Am_Object(), nullptr, 0);
    if (list.Length() == 0)
        return std::nullopt;
    return list;
}

// The model of a test: the capability fields the object and its formulas
// read, and the model-properties indexes that go with them.
struct Model {
    int portable = 1;
    int ergoType = 1;       // 0 Plain .. 3 Main, 4 no control head
    int displayType = 1;    // 0 none
    int ltr = 0;
    int fixedZone = 0;
    int maxCnvPers = 16;
    int version = 1;        // 1: 32-byte entry, 2: 50 bytes, 3: 64 bytes
    int cnvKnob = 0;        // 2 or 4: a home-channel button on portables
    int minPower = 1;
    int maxPower = 45;
};

class RadCfgDbTest : public ::testing::Test {
protected:
    void TearDown() override { Release(); }

    void Release()
    {
        if (root.Valid())
            root.Destroy();
        root = Am_Object();
        SetCurrentModelCaps(nullptr);
        SetCurrentDocState(nullptr);
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
    }

    // Builds the database of the model; zones > 0 adds that many zones of
    // `channels` channels each before the home-revert set-up.
    void Build(const Model& m, int zones = 0, int channels = 3)
    {
        Release();
        caps = ModelCaps();
        caps.portable = static_cast<std::uint8_t>(m.portable);
        caps.ergoType = m.ergoType;
        caps.displayType = m.displayType;
        caps.ltrCapable = static_cast<std::uint8_t>(m.ltr);
        caps.fixedZoneCapable = m.fixedZone;
        caps.maxCnvPers = m.maxCnvPers;
        caps.origCpVer = static_cast<std::uint8_t>(m.version);
        caps.cnvKnobCode = static_cast<std::uint8_t>(m.cnvKnob);
        caps.emerMode = 3;
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
        ctx.MakeCurrent();
        root = qelValueHolder.Create("root");
        SetDbRoot(root);
        root.Add_Part(MDF_PART, DefineMdfDb());
        root.Add_Part(RADINFO_PART, DefineRadInfoDb());
        Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, m.ergoType + 1);
        Mdf(MDF_DISPLAY).Set(SLOT_LIST_INDEX, m.displayType + 1);
        Mdf(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, m.portable ? 2 : 1);
        root.Get_Part(RADINFO_PART).Get_Object(RADINFO_MIN_TX_POWER).Set(SLOT_VALUE, m.minPower);
        root.Get_Part(RADINFO_PART).Get_Object(RADINFO_MAX_TX_POWER).Set(SLOT_VALUE, m.maxPower);
        if (zones > 0)
            AddZones(zones, channels);
        RegisterRadCfgSlotKeys(0, 0);
        root.Add_Part(RADCFG_OBJ, DefineRadCfgDb());
        SetupRadCfgConstraints();
        SetupRadCfgZoneRecRefSyncs();
    }

    // Zone records with an alias (5403) and a channel set (5401) whose
    // records have an alias (5406).
    void AddZones(int zones, int channels)
    {
        Am_Object channel = qelValueHolder.Create("channel");
        channel.Add_Part(5406, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string("--------------"))));
        Am_Object zone = qelValueHolder.Create("zone");
        zone.Add_Part(5403, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string("--------------"))));
        zone.Add_Part(5401, CDbRecSet::Make(0, 99, channel));
        CDbRecSet set = CDbRecSet::Make(0, 99, zone);
        root.Add_Part(5400, set);
        set.AddRecordsAtEnd(zones);
        for (int z = 1; z <= zones; ++z) {
            const Am_Object rec = set.GetRecord(z);
            rec.Get_Object(5403).Set(SLOT_VALUE, Am_Value("Зона " + std::to_string(z)));
            const CDbRecSet chans(rec.Get_Object(5401));
            chans.AddRecordsAtEnd(channels);
            for (int c = 1; c <= channels; ++c)
                chans.GetRecord(c).Get_Object(5406).Set(SLOT_VALUE,
                                                        Am_Value("К" + std::to_string(z) + "-" + std::to_string(c)));
        }
    }

    Am_Object Mdf(Am_Slot_Key key) const { return root.Get_Part(MDF_PART).Get_Object(key); }
    Am_Object Field(Am_Slot_Key key) const { return root.Get_Part(RADCFG_OBJ).Get_Object(key); }
    Am_Value Value(Am_Slot_Key key) const { return Field(key).Get(SLOT_VALUE); }
    int Index(Am_Slot_Key key) const { return Field(key).Get(SLOT_LIST_INDEX).AsInt(); }
    bool Applies(Am_Slot_Key key) const { return Field(key).Get(SLOT_APPLICABLE).AsBool(); }
    bool Valid(Am_Slot_Key key) const { return Field(key).Get(SLOT_VALID).AsBool(); }
    std::vector<std::string> Choices(Am_Slot_Key key) const
    {
        std::vector<std::string> out;
        for (const Am_Value& v : CDbListInfo(Field(key)).GetChoices().Items())
            out.push_back(v.AsString());
        return out;
    }
    bool Select(Am_Slot_Key key, const std::string& text) const
    {
        const CDbListInfo list(Field(key));
        const int i = list.GetIndexForValue(Am_Value(text));
        return i > 0 && list.SetIndex(i);
    }

    ModelCaps caps;
    TavikDocState state;
    CDbDocumentContext ctx;
    Am_Object root;
    win::ScopedRecordingMessageBoxes boxes;
};

} // namespace radcfgtest
