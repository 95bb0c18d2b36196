// The checks around a write to a radio. The device framework reads the
// receiving radio's codeplug first and asks the document:
//   - CheckBeforeDeviceWrite: may this codeplug go into this radio? It asks
//     for the radio's codeplug password, applies the emergency-revert and
//     rotary-knob rules, compares model number, model properties, band and
//     parameter-block version with the radio's, and adapts the document for
//     this one write where the radio differs in allowed ways;
//   - UpdateDbAfterDeviceRead: undoes those adaptations (after the write,
//     whatever came of it);
//   - VerifyDeviceIdentity: is the radio that answers after the write the
//     one checked before it?
// The radio's password is compared by the password prompt and never shown,
// logged or kept after the check.
#pragma once

#include "platform/am/am.h"
#include "platform/win/wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CcgQelUp;

// Messages.
constexpr UINT IDS_WRITE_NEED_PASSWORD = 57373;
constexpr UINT IDS_WRITE_KEYPAD_MISSING = 9682;
constexpr UINT IDS_WRITE_KEYPAD_UNUSED = 9683;
constexpr UINT IDS_WRITE_BAND_MISMATCH = 9698;
constexpr UINT IDS_WRITE_ARCHIVE_NEWER = 9699;
constexpr UINT IDS_WRITE_ARCHIVE_OLDER = 9700;
constexpr UINT IDS_WRITE_ENTRY_LONGER = 9714;
constexpr UINT IDS_WRITE_UNSUPPORTED = 9715;
constexpr UINT IDS_WRITE_FREQ_OUTSIDE = 9716;
constexpr UINT IDS_WRITE_MAIN_VERSION = 9717;
constexpr UINT IDS_WRITE_UPDATED_COPY = 9718;
constexpr UINT IDS_WRITE_MODEL_MISMATCH = 9719;
constexpr UINT IDS_WRITE_EMER_REVERT_CNV = 38001;
constexpr UINT IDS_WRITE_EMER_REVERT_LTR = 38003;
constexpr UINT IDS_WRITE_KNOB_TALKGROUP = 38007;
// Registers the texts above.
void RegisterWriteCheckStrings();

// Whether a write to the radio rebuilds the codeplug's phone list first (a
// save always does): only for the calling application's direction 1 and a
// radio with a phone list to edit (a control head of the larger ergotypes,
// or a keypad microphone).
bool WritePreparesPhoneList(int direction);

// The codeplug password prompt, asked to compare with the receiving radio's
// password instead of the document's: true when the user typed it, false
// when the user cancelled. The application installs the dialog; without one
// a radio with a password is not written.
class IRadioPasswordPrompt {
public:
    virtual ~IRadioPasswordPrompt() = default;
    virtual bool Verify(const std::string& expectedPassword) = 0;
};
// Installs a prompt (not owned); nullptr removes it.
void SetRadioPasswordPrompt(IRadioPasswordPrompt* prompt);
IRadioPasswordPrompt* GetRadioPasswordPrompt();

// What the checks need of the document. The defaults call the program's own
// services; the document (or a test) overrides what it must.
class CWriteCheckHost {
public:
    virtual ~CWriteCheckHost() = default;
    // The document's database root.
    virtual Am_Object GetDatabase() = 0;
    // The calling-application direction (1 during a write) and file type.
    virtual int GetCallingDirection() = 0;
    virtual int GetCallingFileType() = 0;
    // Emergency revert to "Без базового" while some personality cannot
    // transmit on a Zuv system.
    virtual bool HasEmergencyRevertConflict() = 0;
    virtual void PreparePhoneListForPack();
    virtual void PrepareVoiceStorForPack();
    virtual void WriteSummaryTextFiles();
    // Asks the password prompt; false when none is installed.
    virtual bool AskRadioPassword(const std::string& expectedPassword);
    // The radio's identity (QueryIdentityText 2).
    virtual std::string QueryRadioIdentity();
};

// The state the three operations share for one document's writes.
class CWriteChecks {
public:
    explicit CWriteChecks(CWriteCheckHost& host) : m_host(host) {}

    // 1 accepts the write, 0 refuses it (with its message, if any). m and k:
    // the framework's numbers (m below 1 or k below -1 refuses); o1 and o2
    // are set on acceptance; raw, when given, is the radio's image as bytes.
    int CheckBeforeDeviceWrite(int a, int m, int k, int d, CcgQelUp* radioImage, std::uint8_t& o1, std::uint8_t& o2,
                               const std::vector<std::uint8_t>* raw);
    // Undoes what the last accepted check adapted; a second call does nothing.
    int UpdateDbAfterDeviceRead(int a, int b);
    // 0 when the radio answering now has the serial number read before the
    // write (or when flag is not 0), else 1. `text` receives the last answer.
    int VerifyDeviceIdentity(int a, int b, std::string text, int flag);

    // ---- Parts of the check, public for the document and tests
    // The document's model-properties entry (len bytes) from part 4300.
    std::vector<std::uint8_t> EncodeDocModelProps(std::size_t len) const;
    // Writes an entry's fields into part 4300 (and the narrowband flag).
    void ApplyModelPropsToDb(const std::vector<std::uint8_t>& entry) const;
    bool CheckModelNumberMatch() const;
    bool CheckModelPropsCompat(const std::vector<std::uint8_t>& doc, const std::vector<std::uint8_t>& radio);
    bool CheckBandCompat();
    bool CheckVersionCompat(int radioMainVersion);

    // What the check found out.
    const std::string& RadioSerial() const { return m_radioSerial; }
    const std::string& RadioModel() const { return m_radioModel; }
    double RadioLow() const { return m_radioLow; }
    double RadioHigh() const { return m_radioHigh; }
    bool PropsIdentical() const { return m_propsIdentical; }
    bool PropsSubset() const { return m_propsSubset; }
    bool BandIdentical() const { return m_bandIdentical; }
    bool BandWithin() const { return m_bandWithin; }
    bool AdaptedWrite() const { return m_adaptedWrite; }
    static int WriteCounter();

    // Readers of the receiving radio's image; each shows its message and
    // answers false when the image lacks what it reads.
    bool ReadImageIdentity(const CcgQelUp& image, std::vector<std::uint8_t>& entry, std::size_t len) const;
    bool ReadRadioBlock00Identity(const CcgQelUp& image);
    bool ReadRadioOrigVersion(const CcgQelUp& image, int& version) const;
    bool ReadRadioLastVersion(const CcgQelUp& image, int& mainVersion, std::uint8_t& addVersion) const;
    bool ReadRadioKeypadCfg(const CcgQelUp& image, int& keypad) const;

private:
    Am_Object Part(Am_Slot_Key key) const;
    void ResetState();
    bool PasswordAccepted(const CcgQelUp& image, bool haveLastVersion, int lastMain);
    bool KnobIsContinuous() const;
    void Adapt();
    bool DocSupportsKeypad() const;

    CWriteCheckHost& m_host;

    std::string m_radioSerial;
    std::string m_radioModel;
    std::vector<std::uint8_t> m_docModelProps;
    std::vector<std::uint8_t> m_radioModelProps;
    std::size_t m_radioEntryLen = 9;
    std::size_t m_docEntryLen = 9;
    int m_radioBand = -1;
    unsigned m_radioBaseWord = 0, m_radioLowWord = 0, m_radioHighWord = 0;
    double m_radioLow = 0, m_radioHigh = 0;
    double m_savedDocLow = 0, m_savedDocHigh = 0;
    std::uint8_t m_radioAddVersion = 0;
    std::string m_savedAddVersion;
    // Each conventional personality's receive and transmit frequency before
    // they were set to the radio's lower limit for the write.
    std::vector<std::pair<Am_Value, Am_Value>> m_savedCnvFreqs;
    int m_radioKeypad = 0;
    bool m_propsIdentical = true;
    bool m_propsSubset = false;
    bool m_bandIdentical = true;
    bool m_bandWithin = false;
    bool m_docHasLtr = true;
    bool m_docHasCnv = true;
    bool m_radioHasCnv = true;
    bool m_adaptedWrite = false;
    bool m_cnvFreqsAdapted = false;
};
