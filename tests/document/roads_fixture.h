// Helpers of the document-road tests: a scripted radio behind the serial
// protocol component (every request recorded, replies from a function), a
// simulated radio on a pseudo-terminal as the user's port, and a temporary
// folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/radio_query.h"
#include "platform/dev/protocol_component.h"
#include "platform/dev/radio_sim.h"
#include "platform/dev/radio_writer.h"

namespace roadstest {

using Bytes = std::vector<std::uint8_t>;

// A radio behind the component: it records every call and answers each
// request with `answer` (an empty reply: the radio does not answer).
struct ScriptedRadio {
    struct Call {
        std::string method;  // "Open", "Close", "Send", "Transact"
        Bytes request;       // the bytes the caller wrote (length - 1 of them)
        std::uint32_t length = 0;
        std::uint32_t capacity = 0;
        std::string port;
        int reserved = -1;
    };
    std::vector<Call> calls;
    std::function<Bytes(const Bytes& request)> answer;
    dev::HRESULT openResult = dev::EKIMO_S_OK;
    bool throwOnExchange = false;
    int made = 0;
    int released = 0;

    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.method);
        return out;
    }
    // The requests sent (Transact or Send), in order.
    std::vector<Bytes> Requests() const {
        std::vector<Bytes> out;
        for (const Call& c : calls)
            if (c.method == "Transact" || c.method == "Send")
                out.push_back(c.request);
        return out;
    }
};

class ScriptedComponent final : public dev::IProtocolEKimo {
public:
    explicit ScriptedComponent(ScriptedRadio& radio) : radio_(radio) { ++radio_.made; }
    ~ScriptedComponent() override { ++radio_.released; }

    dev::HRESULT Open(const char* portName, std::int32_t reserved) override {
        ScriptedRadio::Call c;
        c.method = "Open";
        c.port = portName ? portName : "";
        c.reserved = reserved;
        radio_.calls.push_back(c);
        return radio_.openResult;
    }
    dev::HRESULT Close() override {
        ScriptedRadio::Call c;
        c.method = "Close";
        radio_.calls.push_back(c);
        return dev::EKIMO_S_OK;
    }
    dev::HRESULT Send(dev::ProtocolBuffer* request) override {
        Record("Send", request);
        if (radio_.throwOnExchange)
            throw std::runtime_error("component fault");
        return dev::EKIMO_S_OK;
    }
    dev::HRESULT Transact(dev::ProtocolBuffer* request, dev::ProtocolBuffer* reply) override {
        const Bytes sent = Record("Transact", request);
        if (radio_.throwOnExchange)
            throw std::runtime_error("component fault");
        const Bytes answer = radio_.answer ? radio_.answer(sent) : Bytes();
        if (answer.empty())
            return dev::EKIMO_E_NOREPLY;
        std::memset(reply->data, 0, reply->capacity);
        std::memcpy(reply->data, answer.data(), std::min<std::size_t>(answer.size(), reply->capacity));
        reply->length = static_cast<std::uint32_t>(answer.size());
        return dev::EKIMO_S_OK;
    }

private:
    Bytes Record(const char* method, const dev::ProtocolBuffer* request) {
        ScriptedRadio::Call c;
        c.method = method;
        c.length = request->length;
        c.capacity = request->capacity;
        if (request->length > 0)
            c.request.assign(request->data, request->data + request->length - 1);
        radio_.calls.push_back(c);
        return c.request;
    }
    ScriptedRadio& radio_;
};

// Puts the scripted radio behind the component's name for the lifetime of
// the object, and the port setting to `port`.
class ScopedScriptedRadio : public ScriptedRadio {
public:
    explicit ScopedScriptedRadio(const std::string& port = "COM4") {
        previous_ = dev::RegisterComponentClass(dev::kProtocolProgId, [this] {
            return std::unique_ptr<dev::IProtocolEKimo>(new ScriptedComponent(*this));
        });
        previousPort_ = dev::GetPortSetting();
        dev::SetPortSetting(port);
    }
    ~ScopedScriptedRadio() {
        dev::RegisterComponentClass(dev::kProtocolProgId, previous_);
        dev::SetPortSetting(previousPort_);
    }
    ScopedScriptedRadio(const ScopedScriptedRadio&) = delete;
    ScopedScriptedRadio& operator=(const ScopedScriptedRadio&) = delete;

private:
    dev::ComponentMaker previous_;
    std::string previousPort_;
};

// Replies as the simulated radio words them (docs/formats.md), without the
// check byte.
inline Bytes TextReply(Bytes head, const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        head.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    head.push_back(0x5A);  // a check byte
    return head;
}

// The temporary folder of a test, removed at its end.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("tavik-roads-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A simulated radio whose terminal is the user's port setting for the test.
class SimRadioTest : public ::testing::Test {
protected:
    void StartSim(Bytes image) {
        sim = std::make_unique<dev::RadioSim>(std::move(image));
        std::string error;
        ASSERT_TRUE(sim->Start(&error)) << error;
        previousPort_ = dev::GetPortSetting();
        dev::SetPortSetting(sim->DevicePath());
    }
    void TearDown() override {
        if (sim) {
            sim->Stop();
            dev::SetPortSetting(previousPort_);
        }
    }
    std::unique_ptr<dev::RadioSim> sim;

private:
    std::string previousPort_;
};

} // namespace roadstest
