// The fidelity sweep: a codeplug keeps what nobody changed. Every preset's
// image, one byte at a time set to other values a radio can hold (0x00, 0xFF,
// the stored value + 1 and one fixed pseudo-random value) in the first and the
// last entry of every block and in a row of every two-dimensional block, its
// checksums made right: the open is refused whole with a message and no
// document, or the codeplug opens with at most one report and a save with no
// edit gives back every byte read, but for the normalisations of the table
// below (each one checked: the pack writes what the table says). A sample of
// the cases goes through the simulated radio: read, written straight back,
// the radio's image unchanged. And every field a window of the model edits
// keeps a new value through a save and a reopen.
//
// Each case runs in a worker process of its own, so that a crash or a hang is
// an outcome of the case that caused it. The program prints its counts and,
// when a case fails, a catalogue of the failures by block and field.
#include "tests/integration/presets.h"
#include "tests/app/app_fixture.h"

#include "conventional/cnvper_db.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/scan_db.h"
#include "ltr/ltrper_db.h"
#include "radiocfg/accconn.h"
#include "signalling/sigcfg_db.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvmsg.h"
#include "tones/dtmf.h"
#include "tones/phone.h"
#include "tones/pilvan.h"
#include "platform/cg/cg_bits.h"
#include "platform/cg/cg_block_layout.h"
#include "document/cmd_enable.h"
#include "platform/dev/radio_sim.h"
#include "platform/dev/radio_writer.h"
#include "platform/ud/ud_ctrl.h"
#include "platform/ud/ud_xchg.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/codepage.h"
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace integ;

// ---- What runs

bool FullSweep()
{
    if (const char* mode = std::getenv("TAVIK_SWEEP")) {
        if (std::string(mode) == "full")
            return true;
        if (std::string(mode) == "slice")
            return false;
    }
    return TAVIK_FULL_SWEEP != 0;
}

// The slice: the smallest portable, every so many of its cases, so that every
// kind of block is tried and the sanitizer build stays quick.
constexpr std::size_t kSlicePreset = 0;
constexpr std::size_t kSliceCases = 40;
constexpr std::size_t kSliceRadioCases = 12;

// A comma-separated list from the environment (empty: no filter), so that
// one preset or block of the whole sweep can be run again on its own.
std::vector<std::string> EnvList(const char* name)
{
    std::vector<std::string> out;
    const char* text = std::getenv(name);
    std::stringstream in(text ? text : "");
    for (std::string item; std::getline(in, item, ';');)
        if (!item.empty())
            out.push_back(item);
    return out;
}

// TAVIK_SWEEP_PRESETS="3;12": only those presets of the whole sweep.
std::vector<std::size_t> SweptPresets()
{
    std::vector<std::size_t> out;
    if (!FullSweep())
        return {kSlicePreset};
    const std::vector<std::string> only = EnvList("TAVIK_SWEEP_PRESETS");
    for (std::size_t i = 0; i < Presets().size(); ++i)
        if (only.empty() || std::find(only.begin(), only.end(), std::to_string(i)) != only.end())
            out.push_back(i);
    return out;
}

// TAVIK_SWEEP_BLOCKS="(2,4);(6,0)": only the cases of those blocks.
bool BlockSwept(const CcgBlockID& id)
{
    static const std::vector<std::string> only = EnvList("TAVIK_SWEEP_BLOCKS");
    return only.empty() || std::find(only.begin(), only.end(), id.ToString()) != only.end();
}

int Workers()
{
    if (const char* jobs = std::getenv("TAVIK_SWEEP_JOBS"))
        return std::max(1, std::atoi(jobs));
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpus = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(cpus, 1, 4);
}

std::string Utf8(const std::string& cp1251) { return win::Cp1251ToUtf8(cp1251); }

// One line of text for a report: no tabs or line ends, at most `width` bytes.
std::string OneLine(std::string text, std::size_t width = 160)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    if (text.size() > width)
        text = text.substr(0, width) + "...";
    return text;
}

// ---- Where blocks and fields lie in an image

struct Place {
    CcgBlockID id;
    const CcgBlockLayout* layout = nullptr;  // null: a block the layout lacks
    CcgImageBlockInfo info;
    unsigned entryBits = 0;
    unsigned rows = 1;      // 2-D: rows; 1-D: 1
    unsigned perRow = 1;    // 2-D: entry slots a row holds; 1-D: the entries
    std::size_t rowBits = 0;  // 2-D: a row's bits, padded to whole bytes

    bool TwoDim() const { return info.dim == 2; }
    std::size_t SlotStartBit(unsigned row, unsigned slot) const
    {
        return std::size_t(info.dataAddress) * 8 + std::size_t(row) * rowBits + std::size_t(slot) * entryBits;
    }
    unsigned UsedSlots(unsigned row) const
    {
        if (!TwoDim())
            return perRow;
        return row < info.rowUsed.size() ? std::min<unsigned>(info.rowUsed[row], perRow) : 0;
    }
    std::size_t DataBytes() const
    {
        return TwoDim() ? rows * rowBits / 8 : (std::size_t(perRow) * entryBits + 7) / 8;
    }
};

std::string BlockName(const Place& p)
{
    const std::string name = p.layout ? Utf8(p.layout->GetName()) : std::string("not in the layout");
    return p.id.ToString() + " " + name;
}

std::string FieldName(unsigned key)
{
    if (key == 0)
        return "(bits of no field)";
    const std::string name = win::LoadString(key);
    return std::to_string(key) + (name.empty() ? std::string() : " \"" + Utf8(name) + "\"");
}

// The blocks an image holds, with where their entries lie; false when the
// image does not load.
bool Places(const Bytes& image, const CcgCpLayout* layout, std::map<CcgBlockID, Place>& out, std::string& error)
{
    CcgQelUp up;
    if (!up.LoadImage(image, error))
        return false;
    out.clear();
    for (unsigned n = 0; n < CcgBlockID::kCount; ++n) {
        Place p;
        p.id = CcgBlockID::FromAbsoluteBitNum(n);
        if (!up.GetBlockInfo(p.id, p.info))
            continue;
        p.layout = layout ? layout->GetBlockLayout(p.id) : nullptr;
        p.entryBits = p.info.entryBits ? p.info.entryBits : (p.layout ? p.layout->GetEntrySizeInBits() : 0);
        if (p.TwoDim()) {
            p.rows = p.info.count;
            p.perRow = std::max(1u, p.info.entriesPerRow);
            p.rowBits = (std::size_t(p.perRow) * p.entryBits + 7) / 8 * 8;
        } else {
            p.perRow = p.info.count;
        }
        out[p.id] = p;
    }
    return true;
}

// `bits` bits of the image from bit `start`, as bytes from bit 7 of the
// first (what a field layout reads an entry from).
Bytes BitsAt(const Bytes& image, std::size_t start, std::size_t bits)
{
    Bytes out((bits + 7) / 8 + 4, 0);
    for (std::size_t b = 0; b < bits; ++b) {
        const std::size_t at = start + b;
        if (at / 8 < image.size() && (image[at / 8] & (0x80u >> (at % 8))))
            out[b / 8] |= static_cast<uint8_t>(0x80u >> (b % 8));
    }
    return out;
}

// The field of the entry layout that covers bit `bit` of the entry (0: none).
unsigned FieldAtBit(const CcgEntryLayout* entry, std::size_t bit)
{
    if (!entry)
        return 0;
    for (std::size_t f = 0; f < entry->GetCount(); ++f) {
        const CcgFieldLayout* field = entry->GetFieldAt(f);
        if (bit >= field->GetStartBit() && bit < field->GetEndBit())
            return entry->GetKeyAt(f);
    }
    return 0;
}

// A field's value in an entry, as the catalogue shows it: a number, or the
// bytes of a text in hex.
std::string FieldValue(const CcgFieldLayout* field, const Bytes& entry)
{
    if (auto* num = dynamic_cast<const CcgNumFieldLayout*>(field))
        return std::to_string(num->Read(entry.data()));
    const Bytes bits = BitsAt(entry, field->GetStartBit(), field->GetLengthInBits());
    static const char* const kHex = "0123456789ABCDEF";
    std::string text = "x";
    for (std::size_t i = 0; i < (field->GetLengthInBits() + 7) / 8; ++i) {
        text += kHex[bits[i] >> 4];
        text += kHex[bits[i] & 15];
    }
    return text;
}

// ---- The normalisations: what a save writes on purpose whatever it read

// A row: the block and the codeplug field; the value written (or that of the
// clean preset's image); and, where the pack writes it because the field
// does not apply, the database field it packs from (in the part, or in the
// record of the entry's place in a record set), which the sweep checks does
// not apply in the document it saved. Part 0: written whatever the document
// holds.
struct Normalisation {
    CcgBlockID block;
    unsigned key;
    bool asClean;       // the value of the clean image stamped at the save (CleanAtSave)
    long written;       // else the value written
    Am_Slot_Key part;   // 0: written on every pack
    Am_Slot_Key field;
    const char* reason;
};

const char* const kRunTimeState =
    "the radio's run-time state (scan, monitor and lock state, lock and last zone and channel, clock status) is "
    "written as 0 on every write, so that a write resets it";
const char* const kZeroWhileNotApplicable = "the pack writes 0 while the field does not apply";
const char* const kFrontWithoutKeypad =
    "a conventional front button is written as 0 (not assigned) on a radio without a keypad, where it does not apply";
const char* const kOffWhileNotApplicable = "a pointer is written as 255 (off) while it does not apply";
const char* const kMenuNotOffered = "a menu switch is written as 0 while the model does not offer it";
const char* const kStamp = "the latest programming: every save and write stamps its source, date and time";
const char* const kCallStack = "the call stack is written as zeros";

// Database keys the rows name.
constexpr Am_Slot_Key kRadCfg = 4100, kCnvBtn = 4400, kMenu = 4600, kDynRad = 4700, kCnvPer = 4200, kLtrPer = 5100,
                      kPilvanSys = 4900, kPilvanCall = 6201, kZuvCall = 6101, kZuvSys = 6501, kSigCfg = 6401;

const std::vector<Normalisation>& NormalisationTable()
{
    const CcgBlockID radInfo(1, 0), radCfg(1, 1), dynRad(1, 4), cnvBtn(2, 3), menu(2, 4), zuvCall(4, 1),
        pilvanCall(4, 2), ltrPer(5, 0), cnvPer(6, 0), sigCfg(6, 2), zuvSys(6, 3), pilvanSys(6, 4), callStack(6, 6);
    static const std::vector<Normalisation> table = [&] {
        std::vector<Normalisation> t = {
            // The stamp's own fields; the versions of the block go back as read.
            {radInfo, 9119, true, 0, 0, 0, kStamp},
            {radInfo, 9133, true, 0, 0, 0, kStamp},
            {radInfo, 9134, true, 0, 0, 0, kStamp},
            {radInfo, 9135, true, 0, 0, 0, kStamp},
            {radInfo, 9136, true, 0, 0, 0, kStamp},
            {radInfo, 9143, true, 0, 0, 0, kStamp},
            {dynRad, 9250, false, 0, 0, 0, kRunTimeState},
            {dynRad, 9266, false, 0, 0, 0, kRunTimeState},
            {dynRad, 9268, false, 0, 0, 0, kRunTimeState},
            {dynRad, 9267, false, 0, 0, 0, kRunTimeState},
            {dynRad, 9269, false, 0, 0, 0, kRunTimeState},
            {dynRad, 9274, false, 0, 0, 0, kRunTimeState},
            {dynRad, 9273, false, 0, 0, 0, kRunTimeState},
            {dynRad, 57359, false, 0, 0, 0, kRunTimeState},
            {dynRad, 9272, false, 1, 0, 0, "the option-board function enable is written as 1 on every write"},
            {dynRad, 2751, false, 0, kDynRad, 4718,
             "the power-on password enable of a mobile radio, or of a portable without a display or a keypad, is "
             "written as 0, where it does not apply"},
            {menu, 2692, false, 0, 0, 0, "the direct-channel menu bit is written as 0 on every pack"},
            {radCfg, 2726, false, 0, 0, 0, "the power-on backlight of a mobile radio is written as 0 on every pack"},
            {radCfg, 9365, false, 0, kRadCfg, 4105, kZeroWhileNotApplicable},
            {radCfg, 57348, false, 0, kRadCfg, 4190, kZeroWhileNotApplicable},
            {callStack, 2802, false, 0, 0, 0, kCallStack},
            {callStack, 2803, false, 0, 0, 0, kCallStack},
            {callStack, 2804, false, 0, 0, 0, kCallStack},
            {callStack, 2805, false, 0, 0, 0, kCallStack},
            {callStack, 2806, false, 0, 0, 0, kCallStack},
            {callStack, 2807, false, 0, 0, 0, kCallStack},
            {pilvanSys, 9380, false, 0, kPilvanSys, 4921,
             "Pilvan tone C is written as 0 while the call format or decoding does not use it"},
            {pilvanSys, 9381, false, 0, kPilvanSys, 4922,
             "Pilvan tone D is written as 0 while the call format or decoding does not use it"},
            {pilvanSys, 9065, false, 0, kPilvanSys, 4911,
             "a Pilvan system's Rindo decoding is written as 0 while it does not apply (a call-alert type chosen, or "
             "a model that does not decode Rindo calls)"},
            {pilvanSys, 9063, false, 0, kPilvanSys, 4913,
             "a Pilvan system's call-alert type is written as 0 while it does not apply (a model that decodes no "
             "call alerts)"},
            {pilvanCall, 9095, false, 0, kPilvanCall, 6208,
             "Pilvan tone B of a call is written as 0 unless the call format is two-tone, or where calls cannot be "
             "encoded"},
            {zuvSys, 9852, false, 0, kZuvSys, 6554, kZeroWhileNotApplicable},
            {zuvCall, 9111, false, 0, kZuvCall, 6110,
             "a Zuv call's acknowledgement is written as 0 while it does not apply"},
            {zuvCall, 9176, false, 0xFFFF, kZuvCall, 6115,
             "the ID of a Zuv all call (no individual ID applies) is written as FFFF"},
            {cnvPer, 9331, false, 0, kCnvPer, CNVPER_SIGNALLING_SQ, kZeroWhileNotApplicable},
            {cnvPer, 9332, false, 0, kCnvPer, CNVPER_DATA_SQ, kZeroWhileNotApplicable},
            {cnvPer, 2693, false, 0, kCnvPer, CNVPER_NOISE_BLANKER, kZeroWhileNotApplicable},
            {cnvPer, 2742, false, 0, kCnvPer, CNVPER_OPTNBOARD_FN, kZeroWhileNotApplicable},
            {cnvPer, 9288, false, 0, kCnvPer, CNVPER_UNMUTE_MUTE, kZeroWhileNotApplicable},
            {cnvPer, 9290, false, 0, kCnvPer, CNVPER_TALKAROUND, kZeroWhileNotApplicable},
            {cnvPer, 9324, false, 0, kCnvPer, CNVPER_TX_HSS_TEXT, kZeroWhileNotApplicable},
            {cnvPer, 9027, false, 255, kCnvPer, CNVPER_OPTNBOARD_CFG, kOffWhileNotApplicable},
            {cnvPer, 9315, false, 255, kCnvPer, CNVPER_PHONE_SYS, kOffWhileNotApplicable},
            {cnvPer, 9323, false, 255, kCnvPer, CNVPER_RX_HSS_TEXT, kOffWhileNotApplicable},
            {cnvPer, 9325, false, 255, kCnvPer, CNVPER_TX_HSS_TEXT, kOffWhileNotApplicable},
            {cnvPer, 9303, false, 0, kCnvPer, CNVPER_RX_NEMRA_INVERT,
             "a Nemra inversion is written as 0 while the code type is not Nemra"},
            {cnvPer, 9304, false, 0, kCnvPer, CNVPER_TX_NEMRA_INVERT,
             "a Nemra inversion is written as 0 while the code type is not Nemra"},
            {cnvPer, 9306, false, 1, 0, 0,
             "the reverse burst / turn-off code bit of a carrier-squelch transmit is written as 1"},
            {ltrPer, 9288, false, 0, kLtrPer, LTRPER_UNMUTE_RULE, kZeroWhileNotApplicable},
            {ltrPer, 9324, false, 0, kLtrPer, LTRPER_TX_HSS_SYS_CP, kZeroWhileNotApplicable},
            {ltrPer, 9027, false, 255, kLtrPer, LTRPER_OPTNBOARD_CFG, kOffWhileNotApplicable},
            {ltrPer, 9315, false, 255, kLtrPer, LTRPER_PHONE_SYS, kOffWhileNotApplicable},
            {ltrPer, 9323, false, 255, kLtrPer, LTRPER_RX_HSS_SYS_CP, kOffWhileNotApplicable},
            {ltrPer, 9325, false, 255, kLtrPer, LTRPER_TX_HSS_SYS_CP, kOffWhileNotApplicable},
            {ltrPer, 9334, false, 0, kLtrPer, LTRPER_OPTNBOARD_ENABLE,
             "the option-board switch of a JX personality is written as 0 while it does not apply"},
            {cnvBtn, 9190, false, 0, kCnvBtn, 4408,
             "conventional side button 3 is written as 0 (not assigned) on a radio with AOBA, where it does not "
             "apply"},
            {cnvBtn, 9191, false, 0, kCnvBtn, 4409,
             "conventional side button 3 is written as 0 (not assigned) on a radio with AOBA, where it does not "
             "apply"},
            {cnvBtn, 9280, false, 0, kCnvBtn, 4410, kFrontWithoutKeypad},
            {cnvBtn, 9091, false, 0, kCnvBtn, 4411, kFrontWithoutKeypad},
            {cnvBtn, 9281, false, 0, kCnvBtn, 4412, kFrontWithoutKeypad},
            {cnvBtn, 9101, false, 0, kCnvBtn, 4413, kFrontWithoutKeypad},
            {cnvBtn, 9184, false, 0, kCnvBtn, 4414, kFrontWithoutKeypad},
            {cnvBtn, 9102, false, 0, kCnvBtn, 4415, kFrontWithoutKeypad},
            {sigCfg, 2258, false, 0, kSigCfg, 6453,
             "the Zuv power-up status is written as 0 while Zuv status encoding is off (packZeroForNonApplBool)"},
        };
        // The menu switches, each with its field of the menu. The edit-mode
        // and remote-monitor switches (9240, 2785) are packed so only where
        // the model has edit mode or remote-monitor encoding, and copied as
        // read elsewhere; the bits 9205 and 9204 are always copied as read.
        const std::pair<unsigned, Am_Slot_Key> menuSwitches[] = {
            {9193, 4608}, {9240, 4609}, {2785, 4645}, {9194, 4607}, {9195, 4606}, {9196, 4605}, {9197, 4604}, {9198, 4603}, {9687, 4602},
            {9200, 4601}, {9192, 4611}, {9201, 4610}, {2688, 4613}, {2691, 4612}, {9229, 4628}, {9202, 4627},
            {9203, 4626}, {9207, 4643}, {2798, 4644}, {9208, 4642}, {9209, 4641}, {9210, 4667}, {9211, 4666},
            {9212, 4665}, {9213, 4664}, {9214, 4663}, {9215, 4662}, {9216, 4661}, {9217, 4668}, {2689, 4670},
            {2690, 4624}, {9218, 4623}, {9219, 4622}, {9220, 4621}, {9221, 4620}, {9222, 4619}, {9223, 4618},
            {9224, 4617}, {9225, 4653}, {9227, 4652}, {9226, 4651}, {9228, 4654}, {9230, 4655}, {2764, 4656},
            {2765, 4657}, {2753, 4671},
        };
        for (const auto& [key, field] : menuSwitches)
            t.push_back({menu, key, false, 0, kMenu, field, kMenuNotOffered});
        return t;
    }();
    return table;
}

const Normalisation* FindNormalisation(const CcgBlockID& block, unsigned key)
{
    for (const Normalisation& n : NormalisationTable())
        if (n.block == block && n.key == key)
            return &n;
    return nullptr;
}

// Whether the database field a row packs from applies at entry `entry`
// (0-based) of its block in the document: the part's field, or that of the
// entry's record. A field that cannot be found counts as applying.
bool NormalisedFieldApplies(CTavikDoc& doc, const Normalisation& n, unsigned entry)
{
    doc.MakeContextCurrent();
    const Am_Object part = doc.GetDatabase().Get_Part(n.part);
    if (!part.Valid())
        return true;
    const Am_Object owner = CDbRecSet::Is(part) ? CDbRecSet(part).GetRecord(static_cast<int>(entry) + 1) : part;
    const Am_Object field = owner.Valid() ? owner.Get_Object(n.field) : Am_Object();
    if (!field.Valid())
        return true;
    const Am_Value applies = field.Get(SLOT_APPLICABLE);
    return !applies.Valid() || applies.AsBool();
}

// ---- Comparing what was read with what came back

struct Diff {
    std::string block;  // "(b,k)"
    unsigned key = 0;   // the field (0: none)
    std::string what;   // the field's name or what else differs
    std::string in, out;
    bool normalised = false;
};

void AddBlockDiff(std::vector<Diff>& diffs, const Place& p, const std::string& what)
{
    Diff d;
    d.block = p.id.ToString();
    d.what = what;
    diffs.push_back(d);
}

// Whether the field a normalisation packs from applies at an entry of the
// saved document (null: the document is gone, nothing is checked).
using AppliesFn = std::function<bool(const Normalisation&, unsigned entry)>;

// The fields of one entry slot that differ between the two images.
void CompareEntry(const Place& p, const Place& q, unsigned row, unsigned slot, bool used, const Bytes& in,
                  const Bytes& out, const Bytes& clean, const Place* c, const AppliesFn& applies,
                  std::vector<Diff>& diffs)
{
    const Bytes a = BitsAt(in, p.SlotStartBit(row, slot), p.entryBits);
    const Bytes b = BitsAt(out, q.SlotStartBit(row, slot), p.entryBits);
    if (a == b)
        return;
    const CcgEntryLayout* entry = p.layout ? p.layout->GetEntryLayout() : nullptr;
    const std::string where = p.TwoDim() ? " row " + std::to_string(row + 1) + " entry " + std::to_string(slot + 1)
                                         : " entry " + std::to_string(slot + 1);
    if (!used || !entry) {
        Diff d;
        d.block = p.id.ToString();
        d.what = (used ? "entry with no layout" : "unused entry slot") + where;
        diffs.push_back(d);
        return;
    }
    std::vector<bool> covered(p.entryBits, false);
    for (std::size_t f = 0; f < entry->GetCount(); ++f) {
        const CcgFieldLayout* field = entry->GetFieldAt(f);
        for (std::size_t bit = field->GetStartBit(); bit < field->GetEndBit() && bit < p.entryBits; ++bit)
            covered[bit] = true;
        const Bytes fa = BitsAt(a, field->GetStartBit(), field->GetLengthInBits());
        const Bytes fb = BitsAt(b, field->GetStartBit(), field->GetLengthInBits());
        if (fa == fb)
            continue;
        Diff d;
        d.block = p.id.ToString();
        d.key = entry->GetKeyAt(f);
        d.what = FieldName(d.key) + where;
        d.in = FieldValue(field, a);
        d.out = FieldValue(field, b);
        if (const Normalisation* n = FindNormalisation(p.id, d.key)) {
            if (n->asClean) {
                d.normalised = c && FieldValue(field, BitsAt(clean, c->SlotStartBit(row, slot), p.entryBits)) == d.out;
            } else {
                auto* num = dynamic_cast<const CcgNumFieldLayout*>(field);
                d.normalised = num && static_cast<long>(num->Read(b.data())) == n->written;
            }
            // Written as the constant where the field applies: no
            // normalisation, the stored value is lost.
            if (d.normalised && n->part && applies && !p.TwoDim() && applies(*n, slot)) {
                d.normalised = false;
                d.what += " (written as the normalisation's value where it applies)";
            }
        }
        diffs.push_back(d);
    }
    for (std::size_t bit = 0; bit < p.entryBits; ++bit)
        if (!covered[bit] && BitsAt(a, bit, 1) != BitsAt(b, bit, 1)) {
            Diff d;
            d.block = p.id.ToString();
            d.what = FieldName(0) + where + " bit " + std::to_string(bit);
            diffs.push_back(d);
            break;
        }
}

// Every difference between the image opened (`in`) and the one saved or
// written back (`out`), block by block and field by field; `clean` is the
// preset's own image (the values the normalisations stamp).
std::vector<Diff> Compare(const Bytes& in, const Bytes& out, const Bytes& clean, const CcgCpLayout* layout,
                          const AppliesFn& applies = {})
{
    std::vector<Diff> diffs;
    if (in == out)
        return diffs;
    std::map<CcgBlockID, Place> pin, pout, pclean;
    std::string error;
    if (!Places(in, layout, pin, error) || !Places(clean, layout, pclean, error)) {
        diffs.push_back({"", 0, "the image opened does not load: " + Utf8(error), "", ""});
        return diffs;
    }
    if (!Places(out, layout, pout, error)) {
        diffs.push_back({"", 0, "the image saved does not load: " + Utf8(error), "", ""});
        return diffs;
    }
    if (in.size() != out.size())
        diffs.push_back({"", 0, "image size", std::to_string(in.size()), std::to_string(out.size())});
    for (const auto& [id, p] : pin) {
        const auto found = pout.find(id);
        if (found == pout.end()) {
            AddBlockDiff(diffs, p, "block dropped");
            continue;
        }
        const Place& q = found->second;
        if (p.info.dim != q.info.dim || p.info.count != q.info.count || p.perRow != q.perRow ||
            p.entryBits != q.entryBits || p.info.rowUsed != q.info.rowUsed || p.info.fmt != q.info.fmt) {
            AddBlockDiff(diffs, p,
                         "block shape (entries " + std::to_string(p.info.count) + " -> " +
                             std::to_string(q.info.count) + ", entry bits " + std::to_string(p.entryBits) + " -> " +
                             std::to_string(q.entryBits) + ")");
            continue;
        }
        const auto cl = pclean.find(id);
        const Place* c = cl != pclean.end() && cl->second.entryBits == p.entryBits && cl->second.rows == p.rows &&
                                 cl->second.perRow == p.perRow
                             ? &cl->second
                             : nullptr;
        for (unsigned row = 0; row < p.rows; ++row)
            for (unsigned slot = 0; slot < p.perRow; ++slot)
                CompareEntry(p, q, row, slot, slot < p.UsedSlots(row), in, out, clean, c, applies, diffs);
    }
    for (const auto& [id, q] : pout)
        if (!pin.count(id))
            AddBlockDiff(diffs, q, "block added");
    return diffs;
}

// ---- Worker processes

// A line at every tenth of the cases, so that a long run shows it is moving.
void Progress(std::size_t done, std::size_t cases)
{
    const std::size_t step = std::max<std::size_t>(1, cases / 10);
    if (done % step == 0 && done < cases) {
        std::printf("[ sweep    ] %zu of %zu cases\n", done, cases);
        std::fflush(stdout);
    }
}

// Runs `job` for every case index in worker processes; answers each case's
// result, or "crash ..." / "hang ..." for a case whose worker died or ran
// past `timeoutSeconds` (a new worker takes the cases after it).
std::vector<std::string> RunInWorkers(std::size_t cases, const std::function<std::string(std::size_t)>& job,
                                      int workers, int timeoutSeconds)
{
    struct Worker {
        pid_t pid = -1;
        int to = -1, from = -1;
        long current = -1;
        std::chrono::steady_clock::time_point deadline;
    };
    std::vector<std::string> results(cases);
    std::vector<Worker> pool(static_cast<std::size_t>(workers));
    auto spawn = [&](Worker& w) {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0)
            return false;
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(down[1]);
            ::close(up[0]);
            for (const Worker& other : pool) {
                if (other.to >= 0)
                    ::close(other.to);
                if (other.from >= 0)
                    ::close(other.from);
            }
            auto send = [&](const std::string& result) {
                const uint32_t size = static_cast<uint32_t>(result.size());
                std::string message(reinterpret_cast<const char*>(&size), sizeof size);
                message += result;
                for (std::size_t done = 0; done < message.size();) {
                    const ssize_t n = ::write(up[1], message.data() + done, message.size() - done);
                    if (n <= 0)
                        ::_exit(1);
                    done += static_cast<std::size_t>(n);
                }
            };
            uint64_t index = 0;
            while (::read(down[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index))
                send(job(static_cast<std::size_t>(index)));
            ::_exit(0);
        }
        ::close(down[0]);
        ::close(up[1]);
        if (pid < 0) {
            ::close(down[1]);
            ::close(up[0]);
            return false;
        }
        w.pid = pid;
        w.to = down[1];
        w.from = up[0];
        w.current = -1;
        return true;
    };
    auto retire = [](Worker& w) {
        ::close(w.to);
        ::close(w.from);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        w = Worker();
        return status;
    };
    auto readAll = [](int fd, void* to, std::size_t size) {
        auto* p = static_cast<char*>(to);
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::read(fd, p + done, size - done);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    void (*previousPipe)(int) = ::signal(SIGPIPE, SIG_IGN);
    std::size_t next = 0, done = 0;
    while (done < cases) {
        for (Worker& w : pool) {
            if (w.current >= 0 || next >= cases)
                continue;
            if (w.pid < 0 && !spawn(w))
                continue;
            const uint64_t index = next;
            if (::write(w.to, &index, sizeof index) != static_cast<ssize_t>(sizeof index)) {
                retire(w);
                continue;
            }
            w.current = static_cast<long>(next++);
            w.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        }
        std::vector<pollfd> fds;
        std::vector<Worker*> of;
        auto soonest = std::chrono::steady_clock::time_point::max();
        for (Worker& w : pool)
            if (w.current >= 0) {
                fds.push_back({w.from, POLLIN, 0});
                of.push_back(&w);
                soonest = std::min(soonest, w.deadline);
            }
        if (fds.empty())
            break;  // no worker could be started
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - std::chrono::steady_clock::now());
        ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait.count()) + 1));
        for (std::size_t i = 0; i < fds.size(); ++i) {
            Worker& w = *of[i];
            const std::size_t index = static_cast<std::size_t>(w.current);
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                uint32_t size = 0;
                std::string result;
                bool ok = readAll(w.from, &size, sizeof size);
                if (ok) {
                    result.resize(size);
                    ok = readAll(w.from, result.data(), size);
                }
                if (ok) {
                    results[index] = result;
                    w.current = -1;
                } else {
                    const int status = retire(w);
                    results[index] = "crash\t" + std::string(WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                                                  : "exit " + std::to_string(WEXITSTATUS(status)));
                }
                ++done;
                Progress(done, cases);
            } else if (std::chrono::steady_clock::now() >= w.deadline) {
                ::kill(w.pid, SIGKILL);
                retire(w);
                results[index] = "hang\tno answer in " + std::to_string(timeoutSeconds) + " s";
                ++done;
                Progress(done, cases);
            }
        }
    }
    for (Worker& w : pool)
        if (w.pid >= 0)
            retire(w);
    ::signal(SIGPIPE, previousPipe);
    return results;
}

// ---- The presets as the sweep uses them

// A document whose write skips the radio's identity check: the radio is the
// codeplug's own image.
class SimDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
};

struct PresetImage {
    std::size_t preset = 0;
    std::string name;
    std::string path;  // the preset's codeplug file (cp1251)
    CFhHeader header;
    Bytes formatVersion;  // the data part's first bytes, before the image
    Bytes image;
    std::unique_ptr<CcgCpLayout> layout;
    std::map<CcgBlockID, Place> places;
    std::string error;  // why the preset could not be made
};

// Makes the preset's codeplug file and reads where its blocks lie.
std::unique_ptr<PresetImage> MakePreset(std::size_t index, const doctest::TempFolder& folder)
{
    auto out = std::make_unique<PresetImage>();
    const Preset& p = Presets()[index];
    out->preset = index;
    out->name = PresetName(p);
    const std::string path = folder.File("preset" + std::to_string(index) + ".cpg");
    out->path = path;
    if (MakePresetFile(p, path, folder.File("model.cpg"), out->error) == 0)
        return out;
    Bytes data;
    std::string error;
    if (!CFhFileHandler::Read(std::filesystem::u8path(Utf8(path)), CFhFileHandler::FH_CODEPLUG, out->header, data,
                              error)) {
        out->error = Utf8(error);
        return out;
    }
    out->formatVersion.assign(data.begin(), data.begin() + CFhFileHandler::kFormatVersionSize);
    out->image.assign(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
    CTavikDoc doc;
    doc.SetCurUUID(GetRadioModels()[p.family].guid);
    if (!doc.OnOpenDocument(path.c_str())) {
        out->error = "the preset's own file does not open";
        return out;
    }
    doc.MakeContextCurrent();
    out->layout.reset(doc.CreateCodeplugLayout(doc.GetCurUUID(), static_cast<signed char>(doc.GetSaveAsVersionIndex()),
                                               doc.GetModelIndexByte(), "integ"));
    if (!out->layout || !Places(out->image, out->layout.get(), out->places, error))
        out->error = "no layout for the preset's image " + Utf8(error);
    return out;
}

// Makes the image's checksums right after an edit: the read-only region's
// sum and the read-write region's CRC.
void Seal(Bytes& image)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < cgfmt::kRoRegionSize; ++i)
        sum += image[i];
    image[cgfmt::kRoRegionSize - 1] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
    uint8_t* base = image.data() + cgfmt::kRoRegionSize;
    const std::size_t used = cgGetBE16(base + 4);
    if (base[0] != cgfmt::kRwMagic0 || cgfmt::kRoRegionSize + used > image.size() || used < 10)
        return;
    cgPutBE32(base + 6, 0);
    cgPutBE32(base + 6, cgCrc32(base, used));
}

// ---- The cases

struct Case {
    std::size_t preset;     // index into the sweep's preset images
    CcgBlockID block;
    std::string entry;      // "first entry", "last entry", "row 3"
    unsigned byte;          // byte of the entry (from the entry's first bit)
    std::size_t at;         // image index
    uint8_t value;
    unsigned key;           // the field the byte belongs to (0: none)
};

uint8_t PseudoRandom(std::size_t preset, const CcgBlockID& block, std::size_t at)
{
    // A fixed mix of where the byte lies, so that every run tries the same value.
    uint32_t x = static_cast<uint32_t>(preset * 2654435761u) ^ (block.GetAbsoluteBitNum() * 40503u) ^
                 static_cast<uint32_t>(at * 2246822519u);
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<uint8_t>(x >> 7);
}

// The four values tried on a byte, without the stored one and repeats.
std::vector<uint8_t> ValuesFor(uint8_t stored, uint8_t pseudo)
{
    std::vector<uint8_t> values;
    for (const uint8_t v : {uint8_t(0x00), uint8_t(0xFF), uint8_t(stored + 1), pseudo})
        if (v != stored && std::find(values.begin(), values.end(), v) == values.end())
            values.push_back(v);
    return values;
}

// The entry spans of a block the sweep changes: the first and the last
// entry, and a two-dimensional block's fullest row whole.
std::vector<std::pair<std::string, std::vector<std::pair<unsigned, unsigned>>>> Spans(const Place& p)
{
    std::vector<std::pair<std::string, std::vector<std::pair<unsigned, unsigned>>>> spans;
    if (p.entryBits == 0)
        return spans;
    std::vector<std::pair<unsigned, unsigned>> used;  // (row, slot)
    for (unsigned row = 0; row < p.rows; ++row)
        for (unsigned slot = 0; slot < p.UsedSlots(row); ++slot)
            used.emplace_back(row, slot);
    if (used.empty())
        return spans;
    spans.push_back({"first entry", {used.front()}});
    if (used.size() > 1)
        spans.push_back({"last entry", {used.back()}});
    if (p.TwoDim()) {
        unsigned fullest = 0;
        for (unsigned row = 1; row < p.rows; ++row)
            if (p.UsedSlots(row) > p.UsedSlots(fullest))
                fullest = row;
        std::vector<std::pair<unsigned, unsigned>> row;
        for (unsigned slot = 0; slot < p.UsedSlots(fullest); ++slot)
            row.emplace_back(fullest, slot);
        spans.push_back({"row " + std::to_string(fullest + 1), row});
    }
    return spans;
}

// Every case of the byte sweep for one preset.
void AddByteCases(const PresetImage& pi, std::size_t presetSlot, std::vector<Case>& cases)
{
    for (const auto& [id, p] : pi.places) {
        if (!BlockSwept(id))
            continue;
        const auto spans = Spans(p);
        std::set<std::size_t> seen;
        for (const auto& [what, slots] : spans) {
            for (const auto& [row, slot] : slots) {
                const std::size_t start = p.SlotStartBit(row, slot);
                for (std::size_t bit = start; bit < start + p.entryBits; bit += 8) {
                    const std::size_t at = bit / 8;
                    if (at >= pi.image.size() || !seen.insert(at).second)
                        continue;
                    const unsigned key =
                        FieldAtBit(p.layout ? p.layout->GetEntryLayout() : nullptr, bit - start);
                    for (const uint8_t v : ValuesFor(pi.image[at], PseudoRandom(pi.preset, id, at)))
                        cases.push_back({presetSlot, id, what, static_cast<unsigned>((bit - start) / 8), at, v, key});
                }
            }
        }
    }
}

// The radio sample: every block, the four values on the first byte of each
// field of the first entry.
void AddRadioCases(const PresetImage& pi, std::size_t presetSlot, std::vector<Case>& cases)
{
    for (const auto& [id, p] : pi.places) {
        if (!BlockSwept(id))
            continue;
        const auto spans = Spans(p);
        if (spans.empty())
            continue;
        const auto [row, slot] = spans.front().second.front();
        const std::size_t start = p.SlotStartBit(row, slot);
        std::set<std::size_t> bytes;
        const CcgEntryLayout* entry = p.layout ? p.layout->GetEntryLayout() : nullptr;
        if (entry) {
            for (std::size_t f = 0; f < entry->GetCount(); ++f)
                bytes.insert((start + entry->GetFieldAt(f)->GetStartBit()) / 8);
        } else {
            bytes.insert(start / 8);
        }
        for (const std::size_t at : bytes) {
            if (at >= pi.image.size())
                continue;
            const unsigned key = FieldAtBit(entry, at * 8 < start ? 0 : at * 8 - start);
            for (const uint8_t v : ValuesFor(pi.image[at], PseudoRandom(pi.preset, id, at)))
                cases.push_back({presetSlot, id, spans.front().first,
                                 static_cast<unsigned>((at * 8 - std::min(at * 8, start)) / 8), at, v, key});
        }
    }
}

// The slice keeps every so many cases, evenly over the blocks.
void Thin(std::vector<Case>& cases, std::size_t keep)
{
    if (FullSweep() || cases.size() <= keep)
        return;
    std::vector<Case> kept;
    for (std::size_t i = 0; i < keep; ++i)
        kept.push_back(cases[i * cases.size() / keep]);
    cases = std::move(kept);
}

// ---- Outcomes

const char* const kRefused = "refused";
const char* const kIdentical = "identical";
const char* const kNormalised = "normalised";
const char* const kChangedSilently = "changed silently";
const char* const kChangedWithMessage = "changed with message";
const char* const kUnsaveable = "unsaveable";
const char* const kUnwritable = "unwritable";
const char* const kRefusedSilently = "refused without a message";
const char* const kSeveralReports = "several reports at load";
// A radio write refused with a message, the radio left as it was, while the
// same codeplug saves to a file: a value that cannot go to a radio.
const char* const kWriteRefused = "radio write refused";

bool Passes(const std::string& outcome)
{
    return outcome == kRefused || outcome == kIdentical || outcome == kNormalised || outcome == kWriteRefused;
}

// A case's result as a worker sends it: outcome, load reports, the first
// report, the differences ("block|field|in|out" joined by ';').
std::string Result(const std::string& outcome, std::size_t reports, const std::string& report,
                   const std::vector<Diff>& diffs = {})
{
    std::string line = outcome + "\t" + std::to_string(reports) + "\t" + OneLine(Utf8(report));
    std::string joined;
    int shown = 0;
    for (const Diff& d : diffs) {
        if (d.normalised)
            continue;
        if (shown++ == 6) {
            joined += ";...";
            break;
        }
        joined += (joined.empty() ? "" : ";") + OneLine(d.block + " " + d.what + (d.in.empty() ? "" : " " + d.in + "->" + d.out), 120);
    }
    return line + "\t" + joined;
}

std::string Classify(const std::vector<Diff>& diffs, std::size_t reports, const std::string& report)
{
    const bool outside = std::any_of(diffs.begin(), diffs.end(), [](const Diff& d) { return !d.normalised; });
    std::string outcome = diffs.empty() ? kIdentical : kNormalised;
    if (outside)
        outcome = reports ? kChangedWithMessage : kChangedSilently;
    else if (reports > 1)
        outcome = kSeveralReports;
    return Result(outcome, reports, report, diffs);
}

std::string FirstText(const win::RecordingMessageBoxes& boxes)
{
    return boxes.shown.empty() ? std::string() : boxes.shown.front().text;
}

// The diagnostic log of a worker is kept from the test's output.
void QuietLog()
{
    static const bool quiet = [] {
        win::SetLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
}

// ---- Kept as read, seen; opens and saves at different moments

const char* const kKeptUnseen = "kept as read, not marked invalid or not named once";

// Every field the load kept as read (its stored bits go back although the
// program would write others) that applies reads invalid and is named once
// in what the open said, unless the list was cut ("ещё N"). Empty when so,
// else the first field that is not.
std::string KeptAsReadUnseen(CTavikDoc& doc, const std::vector<std::string>& said)
{
    doc.MakeContextCurrent();
    std::string text;
    for (const std::string& t : said)
        text += t + "\n";
    const bool cut = text.find("; ещё ") != std::string::npos;
    for (const Am_Object& field : doc.GetFieldsKeptAsRead()) {
        const Am_Value applies = field.Get(SLOT_APPLICABLE);
        if (!field.Valid() || (applies.Valid() && !applies.AsBool()) || !dbIsKeptAsRead(field))
            continue;
        // Named by its feature's own message after the load, in its words.
        const bool told = dbIsToldAtLoad(field);
        std::string name = Am_Get_Slot_Key_Name(field.Get_Key());
        if (name.empty())
            name = "#" + std::to_string(field.Get_Key());
        const Am_Object owner = field.Get_Owner();
        if (owner.Valid() && owner.Is_Slot_Local(SLOT_RECORD_NUMBER))
            name += udcRecordWords(owner);
        std::size_t times = 0;
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size())) {
            // "X (Зона 1)" is not "X (Зона 12)", nor "X" one of "X (Зона r)".
            const char next = at + name.size() < text.size() ? text[at + name.size()] : ';';
            if (next == ';' || next == '.' || next == '\n')
                ++times;
        }
        if (!uiIsFieldInvalid(field))
            return name + ": not marked invalid";
        if (times > 1 || (times == 0 && !cut && !told) || (told && times > 0))
            return name + ": named " + std::to_string(times) + " times";
    }
    return {};
}

// Where a case opens and where it saves: the stamp of the save is its whole
// moment, whatever the moment of the open. The open on the 15th at 20:51, the
// save in the same hour, the next hour or the next day, by the case.
// A test that compares a case's bytes whole (no normalisation) runs its
// cases at the moment the presets were made.
bool g_casesAtPresetMoment = false;

struct CaseMoments {
    explicit CaseMoments(std::size_t at) : kind(at % 3)
    {
        if (!g_casesAtPresetMoment)
            clock.MoveTo(2026, 12, 15, 20, 51);
    }
    void Save()
    {
        if (g_casesAtPresetMoment)
            return;
        if (kind == 0)
            clock.MoveTo(2026, 12, 15, 20, 55);
        else if (kind == 1)
            clock.MoveTo(2026, 12, 15, 21, 5);
        else
            clock.MoveTo(2026, 12, 16, 9, 10);
    }
    std::size_t kind;
    FixedDate clock;
};

// The clean preset's image with the latest programming the save of a case
// stamps: the whole moment of the save (what the normalisation of (1,0)
// compares with).
Bytes CleanAtSave(const PresetImage& pi, const SYSTEMTIME& t)
{
    Bytes clean = pi.image;
    const auto place = pi.places.find(CcgBlockID(1, 0));
    if (place == pi.places.end() || !place->second.layout)
        return clean;
    const Place& p = place->second;
    const std::size_t start = p.SlotStartBit(0, 0);
    if (start % 8 != 0 || start / 8 + p.entryBits / 8 > clean.size())
        return clean;
    uint8_t* entry = clean.data() + start / 8;
    const CcgEntryLayout* fields = p.layout->GetEntryLayout();
    auto put = [&](unsigned key, const char* format, unsigned value) {
        char text[8];
        std::snprintf(text, sizeof text, format, value);
        if (const auto* f = dynamic_cast<const CcgStrFieldLayout*>(fields->GetField(key)))
            f->Write(entry, text);
    };
    put(9133, "%u", t.wYear);
    put(9134, "%02u", t.wMonth);
    put(9135, "%02u", t.wDay);
    put(9136, "%02u", t.wHour);
    put(9143, "%02u", t.wMinute);
    Seal(clean);
    return clean;
}

// Opens the changed image from a file and saves it with no edit.
std::string RunFileCase(const PresetImage& pi, const Case& c)
{
    QuietLog();
    Bytes image = pi.image;
    image[c.at] = c.value;
    Seal(image);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string stem = "tavik-sweep-" + std::to_string(::getpid());
    const std::filesystem::path in = folder / (stem + "-in.cpg");
    const std::filesystem::path out = folder / (stem + "-out.cpg");
    Bytes data = pi.formatVersion;
    data.insert(data.end(), image.begin(), image.end());
    std::string error;
    if (!CFhFileHandler::Write(in, pi.header, data, error))
        return Result("unwritable file", 0, error);
    std::filesystem::remove(out);

    win::ScopedRecordingMessageBoxes boxes;
    CaseMoments moments(c.at);
    // The document is left to the worker, which ends after a few cases.
    CTavikDoc doc;
    doc.SetCurUUID(GetRadioModels()[Presets()[pi.preset].family].guid);
    const bool opened = doc.OnOpenDocument(win::Utf8ToCp1251(in.u8string()).c_str());
    std::filesystem::remove(in);
    if (!opened) {
        // A document whose open failed is dropped: refused with a message is
        // refused whole.
        return Result(boxes.shown.empty() ? kRefusedSilently : kRefused, boxes.shown.size(), FirstText(boxes));
    }
    const std::size_t reports = boxes.shown.size();
    const std::string report = FirstText(boxes);
    if (const std::string unseen = KeptAsReadUnseen(doc, boxes.Texts()); !unseen.empty())
        return Result(kKeptUnseen, reports, unseen);
    boxes.shown.clear();
    moments.Save();
    if (!doc.OnSaveDocument(win::Utf8ToCp1251(out.u8string()).c_str()))
        return Result(kUnsaveable, reports, boxes.shown.empty() ? report : FirstText(boxes));
    const Bytes back = doctest::FileImage(win::Utf8ToCp1251(out.u8string()));
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return Classify(Compare(image, back, CleanAtSave(pi, moments.clock.LocalTime()), pi.layout.get(),
                            [&doc](const Normalisation& n, unsigned entry) {
                                return NormalisedFieldApplies(doc, n, entry);
                            }),
                    reports, report);
}

// Reads the changed image from the simulated radio and writes it straight back.
std::string RunRadioCase(const PresetImage& pi, const Case& c)
{
    QuietLog();
    static std::unique_ptr<dev::RadioSim> sim;  // one per worker
    Bytes image = pi.image;
    image[c.at] = c.value;
    Seal(image);
    if (!sim) {
        sim = std::make_unique<dev::RadioSim>(image);
        std::string error;
        if (!sim->Start(&error))
            return Result("no simulated radio", 0, error);
        dev::SetPortSetting(sim->DevicePath());
    }
    sim->SetImage(image);
    win::ScopedRecordingMessageBoxes boxes;
    CaseMoments moments(c.at);
    SimDoc doc;  // left to the case's process, as above
    if (!doc.OnOpenDocument("COM1.tmpQelDevice")) {
        // A document whose open failed is dropped: refused with a message is
        // refused whole.
        return Result(boxes.shown.empty() ? kRefusedSilently : kRefused, boxes.shown.size(), FirstText(boxes));
    }
    const std::size_t reports = boxes.shown.size();
    const std::string report = FirstText(boxes);
    if (const std::string unseen = KeptAsReadUnseen(doc, boxes.Texts()); !unseen.empty())
        return Result(kKeptUnseen, reports, unseen);
    boxes.shown.clear();
    moments.Save();
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    if (!doc.OnQelWriteDevice()) {
        // The read-only region is the radio's own identity and limits, which
        // a write checks the codeplug against: a write refused with a message
        // there is refused, not a codeplug that cannot go back.
        if (c.at < cgfmt::kRoRegionSize && !boxes.shown.empty())
            return Result(kRefused, reports, FirstText(boxes));
        // Refused with a message before the radio was touched, while the
        // codeplug still saves to a file: the value cannot go to a radio.
        if (!boxes.shown.empty() && sim->Image() == image) {
            const std::string refusal = FirstText(boxes);
            const std::filesystem::path out =
                std::filesystem::temp_directory_path() / ("tavik-sweep-" + std::to_string(::getpid()) + "-radio.cpg");
            const bool saved = doc.OnSaveDocument(win::Utf8ToCp1251(out.u8string()).c_str());
            std::filesystem::remove(out);
            if (saved)
                return Result(kWriteRefused, reports, refusal);
        }
        return Result(kUnwritable, reports, boxes.shown.empty() ? report : FirstText(boxes));
    }
    return Classify(Compare(image, sim->Image(), CleanAtSave(pi, moments.clock.LocalTime()), pi.layout.get(),
                            [&doc](const Normalisation& n, unsigned entry) {
                                return NormalisedFieldApplies(doc, n, entry);
                            }),
                    reports, report);
}

// ---- The counts and the catalogue

struct Tally {
    std::map<std::string, std::size_t> counts;
    // outcome | block | field -> cases, values, what changed, a report
    struct Group {
        std::size_t cases = 0;
        std::set<std::string> values;
        std::map<std::string, std::size_t> changes;
        std::string report;
        std::string example;  // the first case's changes, with their values
        std::set<std::string> presets;
    };
    std::map<std::string, Group> groups;
    std::size_t failures = 0;
};

Tally Count(const std::vector<Case>& cases, const std::vector<std::string>& results,
            const std::vector<std::unique_ptr<PresetImage>>& presets)
{
    Tally t;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::vector<std::string> parts;
        std::stringstream in(results[i]);
        for (std::string part; std::getline(in, part, '\t');)
            parts.push_back(part);
        parts.resize(4);
        const std::string& outcome = parts[0].empty() ? std::string("no result") : parts[0];
        ++t.counts[outcome];
        if (Passes(outcome))
            continue;
        ++t.failures;
        const Case& c = cases[i];
        const PresetImage& pi = *presets[c.preset];
        const auto place = pi.places.find(c.block);
        const std::string key = outcome + " | " + (place != pi.places.end() ? BlockName(place->second) : c.block.ToString()) +
                                " | " + FieldName(c.key);
        Tally::Group& g = t.groups[key];
        ++g.cases;
        char value[40];
        std::snprintf(value, sizeof value, "%s byte %u = %02X", c.entry.c_str(), c.byte, c.value);
        if (g.values.size() < 6)
            g.values.insert(value);
        g.presets.insert(pi.name.substr(0, pi.name.find('_', pi.name.find('_') + 1)));
        std::stringstream changes(parts[3]);
        for (std::string change; std::getline(changes, change, ';');) {
            // The values are left out, so that one field is one line.
            const std::size_t arrow = change.find("->");
            const std::size_t cut = arrow == std::string::npos ? change.size() : change.rfind(' ', arrow);
            std::string what = change.substr(0, cut);
            for (const char* word : {" entry ", " row "}) {
                const std::size_t w = what.find(word);
                if (w != std::string::npos)
                    what = what.substr(0, w);
            }
            ++g.changes[what];
        }
        if (g.example.empty())
            g.example = parts[3];
        if (g.report.empty())
            g.report = !parts[2].empty() ? parts[2] : parts[1] == "0" ? "" : "(" + parts[1] + " reports)";
    }
    return t;
}

std::string Counts(const Tally& t, std::size_t cases)
{
    std::string out = "cases " + std::to_string(cases);
    for (const char* o : {kRefused, kIdentical, kNormalised, kWriteRefused, kChangedSilently, kChangedWithMessage,
                          kUnsaveable, kUnwritable}) {
        const auto it = t.counts.find(o);
        out += ", " + std::string(o) + " " + std::to_string(it == t.counts.end() ? 0 : it->second);
    }
    for (const auto& [o, n] : t.counts)
        if (!Passes(o) && o != kChangedSilently && o != kChangedWithMessage && o != kUnsaveable && o != kUnwritable)
            out += ", " + o + " " + std::to_string(n);
    return out;
}

std::string Catalogue(const Tally& t, std::size_t limit)
{
    std::vector<std::pair<std::string, const Tally::Group*>> groups;
    for (const auto& [key, g] : t.groups)
        groups.emplace_back(key, &g);
    std::string out;
    std::size_t shown = 0;
    for (const auto& [key, g] : groups) {
        if (shown++ == limit) {
            out += "... and " + std::to_string(groups.size() - limit) + " more groups\n";
            break;
        }
        out += key + ": " + std::to_string(g->cases) + " cases";
        std::string presets;
        for (const std::string& p : g->presets)
            presets += (presets.empty() ? "" : ",") + p;
        out += " [" + presets + "]\n    tried:";
        for (const std::string& v : g->values)
            out += " " + v + ";";
        if (!g->changes.empty()) {
            out += "\n    changed:";
            std::size_t n = 0;
            for (const auto& [what, count] : g->changes) {
                if (n++ == 8) {
                    out += " ...";
                    break;
                }
                out += " " + what + " (" + std::to_string(count) + ");";
            }
        }
        if (!g->example.empty())
            out += "\n    e.g.: " + g->example;
        if (!g->report.empty())
            out += "\n    report: " + g->report;
        out += "\n";
    }
    return out;
}

// Every case with its whole result, one a line in the order of the cases, so
// that two runs of the sweep (before and after a change) can be compared case
// for case with diff.
std::string CaseList(const std::vector<Case>& cases, const std::vector<std::string>& results,
                     const std::vector<std::unique_ptr<PresetImage>>& presets)
{
    std::string out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        char where[96];
        std::snprintf(where, sizeof where, "%s %s byte %u = %02X", c.block.ToString().c_str(), c.entry.c_str(),
                      c.byte, c.value);
        out += presets[c.preset]->name + "\t" + where + "\t" + FieldName(c.key) + "\t" +
               (results[i].empty() ? std::string("no result") : results[i]) + "\n";
    }
    // The workers' file names hold their process IDs, which differ from run to run.
    const std::string stem = "tavik-sweep-";
    for (std::size_t at = out.find(stem); at != std::string::npos; at = out.find(stem, at + stem.size())) {
        std::size_t end = at + stem.size();
        while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end])))
            ++end;
        out.replace(at + stem.size(), end - at - stem.size(), "N");
    }
    return out;
}

// The whole catalogue goes to a file in the build too.
void KeepCatalogue(const std::string& name, const std::string& text)
{
    const std::filesystem::path path = std::filesystem::path(TAVIK_BINARY_DIR_PATH) / name;
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

// The preset images of the sweep, made once for every test.
const std::vector<std::unique_ptr<PresetImage>>& FidelitySweepPresets()
{
    static const doctest::TempFolder folder;
    static const std::vector<std::unique_ptr<PresetImage>> presets = [] {
        std::vector<std::unique_ptr<PresetImage>> out;
        FixedDate date;
        RightPassword password;
        win::ScopedRecordingMessageBoxes quiet;
        for (const std::size_t i : SweptPresets()) {
            quiet.shown.clear();
            out.push_back(MakePreset(i, folder));
            if (!out.back()->error.empty() && !quiet.shown.empty())
                out.back()->error += " (" + OneLine(Utf8(quiet.shown.front().text), 400) + ")";
        }
        return out;
    }();
    for (const auto& p : presets)
        EXPECT_TRUE(p->error.empty()) << p->name << ": " << p->error;
    return presets;
}

class FidelitySweep : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        doctest::RegisterStringsOnce();
        QuietLog();
    }
    void SetUp() override { doctest::RegisterStringsOnce(); }

    static const std::vector<std::unique_ptr<PresetImage>>& MakePresets() { return FidelitySweepPresets(); }

    // Runs the cases, prints the counts and the catalogue, fails on a failed case.
    void RunAndReport(const char* road, const std::vector<Case>& cases,
                      const std::vector<std::unique_ptr<PresetImage>>& presets,
                      const std::function<std::string(const PresetImage&, const Case&)>& run, int timeout)
    {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> results = RunInWorkers(
            cases.size(), [&](std::size_t i) { return run(*presets[cases[i].preset], cases[i]); }, Workers(),
            timeout);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const Tally t = Count(cases, results, presets);
        const std::string counts = Counts(t, cases.size());
        std::printf("[ sweep    ] %s: %s (%zu presets, %d workers, %.1f s, %.0f ms a case in a worker)\n", road,
                    counts.c_str(), presets.size(), Workers(), seconds,
                    cases.empty() ? 0.0 : seconds * 1000 * Workers() / cases.size());
        const std::string catalogue = Catalogue(t, t.groups.size());
        KeepCatalogue(std::string("sweep_") + road + ".txt", counts + "\n" + catalogue);
        KeepCatalogue(std::string("sweep_") + road + "_cases.txt", CaseList(cases, results, presets));
        EXPECT_EQ(t.failures, 0u) << road << ": " << counts << "\n"
                                  << Catalogue(t, 60) << "(the whole catalogue: sweep_" << road
                                  << ".txt in the build folder)";
    }

    FixedDate date;
    RightPassword password;
};

TEST_F(FidelitySweep, EveryChangedByteOpensAndSavesBackAsReadOrIsRefused)
{
    const auto& presets = MakePresets();
    std::vector<Case> cases;
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i]->error.empty())
            AddByteCases(*presets[i], i, cases);
    ASSERT_FALSE(cases.empty());
    Thin(cases, kSliceCases);
    RunAndReport("files", cases, presets, RunFileCase, 120);
}

TEST_F(FidelitySweep, ThroughTheSimulatedRadioAReadWrittenStraightBackLeavesTheRadioAsItWas)
{
    const auto& presets = MakePresets();
    std::vector<Case> cases;
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i]->error.empty())
            AddRadioCases(*presets[i], i, cases);
    ASSERT_FALSE(cases.empty());
    Thin(cases, kSliceRadioCases);
    RunAndReport("radio", cases, presets, RunRadioCase, 180);
}

// Stored codes the pack cannot make: each goes back as read on a save with
// no edit.
TEST_F(FidelitySweep, CodesThePackCannotMakeGoBackAsRead)
{
    struct Stored {
        const char* what;
        std::size_t preset;
        CcgBlockID block;
        unsigned byte;  // of the first entry
        uint8_t value;
    };
    const Stored cases[] = {
        {"a call-list entry of a reserved signalling type", 1, CcgBlockID(4, 0), 0, 0x40},
        {"a Zuv call's name that starts with a zero", kSlicePreset, CcgBlockID(4, 1), 7, 0x00},
        {"a Pilvan call's name with a zero inside", kSlicePreset, CcgBlockID(4, 2), 9, 0x00},
        // Packs that write what the field holds whether or not it applies.
        {"a Zuv call's alias with a zero inside, on a portable without a display", 5, CcgBlockID(4, 1), 8, 0x00},
        {"an auxiliary-control message with a zero inside", 13, CcgBlockID(3, 0), 19, 0x00},
        {"an alarm with both its bits set", 13, CcgBlockID(2, 7), 4, 0xFF},
        {"a mobile press with a function the model does not offer", 7, CcgBlockID(2, 3), 16, 0x01},
        {"a JX front press of a portable without a keypad", 16, CcgBlockID(2, 2), 13, 0xFF},
        {"a language code the model's list lacks", 13, CcgBlockID(1, 4), 6, 0xF0},
    };
    const doctest::TempFolder folder;
    std::map<std::size_t, std::unique_ptr<PresetImage>> made;
    // Identical means every byte, the stamp too: saved at the presets' moment.
    g_casesAtPresetMoment = true;
    struct Back {
        ~Back() { g_casesAtPresetMoment = false; }
    } back;
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.what);
        auto& pi = made[c.preset];
        if (!pi)
            pi = MakePreset(c.preset, folder);
        ASSERT_TRUE(pi->error.empty()) << pi->error;
        const auto place = pi->places.find(c.block);
        ASSERT_NE(place, pi->places.end());
        const std::size_t at = place->second.SlotStartBit(0, 0) / 8 + c.byte;
        ASSERT_NE(pi->image[at], c.value);
        const std::string result = RunFileCase(*pi, {0, c.block, "first entry", c.byte, at, c.value, 0});
        EXPECT_EQ(result.substr(0, result.find('\t')), kIdentical) << Utf8(result);
    }
}

// ---- Codes the program works out from what the user sets

// A code the codeplug stores for the program only, worked out from fields
// the user sets (a personality's type and number from the personality
// shown, a group code from the group chosen): stored otherwise than the
// program would write it, it is kept as read and marked while the user leaves
// what it follows alone; once the user sets that through a window, the mark
// goes at once and the save writes the code the program works out.
struct DerivedCase {
    const char* what;
    std::size_t preset;
    CcgBlockID block;
    std::vector<std::pair<unsigned, unsigned>> stored;   // fields of the first entry: codeplug key, code
    unsigned key;                                         // the worked-out field, of the same entry ...
    Am_Slot_Key field;                                    // ... and its database field
    Am_Slot_Key part, child;                              // the user edits record 1 of part (of its child set)
    std::vector<std::pair<Am_Slot_Key, std::string>> choices;  // field, the text chosen (a record number for a reference)
    std::vector<std::pair<unsigned, unsigned>> written;  // what the save writes in the first entry
};

// The numeric field `key` of the first entry of a block (the first row's
// first entry of a two-dimensional one), or null.
const CcgNumFieldLayout* FirstEntryField(const PresetImage& pi, const CcgBlockID& block, unsigned key,
                                         std::size_t& startByte)
{
    const auto place = pi.places.find(block);
    if (place == pi.places.end() || !place->second.layout)
        return nullptr;
    const std::size_t start = place->second.SlotStartBit(0, 0);
    if (start % 8 != 0)
        return nullptr;
    startByte = start / 8;
    return dynamic_cast<const CcgNumFieldLayout*>(place->second.layout->GetEntryLayout()->GetField(key));
}

// Record 1 of the part (of its child set), or the part itself where it is
// no record set.
Am_Object FirstRecord(CTavikDoc& doc, Am_Slot_Key part, Am_Slot_Key child)
{
    Am_Object record = doc.GetDatabase().Get_Part(part);
    if (CDbRecSet::Is(record))
        record = CDbRecSet(record).GetRecord(1);
    if (child)
        record = CDbRecSet(record.Get_Part(child)).GetRecord(1);
    return record;
}

// What the user does in a window: the choice of `text` in a list (or of
// record `text` in a reference), through the binding that writes it.
::testing::AssertionResult ChooseAsTheUser(const Am_Object& field, const std::string& text)
{
    if (!field.Valid())
        return ::testing::AssertionFailure() << "no field";
    int index0 = -1;
    if (CDbRecRefIndex::Is(field))
        index0 = std::atoi(text.c_str());
    else if (CDbListInfo::Is(field))
        index0 = CDbListInfo(field).GetIndexForValue(Am_Value(Am_String(text))) - 1;
    if (index0 < 0)
        return ::testing::AssertionFailure() << Utf8(text) << " is not among the choices";
    const UdWriteResult result = udWriteFieldChoice(field, index0);
    if (result.IsRefused())
        return ::testing::AssertionFailure() << Utf8(text) << " refused";
    return ::testing::AssertionSuccess();
}

TEST_F(FidelitySweep, ACodeWorkedOutFromWhatTheUserSetsIsWrittenAnewOnceTheUserSetsIt)
{
    constexpr std::size_t kMobileJx = 12;   // a mobile radio with every feature, JX among them
    const CcgBlockID scanList(2, 1), scanMember(2, 0);
    const DerivedCase cases[] = {
        // Group 16, all groups and the selected channel in one byte.
        {"a scan member's all-groups bit, the member made a JX personality's group", kMobileJx, scanMember,
         {{9535, 15}, {9670, 1}, {9668, 7}, {9534, 255}}, 9670, SCAN_MEM_ALL_GROUPS, SCAN_RECSET, SCAN_MEM_RECSET,
         {{SCAN_MEM_PER, "Транкинг JX-1"}, {SCAN_MEM_GROUP, "Группа-2"}},
         {{9535, 1}, {9670, 0}, {9668, 2}, {9534, 0}}},
        {"a scan member's all-groups bit, the member made a conventional personality", kMobileJx, scanMember,
         {{9535, 15}, {9670, 1}, {9668, 7}, {9534, 255}}, 9670, SCAN_MEM_ALL_GROUPS, SCAN_RECSET, SCAN_MEM_RECSET,
         {{SCAN_MEM_PER, "Конвенциональн-1"}}, {{9535, 0}, {9670, 0}, {9668, 1}, {9534, 0}}},
        {"a scan member's group, of a conventional member", kMobileJx, scanMember,
         {{9535, 5}, {9670, 0}, {9668, 1}, {9534, 0}}, 9535, SCAN_MEM_GROUP_CP, SCAN_RECSET, SCAN_MEM_RECSET,
         {{SCAN_MEM_PER, "Конвенциональн-2"}}, {{9535, 0}, {9670, 0}, {9668, 1}, {9534, 1}}},
        {"a scan member's personality number, of an unassigned member", kMobileJx, scanMember,
         {{9535, 0}, {9670, 0}, {9668, 0}, {9534, 7}}, 9534, SCAN_MEM_PER_INDEX_CP, SCAN_RECSET, SCAN_MEM_RECSET,
         {{SCAN_MEM_PER, "Не назначено"}}, {{9668, 0}, {9534, 255}}},
        {"a scan list's transmit personality number, of the selected channel", kMobileJx, scanList,
         {{9668, 7}, {9534, 7}}, 9534, SCAN_TX_PER_INDEX_CP, SCAN_RECSET, 0, {{SCAN_TX_PER, "Выбранная"}}, {{9668, 7}, {9534, 255}}},
        {"a scan list's transmit group, of a conventional personality", kMobileJx, scanList,
         {{9668, 1}, {9534, 0}, {9535, 5}}, 9535, SCAN_TX_GROUP_CP, SCAN_RECSET, 0, {{SCAN_TX_PER, "Конвенциональн-2"}},
         {{9668, 1}, {9534, 1}, {9535, 0}}},
        {"a zone channel's group, of a conventional personality", kMobileJx, CcgBlockID(1, 2),
         {{9477, 1}, {9480, 0}, {9485, 5}}, 9485, PERASGNMT_CHAN_GROUP_CP, PERASGNMT_ZONE_RECSET,
         PERASGNMT_CHAN_RECSET, {{PERASGNMT_CHAN_PER, "Конвенциональн-2"}}, {{9477, 1}, {9480, 1}, {9485, 0}}},
        // The emergency on (its type stored as 1), so that the revert
        // personality applies and the user can choose it.
        {"the emergency revert group, without a revert personality", kMobileJx, CcgBlockID(6, 2),
         {{9031, 1}, {32104, 0}, {9039, 255}, {32105, 5}}, 32105, SIGCFG_EMER_RVT_GRP_INDEX, SIGCFG_OBJ, 0,
         {{SIGCFG_EMER_RVT_PER, "Без базового"}}, {{32104, 0}, {9039, 255}, {32105, 0}}},
        {"a Zuv call's base group, without a base personality", kMobileJx, CcgBlockID(4, 1),
         {{2735, 0}, {9089, 255}, {2712, 5}}, 2712, ZUVCALL_GRP_INDEX, ZUVCALL_RECSET, 0,
         {{ZUVCALL_BASE_PER, "Без базового"}}, {{2735, 0}, {9089, 255}, {2712, 0}}},
        {"a Zuv message's base group, without a base personality", kMobileJx, CcgBlockID(4, 4),
         {{2735, 0}, {9089, 255}, {2712, 5}}, 2712, kZuvMsgKeys.grpIndex, kZuvMsgKeys.set, 0,
         {{kZuvMsgKeys.basePer, "Без базового"}}, {{2735, 0}, {9089, 255}, {2712, 0}}},
        {"a Zuv status's base group, without a base personality", kMobileJx, CcgBlockID(4, 5),
         {{2735, 0}, {9089, 255}, {2712, 5}}, 2712, kZuvStatusKeys.grpIndex, kZuvStatusKeys.set, 0,
         {{kZuvStatusKeys.basePer, "Без базового"}}, {{2735, 0}, {9089, 255}, {2712, 0}}},
        {"a Pilvan call's base personality past the personalities", kMobileJx, CcgBlockID(4, 2), {{9089, 200}},
         9089, PILVANCALL_BASE_PER_INDEX, PILVANCALL_RECSET, 0, {{PILVANCALL_BASE_PER, "Без базового"}},
         {{9089, 255}}},
        {"a DTMF call's base personality past the personalities", kMobileJx, CcgBlockID(4, 3), {{9089, 200}}, 9089,
         DTMFCALL_BASE_PER_INDEX, DTMFCALL_RECSET, 0, {{DTMFCALL_BASE_PER, "Без базового"}}, {{9089, 255}}},
        {"a phone system's base group, without a base personality", kMobileJx, CcgBlockID(1, 7),
         {{2728, 0}, {2729, 255}, {2727, 5}}, 2727, PHNSYS_BASE_GRP_INDEX, PHNSYS_RECSET, 0,
         {{PHNSYS_BASE_PER, "Без базового"}}, {{2728, 0}, {2729, 255}, {2727, 0}}},
        {"a conventional personality's receive system number, of no system", kMobileJx, CcgBlockID(6, 0),
         {{9322, 0}, {9323, 7}}, 9323, CNVPER_RX_HSS_TEXT, CNVPER_RECSET, 0, {{CNVPER_RX_HSS, "Нет"}},
         {{9322, 0}, {9323, 255}}},
        {"a JX personality's transmit system number, of no system", kMobileJx, CcgBlockID(5, 0),
         {{9324, 0}, {9325, 7}}, 9325, LTRPER_TX_HSS_SYS_CP, LTRPER_RECSET, 0, {{LTRPER_TX_SIG_SYS, "Нет"}},
         {{9324, 0}, {9325, 255}}},
        // Pin 3 with no function, low, stored as an output.
        {"an accessory pin's direction, of a pin with no function", kMobileJx, CcgBlockID(2, 7),
         {{2530, 0}, {2544, 0}, {2514, 1}}, 2514, 7001, ACCCONN_OBJ, 0, {{7019, "Низк."}},
         {{2530, 0}, {2544, 0}, {2514, 0}}},
    };
    const doctest::TempFolder folder;
    std::map<std::size_t, std::unique_ptr<PresetImage>> made;
    win::ScopedRecordingMessageBoxes boxes;
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& pi = made[c.preset];
        if (!pi)
            pi = MakePreset(c.preset, folder);
        ASSERT_TRUE(pi->error.empty()) << pi->error;
        Bytes image = pi->image;
        for (const auto& [key, code] : c.stored) {
            std::size_t at = 0;
            const CcgNumFieldLayout* field = FirstEntryField(*pi, c.block, key, at);
            ASSERT_NE(field, nullptr) << c.block.ToString() << " " << key;
            ASSERT_TRUE(field->Write(image.data() + at, code)) << key;
        }
        Seal(image);
        const std::string in = folder.File("derived-in.cpg");
        const std::string out = folder.File("derived-out.cpg");
        Bytes data = pi->formatVersion;
        data.insert(data.end(), image.begin(), image.end());
        std::string error;
        ASSERT_TRUE(CFhFileHandler::Write(std::filesystem::u8path(Utf8(in)), pi->header, data, error)) << error;
        auto read = [&](const Bytes& from, unsigned key) {
            std::size_t at = 0;
            const CcgNumFieldLayout* field = FirstEntryField(*pi, c.block, key, at);
            return field ? static_cast<unsigned>(field->Read(from.data() + at)) : ~0u;
        };

        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(in.c_str()));
        doc.MakeContextCurrent();
        const Am_Object record = FirstRecord(doc, c.part, c.child);
        ASSERT_TRUE(record.Valid());
        // The stored code is kept as read: marked, and saved back with no edit.
        const std::vector<Am_Object>& kept = doc.GetFieldsKeptAsRead();
        const Am_Object derived = record.Get_Object(c.field);
        ASSERT_NE(std::find(kept.begin(), kept.end(), derived), kept.end()) << "the stored code is not kept as read";
        ASSERT_TRUE(dbIsKeptAsRead(derived));
        ASSERT_TRUE(uiIsFieldInvalid(derived));
        ASSERT_TRUE(doc.OnSaveDocument(out.c_str())) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(read(doctest::FileImage(out), c.key), read(image, c.key));
        doc.MakeContextCurrent();
        EXPECT_TRUE(dbIsKeptAsRead(derived)) << "the mark went with a save of no edit";
        // The user sets what the code follows.
        doc.MakeContextCurrent();
        for (const auto& [key, text] : c.choices)
            ASSERT_TRUE(ChooseAsTheUser(record.Get_Object(key), text)) << key;
        EXPECT_FALSE(std::any_of(kept.begin(), kept.end(), [&](const Am_Object& f) {
            return f.Get_Owner() == record && (dbIsKeptAsRead(f) || uiIsFieldInvalid(f));
        })) << "a mark stays after the user's choice";
        boxes.shown.clear();
        ASSERT_TRUE(doc.OnSaveDocument(out.c_str())) << ::testing::PrintToString(boxes.Texts());
        const Bytes back = doctest::FileImage(out);
        for (const auto& [key, code] : c.written)
            EXPECT_EQ(read(back, key), code) << FieldName(key);
        // Reopened, the choices stand and nothing is kept as read.
        CTavikDoc again;
        ASSERT_TRUE(again.OnOpenDocument(out.c_str()));
        again.MakeContextCurrent();
        const Am_Object reopened = FirstRecord(again, c.part, c.child);
        for (const auto& [key, text] : c.choices) {
            const Am_Object field = reopened.Get_Object(key);
            const std::string shown = CDbRecRefIndex::Is(field) ? std::to_string(CDbRecRefIndex(field).GetIndex())
                                                                : field.Get(SLOT_VALUE).AsString();
            EXPECT_EQ(Utf8(shown), Utf8(text)) << key;
        }
        for (const Am_Object& f : again.GetFieldsKeptAsRead())
            EXPECT_NE(f.Get_Owner(), reopened) << Utf8(Am_Get_Slot_Key_Name(f.Get_Key()));
    }
}

TEST_F(FidelitySweep, TheNormalisationTableNamesFieldsOfTheLayouts)
{
    // Every row names a block the presets hold and a field of its entries,
    // says why, and names the database field it checks by a key near the
    // part's; no field has two rows.
    const auto& presets = MakePresets();
    std::set<std::pair<unsigned, unsigned>> rows;
    for (const Normalisation& n : NormalisationTable()) {
        const std::string what = n.block.ToString() + " " + FieldName(n.key);
        EXPECT_GT(std::string(n.reason).size(), 20u) << what;
        EXPECT_TRUE(rows.insert({n.block.GetAbsoluteBitNum(), n.key}).second) << what;
        EXPECT_EQ(n.part == 0, n.field == 0) << what;
        if (n.part) {
            EXPECT_LT(n.field - n.part, 100u) << what;
        }
        bool found = false;
        for (const auto& pi : presets)
            for (const auto& [id, place] : pi->places)
                if (n.block == id && place.layout)
                    found = found || place.layout->GetEntryLayout()->HasKey(n.key);
        if (FullSweep() && presets.size() == Presets().size()) {
            EXPECT_TRUE(found) << what;
        }
    }
}

// ---- Every field a window edits keeps its new value

// The windows of the Function menu.
const UINT kFeatureWindows[] = {
    ID_FEAT_RADINFO,     ID_FEAT_RADCFG,      ID_FEAT_CNV_PERS,     ID_FEAT_CNV_BUTTONS, ID_FEAT_LTR_BUTTONS,
    ID_FEAT_LTR_PERS,    ID_FEAT_LTR_SITE,    ID_FEAT_UNIV_ID,      ID_FEAT_MENU_ITEMS,  ID_FEAT_ONE_TOUCH,
    ID_FEAT_SIG_CFG,     ID_FEAT_ZUV_SYS,     ID_FEAT_PILVAN_SYS,   ID_FEAT_DTMF_SYS,    ID_FEAT_ZUV_MESSAGE,
    ID_FEAT_ZUV_STATUS,  ID_FEAT_CALL_LIST,   ID_FEAT_ZUV_CALL,     ID_FEAT_PILVAN_CALL, ID_FEAT_DTMF_CALL,
    ID_FEAT_PHONE_SYS,   ID_FEAT_PHONE_LIST,  ID_FEAT_SCAN,         ID_FEAT_PER_ASGNMT,
};

struct BoundField {
    Am_Object field;
    std::string where;  // window / page / control
};

// The fields bound to enabled controls under the window, every page of a
// sheet made current in turn so that each is built.
void CollectBound(HWND hwnd, const std::string& where, std::vector<BoundField>& out)
{
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (CudBoundCtrl* bound = CudBoundCtrl::FromHandle(child);
            bound && bound->Binding().IsConnected() && ::IsWindowEnabled(child)) {
            const Am_Object& field = bound->Binding().GetField();
            if (std::none_of(out.begin(), out.end(), [&](const BoundField& b) { return b.field == field; }))
                out.push_back({field, where + " control " + std::to_string(::GetDlgCtrlID(child))});
        }
        if (auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(child))) {
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                sheet->SetActivePage(i);
                win::PumpMessages();
                CPropertyPage* page = sheet->GetPage(i);
                if (page && page->m_hWnd)
                    CollectBound(page->m_hWnd, where + " page " + std::to_string(page->m_nIDTemplate), out);
            }
            continue;
        }
        CollectBound(child, where, out);
    }
}

std::string ValueText(const Am_Object& field)
{
    std::string text = field.Get(SLOT_VALUE).AsString();
    if (CDbListInfo::Is(field))
        text += " #" + std::to_string(CDbListInfo(field).GetIndex());
    return text;
}

bool Flag(const Am_Object& field, Am_Slot_Key slot)
{
    const Am_Value v = field.Get(slot);
    return !v.Exists() || v.AsBool();
}

class EditableFields : public apptest::ShellTest {
protected:
    void SetUp() override
    {
        apptest::ShellTest::SetUp();
        doctest::RegisterStringsOnce();
    }
    FixedDate date;
    RightPassword password;
    doctest::TempFolder folder;
};

TEST_F(EditableFields, EveryFieldAWindowEditsKeepsANewValueThroughASaveAndAReopen)
{
    const auto& presets = FidelitySweepPresets();
    ASSERT_TRUE(Start());
    // The application installs its own password prompt when it starts; an
    // edit may protect the codeplug with a password, which the reopen asks.
    RightPassword typed;
    std::vector<std::string> lost;
    std::size_t moved = 0, fields = 0;
    for (const auto& pi : presets) {
        if (!pi->error.empty())
            continue;
        SCOPED_TRACE(pi->name);
        CDocument* opened = app->OpenDocumentFile(pi->path.c_str());
        ASSERT_NE(opened, nullptr);
        win::PumpMessages();
        CTavikDoc* doc = ActiveDoc();
        ASSERT_NE(doc, nullptr);
        std::vector<BoundField> bound;
        for (const UINT id : kFeatureWindows) {
            doc->MakeContextCurrent();
            if (!doc->IsFeatureCommandEnabled(id, 0, 0))
                continue;
            Command(id);
            if (CUiMChWnd* window = Window(id))
                CollectBound(window->m_hWnd, std::to_string(id), bound);
            for (CMDIChildWnd* child : Frame()->GetMDIChildren())
                if (auto* f = DYNAMIC_DOWNCAST(CUiMChWnd, child); f && f->GetWindowId() == id)
                    f->SendMessage(WM_CLOSE);
            win::PumpMessages();
        }
        fields += bound.size();
        // Where each field lies, to find it again in the reopened codeplug;
        // the model properties decide the layout and are left alone.
        std::vector<std::pair<Am_Object, std::string>> all;
        VisitAllFields(*doc, [&](const Am_Object& field, const std::string& path) {
            if (path.rfind(std::to_string(MDF_PART), 0) != 0)
                all.emplace_back(field, path);
        });
        auto pathOf = [&](const Am_Object& field) {
            for (const auto& [f, path] : all)
                if (f == field)
                    return path;
            return std::string();
        };
        // Every field a valid value other than its own; a move that leaves
        // any field invalid is taken back.
        doc->MakeContextCurrent();
        struct Change {
            BoundField bound;
            std::string path, before;
            Am_Value value;
            int index;
        };
        std::vector<Change> changed;
        auto takeBack = [](const Change& c) {
            if (CDbListInfo::Is(c.bound.field))
                c.bound.field.Set(SLOT_LIST_INDEX, c.index);
            else
                c.bound.field.Set(SLOT_VALUE, c.value);
        };
        for (const BoundField& b : bound) {
            const std::string path = pathOf(b.field);
            if (path.empty() || !Flag(b.field, SLOT_APPLICABLE) || !Flag(b.field, SLOT_EDITABLE) ||
                !Flag(b.field, SLOT_VALID))
                continue;
            Change c{b, path, ValueText(b.field), b.field.Get(SLOT_VALUE),
                     CDbListInfo::Is(b.field) ? CDbListInfo(b.field).GetIndex() : 0};
            if (!MoveField(b.field))
                continue;
            if (!Flag(b.field, SLOT_VALID) || ValueText(b.field) == c.before)
                takeBack(c);
            else
                changed.push_back(std::move(c));
        }
        // A move may leave another field invalid (a rule across fields): the
        // moves are taken back, last first, until none is.
        while (!changed.empty() && doc->HasInvalidField()) {
            takeBack(changed.back());
            changed.pop_back();
        }
        moved += changed.size();
        struct Expected {
            std::string value, where, before, name;
        };
        std::map<std::string, Expected> expected;  // by path
        // A field a later move left without effect (no longer applicable or
        // editable) is packed as the rules say for such a field.
        for (const Change& c : changed)
            if (ValueText(c.bound.field) != c.before && Flag(c.bound.field, SLOT_APPLICABLE) &&
                Flag(c.bound.field, SLOT_EDITABLE))
                expected[c.path] = {ValueText(c.bound.field), c.bound.where, c.before,
                                    Am_Get_Slot_Key_Name(c.bound.field.Get_Key())};
        boxes->shown.clear();
        const std::string saved = folder.File(pi->name + ".cpg");
        ASSERT_TRUE(doc->OnSaveDocument(saved.c_str())) << ::testing::PrintToString(boxes->Texts());
        app->CloseAllDocuments(TRUE);
        win::PumpMessages();

        CTavikDoc again;
        ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
        std::map<std::string, std::string> back;
        VisitAllFields(again, [&](const Am_Object& field, const std::string& path) {
            if (expected.count(path))
                back[path] = ValueText(field);
        });
        for (const auto& [path, e] : expected)
            if (back[path] != e.value)
                lost.push_back(pi->name + ": " + path + " " + Utf8(e.name) + " (window " + e.where + "): was " +
                               Utf8(e.before) + ", set " + Utf8(e.value) + ", reopened " + Utf8(back[path]));
    }
    std::printf("[ sweep    ] editable fields: %zu presets, %zu fields on enabled controls, %zu moved, %zu lost\n",
                presets.size(), fields, moved, lost.size());
    EXPECT_GT(moved, 0u);
    std::string all;
    for (const std::string& l : lost)
        all += l + "\n";
    KeepCatalogue("sweep_fields.txt", all);
    EXPECT_TRUE(lost.empty()) << lost.size() << " fields lost their value:\n" << all.substr(0, 12000);
}

} // namespace
