// Filling zones from personalities: what the tree does when conventional or
// JX personalities are dropped on the zone list or on a zone, and what the
// personality-assignment wizard does to rebuild the single zone of a radio
// without a display; with the capacity tests that decide whether a drop is
// allowed. Personality numbers are 1-based record numbers of the
// conventional (4200) or JX (5100) personalities, zone numbers 1-based
// record numbers of the zones (5400), all of the database in use.
//
// A fill that meets the limit of the zones or of a zone's channels places
// what fits, and tells the user how many personalities were left out.
#pragma once

#include "platform/db/db.h"

#include <vector>

// Appends one channel per personality to the zone (with reuseLast, the first
// personality goes into the zone's last channel instead) and makes the zone
// conventional; true when at least one channel got a personality. False for
// a zone that does not exist.
bool AddCnvPerChannelsToZone(const std::vector<int>& numbers, int zone, bool reuseLast);
// New zones of up to GetModelMaxChannelsPerZone channels each, in order; the
// numbers are consumed. True when the last group got a zone.
bool AddCnvPerZones(std::vector<int>& numbers);
// Appends one channel per group of each JX personality (with reuseFirst, the
// first personality starts at channel 1); stops at the first personality
// whose groups do not fit. True when at least one personality was placed;
// false for a zone that does not exist.
bool AddLTRPerChannelsToZone(const std::vector<int>& numbers, int zone, bool reuseFirst);
// One new JX zone per personality; true when the last one got a zone.
bool AddLTRPerZones(const std::vector<int>& numbers);
// Appends count zones; the last new zone, or the null object when the zone
// set cannot take them.
Am_Object AddZoneRecord(int count = 1);
// 1 .. the number of records of the part.
void GetRecNumberArray(std::vector<int>& numbers, Am_Slot_Key partKey);
// The channel set of a zone; an empty record set when there is no such zone.
CDbRecSet GetZoneChannelRecSet(int zone);
int CountLTRPerGroups(const std::vector<int>& numbers);
bool CanAddZonesForChannels(int channels);
bool CanAddChannelsToZone(int count, int zone);
bool CanAddZones(int count);
bool IsCnvZone(int zone);
int GetMaxZoneCount();
bool IsBelowCnvPerCount(int n);
bool IsBelowLtrPerCount(int n);
