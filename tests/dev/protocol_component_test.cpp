/*
 * Drives the protocol component over a real serial path to a simulated radio, using the same
 * request and reply records a caller would pass. A test fills the request block with Put, calls
 * Transact or Send, then looks at the result code, the reply block and the requests the radio saw.
 * The component has to be opened first, and a port serves one holder at a time, so tests that
 * share it close one user before opening the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "dev/sim_fixture.h"
#include "platform/dev/protocol_component.h"

using dev::Bytes;
using dev::ProtocolBuffer;

namespace { namespace TAVIK_TEST_FILE {

// The members are public because the checks in the catalogue rows are lambdas outside the class
// that read the reply through a reference to the fixture.
class ComponentTest : public devtest::SimTest {
public:
    void SetUp() override {
        SimTest::SetUp();
        // The records only point at the fixture's blocks, so a test can fill or inspect a block
        // directly and the component sees the same bytes.
        request.data = requestBlock;
        reply.data = replyBlock;
    }

    // Each call gives the component a serial line of its own, so two of them can compete for one
    // port.
    std::unique_ptr<dev::IProtocolEKimo> Make() {
        dev::LineTiming timing = devtest::TestOptions();
        return dev::MakeProtocolComponent(dev::MakeSerialLine(), timing);
    }

    // Writes `bytes` at the start of the request block, as a query does, with
    // rubbish where the component is to put its check byte.
    void Put(const Bytes& bytes) {
        std::memset(requestBlock, 0xEE, sizeof requestBlock);
        std::memcpy(requestBlock, bytes.data(), bytes.size());
        // The length counts the check byte that is still to come: three bytes put in give a length
        // of 4.
        request.length = static_cast<std::uint32_t>(bytes.size() + 1);
    }

    Bytes ReplyBytes() const { return Bytes(replyBlock, replyBlock + reply.length); }
    // Both ends are included: 3 to 11 gives the nine characters of "R03.21.07".
    std::string ReplyChars(std::size_t from, std::size_t to) const {
        return std::string(reinterpret_cast<const char*>(replyBlock) + from, to - from + 1);
    }

    std::uint8_t requestBlock[64] = {};
    std::uint8_t replyBlock[64] = {};
    ProtocolBuffer request;
    ProtocolBuffer reply;
};

struct CatalogueRow {
    const char* name;
    Bytes bytes;
    std::function<void(ComponentTest&)> check;  // what the caller reads of the reply
};

TEST_F(ComponentTest, EveryCatalogueRequestGoesOnTheWireWithItsCheckByteAndGetsItsReply) {
    // Each row holds the request without its check byte. The model number's expected string is
    // built with an explicit length of 16, because its four trailing zero bytes would otherwise be
    // cut off.
    const std::vector<CatalogueRow> rows = {
        {"firmware version", {0xF2, 0x23, 0x03},
         [](ComponentTest& t) { EXPECT_EQ(t.ReplyChars(3, 11), "R03.21.07"); }},
        {"identity", {0xF2, 0x23, 0x01},
         [](ComponentTest& t) { EXPECT_EQ(t.ReplyChars(3, 12), "492TKD0001"); }},
        {"feature marker", {0xF2, 0x23, 0x0E},
         [](ComponentTest& t) { EXPECT_EQ(t.replyBlock[4], 0x00); }},
        {"status", {0xF2, 0x23, 0x05},
         [](ComponentTest& t) { EXPECT_EQ(t.replyBlock[3], 0x00); }},
        {"identity text", {0xF5, 0x11, 0x0A, 0x00, 0x02, 0xC5},
         [](ComponentTest& t) { EXPECT_EQ(t.ReplyChars(7, 16), "CH00000001"); }},
        {"model number", {0xF2, 0x23, 0x00},
         [](ComponentTest& t) { EXPECT_EQ(t.ReplyChars(5, 20), std::string("H25KDF9PW5AN\0\0\0\0", 16)); }},
        {"version number", {0xF5, 0x11, 0x02, 0x00, 0x02, 0xA3},
         [](ComponentTest& t) { EXPECT_EQ(t.replyBlock[7], 6); }},
        {"before write", {0xF4, 0x22, 0x00, 0x00, 0x00},
         [](ComponentTest& t) {
             EXPECT_EQ(t.replyBlock[0], 0xF1);
             EXPECT_EQ(t.replyBlock[1], 0x8C);
         }},
        {"after write", {0xF2, 0x23, 0x0D},
         [](ComponentTest& t) { EXPECT_EQ(Bytes(t.replyBlock, t.replyBlock + 4), (Bytes{0xF3, 0x8B, 0x0D, 0xFF})); }},
    };
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    for (const CatalogueRow& row : rows) {
        SCOPED_TRACE(row.name);
        Put(row.bytes);
        // Cleared for each row so that the count of one below covers this request alone and also
        // shows that it was not repeated.
        sim->ClearRequests();
        ASSERT_EQ(component->Transact(&request, &reply), dev::EKIMO_S_OK);
        Bytes onWire = row.bytes;
        // The expected check byte is worked out from the row, not from the request block, so the
        // component's own result is not compared with itself.
        onWire.push_back(dev::Crc8(row.bytes.data(), row.bytes.size()));
        ASSERT_EQ(sim->Requests().size(), 1u);
        EXPECT_EQ(sim->Requests()[0], onWire);
        // The check byte is put at the last counted position of the record.
        EXPECT_EQ(requestBlock[request.length - 1], onWire.back());
        EXPECT_TRUE(dev::IsValidFrame(ReplyBytes()));
        row.check(*this);
    }
    EXPECT_EQ(component->Close(), dev::EKIMO_S_OK);
}

TEST_F(ComponentTest, SendPutsTheEndRequestOnTheWireAndWaitsForNothing) {
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    Put({0xF1, 0x10});
    EXPECT_EQ(component->Send(&request), dev::EKIMO_S_OK);
    // Send does not wait for the radio, so the request may still be on its way when the call
    // returns.
    ASSERT_TRUE(sim->WaitForRequests(1, 5000));
    EXPECT_EQ(sim->Requests()[0], (Bytes{0xF1, 0x10, dev::Crc8(requestBlock, 2)}));
}

// Follows one write from start to end: the announcement, the image, the query that finds a restart
// due, the restart, and the query that finds it done. The order matters, since each answer depends
// on the steps before it.
TEST_F(ComponentTest, WriteRoadQueriesFollowTheRadiosState) {
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    Put({0xF4, 0x22, 0x00, 0x00, 0x00});
    ASSERT_EQ(component->Transact(&request, &reply), dev::EKIMO_S_OK);
    // The link below opens the same port, which would be busy while the component held it.
    component->Close();

    // The framework's write in between.
    dev::RadioLink link(devtest::TestOptions());
    ASSERT_EQ(link.Open(port), dev::LinkError::None);
    dev::Bytes image = sim->Image();
    image[500] ^= 0xFF;
    ASSERT_EQ(link.WriteImage(image), dev::LinkError::None);
    link.Close();

    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    Put({0xF2, 0x23, 0x0D});
    ASSERT_EQ(component->Transact(&request, &reply), dev::EKIMO_S_OK);
    EXPECT_EQ(replyBlock[3], 0xFE) << "a restart is due after an announced write";
    Put({0xF1, 0x10});
    ASSERT_EQ(component->Send(&request), dev::EKIMO_S_OK);
    // The reply to this query comes after the radio has taken the restart request, so the restart
    // count can be read without a separate wait.
    Put({0xF2, 0x23, 0x0D});
    ASSERT_EQ(component->Transact(&request, &reply), dev::EKIMO_S_OK);
    EXPECT_EQ(replyBlock[3], 0xFF);
    EXPECT_EQ(sim->RestartCount(), 1);
}

TEST_F(ComponentTest, ReplyBlockHoldsZerosAfterTheFrame) {
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    // Filled with a value other than zero, so the zeros found after the frame must have been
    // written by the call.
    std::memset(replyBlock, 0xAA, sizeof replyBlock);
    Put({0xF2, 0x23, 0x05});
    ASSERT_EQ(component->Transact(&request, &reply), dev::EKIMO_S_OK);
    EXPECT_EQ(reply.length, 5u);
    for (std::size_t i = reply.length; i < sizeof replyBlock; ++i)
        ASSERT_EQ(replyBlock[i], 0) << i;
}

TEST_F(ComponentTest, DamagedCodeplugShowsInTheStatusByte) {
    sim->SetDamaged(true);
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    Put({0xF2, 0x23, 0x05});
    ASSERT_EQ(component->Transact(&request, &reply), dev::EKIMO_S_OK);
    // Only this bit is tested; an undamaged radio answers the same query with 0x00 in the
    // catalogue test.
    EXPECT_EQ(replyBlock[3] & 0x02, 0x02);
}

// The count is how many replies the fault spoils, and requestsSeen includes the repeats.
struct FaultRow {
    const char* name;
    dev::SimFault fault;
    int count;
    dev::HRESULT expected;
    std::size_t requestsSeen;
};

TEST_F(ComponentTest, FaultyRepliesAreRetriedWithinTheLimitThenReported) {
    // With a count of 1 the first reply is spoiled and the repeat succeeds, making two requests. A
    // count of 100 outlasts the limit of three tries, and the result then tells silence from
    // damaged replies.
    const FaultRow rows[] = {
        {"one reply lost", dev::SimFault::Drop, 1, dev::EKIMO_S_OK, 2},
        {"one reply garbled", dev::SimFault::Garble, 1, dev::EKIMO_S_OK, 2},
        {"one reply cut short", dev::SimFault::Truncate, 1, dev::EKIMO_S_OK, 2},
        {"no reply at all", dev::SimFault::Drop, 100, dev::EKIMO_E_NOREPLY, 3},
        {"every reply garbled", dev::SimFault::Garble, 100, dev::EKIMO_E_BADREPLY, 3},
        {"every reply short", dev::SimFault::Truncate, 100, dev::EKIMO_E_BADREPLY, 3},
    };
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one radio and one open component. A row with 100 faults uses up only
        // three, and the rest would spoil the next row's replies.
        sim->ClearFaults();
        sim->ClearRequests();
        sim->AddFault(row.fault, 0, row.count);
        Put({0xF2, 0x23, 0x01});
        // Wipes the identity left by an earlier row, which could otherwise pass for this row's
        // reply.
        std::memset(replyBlock, 0, sizeof replyBlock);
        EXPECT_EQ(component->Transact(&request, &reply), row.expected);
        EXPECT_EQ(sim->Requests().size(), row.requestsSeen);
        if (row.expected == dev::EKIMO_S_OK) {
            EXPECT_EQ(ReplyChars(3, 12), "492TKD0001");
        }
    }
}

TEST_F(ComponentTest, AReplyLateBeyondTheWaitIsRetried) {
    // Only one reply is held back, and for longer than the component waits, so the repeat is
    // answered normally.
    sim->AddFault(dev::SimFault::Delay, 0, 1, 900);
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    Put({0xF2, 0x23, 0x05});
    EXPECT_EQ(component->Transact(&request, &reply), dev::EKIMO_S_OK);
    // The late reply may answer the repeat before the radio has read it.
    EXPECT_TRUE(sim->WaitForRequests(2, 5000));
}

TEST_F(ComponentTest, UnsoundRecordsAreRefusedWithoutSending) {
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    Put({0xF2, 0x23, 0x05});
    request.length = 6;  // the header says four
    EXPECT_EQ(component->Transact(&request, &reply), dev::EKIMO_E_INVALIDARG);
    // The block has 64 bytes, so a length of 70 would reach past its end.
    request.length = 70;  // beyond the block
    EXPECT_EQ(component->Transact(&request, &reply), dev::EKIMO_E_INVALIDARG);
    Put({0x12, 0x23, 0x05});  // not a frame header
    EXPECT_EQ(component->Send(&request), dev::EKIMO_E_INVALIDARG);
    EXPECT_EQ(component->Transact(nullptr, &reply), dev::EKIMO_E_POINTER);
    EXPECT_EQ(component->Open(nullptr, 0), dev::EKIMO_E_POINTER);
    // Checked once at the end, so it covers every refused call above.
    EXPECT_TRUE(sim->Requests().empty());
}

TEST_F(ComponentTest, PortFailuresHaveTheirOwnResults) {
    auto component = Make();
    Put({0xF2, 0x23, 0x05});
    // Has to come before any successful open, as the result depends on the component never having
    // had a port.
    EXPECT_EQ(component->Transact(&request, &reply), dev::EKIMO_E_NOTOPEN);
    EXPECT_EQ(component->Open("/dev/no-such-radio-port", 0), dev::EKIMO_E_PORTNOTFOUND);

    char file[] = "/tmp/tavik-not-a-port-XXXXXX";
    // Creates the file and writes its final name into the array, which is why the name is not a
    // constant string.
    const int fd = ::mkstemp(file);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The path exists but is a regular file, so the result differs from that of a missing port.
    EXPECT_EQ(component->Open(file, 0), dev::EKIMO_E_NOTSERIAL);
    ::unlink(file);

    auto holder = Make();
    ASSERT_EQ(holder->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    EXPECT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_E_PORTBUSY);
    holder->Close();
    // The same component opens normally once the port is free, so its three failed attempts left
    // nothing behind that blocks it.
    EXPECT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
}

TEST_F(ComponentTest, PortThatGoesAwayIsReported) {
    auto component = Make();
    ASSERT_EQ(component->Open(port.c_str(), 0), dev::EKIMO_S_OK);
    sim->Stop();
    Put({0xF2, 0x23, 0x05});
    const dev::HRESULT hr = component->Transact(&request, &reply);
    // Both results are accepted: the line may report that it is gone, or may just stay silent
    // until the tries run out.
    EXPECT_TRUE(hr == dev::EKIMO_E_PORTLOST || hr == dev::EKIMO_E_NOREPLY) << std::hex << hr;
    EXPECT_TRUE(dev::Failed(hr));
}

TEST(ComponentFactory, MakesTheComponentByItsNameOnly) {
    EXPECT_NE(dev::CreateComponent("Protocol.Orvanta.EKimo"), nullptr);
    EXPECT_EQ(dev::CreateComponent("Protocol.Orvanta.Other"), nullptr);
    EXPECT_EQ(dev::CreateComponent(""), nullptr);
}

TEST(ComponentFactory, ARegisteredMakerStandsInForTheBuiltInOne) {
    int made = 0;
    // Registering returns the maker that was there before; an empty one means the built-in
    // component was in use.
    auto previous = dev::RegisterComponentClass(dev::kProtocolProgId, [&made] {
        ++made;
        return dev::MakeProtocolComponent(dev::MakeSerialLine());
    });
    EXPECT_FALSE(previous);
    EXPECT_NE(dev::CreateComponent(dev::kProtocolProgId), nullptr);
    EXPECT_EQ(made, 1);
    // An empty maker brings the built-in one back. This must happen before the test ends, because
    // the lambda holds a reference to the local counter.
    dev::RegisterComponentClass(dev::kProtocolProgId, {});
    EXPECT_NE(dev::CreateComponent(dev::kProtocolProgId), nullptr);
    // Still 1 after a second creation, so the removed maker was not called again.
    EXPECT_EQ(made, 1);
}

}} // namespace
