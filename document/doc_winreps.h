// The window representations of a codeplug document: one registration per
// feature window, run in a fixed order when the framework asks the document
// for its windows (CTavikDoc::RegisterUiWindows, after the base's own
// registration). A table view registers right after the main window it is
// attached to. Two rows depend on the model: the one-touch table needs
// one-touch support, the Zuv message and status windows need Zuv message and
// status support; both are read from the capabilities in use when the
// registration runs.
#pragma once

#include "platform/win/wintypes.h"

#include <cstddef>

class CUiDoc;

// When a row's registration runs.
enum class WinRepCondition { Always, OneTouchCapable, ZuvMsgStatusCapable };

struct WinRepRegistration {
    const char* name;              // the registration function's name
    void (*registerFn)(CUiDoc& doc);
    WinRepCondition condition;
    UINT windowId;
    bool tableView;                // an alternate (table) view of windowId
};

// The registrations in the order they run.
const WinRepRegistration* GetWinRepRegistrations(std::size_t& count);

// Whether a row's condition holds for the capabilities in use.
bool WinRepConditionHolds(WinRepCondition condition);

// Runs the rows whose condition holds, in order, for the document.
void RunWinRepRegistrations(CUiDoc& doc, const WinRepRegistration* rows, std::size_t count);

// Every feature's window representations for the document, in the fixed
// order: what CTavikDoc::RegisterUiWindows runs after the base's
// registration.
void RegisterFeatureWinReps(CUiDoc& doc);
