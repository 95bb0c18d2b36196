// The radio queries: the request bytes and lengths of every query, the texts
// and reply tests taken from the replies, what a radio that does not answer
// leaves, and the frame around each exchange (a fresh component, the port
// opened and closed, nothing held); then the same queries against the
// simulated radio.
#include <gtest/gtest.h>

#include "document/radio_query.h"
#include "document/roads_fixture.h"
#include "platform/dev/line_frame.h"

using roadstest::Bytes;
using roadstest::ScopedScriptedRadio;

namespace { namespace TAVIK_TEST_FILE {

// Runs CRadioQuery against ScopedScriptedRadio, which records the component calls and takes
// replies from a lambda, then against the simulated radio, which receives whole frames. A query
// finishes its exchange before it returns, so the reply must be set up before the call.
// QueryIdentityText leaves its result in GetIdentityText and QueryRadio in GetReply, while
// QueryBeforeWrite and QueryAfterWrite return their judgement. Results stay in the object between
// queries, so the scripted loops build a new CRadioQuery for each case.
struct CatalogueRow {
    const char* name;
    std::function<void(CRadioQuery&)> run;
    Bytes request;
    const char* method;
};

TEST(RadioQuery, EveryQuerySendsItsCatalogueBytesWithTheLengthOneLongerAndClosesThePort)
{
    // In each row the low half of the first byte is the number of bytes after it: F2 23 03 has 2
    // more, F5 11 0A 00 02 C5 has 5. A new row gives the request without the check byte.
    const std::vector<CatalogueRow> rows = {
        {"firmware", [](CRadioQuery& q) { q.QueryIdentityText(1); }, {0xF2, 0x23, 0x03}, "Transact"},
        {"identity", [](CRadioQuery& q) { q.QueryIdentityText(2); }, {0xF2, 0x23, 0x01}, "Transact"},
        {"marker", [](CRadioQuery& q) { q.QueryIdentityText(3); }, {0xF2, 0x23, 0x0E}, "Transact"},
        {"status", [](CRadioQuery& q) { q.QueryRadio(4); }, {0xF2, 0x23, 0x05}, "Transact"},
        {"identity text", [](CRadioQuery& q) { q.QueryRadio(5); }, {0xF5, 0x11, 0x0A, 0x00, 0x02, 0xC5}, "Transact"},
        {"model number", [](CRadioQuery& q) { q.QueryRadio(6); }, {0xF2, 0x23, 0x00}, "Transact"},
        {"version", [](CRadioQuery& q) { q.QueryRadio(7); }, {0xF5, 0x11, 0x02, 0x00, 0x02, 0xA3}, "Transact"},
        {"before write", [](CRadioQuery& q) { q.QueryBeforeWrite(); }, {0xF4, 0x22, 0x00, 0x00, 0x00}, "Transact"},
        {"after write", [](CRadioQuery& q) { q.QueryAfterWrite(); }, {0xF2, 0x23, 0x0D}, "Transact"},
        {"restart", [](CRadioQuery& q) { q.SendAfterWrite(); }, {0xF1, 0x10}, "Send"},
    };
    for (const CatalogueRow& row : rows) {
        ScopedScriptedRadio radio("COM7");
        // Without an answer the exchange would fail, Close would be left out and the three calls
        // expected below would not be reached.
        radio.answer = [](const Bytes&) { return Bytes{0xF3, 0x23, 0x05, 0x00, 0x11}; };
        CRadioQuery query;
        row.run(query);
        ASSERT_EQ(radio.calls.size(), 3u) << row.name;
        EXPECT_EQ(radio.calls[0].method, "Open") << row.name;
        EXPECT_EQ(radio.calls[0].port, "COM7") << row.name;
        EXPECT_EQ(radio.calls[0].reserved, 0) << row.name;
        EXPECT_EQ(radio.calls[1].method, row.method) << row.name;
        EXPECT_EQ(radio.calls[1].request, row.request) << row.name;
        // The length covers one byte more than the request: F2 23 03 goes out with length 4. The
        // extra place matches the check byte that ends the frames seen by the simulated radio.
        EXPECT_EQ(radio.calls[1].length, row.request.size() + 1) << row.name;
        EXPECT_EQ(radio.calls[1].capacity, 64u) << row.name;
        EXPECT_EQ(radio.calls[2].method, "Close") << row.name;
        EXPECT_EQ(radio.made, 1) << row.name;
        EXPECT_EQ(radio.released, 1) << row.name;
    }
}

TEST(RadioQuery, IdentityTextsAreCutFromTheReplyText)
{
    struct Case {
        const char* name;
        int request;
        Bytes reply;
        std::string text;
    };
    // Characters are counted from 1 over the whole reply, header included, so after a 3-byte
    // header the text starts at character 4. Of the letters A to Q, characters 4 to 12 are A to I.
    // A zero ends the text even inside the header: FB 23 00 41 stops at character 3 and the 41 is
    // not reached.
    const Case cases[] = {
        {"firmware: characters 4 to 12", 1, roadstest::TextReply({0xFB, 0x23, 0x03}, "R03.21.07", 9), "R03.21.07"},
        {"firmware: a 20-character reply still gives 4 to 12", 1,
         roadstest::TextReply({0xFB, 0x23, 0x03}, "ABCDEFGHIJKLMNOPQ", 17), "ABCDEFGHI"},
        {"identity: characters 4 to 13", 2, roadstest::TextReply({0xFC, 0x23, 0x01}, "492TKD0001", 10), "492TKD0001"},
        {"identity: shorter text ends at its zero", 2, roadstest::TextReply({0xFC, 0x23, 0x01}, "4921", 10), "4921"},
        {"text ends before character 4", 1, Bytes{0xFB, 0x23, 0x00, 0x41}, ""},
        {"marker FE", 3, Bytes{0xF4, 0x23, 0x0E, 0x01, 0xFE, 0x33}, std::string(1, '\xFE')},
        {"marker: a zero at position 5 gives nothing", 3, Bytes{0xF4, 0x23, 0x0E, 0x01, 0x00, 0x33}, ""},
        {"marker: a short text gives nothing", 3, Bytes{0xF4, 0x23, 0x0E}, ""},
    };
    for (const Case& c : cases) {
        ScopedScriptedRadio radio;
        radio.answer = [&](const Bytes&) { return c.reply; };
        CRadioQuery query;
        query.QueryIdentityText(c.request);
        EXPECT_EQ(query.GetIdentityText(), c.text) << c.name;
    }
}

TEST(RadioQuery, WriteRoadRepliesAreJudgedByTheirFirstBytes)
{
    struct Case {
        Bytes reply;
        int before;
        int after;
    };
    // QueryBeforeWrite gives 1 when the reply starts with F1 8C, whatever follows, and 0
    // otherwise. QueryAfterWrite gives 0 for F3 8B 0D FF and 1 for the rest, no answer included,
    // so the two fall back to opposite values.
    const Case cases[] = {
        {{0xF1, 0x8C}, 1, 1},
        {{0xF1, 0x8C, 0x00, 0x77}, 1, 1},
        {{0xF1, 0x8D}, 0, 1},
        {{0x8C, 0xF1}, 0, 1},
        {{0xF3, 0x8B, 0x0D, 0xFF}, 0, 0},
        {{0xF3, 0x8B, 0x0D, 0xFE}, 0, 1},
        {{}, 0, 1},  // no answer
    };
    for (const Case& c : cases) {
        ScopedScriptedRadio radio;
        radio.answer = [&](const Bytes&) { return c.reply; };
        CRadioQuery query;
        EXPECT_EQ(query.QueryBeforeWrite(), c.before) << testing::PrintToString(c.reply);
        EXPECT_EQ(query.QueryAfterWrite(), c.after) << testing::PrintToString(c.reply);
    }
}

TEST(RadioQuery, ARadioThatDoesNotAnswerLeavesNothingAndShowsNothing)
{
    ScopedScriptedRadio radio;
    CRadioQuery query;
    query.QueryIdentityText(1);
    EXPECT_EQ(query.GetIdentityText(), "");
    query.QueryRadio(4);
    EXPECT_EQ(query.GetReply(), nullptr);
    EXPECT_EQ(query.QueryBeforeWrite(), 0);
    EXPECT_EQ(query.QueryAfterWrite(), 1);
    // A failed exchange is not closed; every component is released.
    for (const auto& call : radio.calls)
        EXPECT_NE(call.method, "Close");
    EXPECT_EQ(radio.made, radio.released);
}

TEST(RadioQuery, APortThatWillNotOpenSendsNothing)
{
    ScopedScriptedRadio radio;
    radio.openResult = dev::EKIMO_E_PORTBUSY;
    // F1 8C would make QueryBeforeWrite return 1 if it were received, so the 0 below shows that no
    // exchange took place.
    radio.answer = [](const Bytes&) { return Bytes{0xF1, 0x8C}; };
    CRadioQuery query;
    EXPECT_EQ(query.QueryBeforeWrite(), 0);
    EXPECT_EQ(radio.Methods(), std::vector<std::string>{"Open"});
    EXPECT_EQ(radio.released, 1);
}

TEST(RadioQuery, AComponentThatThrowsCountsAsNoAnswer)
{
    ScopedScriptedRadio radio;
    radio.throwOnExchange = true;
    CRadioQuery query;
    // The exception has to be caught inside the query; if it got out, the test would fail here.
    query.QueryRadio(6);
    EXPECT_EQ(query.GetReply(), nullptr);
    query.QueryIdentityText(2);
    EXPECT_EQ(query.GetIdentityText(), "");
    EXPECT_EQ(radio.made, radio.released);
}

TEST(RadioQuery, AnUnknownRawRequestSendsNothingAndKeepsThePreviousReply)
{
    ScopedScriptedRadio radio;
    radio.answer = [](const Bytes&) { return Bytes{0xF3, 0x23, 0x05, 0x02, 0x11}; };
    CRadioQuery query;
    query.QueryRadio(4);
    const std::uint8_t* reply = query.GetReply();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply[3], 0x02);
    const std::size_t calls = radio.calls.size();
    // QueryRadio accepts 4 to 7, so 8 and 3 lie just outside on both sides; 3 belongs to
    // QueryIdentityText. An unknown number must be turned away before the old reply is dropped.
    query.QueryRadio(8);
    query.QueryRadio(3);
    EXPECT_EQ(radio.calls.size(), calls);
    EXPECT_EQ(query.GetReply(), reply);
}

TEST(RadioQuery, TheProgramHasOneQueryObjectUntilItIsReleased)
{
    ReleaseRadioQuery();  // whatever earlier queries left
    CRadioQuery* first = GetRadioQuery();
    EXPECT_EQ(GetRadioQuery(), first);
    EXPECT_EQ(first->GetIdentityText(), "");
    EXPECT_EQ(first->GetReply(), nullptr);
    ReleaseRadioQuery();
    // A new object may land at the address of the released one, so the test can ask for a non-null
    // pointer but not for one that differs from first.
    EXPECT_NE(GetRadioQuery(), nullptr);
    ReleaseRadioQuery();
}

class RadioQuerySim : public roadstest::SimRadioTest {};

TEST_F(RadioQuerySim, TheSimulatedRadioAnswersEveryQuery)
{
    dev::SimImageShape imageShape;
    imageShape.model = "LAH25KDF9PW5";
    imageShape.serial = "492TKD0042";
    imageShape.chassis = "CH12345678";
    imageShape.version = 11;
    StartSim(dev::BuildSimImage(imageShape));
    sim->SetFirmwareVersion("R04.00.01");
    sim->SetFeatureMarker(true);
    sim->SetDamaged(true);

    CRadioQuery query;
    query.QueryIdentityText(1);
    EXPECT_EQ(query.GetIdentityText(), "R04.00.01");
    query.QueryIdentityText(2);
    EXPECT_EQ(query.GetIdentityText(), "492TKD0042");
    query.QueryIdentityText(3);
    EXPECT_EQ(query.GetIdentityText(), std::string(1, '\xFE'));
    query.QueryRadio(4);
    ASSERT_NE(query.GetReply(), nullptr);
    EXPECT_EQ(query.GetReply()[3] & 0x02, 0x02);
    query.QueryRadio(5);
    ASSERT_NE(query.GetReply(), nullptr);
    // Seven header bytes come before this text, five before the model number below; 10 and 12 are
    // the lengths of the strings set in the image.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(query.GetReply()) + 7, 10), "CH12345678");
    query.QueryRadio(6);
    ASSERT_NE(query.GetReply(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(query.GetReply()) + 5, 12), "LAH25KDF9PW5");
    query.QueryRadio(7);
    ASSERT_NE(query.GetReply(), nullptr);
    EXPECT_EQ(query.GetReply()[7], 11);
    EXPECT_EQ(query.QueryBeforeWrite(), 1);
    EXPECT_EQ(query.QueryAfterWrite(), 0);  // announced, but nothing was written: no restart due
    query.SendAfterWrite();
    // Three identity texts, four raw queries, two write checks and one restart make ten. The
    // restart is sent without a reply to wait for, so the test waits until the simulated radio has
    // received it.
    ASSERT_TRUE(sim->WaitForRequests(10, 2000));
    // Each request went on the line as our frame: the query's bytes and the check byte.
    const std::vector<Bytes> frames = sim->Requests();
    ASSERT_EQ(frames.size(), 10u);
    // The check byte at the end is cut off before comparing. Frames are in the order of the calls,
    // so frame 4 is QueryRadio(5) and frame 9 the restart.
    EXPECT_EQ(Bytes(frames[0].begin(), frames[0].end() - 1), (Bytes{0xF2, 0x23, 0x03}));
    EXPECT_EQ(Bytes(frames[4].begin(), frames[4].end() - 1), (Bytes{0xF5, 0x11, 0x0A, 0x00, 0x02, 0xC5}));
    EXPECT_EQ(Bytes(frames[9].begin(), frames[9].end() - 1), (Bytes{0xF1, 0x10}));
}

TEST_F(RadioQuerySim, AfterAPlainStartTheRadioHasNothingToDoAfterAWrite)
{
    StartSim(dev::BuildSimImage({}));
    CRadioQuery query;
    EXPECT_EQ(query.QueryAfterWrite(), 0);
    query.QueryIdentityText(3);
    EXPECT_EQ(query.GetIdentityText(), "");  // no marker: the character is 00
}

}} // namespace
