// Short exchanges with the radio outside the full read and write: the
// firmware version, the identity and marker texts, the status and identity
// bytes radio recovery needs, and the three exchanges around a write. Each
// query creates the serial protocol component afresh by its name, opens the
// user's port, sends one request and closes the port again; nothing is held
// between queries.
//
// No query reports a failure: a radio that does not answer leaves the
// identity text empty and the reply pointer null, and the callers decide
// what that means.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CRadioQuery {
public:
    // Requests of QueryIdentityText.
    enum IdentityRequest : int {
        kIdentityFirmware = 1,  // F2 23 03: the firmware version (at most 9 characters)
        kIdentitySerial = 2,    // F2 23 01: the radio's identity (at most 10 characters)
        kIdentityMarker = 3,    // F2 23 0E: the feature marker (one character)
    };
    // Requests of QueryRadio.
    enum RawRequest : int {
        kRawStatus = 4,         // F2 23 05: byte 3 is the status byte
        kRawIdText = 5,         // F5 11 0A 00 02 C5: bytes 7-16 are the identity text
        kRawModelNumber = 6,    // F2 23 00: bytes 5-20 are the model number
        kRawVersion = 7,        // F5 11 02 00 02 A3: byte 7 is the parameter-block version
    };

    CRadioQuery() = default;
    CRadioQuery(const CRadioQuery&) = delete;
    CRadioQuery& operator=(const CRadioQuery&) = delete;

    // Runs an identity request (1, 2 or 3) and keeps its text; any other
    // number leaves the text empty.
    void QueryIdentityText(int request);
    std::string GetIdentityText() const { return m_text; }

    // Runs a raw request (4 .. 7) and keeps a pointer to its reply; any other
    // number does nothing at all.
    void QueryRadio(int request);
    // The reply of the last raw or write-road query (64 bytes, valid until
    // the next query), or null when the radio did not answer.
    const std::uint8_t* GetReply() const { return m_reply; }

    // F4 22 00 00 00: 1 when the radio answers F1 8C (it takes a write).
    int QueryBeforeWrite();
    // F2 23 0D: 0 when the radio answers F3 8B 0D FF (nothing to do after
    // the write), else 1 (no answer included).
    int QueryAfterWrite();
    // F1 10, sent without waiting for a reply.
    void SendAfterWrite();

    // Where the queries take the port name from: by default the user's port
    // setting (the main frame keeps it). Returns the source it replaces.
    using PortNameSource = std::function<std::string()>;
    static PortNameSource SetPortNameSource(PortNameSource source);

private:
    enum class Method { Transact, Send };
    // The frame every query runs: make the component, open the port, put the
    // request, exchange, close, release. True when the exchange succeeded.
    bool Exchange(const std::uint8_t* request, std::uint32_t size, Method method);

    std::string m_text;
    const std::uint8_t* m_reply = nullptr;
};

// The one radio-query object of the program, made on the first call.
CRadioQuery* GetRadioQuery();
// Destroys it (at exit); the next GetRadioQuery makes a new one.
void ReleaseRadioQuery();
