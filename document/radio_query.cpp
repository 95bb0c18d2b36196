/*
 * Sends short fixed requests to the radio and interprets the replies. Every query goes through
 * Exchange, which creates a protocol component, opens the port, performs one send or transaction
 * and lets the component go. The request and reply blocks are shared by all queries, so one
 * exchange must end before the next begins, and a reply must be used before then. Identity queries
 * leave a text in m_text; the others set m_reply to the shared block, or to null on failure.
 */
#include "document/radio_query.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/dev/protocol_component.h"
#include "platform/dev/radio_writer.h"
#include "platform/win/msgbox.h"

namespace {

// The request and reply records and their blocks live for the whole program;
// a reply pointer handed out stays readable until the next query overwrites
// it.
std::uint8_t g_requestBlock[dev::kProtocolBufferCapacity];
std::uint8_t g_replyBlock[dev::kProtocolBufferCapacity];
dev::ProtocolBuffer g_request{0, dev::kProtocolBufferCapacity, g_requestBlock};
dev::ProtocolBuffer g_reply{0, dev::kProtocolBufferCapacity, g_replyBlock};
// The result of the last step of a query (kept for the log).
dev::HRESULT g_lastResult = dev::EKIMO_S_OK;

// A function-local static is built on first use, so it is ready even for callers that run during
// static initialisation.
std::mutex& SourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

CRadioQuery::PortNameSource& Source()
{
    static CRadioQuery::PortNameSource source;
    return source;
}

std::string PortName()
{
    CRadioQuery::PortNameSource source;
    {
        // The source is copied under the lock but called after it is released, so a source may
        // itself call SetPortNameSource without blocking on the mutex.
        std::lock_guard<std::mutex> lock(SourceMutex());
        source = Source();
    }
    return source ? source() : dev::GetPortSetting();
}

const std::uint8_t kFirmware[] = {0xF2, 0x23, 0x03};
const std::uint8_t kSerial[] = {0xF2, 0x23, 0x01};
const std::uint8_t kMarker[] = {0xF2, 0x23, 0x0E};
const std::uint8_t kStatus[] = {0xF2, 0x23, 0x05};
const std::uint8_t kIdText[] = {0xF5, 0x11, 0x0A, 0x00, 0x02, 0xC5};
const std::uint8_t kModelNumber[] = {0xF2, 0x23, 0x00};
const std::uint8_t kVersion[] = {0xF5, 0x11, 0x02, 0x00, 0x02, 0xA3};
const std::uint8_t kBeforeWrite[] = {0xF4, 0x22, 0x00, 0x00, 0x00};
const std::uint8_t kAfterWrite[] = {0xF2, 0x23, 0x0D};
const std::uint8_t kRestart[] = {0xF1, 0x10};

std::unique_ptr<CRadioQuery>& Instance()
{
    static std::unique_ptr<CRadioQuery> instance;
    return instance;
}

} // namespace

CRadioQuery::PortNameSource CRadioQuery::SetPortNameSource(PortNameSource source)
{
    // The previous source goes back to the caller, who can restore it later; an empty one brings
    // back the port setting.
    std::lock_guard<std::mutex> lock(SourceMutex());
    PortNameSource old = std::move(Source());
    Source() = std::move(source);
    return old;
}

bool CRadioQuery::Exchange(const std::uint8_t* request, std::uint32_t size, Method method)
{
    bool done = false;
    try {
        std::unique_ptr<dev::IProtocolEKimo> component = dev::CreateComponent(dev::kProtocolProgId);
        if (!component) {
            g_lastResult = dev::EKIMO_E_CLASSNOTREG;
            return false;
        }
        const std::string port = PortName();
        g_lastResult = component->Open(port.c_str(), 0);
        if (dev::Failed(g_lastResult))
            return false;
        // The request goes at the start of the block; its length counts one
        // byte more, where the component puts the frame's check byte.
        std::memset(g_requestBlock, 0, sizeof g_requestBlock);
        std::memcpy(g_requestBlock, request, size);
        // A three-byte request is sent with length 4. The size must stay below the block's
        // capacity to leave room for that byte.
        g_request.length = size + 1;
        g_request.capacity = dev::kProtocolBufferCapacity;
        // Zeroed each time, so a short reply is followed by zeros instead of the rest of an
        // earlier one; the text queries and the byte checks depend on it.
        std::memset(g_replyBlock, 0, sizeof g_replyBlock);
        g_reply.length = 0;
        g_reply.capacity = dev::kProtocolBufferCapacity;
        g_lastResult = method == Method::Send ? component->Send(&g_request) : component->Transact(&g_request, &g_reply);
        if (dev::Failed(g_lastResult))
            return false;  // a failed exchange is not closed; the component goes all the same
        // Set before Close, but an exception from Close still turns the result into a failure in
        // the handler.
        done = true;
        component->Close();
    } catch (...) {
        // A component that throws counts as a radio that did not answer.
        g_lastResult = dev::EKIMO_E_FAIL;
        done = false;
    }
    return done;
}

void CRadioQuery::QueryIdentityText(int request)
{
    // Cleared first, so an unknown request, a failed exchange or a short reply leaves an empty
    // text.
    m_text.clear();
    const std::uint8_t* bytes = nullptr;
    switch (request) {
    case kIdentityFirmware: bytes = kFirmware; break;
    case kIdentitySerial: bytes = kSerial; break;
    case kIdentityMarker: bytes = kMarker; break;
    default: return;
    }
    // The 3 is the length of each of the three identity requests; a longer one would need its own
    // size.
    if (!Exchange(bytes, 3, Method::Transact))
        return;
    // The reply as a text up to its first zero byte.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(g_replyBlock), sizeof g_replyBlock);
    const std::string text(reinterpret_cast<const char*>(g_replyBlock), length);
    if (request == kIdentityMarker) {
        // The marker is the fifth character alone.
        if (text.size() >= 5)
            m_text = text.substr(4, 1);
        return;
    }
    // The first three characters are dropped from at most 13, leaving up to ten; the firmware text
    // is cut further to nine.
    const std::string head = text.substr(0, 13);
    if (head.size() < 4)
        return;
    m_text = head.substr(3);
    if (request == kIdentityFirmware)
        m_text = m_text.substr(0, 9);
}

void CRadioQuery::QueryRadio(int request)
{
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
    switch (request) {
    case kRawStatus: bytes = kStatus; size = sizeof kStatus; break;
    case kRawIdText: bytes = kIdText; size = sizeof kIdText; break;
    case kRawModelNumber: bytes = kModelNumber; size = sizeof kModelNumber; break;
    case kRawVersion: bytes = kVersion; size = sizeof kVersion; break;
    default: return;
    }
    m_reply = nullptr;
    if (Exchange(bytes, size, Method::Transact))
        m_reply = g_replyBlock;
}

int CRadioQuery::QueryBeforeWrite()
{
    m_reply = nullptr;
    if (Exchange(kBeforeWrite, sizeof kBeforeWrite, Method::Transact))
        m_reply = g_replyBlock;
    // Answers 1 for the expected reply and 0 otherwise, no answer included. QueryAfterWrite counts
    // the other way: 0 is its good result.
    return m_reply && m_reply[0] == 0xF1 && m_reply[1] == 0x8C ? 1 : 0;
}

int CRadioQuery::QueryAfterWrite()
{
    m_reply = nullptr;
    if (Exchange(kAfterWrite, sizeof kAfterWrite, Method::Transact))
        m_reply = g_replyBlock;
    if (!m_reply)
        return 1;
    // All four bytes must match for 0.
    return m_reply[0] == 0xF3 && m_reply[1] == 0x8B && m_reply[2] == 0x0D && m_reply[3] == 0xFF ? 0 : 1;
}

void CRadioQuery::SendAfterWrite()
{
    // A send brings no reply, so the pointer stays null even on success.
    m_reply = nullptr;
    if (!Exchange(kRestart, sizeof kRestart, Method::Send))
        win::Log("radio query: the restart after the write could not be sent");
}

CRadioQuery* GetRadioQuery()
{
    std::unique_ptr<CRadioQuery>& instance = Instance();
    // Made on first use and owned here: callers must not delete it, and the pointer ends with
    // ReleaseRadioQuery. A later call makes a new object.
    if (!instance)
        instance = std::make_unique<CRadioQuery>();
    return instance.get();
}

void ReleaseRadioQuery() { Instance().reset(); }
