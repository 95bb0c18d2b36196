// Radio recovery: a radio whose codeplug is damaged says so in its status
// byte. Before a read or a write the user is offered to restore it with a
// standard codeplug, to go on without recovery, or to leave. A restore finds
// the sample codeplug file of exactly this radio (model, identity and, for
// some models, version) in the program's "samples" folder, checks that it is
// a whole, valid codeplug of that model, and writes its read-write region to
// the radio on the user's port.
//
// Also here: the program folder, the serial-port number and a file-name
// extension.
#pragma once

#include "platform/mfc/mfc_dialog.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Dialog and strings.
constexpr UINT IDD_RADIO_RECOVERY = 3010;
constexpr UINT IDC_RECOVERY_RESTORE = 9903;   // first of the three choices
constexpr UINT IDC_RECOVERY_CONTINUE = 9904;
constexpr UINT IDC_RECOVERY_EXIT = 9905;
constexpr UINT IDC_RECOVERY_LABEL = 9906;
constexpr UINT IDC_RECOVERY_NOTE = 9907;
constexpr UINT IDS_RECOVERY_DONE = 57389;
constexpr UINT IDS_RECOVERY_NO_RADIO_INFO = 57390;
constexpr UINT IDS_RECOVERY_NO_SAMPLE = 57391;
constexpr UINT IDS_RECOVERY_BATTERY = 57392;
constexpr UINT IDS_RECOVERY_NOTE = 57393;
// Registers the strings and dialog template 3010.
void RegisterRadioRecoveryResources();

// Texts of our own: a sample that is no whole codeplug of the radio, and a
// write that did not complete.
extern const char* const kRecoverySampleUnfitText;
extern const char* const kRecoveryWriteFailedText;

// The choices of the dialog.
enum RadioRecoveryChoice : int { kRecoveryRestore = 0, kRecoveryContinue = 1, kRecoveryExit = 2 };

class CRadioRecoveryDlg : public CDialog {
public:
    explicit CRadioRecoveryDlg(CWnd* parent = nullptr);
    int m_nChoice = kRecoveryRestore;  // the radio-button group from 9903
    CString m_strNote;                 // edit 9907

protected:
    void DoDataExchange(CDataExchange* dx) override;
};

// Asks the user what to do with a damaged radio: false when the question was
// closed without OK, else true with the choice.
class IRadioRecoveryPrompt {
public:
    virtual ~IRadioRecoveryPrompt() = default;
    virtual bool Ask(int& choice) = 0;
};
// Installs a prompt (not owned); nullptr puts back the default, which shows
// CRadioRecoveryDlg.
void SetRadioRecoveryPrompt(IRadioRecoveryPrompt* prompt);

// The offer before a read or a write: Continue when the radio reports no
// damage or the user goes on without recovery; Stop when the user leaves,
// cancels, or restores the radio (a restore ends the command whatever came
// of it, after message 57389 when the write completed).
enum class RecoveryOffer { Continue, Stop };
RecoveryOffer OfferRadioRecovery();

// 1 when the radio reports a damaged codeplug (bit 0x02 of its status).
int IsRadioRecoveryNeeded();
// 1 with the status byte when the radio answered; 0 (out 0) otherwise.
int QueryRadioStatusByte(std::uint8_t& out);
// 1 with the texts when the radio answered; 0 (out empty) otherwise. The
// model number loses a region prefix; all three are trimmed of blanks.
int QueryRadioModelNumber(std::string& out);
int QueryRadioIdText(std::string& out);
int QueryRadioVersionNumber(std::string& out);

// Model numbers whose sample files also carry the parameter-block version.
extern const char* const kVersionedSampleModels[4];

// The three parts of a sample's name: model, identity and version, upper
// case, trimmed.
struct SampleKey {
    std::string model;
    std::string identity;
    std::string version;
};
// "model_identity[_version]": split at the first two "_".
SampleKey SplitSampleName(const std::string& name);

// The sample file of the radio: a "*.cpg" file (any case) in the folder
// "samples" of the program folder whose base name's parts equal the radio's
// exactly (case aside); failing that, one whose model part, cut to 10
// characters, equals the radio's model exactly. Never a match for an empty
// model. 0 (path empty) when none matches or two files match alike.
int FindSampleCodeplugFile(const SampleKey& key, std::filesystem::path& path);
int FindSampleCodeplugFile(const std::string& name, std::filesystem::path& path);

// Reads a sample codeplug file and gives the bytes written to the radio: its
// read-write region (the data part from byte 133). With `expect` the image
// must be a whole, valid codeplug of that model (and version, when the key
// has one). 0 (bytes empty) when the file cannot be read or is refused.
int ReadSampleCodeplugFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                           const SampleKey* expect = nullptr);

// Finds and writes the radio's sample; the writer's status (1 when the
// write completed) or 0. Every failure has shown its message.
int RecoverRadioWithSample();

// A model number without the two-letter region prefix it may begin with
// ("LA", "LB", "LC", "LM", "LP").
std::string ModelNumberWithoutRegion(const std::string& number);

// The program's folder with a trailing separator, or an empty text.
std::string GetProgramFolder();
// The number of a "COMn" port setting; 0 for any other (a device path), so
// that the radio writer takes the port setting itself.
int GetPortNumber();
// The text after the last '.', or empty when the point is first or missing.
std::string GetFileExtension(const std::string& path);
