/*
 * Checks that a registration gives back its codeplug keys, database keys, pack name and parameter
 * unchanged, both in the list it was added to and in a copy of that list.
 */
#include <gtest/gtest.h>

#include "platform/udc/udc_xchg.h"

#include <vector>

namespace {

// A registration keeps its keys in order whatever their number, through the
// copies and moves of the list of registrations it sits in.
TEST(XchgKeys, ARegistrationKeepsItsKeysInOrderThroughCopiesAndMoves)
{
    const struct {
        std::vector<unsigned> cg;
        std::vector<Am_Slot_Key> db;
    } cases[] = {
        {{9001}, {4001}},
        {{9001, 9002, 9003, 9004}, {4001, 4002}},
        {{9001, 9002, 9003, 9004, 9005, 9006}, {4001, 4002, 4003, 4004, 4005}},
        {{}, {}},
    };
    // No space is reserved, so the list reallocates as it grows and relocates the registrations
    // already in it.
    std::vector<cgDbXchgTransform> registered;
    for (const auto& c : cases)
        registered.emplace_back(c.cg, c.db, nullptr, nullptr, "unpackIt", "packIt", 3);
    const std::vector<cgDbXchgTransform> copied = registered;
    const std::vector<cgDbXchgTransform>* lists[] = {&registered, &copied};
    for (const std::vector<cgDbXchgTransform>* list : lists) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const cgDbXchgTransform& t = (*list)[i];
            EXPECT_EQ(std::vector<unsigned>(t.GetCgKeys().begin(), t.GetCgKeys().end()), cases[i].cg) << i;
            EXPECT_EQ(std::vector<Am_Slot_Key>(t.GetDbKeys().begin(), t.GetDbKeys().end()), cases[i].db) << i;
            EXPECT_EQ(t.GetCgKeyCount(), cases[i].cg.size());
            EXPECT_EQ(t.GetCgKey(0), cases[i].cg.empty() ? 0u : cases[i].cg[0]);
            // The longest case has five database keys, so index 7 is past the end in each of them
            // and must read as 0.
            EXPECT_EQ(t.GetDbKey(7), 0);   // past the keys
            EXPECT_EQ(t.GetPackName(), "packIt");
            EXPECT_EQ(t.GetParam(), 3u);
        }
    }
}

} // namespace
