// Radio configuration: codeplug block (1,1), one entry whose length follows
// the codeplug version family of the radio or file in hand.
#pragma once

#include "radiocfg/radiocfg.h"

// The three entry lengths: 32 bytes (first family), 50 bytes (extended
// fields: password, TX power, home channels), 64 bytes (third family:
// default display lines and status bits).
enum class RadCfgEntryFamily { Short = 0, Extended = 1, Third = 2 };

// The family of the capability state in force.
RadCfgEntryFamily GetRadCfgEntryFamily();
// 32, 50 or 64.
unsigned GetRadCfgEntrySize(RadCfgEntryFamily family);
