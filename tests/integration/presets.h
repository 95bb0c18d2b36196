// The model presets the integration tests run every road with: the four
// model families at every codeplug version the version table accepts, and
// between them every capability that changes a block's layout or a
// registration. Each preset is made as a technician would get it: a new
// codeplug of the model with its model properties, saved and opened again,
// so that its capabilities come from its own image; then every record set
// at its largest count and every field that can be moved moved away from
// its default.
#pragma once

#include "tests/document/doc_fixture.h"

#include "document/doc_versions.h"
#include "document/write_checks.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/cg/cg_cp_layout.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/db/db.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace integ {

using Bytes = std::vector<uint8_t>;

struct Preset {
    int family;        // index of GetRadioModels(): portable, mobile, new portable, new mobile
    int version;       // codeplug version: 1 .. 6 or 11
    int display;       // 0 none, 1 one line, 2 full graphic
    int ergo;          // 0 Plain, 1 Popular, 2 Preferred, 3 Main
    bool cnv;          // conventional
    int ltrPers;       // JX personalities the model holds; 0: no LTR
    bool zuvCnv, zuvLtr, msgStatus, rtt;
    bool remoteMonitorEncode;
    bool pilvan, dtmf, editMode, oneTouch, russian;
    int cnvPers;       // conventional personalities the model holds

    bool Portable() const { return family % 2 == 0; }
};

// Every capability variant, at least once; the test's name lists the ones
// a preset covers (PresetName).
inline const std::vector<Preset>& Presets()
{
    // family, version, display, ergo, cnv, ltrPers, zuvCnv, zuvLtr, msgStatus, rtt, remote monitor encode,
    // pilvan, dtmf, edit mode, one touch, russian, cnvPers
    static const std::vector<Preset> presets = {
        {0, 1, 0, 0, true, 0, false, false, false, false, false, false, false, false, false, false, 16},
        {0, 2, 1, 1, true, 15, true, false, false, false, false, true, false, false, false, false, 16},
        {0, 3, 1, 2, true, 0, true, false, true, false, true, false, true, false, false, false, 32},
        {0, 4, 2, 3, true, 31, true, true, true, true, true, true, true, true, true, true, 255},
        {0, 5, 1, 2, false, 2, false, true, false, true, false, false, true, false, true, false, 16},
        {0, 6, 0, 0, true, 0, false, false, false, false, false, true, true, false, false, true, 16},
        {0, 11, 2, 3, true, 31, true, true, true, true, true, true, true, true, true, false, 99},
        {1, 1, 1, 1, true, 15, false, false, false, false, false, true, true, false, false, false, 16},
        {1, 2, 0, 0, true, 0, true, false, false, false, true, false, false, false, false, false, 16},
        {1, 3, 2, 3, true, 31, true, true, true, true, true, true, true, true, true, false, 255},
        {1, 4, 1, 2, false, 2, false, true, true, false, false, false, false, true, false, true, 16},
        {1, 5, 2, 3, true, 15, true, false, false, true, false, true, true, false, true, false, 64},
        {1, 6, 2, 3, true, 31, true, true, true, true, true, true, true, true, true, true, 255},
        {1, 11, 0, 0, true, 0, false, false, false, false, false, false, false, false, false, true, 16},
        {2, 1, 2, 3, true, 15, true, false, true, false, true, true, true, true, true, false, 32},
        {2, 2, 1, 2, true, 0, false, false, false, false, false, false, true, false, false, false, 16},
        {2, 3, 0, 0, false, 2, false, true, false, false, false, false, false, false, false, false, 16},
        {2, 4, 1, 1, true, 15, true, true, false, true, true, true, false, false, true, false, 16},
        {2, 5, 2, 3, true, 31, true, true, true, true, true, true, true, true, true, false, 255},
        {2, 6, 1, 2, true, 0, true, false, true, false, false, false, true, true, false, false, 16},
        {2, 11, 2, 3, true, 15, true, true, false, true, true, true, true, false, true, true, 128},
        {3, 1, 0, 0, true, 0, false, false, false, false, false, false, false, false, false, false, 16},
        {3, 2, 2, 3, true, 31, true, true, true, true, true, true, true, true, true, false, 255},
        {3, 3, 1, 2, true, 15, true, false, false, false, true, true, false, false, false, false, 16},
        {3, 4, 2, 3, false, 2, false, true, true, true, false, false, true, true, true, true, 16},
        {3, 5, 1, 1, true, 0, true, false, false, false, false, true, true, false, false, false, 16},
        {3, 6, 0, 3, true, 15, true, true, true, true, true, true, true, true, false, false, 48},
        {3, 11, 2, 3, true, 31, true, true, true, true, true, true, true, true, true, true, 255},
    };
    return presets;
}

// The preset of the family at the codeplug version (the first preset where
// there is none).
inline const Preset& FindPreset(int family, int version)
{
    for (const Preset& p : Presets())
        if (p.family == family && p.version == version)
            return p;
    return Presets().front();
}

// A small portable, the richest mobile, a rich new portable and an LTR-only
// new mobile: between them every block of the layout.
inline std::vector<Preset> EveryBlockPresets()
{
    return {FindPreset(0, 1), FindPreset(1, 6), FindPreset(2, 5), FindPreset(3, 4)};
}

// What a check over every preset goes through: every preset, but in the
// sanitizer build (several times slower) the four that hold every block.
inline std::vector<Preset> PresetsToCheck()
{
#if defined(__SANITIZE_ADDRESS__)
    return EveryBlockPresets();
#else
    return Presets();
#endif
}

// A test name that says what the preset covers, e.g.
// "NewMobile_v6_Main_FullDisplay_Cnv255_Ltr31_ZuvCnv_ZuvLtr_MsgStatus_Rtt_RemoteMonitorEncode_Pilvan_Dtmf_EditMode_OneTouch_Russian".
inline std::string PresetName(const Preset& p)
{
    static const char* const kFamilies[] = {"Portable", "Mobile", "NewPortable", "NewMobile"};
    static const char* const kErgo[] = {"Plain", "Popular", "Preferred", "Main"};
    static const char* const kDisplay[] = {"NoDisplay", "OneLine", "FullDisplay"};
    std::string n = std::string(kFamilies[p.family]) + "_v" + std::to_string(p.version) + "_" + kErgo[p.ergo] + "_" +
                    kDisplay[p.display];
    if (p.cnv)
        n += "_Cnv" + std::to_string(p.cnvPers);
    if (p.ltrPers)
        n += "_Ltr" + std::to_string(p.ltrPers);
    const std::pair<bool, const char*> flags[] = {
        {p.zuvCnv, "ZuvCnv"}, {p.zuvLtr, "ZuvLtr"}, {p.msgStatus, "MsgStatus"}, {p.rtt, "Rtt"},
        {p.remoteMonitorEncode, "RemoteMonitorEncode"}, {p.pilvan, "Pilvan"}, {p.dtmf, "Dtmf"},
        {p.editMode, "EditMode"}, {p.oneTouch, "OneTouch"}, {p.russian, "Russian"}};
    for (const auto& [on, name] : flags)
        if (on)
            n += std::string("_") + name;
    return n;
}

// The codeplug version's long model-properties entry (the Russian flag lives there).
inline bool HasLongModelEntry(int v)
{
    switch (v % 3) {
    case 1: return v >= 4;
    case 2: return v >= 11;
    default: return v >= 6;
    }
}

// The technician types the codeplug password right (a preset's moved
// fields protect its codeplug with one).
class RightPassword : public IRadioPasswordPrompt {
public:
    RightPassword() : previous_(GetRadioPasswordPrompt()) { SetRadioPasswordPrompt(this); }
    ~RightPassword() override { SetRadioPasswordPrompt(previous_); }
    RightPassword(const RightPassword&) = delete;
    RightPassword& operator=(const RightPassword&) = delete;
    bool Verify(const std::string&) override { return true; }

private:
    IRadioPasswordPrompt* previous_;
};

// Every save and write stamps the date and time of the latest programming:
// one fixed date for the whole test, so that two saves a minute apart give
// the same bytes. Ticks go on, for the link's time-outs.
class FixedDate : public win::ClockService {
public:
    FixedDate() : previous_(&win::Clock())
    {
        date_.wYear = 2026;
        date_.wMonth = 12;
        date_.wDay = 14;
        date_.wHour = 10;
        date_.wMinute = 30;
        win::SetClockService(this);
    }
    ~FixedDate() override { win::SetClockService(previous_ == this ? nullptr : previous_); }
    FixedDate(const FixedDate&) = delete;
    FixedDate& operator=(const FixedDate&) = delete;
    SYSTEMTIME LocalTime() override { return date_; }
    DWORD TickCount() override { return previous_->TickCount(); }
    // Moves the clock (a test of what a save stamps).
    void MoveTo(int year, int month, int day, int hour, int minute)
    {
        date_.wYear = static_cast<WORD>(year);
        date_.wMonth = static_cast<WORD>(month);
        date_.wDay = static_cast<WORD>(day);
        date_.wHour = static_cast<WORD>(hour);
        date_.wMinute = static_cast<WORD>(minute);
    }

private:
    win::ClockService* previous_;
    SYSTEMTIME date_{};
};

// What a test of the presets runs under: one fixed date, message boxes
// recorded, the right password typed, and a folder of its own.
struct PresetSession {
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    doctest::TempFolder folder;
};

// A new codeplug of the preset: the capabilities said before the database
// is built, the model properties and the version its image will carry.
std::unique_ptr<CTavikDoc> NewPresetDocument(const Preset& p);

// Every record set of the database, child sets included, filled to `share`
// per cent of the records each may hold, but the sets under the keys of
// `outside`.
void FillRecordSets(CTavikDoc& doc, int share, const std::set<Am_Slot_Key>& outside);

// Moves every field that applies and can be moved away from its value: a
// list to another choice, a range to its other end, a flag to the other
// state, a text to digits; a move that leaves the field invalid is taken
// back, and at the end every field left invalid gets its value back. The
// model properties and the radio information (they decide the layout) are
// left alone. Answers the number of fields moved.
int MoveFieldsAwayFromDefaults(CTavikDoc& doc);

// Calls `visit` for every field of the database (a field: a part with a
// value), in records of record sets too, identity parts included; `path`
// names where it is ("part/key#record/key"), the same in every document of
// the same shape.
void VisitAllFields(CTavikDoc& doc, const std::function<void(const Am_Object&, const std::string&)>& visit);

// The object at `path` ("part#record/key ...", as VisitAllFields names a
// field) in a document of the same shape; null where there is none.
Am_Object ObjectAtPath(CTavikDoc& doc, const std::string& path);

// One move of the field away from its value, as MoveFieldsAwayFromDefaults
// moves it; false when there is none.
bool MoveField(const Am_Object& field);

// Whether Describe compares the field under the key.
bool Compared(Am_Slot_Key key);
// Every field of the database that applies, as "path value #index" lines.
std::vector<std::string> Describe(CTavikDoc& doc);
// The lines where two descriptions differ (at most `limit`).
std::vector<std::string> Differences(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                     std::size_t limit = 20);

// Where two images first differ ("same" when they do not).
std::string FirstDifference(const Bytes& a, const Bytes& b);

// Sets every bit of the image's read-write blocks that no field of the
// document's layout covers, in every entry of every one-dimensional block,
// and makes the region's checksum right. Answers the number of bits set.
int SetUncoveredBits(CTavikDoc& doc, Bytes& image);

// The region's checksum made right after an edit of the read-write region.
void SealReadWriteRegion(Bytes& image);

// The preset made and saved as the technician's codeplug file `path`, at
// the largest share of its record sets that the codeplug holds (answered;
// 0 when it could not be saved at all, with the reason in `why`); the
// database as it was saved goes to `described`, the new codeplug it was
// made from to `scratch`.
int MakePresetFileAnew(const Preset& p, const std::string& path, const std::string& scratch, std::string& why,
                       std::vector<std::string>* described = nullptr);

// The same files and answers as MakePresetFileAnew. Under a FixedDate a
// test program makes each preset once (the first test to want it) and
// copies it after; TAVIK_PRESET_FILES=anew in the environment makes every
// one anew.
int MakePresetFile(const Preset& p, const std::string& path, const std::string& scratch, std::string& why,
                   std::vector<std::string>* described = nullptr);

} // namespace integ
