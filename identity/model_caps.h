// Model capabilities: what the radio model of a codeplug image can do (form,
// control head, display, signalling systems, trunking, maximum counts, call
// operation modes and the codeplug version family), decoded from the
// identity blocks of the image.
//
// The capability record is ModelCaps. Each codeplug document owns one and
// makes it current (SetCurrentModelCaps) before anything is dispatched to it;
// the setters, getters and predicates below work on the current record, so
// two open codeplugs of different models never see each other's
// capabilities. With no record made current a program-wide default answers.
// Features read fields directly through CurrentModelCaps():
//
//   if (CurrentModelCaps().portable) ...
//
// Mode fields use the coding 0 none, 1 decode only, 2 encode only, 3 both.
#pragma once

#include <cstdint>
#include <string>

class CcgQelUp;
class CcgBlockID;

struct ModelCaps {
    // Codeplug (parameter-block) version: byte 30 of (0,0) in BCD; 255 marks
    // a version not yet decoded. Compared as a signed 8-bit number.
    std::uint8_t origCpVer = 0;
    int baseFreqRaw = 0;               // base frequency in units of 25 kHz
    int regionId = 0;                  // 255 not programmed, else 0..7
    std::string modelNumber;           // up to 16 characters
    std::uint8_t zuvRttCapable = 0;
    std::uint8_t zuvMsgStatusCapable = 0;
    std::uint8_t zuvLtrCapable = 0;
    std::uint8_t dtmfCapable = 0;
    std::uint8_t pilvanCapable = 0;
    std::uint8_t zuvCnvCapable = 0;
    std::uint8_t ltrCapable = 0;
    int ergoType = 0;                  // 0 Plain, 1 Popular, 2 Preferred, 3 Main, 4 no control head
    int displayType = 0;               // 0 none, 1 one line of 14, 2 full graphic
    std::uint8_t portable = 0;         // 1 portable, 0 mobile
    std::uint8_t oneTouchCapable = 0;
    std::uint8_t rindoMode = 0;
    std::uint8_t callAlertMode = 0;
    std::uint8_t radioCheckMode = 0;
    std::uint8_t remoteMonitorMode = 0;
    std::uint8_t emerMode = 0;
    int maxLtrPers = 0;
    std::uint8_t editModeCapable = 0;
    int maxCnvPers = 0;
    int rebandCapable700 = 0;
    int russianSupport = 0;
    int borvikCapable = 0;
    int narrowbandOnly = 0;
    int emerFilterCapable = 0;
    int fixedZoneCapable = 0;
    std::uint8_t aobaCapable = 0;
    int micKeypadCfg = 0;
    std::uint8_t cnvKnobCode = 0;      // byte 0 of (2,3)
    std::uint8_t ltrKnobCode = 0;      // byte 0 of (2,2)
    int maxCallStackEntries = 0;
    std::uint8_t radioFeFlag = 0;
    std::uint8_t cpFromRadio = 0;
};

// ---- The current record
// The record in use: the one made current, else the program-wide default.
ModelCaps& CurrentModelCaps();
// Makes caps the record in use (not owned; it must outlive its use);
// nullptr puts the program-wide default back.
void SetCurrentModelCaps(ModelCaps* caps);

// Makes a record current for the lifetime of the object and then puts the
// previous one back (a document's dispatch, a test).
class ScopedCurrentModelCaps {
public:
    explicit ScopedCurrentModelCaps(ModelCaps& caps);
    ~ScopedCurrentModelCaps();
    ScopedCurrentModelCaps(const ScopedCurrentModelCaps&) = delete;
    ScopedCurrentModelCaps& operator=(const ScopedCurrentModelCaps&) = delete;

private:
    ModelCaps* previous_;
};

// The nine defaults a codeplug document stores when it is constructed
// (version 1, 16 conventional and 15 JX personalities, display type 1,
// ergotype 1, portable, keypad configuration 2, 15 call-stack entries, radio
// feature flag clear), through the setters, on the current record.
void SetModelCapsDefaults();

// ---- Setters (current record). The 8-bit fields keep the low byte; the int
// fields marked "low 8 bits" keep the argument masked with 0xFF.
void SetModelOrigCpVer(int v);
void SetModelBaseFreqRaw(int v);
void SetModelRegionId(int v);
void SetModelNumber(const std::string& number);
void SetModelZuvRttCapable(int v);
void SetModelZuvMsgStatusCapable(int v);
void SetModelZuvLtrCapable(int v);
void SetModelDtmfCapable(int v);
void SetModelPilvanCapable(int v);
void SetModelZuvCnvCapable(int v);
void SetModelLtrCapable(int v);
void SetModelPortable(int v);
void SetModelOneTouchCapable(int v);
void SetModelEditModeCapable(int v);
void SetModelAobaCapable(int v);
void SetModelRindoMode(int v);
void SetModelCallAlertMode(int v);
void SetModelRadioCheckMode(int v);
void SetModelRemoteMonitorMode(int v);
void SetModelEmerMode(int v);
void SetModelCnvKnobCode(int v);
void SetModelLtrKnobCode(int v);
void SetModelErgoType(int v);             // low 8 bits
void SetModelDisplayType(int v);          // low 8 bits
void SetModelMaxCnvPers(int v);           // low 8 bits
void SetModelMaxLtrPers(int v);           // low 8 bits
void SetModelMicKeypadCfg(int v);         // low 8 bits
void SetModelMaxCallStackEntries(int v);  // low 8 bits
void SetModel700MhzRebandCapable(int v);
void SetModelRussianSupport(int v);
void SetModelBorvikCapable(int v);
void SetModelNarrowbandOnly(int v);
void SetModelEmerFilterCapable(int v);
void SetModelFixedZoneCapable(int v);
void SetModelRadioFeFlag(int v);
void SetModelCpFromRadio(int v);

// ---- Getters (current record)
int GetModelOrigCpVer();           // signed: 255 gives -1
int GetModelBaseFreqRaw();
int GetModelMaxCnvPers();
int GetModelMaxLtrPers();          // at least 1
int GetModelMaxCallStackEntries();
int GetModelRadioFeFlag();
std::string GetModelNumber();
int GetModelMaxAliasLen();         // 16 on the Main ergotype, else 14
int GetModelMaxChannelsPerZone();  // 16 .. 99

// ---- Version families
bool ModelCpVerHasExtFields();
bool ModelCpVerIsThirdFamily();
bool ModelCpVerHasLongMdfEntry();  // 14-byte entry of (0,1) instead of 9

// ---- Predicates (current record; mobile: portable is 0)
bool ModelHasDisplay();
bool ModelIsMainErgo();
bool ModelIsPreferredErgo();
bool ModelHasNoControlHead();
bool ModelIsMainErgoLtr();
bool ModelIsLtrPopular();
// The two-letter model-number prefix of region codes 1 to 5 (docs/formats.md);
// the empty text for every other code.
const char* ModelRegionPrefix(int regionId);
bool ModelIsFourChannel();
bool ModelIsMobilePlainHead();
bool ModelIsMobileMenuHead();
bool ModelIsMobilePreferredHead();
bool ModelIsMobilePreferredOrMainHead();
bool ModelIsPortablePreferredOrMain();
bool ModelHasHomeChanBtn();
bool ModelHasHomeChan();
bool ModelIsDtmfCapable();
bool ModelHasEmerMode();
bool ModelIsEmerDecCapable();
bool ModelIsRindoEncCapable();
bool ModelIsCallAlertEncCapable();
bool ModelIsRadioCheckEncCapable();
bool ModelIsRindoOrCallAlertEncCapable();
bool ModelIsAnyCallEncCapable();
bool ModelHasRadioCall();
bool ModelIsRemoteMonitorEncCapable();
bool ModelIsRemoteMonitorDecCapable();
bool ModelIsListedLatAm();

// ---- Listed model numbers
// Twelve ten-character model numbers followed by an empty text that ends
// the table.
extern const char* const ListedModelNumbers[13];
// The table is constant data; kept for the start-up sequence, does nothing.
void InitListedModelNumbers();
// True when the current model number (after a two-letter region prefix, if
// it has one) equals an entry of the table exactly.
bool IsModelNumberListed(const char* const* table);

// ---- Decoding
// The mask of bits n .. 0: 2^(n+1) - 1.
unsigned LowBitMask(unsigned n);
// The bits msb .. msb - width + 1 of byte `byteIndex` of the block, as the
// image holds it. A block or byte the image does not hold reads as 0 (ok,
// when given, tells whether it was there).
std::uint8_t ReadImageBits(const CcgQelUp& image, const CcgBlockID& id, unsigned byteIndex, unsigned msb,
                           unsigned width, bool* ok = nullptr);
// Sets every decoded field of caps from the identity blocks (0,0), (0,1),
// the radio configuration (1,1) and the button blocks (2,2), (2,3) of a
// loaded image. Fields the decode does not cover keep their values. Returns
// true. The document copies caps.narrowbandOnly into its own narrowband flag.
bool DecodeModelCaps(const CcgQelUp& image, ModelCaps& caps);
// The same on the current record.
bool DecodeModelCaps(const CcgQelUp& image);
