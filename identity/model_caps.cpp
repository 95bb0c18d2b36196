// Model capabilities: the current record, its setters, getters and
// predicates, the listed model numbers and the decode from an image.
#include "identity/model_caps.h"

#include "platform/cg/cg_block_id.h"
#include "platform/cg/cg_unpacked.h"

#include <algorithm>

namespace {

// Holds the capabilities of the radio model being worked on and answers questions about them.
// DecodeModelCaps fills a record from a codeplug image, the setters change single values, and the
// getters and predicates read the current record. That record is g_defaultCaps unless
// SetCurrentModelCaps or a ScopedCurrentModelCaps has put another in its place, so a result
// depends on which record is current at the time of the call. The state is global and has no
// locking.
ModelCaps g_defaultCaps;
// Null selects g_defaultCaps. The record pointed to is not owned here.
ModelCaps* g_currentCaps = nullptr;

const ModelCaps& Caps() { return CurrentModelCaps(); }

// Wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
inline std::uint8_t LowByte(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

// The version as the signed 8-bit number the family tests compare.
inline int SignedVersion(const ModelCaps& c) { return static_cast<std::int8_t>(c.origCpVer); }

// These tests use the stored code, which counts from 0, and not the 1-based list index of the
// database field. "Главн." is therefore 3 here and 4 there.
bool IsMainErgo(const ModelCaps& c) { return c.ergoType == 3; }
bool IsMainErgoLtr(const ModelCaps& c) { return IsMainErgo(c) && c.ltrCapable != 0; }
// IsMobile and IsPortable are not exact opposites: a value other than 0 or 1, which the setter
// accepts, satisfies neither.
bool IsMobile(const ModelCaps& c) { return c.portable == 0; }
bool IsPortable(const ModelCaps& c) { return c.portable == 1; }
bool HasDisplay(const ModelCaps& c) { return c.displayType != 0; }
// Mode codes: 0 none, 1 decode only, 2 encode only, 3 both. Bit 0 thus stands for decode and bit 1
// for encode.
bool IsEncode(int mode) { return mode == 2 || mode == 3; }
bool IsDecode(int mode) { return mode == 1 || mode == 3; }

// Two-letter region prefixes a model number may begin with.
const char* const kRegionPrefixes[5] = {"LA", "LB", "LC", "LM", "LP"};

} // namespace

// The empty string at the end stops the search in IsModelNumberListed and must stay last. Entries
// have ten characters and no region prefix, because the search key is cut to that form.
const char* const ListedModelNumbers[13] = {
    "TP25LDC9AA", "TP25LDC9AB", "TP25LHC9AA", "TP25LHC9AB", "TP45LDC9AA", "TP45LDC9AB", "TP45LHC9AA",
    "TP45LHC9AB", "TM25LDC9AA", "TM25LDC9AB", "TM45LDC9AA", "TM45LDC9AB", "",
};

ModelCaps& CurrentModelCaps() { return g_currentCaps ? *g_currentCaps : g_defaultCaps; }

// The caller keeps ownership, and the record must outlive its use as the current one. Null goes
// back to the default record.
void SetCurrentModelCaps(ModelCaps* caps) { g_currentCaps = caps; }

// Remembers the raw pointer, null included, so scopes can be nested. They must end in reverse
// order, or an outer record would be replaced by a stale one.
ScopedCurrentModelCaps::ScopedCurrentModelCaps(ModelCaps& caps) : previous_(g_currentCaps)
{
    g_currentCaps = &caps;
}

ScopedCurrentModelCaps::~ScopedCurrentModelCaps() { g_currentCaps = previous_; }

// Writes to the current record and sets only these nine values; the rest, such as the model number
// and the signaling flags, keep what they had.
void SetModelCapsDefaults()
{
    SetModelOrigCpVer(1);
    SetModelMaxCnvPers(16);
    SetModelMaxLtrPers(15);
    SetModelDisplayType(1);
    SetModelErgoType(1);
    SetModelPortable(1);
    SetModelMicKeypadCfg(2);
    SetModelMaxCallStackEntries(15);
    SetModelRadioFeFlag(0);
}

// ---- Setters

void SetModelOrigCpVer(int v) { CurrentModelCaps().origCpVer = LowByte(v); }
// Kept as a full int, because the decoded value is built from two bytes and can reach 65535.
void SetModelBaseFreqRaw(int v) { CurrentModelCaps().baseFreqRaw = v; }
void SetModelRegionId(int v) { CurrentModelCaps().regionId = v; }
void SetModelNumber(const std::string& number) { CurrentModelCaps().modelNumber = number; }
void SetModelZuvRttCapable(int v) { CurrentModelCaps().zuvRttCapable = LowByte(v); }
void SetModelZuvMsgStatusCapable(int v) { CurrentModelCaps().zuvMsgStatusCapable = LowByte(v); }
void SetModelZuvLtrCapable(int v) { CurrentModelCaps().zuvLtrCapable = LowByte(v); }
void SetModelDtmfCapable(int v) { CurrentModelCaps().dtmfCapable = LowByte(v); }
void SetModelPilvanCapable(int v) { CurrentModelCaps().pilvanCapable = LowByte(v); }
void SetModelZuvCnvCapable(int v) { CurrentModelCaps().zuvCnvCapable = LowByte(v); }
void SetModelLtrCapable(int v) { CurrentModelCaps().ltrCapable = LowByte(v); }
void SetModelPortable(int v) { CurrentModelCaps().portable = LowByte(v); }
void SetModelOneTouchCapable(int v) { CurrentModelCaps().oneTouchCapable = LowByte(v); }
void SetModelEditModeCapable(int v) { CurrentModelCaps().editModeCapable = LowByte(v); }
void SetModelAobaCapable(int v) { CurrentModelCaps().aobaCapable = LowByte(v); }
void SetModelRindoMode(int v) { CurrentModelCaps().rindoMode = LowByte(v); }
void SetModelCallAlertMode(int v) { CurrentModelCaps().callAlertMode = LowByte(v); }
void SetModelRadioCheckMode(int v) { CurrentModelCaps().radioCheckMode = LowByte(v); }
void SetModelRemoteMonitorMode(int v) { CurrentModelCaps().remoteMonitorMode = LowByte(v); }
void SetModelEmerMode(int v) { CurrentModelCaps().emerMode = LowByte(v); }
void SetModelCnvKnobCode(int v) { CurrentModelCaps().cnvKnobCode = LowByte(v); }
void SetModelLtrKnobCode(int v) { CurrentModelCaps().ltrKnobCode = LowByte(v); }
// The field is an int, but the value is still cut to its low byte: -1 is stored as 255.
void SetModelErgoType(int v) { CurrentModelCaps().ergoType = v & 0xFF; }
void SetModelDisplayType(int v) { CurrentModelCaps().displayType = v & 0xFF; }
void SetModelMaxCnvPers(int v) { CurrentModelCaps().maxCnvPers = v & 0xFF; }
void SetModelMaxLtrPers(int v) { CurrentModelCaps().maxLtrPers = v & 0xFF; }
void SetModelMicKeypadCfg(int v) { CurrentModelCaps().micKeypadCfg = v & 0xFF; }
void SetModelMaxCallStackEntries(int v) { CurrentModelCaps().maxCallStackEntries = v & 0xFF; }
// This flag and the five after it are stored without cutting, so 256 stays nonzero here, while the
// byte-sized flags above would turn it into 0.
void SetModel700MhzRebandCapable(int v) { CurrentModelCaps().rebandCapable700 = v; }
void SetModelRussianSupport(int v) { CurrentModelCaps().russianSupport = v; }
void SetModelBorvikCapable(int v) { CurrentModelCaps().borvikCapable = v; }
void SetModelNarrowbandOnly(int v) { CurrentModelCaps().narrowbandOnly = v; }
void SetModelEmerFilterCapable(int v) { CurrentModelCaps().emerFilterCapable = v; }
void SetModelFixedZoneCapable(int v) { CurrentModelCaps().fixedZoneCapable = v; }
void SetModelRadioFeFlag(int v) { CurrentModelCaps().radioFeFlag = LowByte(v); }
void SetModelCpFromRadio(int v) { CurrentModelCaps().cpFromRadio = LowByte(v); }

// ---- Getters

int GetModelOrigCpVer() { return SignedVersion(Caps()); }
int GetModelBaseFreqRaw() { return Caps().baseFreqRaw; }
int GetModelMaxCnvPers() { return Caps().maxCnvPers; }
// A stored 0 is reported as 1, so the result can be used as a count of at least one.
int GetModelMaxLtrPers() { return std::max(1, Caps().maxLtrPers); }
int GetModelMaxCallStackEntries() { return Caps().maxCallStackEntries; }
int GetModelRadioFeFlag() { return Caps().radioFeFlag; }
std::string GetModelNumber() { return Caps().modelNumber; }
int GetModelMaxAliasLen() { return IsMainErgo(Caps()) ? 16 : 14; }

// Starts from 16. Mobiles, and portables with the main ergotype and LTR, use the conventional
// personality limit held within 16 to 99: 10 gives 16, 48 gives 48 and 128 gives 99. AOBA together
// with LTR then overrides the result with 99, whatever the radio form.
int GetModelMaxChannelsPerZone()
{
    const ModelCaps& c = Caps();
    int result = 16;
    if (IsMobile(c) || (IsMainErgoLtr(c) && IsPortable(c)))
        result = std::clamp(c.maxCnvPers, 16, 99);
    if (c.aobaCapable != 0 && c.ltrCapable != 0)
        result = 99;
    return result;
}

// ---- Version families. The remainder keeps the sign of the version, so a
// version not yet decoded (-1) fails every test.

bool ModelCpVerHasExtFields()
{
    // Versions fall into three families by their remainder modulo 3. Those with remainder 1 (1, 4,
    // 7) never qualify; the others do from 2 on (2, 3, 5, 6).
    const int v = SignedVersion(Caps());
    if (v % 3 == 1)
        return false;
    return v >= 2;
}

bool ModelCpVerIsThirdFamily()
{
    // The lower bound is needed because 0 also has remainder 0.
    const int v = SignedVersion(Caps());
    return v % 3 == 0 && v >= 3;
}

// Each family gains the long entry at its own version: 4 for remainder 1, 11 for remainder 2 and 6
// for remainder 0. So 4, 6 and 7 have it, but 5 and 8 do not.
bool ModelCpVerHasLongMdfEntry()
{
    const int v = SignedVersion(Caps());
    switch (v % 3) {
    case 1:
        return v >= 4;
    case 2:
        return v >= 11;
    // Negative remainders land here as well and fail the comparison.
    default:
        return v >= 6;
    }
}

// ---- Predicates

bool ModelHasDisplay() { return HasDisplay(Caps()); }
bool ModelIsMainErgo() { return IsMainErgo(Caps()); }
bool ModelIsPreferredErgo() { return Caps().ergoType == 2; }
bool ModelHasNoControlHead() { return Caps().ergoType == 4; }
bool ModelIsMainErgoLtr() { return IsMainErgoLtr(Caps()); }
// Region ids count from 1, so 1 gives "LA" and 5 gives "LP". Any other id gives an empty string,
// not null.
const char* ModelRegionPrefix(int regionId)
{
    return regionId >= 1 && regionId <= 5 ? kRegionPrefixes[regionId - 1] : "";
}

bool ModelIsLtrPopular() { return Caps().ltrCapable != 0 && Caps().ergoType == 1; }
bool ModelIsFourChannel() { return Caps().maxCnvPers == 4; }
bool ModelIsMobilePlainHead() { return IsMobile(Caps()) && Caps().ergoType == 0; }

bool ModelIsMobileMenuHead()
{
    const int e = Caps().ergoType;
    return IsMobile(Caps()) && (e == 1 || e == 2 || e == 3);
}

bool ModelIsMobilePreferredHead() { return IsMobile(Caps()) && Caps().ergoType == 2; }

bool ModelIsMobilePreferredOrMainHead()
{
    const int e = Caps().ergoType;
    return IsMobile(Caps()) && (e == 2 || e == 3);
}

bool ModelIsPortablePreferredOrMain()
{
    const int e = Caps().ergoType;
    return IsPortable(Caps()) && (e == 2 || e == 3);
}

// Only portables can qualify. One with the main ergotype and LTR always does; otherwise one of the
// two knob codes must be 2 or 4.
bool ModelHasHomeChanBtn()
{
    const ModelCaps& c = Caps();
    if (!IsPortable(c))
        return false;
    auto homeKnob = [](int code) { return code == 2 || code == 4; };
    return IsMainErgoLtr(c) || homeKnob(c.cnvKnobCode) || homeKnob(c.ltrKnobCode);
}

bool ModelHasHomeChan() { return ModelIsMobileMenuHead() || ModelHasHomeChanBtn(); }
bool ModelIsDtmfCapable() { return Caps().dtmfCapable != 0; }

// True when the emergency mode can encode. Independently of that mode, a portable of region 2, 3
// or 4 without LTR also counts, unless its conventional personality limit is exactly 4.
bool ModelHasEmerMode()
{
    const ModelCaps& c = Caps();
    if (IsEncode(c.emerMode))
        return true;
    const bool region = c.regionId == 2 || c.regionId == 3 || c.regionId == 4;
    return IsPortable(c) && region && !ModelIsFourChannel() && c.ltrCapable == 0;
}

bool ModelIsEmerDecCapable() { return IsDecode(Caps().emerMode); }
bool ModelIsRindoEncCapable() { return IsEncode(Caps().rindoMode); }
bool ModelIsCallAlertEncCapable() { return IsEncode(Caps().callAlertMode); }
bool ModelIsRadioCheckEncCapable() { return IsEncode(Caps().radioCheckMode); }
bool ModelIsRindoOrCallAlertEncCapable() { return ModelIsRindoEncCapable() || ModelIsCallAlertEncCapable(); }
bool ModelIsAnyCallEncCapable() { return ModelIsRadioCheckEncCapable() || ModelIsRindoOrCallAlertEncCapable(); }
// An encodable call alone is not enough; the model must have a display too.
bool ModelHasRadioCall() { return ModelHasDisplay() && ModelIsAnyCallEncCapable(); }
bool ModelIsRemoteMonitorEncCapable() { return IsEncode(Caps().remoteMonitorMode); }
bool ModelIsRemoteMonitorDecCapable() { return IsDecode(Caps().remoteMonitorMode); }

bool ModelIsListedLatAm()
{
    const ModelCaps& c = Caps();
    return c.regionId == 2 && IsModelNumberListed(ListedModelNumbers) && c.ltrCapable != 0 && HasDisplay(c);
}

// ---- Listed model numbers

void InitListedModelNumbers() {}

// Looks up the current model number in a table that ends with a null pointer or an empty string.
// With the region prefix dropped and the rest cut to ten characters, "LATP25LDC9AA" is compared as
// "TP25LDC9AA", and any further suffix is ignored.
bool IsModelNumberListed(const char* const* table)
{
    if (table == nullptr)
        return false;
    const std::string& number = Caps().modelNumber;
    const std::string prefix = number.substr(0, 2);
    bool prefixed = false;
    for (const char* p : kRegionPrefixes)
        if (prefix.size() == 2 && prefix == p)
            prefixed = true;
    // substr(2, ...) cannot throw, since a recognized prefix means that the number has at least
    // two characters.
    const std::string key = prefixed ? number.substr(2, 10) : number.substr(0, 10);
    for (const char* const* entry = table; *entry != nullptr && **entry != '\0'; ++entry)
        if (key == *entry)
            return true;
    return false;
}

// ---- Decoding

unsigned LowBitMask(unsigned n) { return n >= 31 ? 0xFFFFFFFFu : (1u << (n + 1)) - 1u; }

// Reads width bits downward from bit msb. With byte 0x6C, msb 5 and width 2, the mask 0x3F leaves
// 0x2C, and the shift by 4 gives 2. ok reports only whether the image has the byte: an invalid bit
// range returns 0 with ok still true.
std::uint8_t ReadImageBits(const CcgQelUp& image, const CcgBlockID& id, unsigned byteIndex, unsigned msb,
                           unsigned width, bool* ok)
{
    unsigned index = 0;
    const bool found = image.GetImageIndex(id, byteIndex, index);
    if (ok)
        *ok = found;
    // Requiring width <= msb + 1 keeps the field within one byte and the shift count below from
    // going negative.
    if (!found || width == 0 || msb > 7 || width > msb + 1)
        return 0;
    const unsigned byte = image.GetByte(index);
    return static_cast<std::uint8_t>((byte & LowBitMask(msb)) >> (msb - width + 1));
}

namespace {

// One decode step: stores the bits into the field when the image holds the
// byte; a missing block leaves the field as it was.
struct Decoder {
    const CcgQelUp& image;

    // A template because the target fields differ in type, some being bytes and others int.
    template <typename T>
    void Read(T& field, const CcgBlockID& id, unsigned byte, unsigned msb, unsigned width) const
    {
        bool ok = false;
        const std::uint8_t v = ReadImageBits(image, id, byte, msb, width, &ok);
        if (ok)
            field = static_cast<T>(v);
    }
};

} // namespace

// Each value is decoded on its own, so a partial image updates what it holds and leaves the rest
// of caps unchanged. The result is true in every case and does not tell whether anything was
// found.
bool DecodeModelCaps(const CcgQelUp& image, ModelCaps& caps)
{
    const CcgBlockID info(0, 0), mdf(0, 1), radCfg(1, 1), ltrBtn(2, 2), cnvBtn(2, 3);
    const Decoder d{image};

    bool ok = false;
    const std::uint8_t bcd = ReadImageBits(image, info, 30, 7, 8, &ok);
    // The version is stored as two decimal digits, one per nibble: 0x12 means 12. Nibbles above 9
    // are not rejected: 0xFF gives 165, which reads as -91 when signed and fails the family tests.
    if (ok)
        caps.origCpVer = static_cast<std::uint8_t>(((bcd >> 4) * 10 + (bcd & 0x0F)) & 0xFF);

    bool okHigh = false, okLow = false;
    const std::uint8_t high = ReadImageBits(image, info, 40, 7, 8, &okHigh);
    const std::uint8_t low = ReadImageBits(image, info, 41, 7, 8, &okLow);
    // High byte first: 0x01 and 0x90 give 400. Both bytes must be present, so that a new half is
    // never combined with an old one.
    if (okHigh && okLow)
        caps.baseFreqRaw = high * 256 + low;
    d.Read(caps.regionId, info, 81, 7, 8);

    // The positions in block (0,1) repeat those of the field table in mdf_db.cpp, and the two must
    // be changed together.
    d.Read(caps.zuvRttCapable, mdf, 1, 7, 1);
    d.Read(caps.zuvMsgStatusCapable, mdf, 1, 6, 1);
    d.Read(caps.zuvLtrCapable, mdf, 1, 5, 1);
    d.Read(caps.dtmfCapable, mdf, 1, 4, 1);
    d.Read(caps.pilvanCapable, mdf, 1, 3, 1);
    d.Read(caps.zuvCnvCapable, mdf, 1, 2, 1);
    d.Read(caps.ltrCapable, mdf, 1, 1, 1);
    // The stored code is kept as it is, without the + 1 used for the database list.
    d.Read(caps.ergoType, mdf, 2, 7, 4);
    d.Read(caps.displayType, mdf, 2, 3, 4);
    d.Read(caps.portable, mdf, 3, 5, 1);
    d.Read(caps.oneTouchCapable, mdf, 4, 7, 1);
    d.Read(caps.rindoMode, mdf, 4, 5, 2);
    d.Read(caps.callAlertMode, mdf, 4, 1, 2);
    d.Read(caps.radioCheckMode, mdf, 5, 7, 2);
    d.Read(caps.remoteMonitorMode, mdf, 5, 5, 2);
    d.Read(caps.emerMode, mdf, 5, 1, 2);
    // Five bits, so the value read is at most 31.
    d.Read(caps.maxLtrPers, mdf, 6, 7, 5);
    d.Read(caps.editModeCapable, mdf, 6, 2, 1);
    d.Read(caps.maxCnvPers, mdf, 7, 7, 8);
    d.Read(caps.rebandCapable700, mdf, 8, 7, 1);
    d.Read(caps.borvikCapable, mdf, 8, 4, 1);
    d.Read(caps.narrowbandOnly, mdf, 8, 3, 1);
    d.Read(caps.emerFilterCapable, mdf, 8, 2, 1);
    d.Read(caps.fixedZoneCapable, mdf, 8, 1, 1);
    d.Read(caps.aobaCapable, mdf, 8, 0, 1);
    d.Read(caps.russianSupport, mdf, 8, 5, 1);

    d.Read(caps.micKeypadCfg, radCfg, 1, 3, 4);
    d.Read(caps.cnvKnobCode, cnvBtn, 0, 7, 8);
    d.Read(caps.ltrKnobCode, ltrBtn, 0, 7, 8);

    // The model number: bytes 12-27 of (0,0), up to the first zero byte.
    std::string number;
    // Tells an empty number from an absent one. If the first byte is zero, the old model number is
    // cleared; if no byte could be read, it is kept.
    bool any = false;
    for (unsigned i = 12; i <= 27; ++i) {
        bool have = false;
        const std::uint8_t ch = ReadImageBits(image, info, i, 7, 8, &have);
        if (!have)
            break;
        any = true;
        if (ch == 0)
            break;
        number.push_back(static_cast<char>(ch));
    }
    if (any)
        caps.modelNumber = number;
    return true;
}

bool DecodeModelCaps(const CcgQelUp& image) { return DecodeModelCaps(image, CurrentModelCaps()); }
