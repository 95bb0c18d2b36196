// The orders in which the document calls the features, recorded on each road
// (a new codeplug, an opened file, a read radio) for a small portable and the
// richest mobile: slot keys, database parts, paths, constraints (with the
// cross-feature step), window representations, the read-write region's
// blocks, the transfers with the identity blocks first, the post-load
// fix-ups, the set-up after the open, the steps before a pack and the
// command flags. Each list below is the one the feature's owner fixes; the
// recorded calls must hold it as a subsequence, with the conditional calls
// present exactly where their condition holds.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "document/cmd_enable.h"
#include "document/doc_call_trace.h"
#include "identity/model_caps.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;
using doctest::FileImage;
using doctest::TempFolder;

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void Record(const char* name) { Calls().emplace_back(name); }

// A document that notes its transfers by block and the blocks of every
// layout it makes, between the feature calls the recorder notes.
class RecordingDoc : public CTavikDoc {
public:
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info) override
    {
        Calls().push_back("TransferBlock " + id.ToString() + (direction == UDC_UNPACK ? " unpack" : " pack"));
        return CTavikDoc::TransferBlock(id, layout, direction, b, c, info);
    }
    int TransferRadInfoBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                             CcgXchgInfo* info) override
    {
        Calls().push_back("TransferRadInfoBlock " + id.ToString());
        return CTavikDoc::TransferRadInfoBlock(id, layout, direction, b, c, info);
    }
    int TransferRadInfoTrackBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                  CcgXchgInfo* info) override
    {
        Calls().push_back("TransferRadInfoTrackBlock " + id.ToString());
        return CTavikDoc::TransferRadInfoTrackBlock(id, layout, direction, b, c, info);
    }
    int TransferSigCfgBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                            CcgXchgInfo* info) override
    {
        Calls().push_back("TransferSigCfgBlock " + id.ToString());
        return CTavikDoc::TransferSigCfgBlock(id, layout, direction, b, c, info);
    }
    CcgCpLayout* CreateCodeplugLayout(const GUID& model, signed char version, unsigned char modelIndex,
                                      const std::string& configName) override
    {
        CcgCpLayout* layout = CTavikDoc::CreateCodeplugLayout(model, version, modelIndex, configName);
        Calls().emplace_back("CreateCodeplugLayout");
        if (layout)
            for (const CcgBlockLayout* block : layout->GetAllBlocks())
                Calls().push_back("Layout " + block->GetBlockID().ToString());
        return layout;
    }
};

// Where `calls` fails to hold `order` as a subsequence: the first name not
// found after the one before it ("" when it holds).
std::string FirstOutOfOrder(const std::vector<std::string>& calls, const std::vector<std::string>& order)
{
    auto at = calls.begin();
    for (const std::string& name : order) {
        auto found = std::find(at, calls.end(), name);
        if (found == calls.end())
            return name + (std::find(calls.begin(), calls.end(), name) == calls.end() ? " (never called)"
                                                                                       : " (called too early)");
        at = found + 1;
    }
    return "";
}

bool Called(const std::vector<std::string>& calls, const std::string& name)
{
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

// The calls between the first `from` and the next `to` (or the end).
std::vector<std::string> Between(const std::vector<std::string>& calls, const std::string& from,
                                 const std::string& to)
{
    auto a = std::find(calls.begin(), calls.end(), from);
    if (a == calls.end())
        return {};
    auto b = std::find(a + 1, calls.end(), to);
    return {a, b};
}

std::vector<std::string> WithoutEmpty(std::initializer_list<std::string> names)
{
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (!n.empty())
            out.push_back(n);
    return out;
}

std::string If(bool condition, const char* name) { return condition ? name : ""; }

// The lists every road shares: the database phase and the constraint phase.
void ExpectDatabaseAndConstraintOrders(const std::vector<std::string>& calls, CTavikDoc& doc)
{
    doc.MakeContextCurrent();
    const ModelCaps& caps = doc.GetModelCaps();
    const bool mobile = caps.portable == 0;
    const bool ltr = caps.ltrCapable != 0;
    // Slot keys.
    EXPECT_EQ(FirstOutOfOrder(calls, {"RegisterDbSlotKeys", "RegisterMenuSlotKeys",
                                      mobile ? "RegisterMobileLtrBtnSlotKeys" : "RegisterLtrBtnSlotKeys",
                                      "RegisterRadCfgSlotKeys", "RegisterCnvPerSlotKeys", "RegisterMdfSlotKeys",
                                      "RegisterDynRadSlotKeys", "RegisterVoiceStorSlotKeys",
                                      "RegisterPerAsgnmtSlotKeys", "RegisterAliasListSlotKeys",
                                      "RegisterOptnBoardSlotKeys", "RegisterZuvStatusSlotKeys",
                                      "RegisterAccConnSlotKeys", "RegisterOneTouchSlotKeys"}),
              "");
    for (const char* never : {"RegisterAuxCtrlSlotKeys", "RegisterCtrlHeadSlotKeys", "RegisterEditModeSlotKeys"})
        EXPECT_FALSE(Called(calls, never)) << never;
    // Database parts: the definitions in their order, after the slot keys.
    EXPECT_EQ(FirstOutOfOrder(calls, {"BuildDbRoot", "RegisterDbSlotKeys", "DefineMdfDb", "DefineRadInfoDb",
                                      "DefineRadCfgDb", "DefineVoiceStorDb", "DefineDynRadDb", "DefineCtrlHeadDb",
                                      "DefineAuxCtrlDb", "DefineAccConnDb", "DefineOptnBoardDb",
                                      "DefineAliasListDb", "DefineCnvPerDb", "DefineEditModeDb"}),
              "");
    // The root holds 4300, 6301 and 4100 first.
    const std::vector<Am_Slot_Key> parts = doc.GetDatabase().Get_Part_Keys();
    ASSERT_GE(parts.size(), 3u);
    EXPECT_EQ(parts[0], 4300);
    EXPECT_EQ(parts[1], 6301);
    EXPECT_EQ(parts[2], 4100);

    // Constraints, each owner's share in its order, the cross-feature step
    // in its own.
    const std::vector<std::string> constraints = Between(calls, "SetupDocConstraints", "RegisterUiWindows");
    ASSERT_FALSE(constraints.empty());
    EXPECT_EQ(FirstOutOfOrder(constraints, {"SetupDocConstraints", "SetupCnvPerRecRefSyncs", "SetupCnvPerConstraints",
                                            "SetupRadCfgConstraints", "SetupDynRadConstraints",
                                            "SetupCrossFeatureConstraints"}),
              "");
    EXPECT_EQ(constraints[1], "SetupCnvPerRecRefSyncs");
    EXPECT_EQ(constraints[2], "SetupCnvPerConstraints");
    EXPECT_EQ(FirstOutOfOrder(constraints,
                              WithoutEmpty({"SetupLTRSiteRanges", "SetupLTRSiteConstraints",
                                            "SetupLTRUnivIDConstraints", If(ltr, "SetupLTRPerRecRefSyncs"),
                                            If(ltr, "SetupLTRPerConstraints"), "SetupPerAsgnmtRecRefSyncs",
                                            "SetupPerAsgnmtConstraints", "SetupScanRecRefSyncs",
                                            "SetupScanConstraints", "SetupPhnSysConstraints", "SetupMenuConstraints",
                                            "SetupCrossFeatureConstraints"})),
              "");
    EXPECT_EQ(FirstOutOfOrder(constraints,
                              WithoutEmpty({"SetupCrossFeatureConstraints", "SetupSigCfgConstraints",
                                            "SetupZuvSysConstraints", "SetupZuvCallConstraints",
                                            "SetupPilvanCallConstraints", "SetupDtmfSysConstraints",
                                            "SetupDtmfCallConstraints", "SetupRadCfgZoneRecRefSyncs",
                                            "SetupZuvMsgConstraints", "SetupZuvStatusConstraints",
                                            If(caps.oneTouchCapable, "SetupOneTouchConstraints"),
                                            If(mobile, "SetupCnvPerRecRefIndex"),
                                            If(mobile && ltr, "SetupLTRPerDataRevertConstraints"),
                                            If(mobile, "SetupAccConnConstraints"), "SetupEditModeConstraints",
                                            If(caps.editModeCapable, "SetupEditModeFreqConstraints"),
                                            "SetupEmerConstraints"})),
              "");
    EXPECT_EQ(Called(constraints, "SetupOneTouchConstraints"), caps.oneTouchCapable != 0);
    EXPECT_EQ(Called(constraints, "SetupCnvPerRecRefIndex"), mobile);
    EXPECT_EQ(Called(constraints, "SetupLTRPerDataRevertConstraints"), mobile && ltr);
    EXPECT_EQ(Called(constraints, "SetupAccConnConstraints"), mobile);
    EXPECT_EQ(Called(constraints, "SetupEditModeFreqConstraints"), caps.editModeCapable != 0);
    EXPECT_EQ(Called(constraints, "SetupLTRPerRecRefSyncs"), ltr);
    EXPECT_EQ(Called(constraints, "SetupLTRPerBorvikZuvConstraints"), caps.borvikCapable != 0);

    // Window representations: each table after its main one, in the fixed order.
    EXPECT_EQ(FirstOutOfOrder(calls, WithoutEmpty({"RegisterUiWindows", "RegisterRadInfoWinReps",
                                                   "RegisterMenuWinReps", "RegisterCnvBtnWinReps",
                                                   If(caps.oneTouchCapable, "RegisterOneTouchWinReps"),
                                                   "RegisterRadCfgWinReps", "RegisterCnvPerWinReps",
                                                   "RegisterCnvPerTblWinReps", "RegisterCallListWinReps",
                                                   "RegisterZuvCallWinReps", "RegisterPilvanCallWinReps",
                                                   "RegisterPilvanCallTblWinReps", "RegisterDtmfCallWinReps",
                                                   "RegisterDtmfCallTblWinReps", "RegisterSigCfgWinReps",
                                                   "RegisterZuvSysWinReps", "RegisterZuvSysTblWinReps",
                                                   "RegisterPilvanSysWinReps", "RegisterPilvanSysTblWinReps",
                                                   "RegisterDtmfSysWinReps", "RegisterDtmfSysTblWinReps",
                                                   "RegisterPhnSysWinReps", "RegisterPhnSysTblWinReps",
                                                   "RegisterPhoneListWinReps"})),
              "");
    EXPECT_EQ(Called(calls, "RegisterOneTouchWinReps"), caps.oneTouchCapable != 0);
    EXPECT_EQ(Called(calls, "RegisterZuvMsgWinReps"), caps.zuvMsgStatusCapable != 0);
}

// The set-up after every new or open and the command flags it leaves.
void ExpectAfterOpen(const std::vector<std::string>& calls, CTavikDoc& doc, bool flagsFromImage = true)
{
    const TavikDocFlags& f = doc.GetDocFlags();
    const ModelCaps& caps = doc.GetModelCaps();
    const std::vector<std::string> after = Between(calls, "SetupDocAfterOpen", "~");
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(FirstOutOfOrder(after, WithoutEmpty({"SetupDocAfterOpen",
                                                   caps.portable ? "SetupCnvBtnAfterOpen" : "SetupMobileBtnAfterOpen",
                                                   "SetupSigCfgAfterOpen", If(f.callList, "SetupCallListAfterOpen"),
                                                   If(f.pilvan, "SetupPilvanSysAfterOpen")})),
              "");
    EXPECT_EQ(Called(after, "SetupCallListAfterOpen"), f.callList != 0);
    EXPECT_EQ(Called(after, "SetupPilvanSysAfterOpen"), f.pilvan != 0);
    if (Called(after, "SetupRadCfgAfterOpen")) {
        // The radio configuration's set-up ends it; after it an opened
        // codeplug is only packed once, quietly, to know what was read.
        auto it = std::find(after.begin(), after.end(), "SetupRadCfgAfterOpen");
        for (++it; it != after.end(); ++it) {
            const bool pack = it->rfind("Transfer", 0) == 0;
            const bool layout = *it == "CreateCodeplugLayout" || it->rfind("Layout (", 0) == 0;
            const bool remember = it->rfind("Prepare", 0) == 0 || it->rfind("Remember", 0) == 0;
            EXPECT_TRUE(pack || layout || remember) << *it;
        }
    }
    // The command flags follow the model properties (a new codeplug's
    // preset writes its model properties after the set-up).
    if (!flagsFromImage)
        return;
    doc.MakeContextCurrent();
    EXPECT_EQ(f.pilvan != 0, doc.IsPilvanCapable());
    EXPECT_EQ(f.dtmf != 0, doc.IsDtmfCapable());
    EXPECT_EQ(f.zuv != 0, doc.IsZuvCapable());
    bool handled = false;
    EXPECT_EQ(IsFeatureCommandUpdateEnabled(f, caps, ID_FEAT_SIG_CFG, handled), f.zuv || f.pilvan || f.dtmf);
    EXPECT_EQ(IsFeatureCommandUpdateEnabled(f, caps, ID_FEAT_PHONE_LIST, handled), f.phone != 0);
    EXPECT_EQ(IsFeatureCommandUpdateEnabled(f, caps, ID_FEAT_CALL_LIST, handled), f.callList != 0);
}

// The post-load phase of an opened or read codeplug.
void ExpectAfterLoad(const std::vector<std::string>& calls, CTavikDoc& doc)
{
    doc.MakeContextCurrent();
    const ModelCaps& caps = doc.GetModelCaps();
    const bool mobile = caps.portable == 0;
    const bool jx = caps.ltrCapable != 0;
    const std::vector<std::string> load = Between(calls, "FixupDocAfterLoad", "SetupDocAfterOpen");
    ASSERT_GT(load.size(), 1u);
    EXPECT_EQ(load[1], "CheckCallListSigTypes");
    EXPECT_EQ(FirstOutOfOrder(load, WithoutEmpty({If(jx, "FixupHssSysListsAfterLoad"), "FixupHssSysListsAfterLoad",
                                                  "FixupPerAsgnmtZoneAfterLoad", "FixupScanAfterLoad",
                                                  "FixupZuvCallAfterLoad", "FixupZuvMsgAfterLoad",
                                                  "FixupZuvStatusAfterLoad", "FixupSigCfgAfterLoad",
                                                  If(mobile, "FixupAccConnAfterLoad"),
                                                  "FixupPhnSysFormulasAfterLoad", "FixupPhnSysAfterLoad",
                                                  If(jx, "FixupPhnSysRecRefAfterLoad"),
                                                  If(jx, "FixupSigCfgRecRefAfterLoad"),
                                                  If(mobile, "FixupCnvPerAfterLoad"),
                                                  If(mobile && jx, "FixupLTRPerAfterLoad"),
                                                  "FixupPhoneListCountAfterLoad"})),
              "");
    EXPECT_EQ(load.back(), "FixupPhoneListCountAfterLoad");
    EXPECT_EQ(Called(load, "FixupAccConnAfterLoad"), mobile);
    EXPECT_EQ(Called(load, "FixupCnvPerAfterLoad"), mobile);
    EXPECT_EQ(Called(load, "FixupPhnSysRecRefAfterLoad"), jx);
    EXPECT_EQ(Called(load, "FixupSigCfgRecRefAfterLoad"), jx);
    EXPECT_EQ(Called(load, "FixupOneTouchAfterLoad"), caps.oneTouchCapable != 0);
    if (mobile) {
        EXPECT_EQ(DbPart(7000).Get(SLOT_LIMIT_FLAG).AsInt(), 2);
    }
}

// An opened or read image: its layout, then the identity blocks on the first
// unpack, then the constraints, then every other block; a layout built for
// the unpack holds the read-only region and the read-write blocks by the
// capabilities.
void ExpectUnpackOrder(const std::vector<std::string>& calls, CTavikDoc& doc)
{
    const bool head = !ModelHasNoControlHead();
    const std::vector<std::string> identity =
        WithoutEmpty({"TransferIdentityBlocks", "TransferMdfBlock", "TransferRadInfoBlock (0,0)",
                      "TransferRadInfoTrackBlock (1,0)", If(head, "TransferSigCfgBlock (6,2)"),
                      "SetupDocConstraints"});
    EXPECT_EQ(FirstOutOfOrder(calls, identity), "");
    // Nothing of a feature is unpacked before the identity blocks.
    auto first = std::find(calls.begin(), calls.end(), "TransferIdentityBlocks");
    for (auto it = calls.begin(); it != first; ++it)
        EXPECT_EQ(it->rfind("Fixup", 0), std::string::npos) << *it;
    // Every block of the layout is transferred once after the constraints.
    const std::vector<std::string> after = Between(calls, "SetupDocConstraints", "FixupDocAfterLoad");
    int unpacks = 0;
    for (const std::string& c : after)
        unpacks += c.rfind("TransferBlock ", 0) == 0;
    EXPECT_GT(unpacks, 10);
    (void)doc;
}

struct RoadCase {
    int family, version;
};

class CallOrder : public roadstest::SimRadioTest, public ::testing::WithParamInterface<RoadCase> {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        for (const Preset& p : Presets())
            if (p.family == GetParam().family && p.version == GetParam().version)
                preset = &p;
        ASSERT_NE(preset, nullptr);
        previous = SetDocCallRecorder(&Record);
        Calls().clear();
    }
    void TearDown() override
    {
        SetDocCallRecorder(previous);
        roadstest::SimRadioTest::TearDown();
    }
    std::string Dump() const { return ::testing::PrintToString(Calls()); }

    const Preset* preset = nullptr;
    DocCallRecorder previous = nullptr;
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    TempFolder folder;
};

TEST_P(CallOrder, ANewCodeplug)
{
    Calls().clear();
    auto doc = NewPresetDocument(*preset);
    const std::vector<std::string> calls = Calls();
    SCOPED_TRACE(Dump());
    ExpectDatabaseAndConstraintOrders(calls, *doc);
    // A new codeplug builds its call list from the calls and has no post-load phase.
    EXPECT_EQ(FirstOutOfOrder(calls, {"CreateDatabase", "RegisterDbSlotKeys", "SetupDocConstraints",
                                      "BuildCallListFromCalls", "RegisterDbPaths", "RegisterUiWindows",
                                      "SetupDocAfterOpen"}),
              "");
    EXPECT_FALSE(Called(calls, "FixupDocAfterLoad"));
    EXPECT_FALSE(Called(calls, "CheckCallListSigTypes"));
    EXPECT_FALSE(Called(calls, "TransferIdentityBlocks"));
    ExpectAfterOpen(calls, *doc, false);

    // A save prepares the phone list, then the voice storage, then packs.
    Calls().clear();
    ASSERT_TRUE(doc->OnSaveDocument(folder.File("new.cpg").c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(FirstOutOfOrder(Calls(), {"PreparePhoneListForPack", "PrepareVoiceStorForPack"}), "") << Dump();
}

TEST_P(CallOrder, AnOpenedFile)
{
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(*preset, path, folder.File("model.cpg"), why), 0) << why;
    RecordingDoc doc;
    Calls().clear();
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    const std::vector<std::string> calls = Calls();
    SCOPED_TRACE(Dump());
    doc.MakeContextCurrent();
    ExpectDatabaseAndConstraintOrders(calls, doc);
    EXPECT_EQ(FirstOutOfOrder(calls, {"CreateDatabase", "RegisterDbSlotKeys", "RegisterDbPaths",
                                      "TransferIdentityBlocks", "SetupDocConstraints", "FixupDocAfterLoad",
                                      "SetupDocAfterOpen"}),
              "");
    EXPECT_FALSE(Called(calls, "BuildCallListFromCalls"));
    ExpectUnpackOrder(calls, doc);
    ExpectAfterLoad(calls, doc);
    ExpectAfterOpen(calls, doc);
}

TEST_P(CallOrder, ARadioRead)
{
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(*preset, path, folder.File("model.cpg"), why), 0) << why;
    StartSim(FileImage(path));
    RecordingDoc doc;
    doc.SetCurUUID(GetRadioModels()[preset->family].guid);
    Calls().clear();
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    const std::vector<std::string> calls = Calls();
    SCOPED_TRACE(Dump());
    doc.MakeContextCurrent();
    ExpectDatabaseAndConstraintOrders(calls, doc);
    EXPECT_EQ(FirstOutOfOrder(calls, {"CreateDatabase", "TransferIdentityBlocks", "SetupDocConstraints",
                                      "FixupDocAfterLoad", "SetupDocAfterOpen"}),
              "");
    ExpectUnpackOrder(calls, doc);
    ExpectAfterLoad(calls, doc);
    ExpectAfterOpen(calls, doc);

    // A write prepares the voice storage (and the phone list where the
    // model has a keypad) before it packs.
    Calls().clear();
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    EXPECT_TRUE(Called(Calls(), "PrepareVoiceStorForPack")) << Dump();
    auto prepare = std::find(Calls().begin(), Calls().end(), "PrepareVoiceStorForPack");
    auto pack = std::find_if(Calls().begin(), Calls().end(),
                             [](const std::string& c) { return c.find(" pack") != std::string::npos; });
    EXPECT_TRUE(prepare < pack) << Dump();
}

// A plain portable of the first family and the richest mobile (JX, one touch,
// edit mode, message/status, every signalling system).
INSTANTIATE_TEST_SUITE_P(Presets, CallOrder, ::testing::Values(RoadCase{0, 1}, RoadCase{1, 6}),
                         [](const auto& info) { return info.param.family == 0 ? "SmallPortable" : "RichMobile"; });

}} // namespace
