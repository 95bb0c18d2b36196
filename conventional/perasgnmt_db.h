// Personality assignment: the radio's zones (part 5400) and, in each zone,
// its channels (5401). A channel names a conventional personality, or a JX
// personality with one of its talk groups. Radios with a display have up to
// 16 zones, each conventional or JX (a JX zone has one channel per group of
// its personality); radios without one have a single mixed zone.
#pragma once

#include "common/pack_lib.h"
#include "platform/db/db.h"

#include <string>

constexpr Am_Slot_Key PERASGNMT_ZONE_RECSET = 5400;
constexpr Am_Slot_Key PERASGNMT_CHAN_RECSET = 5401;

// Fields of a zone.
enum : Am_Slot_Key {
    PERASGNMT_ZONE_ALIAS = 5403,
    PERASGNMT_ZONE_TYPE = 5404,     // list over 1 (conventional) and 2 (JX): the index is the type
    PERASGNMT_ZONE_LTR_PER = 5405,  // reference to one JX personality (1-based)
};

// Fields of a channel.
enum : Am_Slot_Key {
    PERASGNMT_CHAN_ALIAS = 5406,
    PERASGNMT_CHAN_PER = 5407,      // "Конвенциональн-n" or "Транкинг JX-n"
    PERASGNMT_CHAN_CNV_PER = 5408,  // "Нет", then one entry per conventional personality
    PERASGNMT_CHAN_LTR_PER = 5409,  // "Нет", then one entry per JX personality
    PERASGNMT_CHAN_TYPE = 5410,     // stored: 1 conventional, 2 JX
    PERASGNMT_CHAN_POINTER = 5411,  // stored: 0-based personality number
    PERASGNMT_CHAN_GROUP = 5412,    // "По умолчанию", then one entry per group
    PERASGNMT_CHAN_GROUP_CP = 5413, // stored: 0-based group number of a JX channel
};

// While set on the zone record set, the zones' channel sets are not rebuilt
// from their JX personalities: a codeplug is being loaded, and its zones
// only point at their personalities once the load's fix-ups have run.
constexpr Am_Slot_Key SLOT_ZONES_LOADING = 5414;
// Zero between the after-load fix-ups of a load; -1 when the image held no
// zones (the after-load conversions then leave the zones as they are).
constexpr Am_Slot_Key SLOT_ZONES_LOAD_FAULTS = 5415;

constexpr int kPerAsgnmtMaxZones = 16;

// Notes a channel's stored code (field key) that no choice shows, as
// "name (зона z, канал c)", and hands the notes of a fix-up to the load's
// one message.
void NotePerAsgnmtLoadFault(std::vector<std::string>& faults, unsigned key, int zone, int channel);
void NotePerAsgnmtLoadFaults(const std::vector<std::string>& faults);

constexpr int kPerAsgnmtMaxChannelTotal = 255;
constexpr int kZoneTypeCnv = 1;
constexpr int kZoneTypeLtr = 2;

extern const char* const kPerAsgnmtNewAlias;       // "--------------"
extern const char* const kPerAsgnmtZoneNameFormat; // "Per Asgnmt %d"
extern const char* const kPerAsgnmtGroupSetFailed; // "Не удается задать набор записей группы каналов"

// The zone record set of the database in use (null when there is none).
CDbRecSet PerAsgnmtZones();
// The channel record set of a zone record.
CDbRecSet PerAsgnmtChannels(const Am_Object& zone);

// The personality number after the whole prefix ("Конвенциональн-" or
// "Транкинг JX-"): 1..255, or 0 when the text does not have that form.
int PerAsgnmtNumberAfter(const std::string& text, const char* prefix);
extern const char* const kPerAsgnmtCnvPrefix;
extern const char* const kPerAsgnmtLtrPrefix;

// ---- Formulas of the zones and channels
extern Am_Formula setZnPerType;                          // zone 5404, 907
extern Am_Formula znPerTypeApplicable;                   // zone 5404, 801
extern Am_Formula znLtrPerApplicable;                    // zone 5405, 801
extern Am_Formula resetIndexIfTypeChanged;               // zone 5405, 4005
extern Am_Formula getPerAsgnmtZoneAliasRecName;          // zone 5403, 908
extern Am_Formula updateZoneChannelRecSet;               // zone 5401, 4005
extern Am_Formula getPerAlias;                           // channel 5406, 4005
extern Am_Formula slotIsEditable;                        // channel 5407 and 5412, 802
extern Am_Formula makeChanPerList;                       // channel 5407, 4005
extern Am_Formula getCnvPerRecRefIndexFromChanPerListObj; // channel 5408, 4002
extern Am_Formula getLtrPerRecRefIndexFromChanPerListObj; // channel 5409, 4002
extern Am_Formula ltrGrpApplicable;                      // channel 5412, 801
extern Am_Formula maintainRecSetInChanGrpRecRef;         // channel 5412, 4002
extern Am_Formula selectDefaultGroup;                    // channel 5412, 4005
// Called by the formulas above.
extern Am_Formula getZoneType_GV;                        // a zone field: the zone type index
extern Am_Formula getZoneType;                           // a channel field: the zone type index with a display, else 0
extern Am_Formula updateChannelRecSet_LTRPers;           // a channel set: as many channels as groups
extern Am_Formula updateChannelRecords_LTRPers;          // a channel set: channel i on group i
extern Am_Formula makeSingleZnChanPerList;
extern Am_Formula makeMultiZnChanPerList;

// ---- Conversions of the stored codes (block (1,2))
// Before a pack: the stored type and number of every channel from its
// personality text; a text that cannot be read keeps its codes and is
// reported once. Returns the number of channels reported.
int PreparePerAsgnmtForPack();
// Before a pack: the stored group of every channel (0 where the group does
// not apply).
void PreparePerAsgnmtRecRefForPack();

// The channel set of a zone that has just become conventional: limits 1 ..
// channels per zone, and when its first channel was JX, that channel alone
// on the first conventional personality.
void ResetCnvZoneChannels(const CDbRecSet& channels);

// The personality type of a channel in block (1,2): unpack also gives the
// zone of the row the type of its first channel (radios with a display).
TAVIK_UNPACK_FN(unpackChanPerType);
TAVIK_PACK_FN(packChanPerType);
