// Test fixture: a database with the zones and channels and what their
// formulas read: the model properties, the conventional personalities, and
// JX personalities with their talk groups (a small stand-in of part 5100:
// each personality holds a group set 5133 of group aliases 5134). The
// zones' references and formulas are set up the way the document's
// constraint phase does.
#pragma once

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "conventional/conventional.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_fill.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace perasgnmt_test {

// What a test may vary. The length of groups is also the number of JX personalities: {3, 4, 2}
// makes three. It needs at least one entry, because the set is created with one record and only
// the rest is added.
struct Shape {
    bool display = true;
    bool jx = true;
    int cnvPers = 48;
    std::vector<int> groups = {3, 4, 2};   // groups of each JX personality
};

// Build puts the database together and must run before the helpers are used. Zones, channels,
// personalities and groups are all numbered from 1 in them.
class ZoneDb : public ::testing::Test {
public:
    void Build(const Shape& shape = Shape())
    {
        RegisterMdfStrings();
        RegisterDbAssemblyStrings();
        caps.portable = 1;
        caps.ergoType = 1;
        caps.displayType = shape.display ? 1 : 0;
        caps.ltrCapable = shape.jx ? 1 : 0;
        caps.maxCnvPers = shape.cnvPers;
        caps.maxLtrPers = 15;
        ctx.MakeCurrent();
        // The capabilities and the state are handed over by address and live in the fixture, which
        // is why TearDown has to clear them.
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
        root = qelValueHolder.Create("root");
        SetDbRoot(root);
        root.Add_Part(MDF_PART, DefineMdfDb());
        Mdf(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(shape.display ? 2 : 1));
        Mdf(MDF_LTR_CAPABLE).Set(SLOT_VALUE, Am_Value(shape.jx));
        root.Add_Part(CNVPER_RECSET, DefineCnvPerDb());
        CDbRecSet cnv(root.Get_Part(CNVPER_RECSET));
        // The limit is raised before records are added, and only the shortfall against the records
        // already there is added, so the set ends with exactly the number asked for.
        cnv.SetMaxRecords(shape.cnvPers);
        if (shape.cnvPers > cnv.GetNumberOfRecords())
            cnv.AddRecordsAtEnd(shape.cnvPers - cnv.GetNumberOfRecords());

        // Prototypes from the inside out: a group with a dashed alias, then a personality holding
        // an empty set of up to 16 such groups. The sets below create their records from them.
        Am_Object group = qelValueHolder.Create("group");
        group.Add_Part(5134, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(Am_String("--------------"))));
        Am_Object personality = qelValueHolder.Create("jx");
        personality.Add_Part(5133, CDbRecSet::Make(0, 16, group));
        root.Add_Part(5100, CDbRecSet::Make(1, 15, personality));
        const CDbRecSet jx(root.Get_Part(5100));
        jx.AddRecordsAtEnd(static_cast<int>(shape.groups.size()) - 1);
        for (std::size_t p = 0; p < shape.groups.size(); ++p) {
            const CDbRecSet groups = Groups(static_cast<int>(p) + 1);
            // The group set starts empty, so the full count is added here, whereas the
            // personalities above needed one less. The aliases name both numbers: the last group
            // of the second personality is "JX2 G4".
            groups.AddRecordsAtEnd(shape.groups[p]);
            for (int g = 1; g <= shape.groups[p]; ++g)
                groups.GetRecord(g).Get_Object(5134).Set(
                    SLOT_VALUE, Am_Value(Am_String("JX" + std::to_string(p + 1) + " G" + std::to_string(g))));
        }

        RegisterPerAsgnmtSlotKeys(0, 0);
        root.Add_Part(PERASGNMT_ZONE_RECSET, DefinePerAsgnmtDb());
        // The references and formulas come last, when the zones and the personalities and groups
        // they read are all in place.
        SetupPerAsgnmtRecRefSyncs();
        SetupPerAsgnmtConstraints();
        zones = CDbRecSet(root.Get_Part(PERASGNMT_ZONE_RECSET));
    }
    // The global pointers are cleared before the root is destroyed and before the members they
    // point to go away. A test that never called Build has no valid root to destroy.
    void TearDown() override
    {
        SetCurrentDocState(nullptr);
        SetCurrentModelCaps(nullptr);
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
        if (root.Valid())
            root.Destroy();
    }

    Am_Object Mdf(Am_Slot_Key key) const { return root.Get_Part(MDF_PART).Get_Object(key); }
    CDbRecSet Groups(int jx) const
    {
        return CDbRecSet(CDbRecSet(root.Get_Part(5100)).GetRecord(jx).Get_Object(5133));
    }
    Am_Object Zone(int z) const { return zones.GetRecord(z); }
    CDbRecSet Channels(int z) const { return PerAsgnmtChannels(Zone(z)); }
    int ChannelCount(int z) const { return Channels(z).GetNumberOfRecords(); }
    Am_Object Channel(int z, int c) const { return Channels(z).GetRecord(c); }
    Am_Object ZF(int z, Am_Slot_Key key) const { return Zone(z).Get_Object(key); }
    Am_Object CF(int z, int c, Am_Slot_Key key) const { return Channel(z, c).Get_Object(key); }
    std::string Text(const Am_Object& field) const { return field.Get(SLOT_VALUE).AsString(); }
    int Index(const Am_Object& field) const { return field.Get(SLOT_LIST_INDEX).AsInt(); }
    int Int(const Am_Object& field) const { return field.Get(SLOT_VALUE).AsInt(); }
    // The type is chosen by its position in the list, not by a value.
    void SetZoneType(int z, int type) const { ZF(z, PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(type)); }
    // "personality/group" of every channel of the zone ("Конвенциональн-3/-",
    // "Транкинг JX-2/3").
    std::vector<std::string> Describe(int z) const
    {
        // A group that does not apply is shown as a dash instead of its text, since the field may
        // still hold one. A test can thus compare a whole zone with a list of short strings.
        std::vector<std::string> out;
        for (int c = 1; c <= ChannelCount(z); ++c) {
            const Am_Object group = CF(z, c, PERASGNMT_CHAN_GROUP);
            const bool applies = group.Get(SLOT_APPLICABLE).AsBool();
            out.push_back(Text(CF(z, c, PERASGNMT_CHAN_PER)) + "/" + (applies ? Text(group) : std::string("-")));
        }
        return out;
    }

    CDbDocumentContext ctx;
    ModelCaps caps;
    TavikDocState state;
    Am_Object root;
    CDbRecSet zones;
    win::ScopedRecordingMessageBoxes boxes;
};

} // namespace perasgnmt_test
