// The codeplug document's own state that the whole program reads: the region
// sizes of the codeplug image, the two bytes that trigger the identity step
// of an open (OpenInProgress, DbJustCreated), the document's narrowband flag,
// the calling file type, and the database root.
//
// Each codeplug document owns one TavikDocState and makes it current with its
// context (SetCurrentDocState) before anything is dispatched to it; the
// accessors below work on the current record, so two open codeplugs never see
// each other's state. With none made current a program-wide record answers.
// The database root is the root of the path map in use (the document makes
// its path map current with the same context), so a formula or a transfer
// always reaches the database of the document being served.
#pragma once

#include "platform/am/am.h"

#include <cstdint>

struct TavikDocState {
    int roRegionSize = 128;         // read-only region of the image, bytes
    int rwRegionSize = 8000;        // read-write region
    int codeplugTotalSize = 8128;   // whole image
    std::uint8_t openInProgress = 0;
    std::uint8_t dbJustCreated = 0;
    // The document's copy of the model-properties flag "channel spacing
    // 12.5 kHz only" (4333).
    std::uint8_t narrowbandOnly = 0;
    // Where the present image came from: 1 a codeplug file, 4 a radio.
    int callingFileType = 0;
    // The home channels of the radio configuration as the last unpack of
    // block (1,1) found them (stored channel number + 1); 1 for a new
    // codeplug. The after-open set-up selects them.
    int homeChanNumber1 = 1;
    int homeChanNumber2 = 1;
    // Digits per row of the option-board block (2,5): 2 until an image or an
    // import says otherwise.
    std::uint8_t optnBoardEntryWidth = 2;
};

// ---- The current record
TavikDocState& CurrentDocState();
// Makes state the record in use (not owned); nullptr puts the program-wide
// record back.
void SetCurrentDocState(TavikDocState* state);

class ScopedCurrentDocState {
public:
    explicit ScopedCurrentDocState(TavikDocState& state);
    ~ScopedCurrentDocState();
    ScopedCurrentDocState(const ScopedCurrentDocState&) = delete;
    ScopedCurrentDocState& operator=(const ScopedCurrentDocState&) = delete;

private:
    TavikDocState* previous_;
};

// ---- The state under its names (current record)
int& RoRegionSize();
int& RwRegionSize();
int& CodeplugTotalSize();
std::uint8_t& OpenInProgress();
std::uint8_t& DbJustCreated();

// The database root in use (null before a database is built).
Am_Object DbRoot();
// Makes root the database root in use (the root of the path map in use).
void SetDbRoot(const Am_Object& root);
// The part under key of the database root in use, or the null object.
Am_Object DbPart(Am_Slot_Key key);

// The option-board digits per row of the document in use.
std::uint8_t& OptnBoardEntryWidth();

// The document narrowband flag.
std::uint8_t IsDocNarrowbandOnly();
void SetDocNarrowbandOnly(std::uint8_t flag);

// The calling file type (4: the present image was read from a radio).
void SetCallingFileType(int type);
int GetCallingFileType();

// Set to 1 by the alias transfers while they rewrite alias texts for a pack
// on a model with Russian support; formulas that would react to those
// rewrites do nothing while it is 1. The block dispatcher clears it after
// the zone-alias and personality-alias blocks.
extern std::uint8_t g_bAliasConversionActive;
