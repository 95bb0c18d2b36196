// The codeplug document's state, per document, behind its accessors.
#include "common/doc_state.h"

#include "platform/db/db.h"

namespace {

TavikDocState g_programState;
// Not owned: a record must be taken out of this pointer before it is destroyed, or the next
// accessor call would reach a dead object.
TavikDocState* g_currentState = nullptr;

} // namespace

std::uint8_t g_bAliasConversionActive = 0;

TavikDocState& CurrentDocState() { return g_currentState ? *g_currentState : g_programState; }

void SetCurrentDocState(TavikDocState* state) { g_currentState = state; }

// Saving the old pointer, which may be null, lets scopes nest. They must end in reverse order,
// because each one puts back what it found.
ScopedCurrentDocState::ScopedCurrentDocState(TavikDocState& state) : previous_(g_currentState)
{
    g_currentState = &state;
}

ScopedCurrentDocState::~ScopedCurrentDocState() { g_currentState = previous_; }

// The reference is bound to the record current at the time of the call. Held across a switch, it
// goes on reading and writing the earlier document.
int& RoRegionSize() { return CurrentDocState().roRegionSize; }
int& RwRegionSize() { return CurrentDocState().rwRegionSize; }
int& CodeplugTotalSize() { return CurrentDocState().codeplugTotalSize; }
std::uint8_t& OpenInProgress() { return CurrentDocState().openInProgress; }
std::uint8_t& DbJustCreated() { return CurrentDocState().dbJustCreated; }
std::uint8_t& OptnBoardEntryWidth() { return CurrentDocState().optnBoardEntryWidth; }

// The root comes from the path map, so ScopedCurrentDocState alone does not change it.
Am_Object DbRoot() { return dbGetPathMap().GetRoot(); }

void SetDbRoot(const Am_Object& root) { dbGetPathMap().SetRoot(root); }

Am_Object DbPart(Am_Slot_Key key)
{
    const Am_Object& root = dbGetPathMap().GetRoot();
    return root.Valid() ? root.Get_Part(key) : Am_Object();
}

std::uint8_t IsDocNarrowbandOnly() { return CurrentDocState().narrowbandOnly; }

void SetDocNarrowbandOnly(std::uint8_t flag) { CurrentDocState().narrowbandOnly = flag; }

void SetCallingFileType(int type) { CurrentDocState().callingFileType = type; }

int GetCallingFileType() { return CurrentDocState().callingFileType; }
