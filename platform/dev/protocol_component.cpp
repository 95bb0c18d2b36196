/*
 * Puts a LineSession behind an interface of raw buffers and integer result codes, and makes such
 * components by name. A request is checked for null pointers, a sound frame size and an open port;
 * then Seal writes its check byte, the session sends it, and FromLine turns the line's status into
 * a result code. CreateComponent asks a registry guarded by a mutex first and falls back to the
 * built-in class for its one known name.
 */
#include "platform/dev/protocol_component.h"

#include <cstring>
#include <map>
#include <mutex>

namespace dev {

namespace {

// A request record is sound when its block holds a whole frame: the header
// byte names the frame's size, and the length field counts exactly that.
bool IsSoundRequest(const ProtocolBuffer* request) {
    // At least two bytes are needed because both are read below. A hello, F2 30 00 and its check
    // byte, must have length 4. A header that cannot start a frame gives size 0 and so never
    // matches.
    if (!request->data || request->length < 2 || request->length > request->capacity)
        return false;
    return FrameSizeFromHeader(request->data[0], request->data[1]) == request->length;
}

class EKimoComponent final : public IProtocolEKimo {
public:
    EKimoComponent(std::unique_ptr<SerialLine> line, const LineTiming& timing)
        : line_(std::move(line)), session_(*line_, timing) {}

    ~EKimoComponent() override { line_->Close(); }

    HRESULT Open(const char* portName, std::int32_t /*reserved*/) override {
        if (!portName)
            return EKIMO_E_POINTER;
        // The earlier port is closed first, so a failed Open leaves no port open from before.
        line_->Close();
        return ResultFromPortStatus(line_->Open(portName, session_.timing().baud));
    }

    HRESULT Close() override {
        line_->Close();
        return EKIMO_S_OK;
    }

    HRESULT Send(ProtocolBuffer* request) override {
        if (!request)
            return EKIMO_E_POINTER;
        if (!IsSoundRequest(request))
            return EKIMO_E_INVALIDARG;
        if (!line_->IsOpen())
            return EKIMO_E_NOTOPEN;
        // Seal writes into the caller's own block: its last counted byte is overwritten.
        return FromLine(session_.Send(Seal(request)));
    }

    HRESULT Transact(ProtocolBuffer* request, ProtocolBuffer* reply) override {
        if (!request || !reply || !reply->data)
            return EKIMO_E_POINTER;
        if (!IsSoundRequest(request) || reply->capacity == 0)
            return EKIMO_E_INVALIDARG;
        if (!line_->IsOpen())
            return EKIMO_E_NOTOPEN;
        Bytes frame;
        // No accept function is given, so the first well-formed frame that is not a resend request
        // is the reply. A refusal by the radio therefore also comes back as EKIMO_S_OK, and the
        // caller has to look for it in the bytes.
        const HRESULT hr = FromLine(session_.Transact(Seal(request), frame));
        if (Failed(hr))
            return hr;
        // The reply block is written only after this test, so every failure leaves its contents
        // and length as they were.
        if (frame.size() > reply->capacity)
            return EKIMO_E_BADREPLY;
        // Zeros after the frame: a caller that reads the reply as text up to
        // its first zero byte never sees the rest of an earlier reply.
        std::memset(reply->data, 0, reply->capacity);
        std::memcpy(reply->data, frame.data(), frame.size());
        reply->length = static_cast<std::uint32_t>(frame.size());
        return EKIMO_S_OK;
    }

private:
    // Puts the check byte at the last counted position and returns the frame.
    static Bytes Seal(ProtocolBuffer* request) {
        // `n` is at least 2 after IsSoundRequest. For F2 30 00 with length 4 the check covers
        // bytes 0 to 2 and goes into byte 3.
        const std::size_t n = request->length;
        request->data[n - 1] = Crc8(request->data, n - 1);
        return Bytes(request->data, request->data + n);
    }

    static HRESULT FromLine(LineStatus status) {
        switch (status) {
        case LineStatus::Ok: return EKIMO_S_OK;
        case LineStatus::NoReply: return EKIMO_E_NOREPLY;
        case LineStatus::BadReply: return EKIMO_E_BADREPLY;
        case LineStatus::PortLost: return EKIMO_E_PORTLOST;
        case LineStatus::NotOpen: return EKIMO_E_NOTOPEN;
        }
        return EKIMO_E_FAIL;
    }

    // Must stay declared before session_, which is bound to *line_ when it is constructed and has
    // to be destroyed first.
    std::unique_ptr<SerialLine> line_;
    LineSession session_;
};

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Built on first use, so a maker can be registered even while other static objects are still being
// set up.
std::map<std::string, ComponentMaker>& Registry() {
    static std::map<std::string, ComponentMaker> registry;
    return registry;
}

} // namespace

HRESULT ResultFromPortStatus(PortStatus status) {
    switch (status) {
    case PortStatus::Ok: return EKIMO_S_OK;
    case PortStatus::NotFound: return EKIMO_E_PORTNOTFOUND;
    case PortStatus::Busy: return EKIMO_E_PORTBUSY;
    case PortStatus::NotSerial: return EKIMO_E_NOTSERIAL;
    case PortStatus::NoAccess: return EKIMO_E_PORTACCESS;
    case PortStatus::BadSetting:
    case PortStatus::Error: return EKIMO_E_PORTERROR;
    }
    return EKIMO_E_FAIL;
}

std::unique_ptr<IProtocolEKimo> MakeProtocolComponent(std::unique_ptr<SerialLine> line, const LineTiming& timing) {
    if (!line)
        return nullptr;
    return std::make_unique<EKimoComponent>(std::move(line), timing);
}

std::unique_ptr<IProtocolEKimo> CreateComponent(const std::string& progId) {
    // The maker is copied under the lock and called after its release. It may thus create or
    // register components itself; with the mutex still held that would deadlock.
    ComponentMaker maker;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        const auto it = Registry().find(progId);
        if (it != Registry().end())
            maker = it->second;
    }
    if (maker)
        return maker();
    // Reached only when no maker is registered, so a registered one takes the place of the
    // built-in class even under this name.
    if (progId == kProtocolProgId)
        return MakeProtocolComponent(MakeSerialLine());
    return nullptr;
}

ComponentMaker RegisterComponentClass(const std::string& progId, ComponentMaker maker) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& registry = Registry();
    ComponentMaker previous;
    const auto it = registry.find(progId);
    if (it != registry.end()) {
        previous = std::move(it->second);
        // emplace does not overwrite an existing entry, so the old one has to go before a new
        // maker is added.
        registry.erase(it);
    }
    if (maker)
        registry.emplace(progId, std::move(maker));
    // Handing this result back to the function restores the earlier state; it is empty when the
    // name had no maker.
    return previous;
}

} // namespace dev
