// The serial protocol component: the program's short radio queries go
// through it. It is made by its name through a small factory (there is no
// COM here), opens the serial port, frames each request with its check byte,
// and hands back the radio's reply.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dev/line_session.h"

namespace dev {

// Result codes in the COM manner: negative is failure.
using HRESULT = std::int32_t;

// The usual values, under the component's prefix so that they never meet
// another header's names.
constexpr HRESULT EKIMO_S_OK = 0;
constexpr HRESULT EKIMO_S_FALSE = 1;
constexpr HRESULT EKIMO_E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT EKIMO_E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT EKIMO_E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT EKIMO_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
// The component's own failures.
constexpr HRESULT EKIMO_E_PORTNOTFOUND = static_cast<HRESULT>(0x80040201u);
constexpr HRESULT EKIMO_E_PORTBUSY = static_cast<HRESULT>(0x80040202u);
constexpr HRESULT EKIMO_E_NOTSERIAL = static_cast<HRESULT>(0x80040203u);
constexpr HRESULT EKIMO_E_PORTACCESS = static_cast<HRESULT>(0x80040204u);
constexpr HRESULT EKIMO_E_PORTERROR = static_cast<HRESULT>(0x80040205u);
constexpr HRESULT EKIMO_E_NOTOPEN = static_cast<HRESULT>(0x80040206u);
constexpr HRESULT EKIMO_E_NOREPLY = static_cast<HRESULT>(0x80040207u);
constexpr HRESULT EKIMO_E_BADREPLY = static_cast<HRESULT>(0x80040208u);
constexpr HRESULT EKIMO_E_PORTLOST = static_cast<HRESULT>(0x80040209u);

inline bool Failed(HRESULT hr) { return hr < 0; }
inline bool Succeeded(HRESULT hr) { return hr >= 0; }

constexpr const char* kProtocolProgId = "Protocol.Orvanta.EKimo";
constexpr std::uint32_t kProtocolBufferCapacity = 64;

// A request or reply: the bytes in use, the size of the block, the block.
// A request's length counts one byte more than the caller writes: the
// component puts the frame's check byte there. A reply holds the whole reply
// frame (header, body, check byte) from byte 0, zeros after it, and its
// length.
struct ProtocolBuffer {
    std::uint32_t length = 0;
    std::uint32_t capacity = kProtocolBufferCapacity;
    std::uint8_t* data = nullptr;
};

// The component's interface: the four methods in this order.
class IProtocolEKimo {
public:
    virtual ~IProtocolEKimo() = default;
    // Opens the serial port named by the port setting (a device path, or
    // "COMn"); the second argument is 0.
    virtual HRESULT Open(const char* portName, std::int32_t reserved) = 0;
    virtual HRESULT Close() = 0;
    // Sends a request that gets no reply.
    virtual HRESULT Send(ProtocolBuffer* request) = 0;
    // Sends a request and puts the radio's reply into `reply`.
    virtual HRESULT Transact(ProtocolBuffer* request, ProtocolBuffer* reply) = 0;
};

// Makes a new component by its name; null for a name no class answers to.
std::unique_ptr<IProtocolEKimo> CreateComponent(const std::string& progId);

// A maker for a name, in place of the built-in one (tests put a scripted
// radio here). An empty function takes the name's maker away again. Returns
// the maker it replaces.
using ComponentMaker = std::function<std::unique_ptr<IProtocolEKimo>()>;
ComponentMaker RegisterComponentClass(const std::string& progId, ComponentMaker maker);

// The built-in component over any serial line, with the given line timing
// (tests hand it their own line or shorter waits).
std::unique_ptr<IProtocolEKimo> MakeProtocolComponent(std::unique_ptr<SerialLine> line,
                                                      const LineTiming& timing = {});

// The result code for a port that would not open.
HRESULT ResultFromPortStatus(PortStatus status);

} // namespace dev
