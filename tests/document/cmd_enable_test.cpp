// Command enabling: the update handlers and the framework's question for
// every command of the Function menu, and the flags a capability formula
// changes.
#include <gtest/gtest.h>

#include "document/cmd_enable.h"
#include "document/tavik_doc.h"
#include "identity/model_caps.h"
#include "platform/mfc/mfc_wnd.h"
#include "platform/win/msgbox.h"

namespace { namespace TAVIK_TEST_FILE {

// Records what an update handler did to the menu item.
class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    // Stays at -1 until a handler calls Enable, so a handler that did nothing can be told from one
    // that disabled the item.
    int enabled = -1;
};

// Flags with exactly one feature group on, by name.
TavikDocFlags Only(const std::string& name)
{
    // Every flag is assigned from a comparison, so a name that matches none of them, such as
    // "none", turns all eleven off.
    TavikDocFlags f;
    f.display = name == "display";
    f.zuv = name == "zuv";
    f.pilvan = name == "pilvan";
    f.dtmf = name == "dtmf";
    f.callList = name == "callList";
    f.zuvCall = name == "zuvCall";
    f.pilvanCall = name == "pilvanCall";
    f.dtmfCall = name == "dtmfCall";
    f.jx = name == "jx";
    f.conventional = name == "conventional";
    f.phone = name == "phone";
    return f;
}

// Tries 24 commands with 12 flag settings and 2 capability values, 576 combinations, so a command
// that wrongly follows a second flag is caught as well as one that ignores its own.
TEST(CmdEnable, EveryFunctionMenuCommandFollowsItsCondition)
{
    struct Row {
        UINT id;
        const char* flag;       // the flag that enables it; "" for none of the flags
        bool hasUpdate;         // the document has an update handler
        const char* capability; // "oneTouch", "zuvMsg" or ""
    };
    // A row with neither flag nor capability expects the command to be enabled under every
    // combination. Where hasUpdate is false, the handler must return FALSE and the state of the
    // menu item is not looked at.
    const Row rows[] = {
        {33885, "", false, ""},           {34001, "", false, ""},
        {34002, "conventional", true, ""}, {34003, "jx", true, ""},
        {34004, "display", true, ""},      {33900, "", true, "oneTouch"},
        {34000, "conventional", true, ""}, {35007, "jx", true, ""},
        {35010, "jx", true, ""},           {35008, "jx", true, ""},
        {33888, "zuv", true, ""},          {34005, "pilvan", true, ""},
        {36007, "dtmf", true, ""},         {33871, "callList", true, ""},
        {33882, "zuvCall", true, ""},      {33889, "pilvanCall", true, ""},
        {33884, "dtmfCall", true, ""},     {33901, "", true, "zuvMsg"},
        {33902, "", true, "zuvMsg"},       {36003, "phone", true, ""},
        {36002, "phone", true, ""},        {36006, "", false, ""},
        {35009, "", false, ""},            {33911, "", false, ""},
    };
    const char* const flags[] = {"display", "zuv", "pilvan", "dtmf", "callList", "zuvCall", "pilvanCall",
                                 "dtmfCall", "jx", "conventional", "phone", "none"};
    for (const Row& row : rows) {
        for (const char* flag : flags) {
            for (int capability = 0; capability < 2; ++capability) {
                const TavikDocFlags f = Only(flag);
                ModelCaps caps;
                // Only the capability named in the row is switched on in the second pass; the
                // other stays off. For rows that name none, both passes ask the same question.
                caps.oneTouchCapable = std::string(row.capability) == "oneTouch" && capability;
                caps.zuvMsgStatusCapable = std::string(row.capability) == "zuvMsg" && capability;
                // Worked out from the row alone: 33888 expects 1 with "zuv" and 0 with "dtmf",
                // 33900 ignores the flags and follows the capability, and 33885 stays at 1.
                bool expected = true;
                if (*row.flag)
                    expected = std::string(flag) == row.flag;
                else if (*row.capability)
                    expected = capability == 1;
                RecordingCmdUI ui(row.id);
                EXPECT_EQ(UpdateFeatureCommand(f, caps, &ui), row.hasUpdate ? TRUE : FALSE) << row.id;
                if (row.hasUpdate) {
                    EXPECT_EQ(ui.enabled, expected ? 1 : 0) << row.id << " " << flag;
                }
                // Asked for every row, with or without an update handler, so the two functions
                // must agree wherever a handler exists.
                EXPECT_EQ(IsFeatureCommandEnabled(f, caps, row.id), expected ? 1 : 0) << row.id << " " << flag;
            }
        }
    }
}

TEST(CmdEnable, SignallingConfigurationAndFrameworkCommands)
{
    ModelCaps caps;
    // The menu follows the three signalling systems; the framework's
    // question is always answered yes.
    for (const char* flag : {"zuv", "pilvan", "dtmf", "none"}) {
        RecordingCmdUI ui(33887);
        ASSERT_TRUE(UpdateFeatureCommand(Only(flag), caps, &ui));
        EXPECT_EQ(ui.enabled, std::string(flag) == "none" ? 0 : 1) << flag;
        // Holds for "none" too, where the menu item is disabled: for this command the two answers
        // differ on purpose, so they must not be merged into one rule.
        EXPECT_EQ(IsFeatureCommandEnabled(Only(flag), caps, 33887), 1);
    }
    // Find a field, invalid fields and check information: never.
    TavikDocFlags all = Only("none");
    // Flags are turned on so that the 0 expected below cannot come from a flag that happens to be
    // off.
    all.display = all.zuv = all.jx = all.conventional = all.phone = 1;
    for (UINT id : {32783u, 32808u, 32818u})
        EXPECT_EQ(IsFeatureCommandEnabled(all, caps, id), 0) << id;
    // Anything else: yes.
    EXPECT_EQ(IsFeatureCommandEnabled(Only("none"), caps, 57603), 1);
}

TEST(CmdEnable, AOneTouchLessModelWithZuvMessagesAndStatus)
{
    ModelCaps caps;
    caps.oneTouchCapable = 0;
    caps.zuvMsgStatusCapable = 1;
    // With all flags off, the answers below can come only from the two capabilities, set to
    // opposite values to show that neither stands in for the other.
    const TavikDocFlags f = Only("none");
    EXPECT_EQ(IsFeatureCommandEnabled(f, caps, 33900), 0);
    EXPECT_EQ(IsFeatureCommandEnabled(f, caps, 33901), 1);
    EXPECT_EQ(IsFeatureCommandEnabled(f, caps, 33902), 1);
}

TEST(CmdEnable, SetMenuEnableFlagStoresByCommand)
{
    // The pointer to member lets one loop check a different flag for each command. Some commands
    // share a flag: 35007, 35008 and 35010 store jx, 36002 and 36003 store phone.
    struct Row {
        UINT id;
        std::uint8_t TavikDocFlags::*flag;
    };
    const Row rows[] = {
        {33870, &TavikDocFlags::zuv},        {33871, &TavikDocFlags::callList},
        {33882, &TavikDocFlags::zuvCall},    {33884, &TavikDocFlags::dtmfCall},
        {33889, &TavikDocFlags::pilvanCall}, {34000, &TavikDocFlags::conventional},
        {34004, &TavikDocFlags::display},    {34005, &TavikDocFlags::pilvan},
        {35007, &TavikDocFlags::jx},         {35008, &TavikDocFlags::jx},
        {35010, &TavikDocFlags::jx},         {36002, &TavikDocFlags::phone},
        {36003, &TavikDocFlags::phone},      {36007, &TavikDocFlags::dtmf},
    };
    for (const Row& row : rows) {
        TavikDocFlags f;
        win::ScopedRecordingMessageBoxes boxes;
        // The argument comes back as given, 7, while the flag is stored as 1: any nonzero value
        // must become 1, since the flag is compared with 1 below.
        EXPECT_EQ(SetMenuEnableFlag(f, row.id, 7), 7);
        EXPECT_EQ(f.*row.flag, 1) << row.id;
        EXPECT_EQ(SetMenuEnableFlag(f, row.id, 0), 0);
        EXPECT_EQ(f.*row.flag, 0) << row.id;
        EXPECT_TRUE(boxes.shown.empty());
    }
    // 36002 off disables both phone commands.
    TavikDocFlags f = Only("phone");
    // One call is enough for both commands because they read the same phone flag.
    SetMenuEnableFlag(f, 36002, 0);
    ModelCaps caps;
    EXPECT_EQ(IsFeatureCommandEnabled(f, caps, 36002), 0);
    EXPECT_EQ(IsFeatureCommandEnabled(f, caps, 36003), 0);
}

TEST(CmdEnable, AnUnknownMenuChangesNoFlag)
{
    TavikDocFlags f = Only("zuv");
    win::ScopedRecordingMessageBoxes boxes;
    // 33888 is enabled by the zuv flag but is not an id that stores it; 33870 is. The call still
    // returns its argument, and the message box is the only sign that nothing was stored.
    EXPECT_EQ(SetMenuEnableFlag(f, 33888, 1), 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Это меню не поддерживается"});
    const TavikDocFlags zuv = Only("zuv");
    // Compares the whole struct, so a change to any flag shows, not just to zuv. This relies on
    // the flags filling the struct without padding, which a wider member could bring in.
    EXPECT_EQ(std::memcmp(&f, &zuv, sizeof f), 0);
}

}} // namespace
