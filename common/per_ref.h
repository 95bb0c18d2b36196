// Personality references: how a feature names a conventional personality
// (record n of part 4200, "Конвенциональн-n") or a JX personality (record n
// of part 5100, "Транкинг JX-n"), or one of its fixed choices, in a display
// list, and how the codeplug stores the same choice as a type code and a
// 0-based index (255 for none) in hidden fields.
//
// Every user of the mechanism is one row of a table (PerRefUser): its field
// keys, its type codes, its fixed entries and its rules for an empty or an
// unrecognised text. The after-load step turns the stored codes into the
// display text and selects it; the before-pack step turns the display text
// back into codes. Codes that the feature does not know load as
// "Неизвестно" (nothing selected) and are packed back unchanged; a text that
// cannot be read keeps the stored codes. Both are reported once per step.
#pragma once

#include "platform/db/db.h"

#include <string>
#include <vector>

extern const char* const kPerRefCnvFormat;     // "Конвенциональн-%d"
extern const char* const kPerRefJxFormat;      // "Транкинг JX-%d"
extern const char* const kPerRefUnknownText;   // "Неизвестно"
constexpr int kPerRefNoneIndex = 255;

enum class PerRefFeature {
    ZoneChannel,    // 5401 of each zone
    ScanTx,         // scan-list transmit personality (5800)
    ScanMember,     // scan-list members (5820 of each scan list)
    ZuvCall,        // 6101
    ZuvMessage,     // 7315
    ZuvStatus,      // 7330
    EmerRevert,     // signalling configuration 6401
    PhoneSystem,    // 5700
    PilvanCall,     // 6201
    DtmfCall,       // 6700
};

struct PerRefFixedEntry {
    int type;
    const char* text;   // stored with index 255; null: the display list's declared none
};

struct PerRefUser {
    const char* feature;        // names the feature in its messages
    Am_Slot_Key displayKey;     // the display list
    Am_Slot_Key typeKey;        // 0: the feature stores no type (conventional only)
    Am_Slot_Key indexKey;
    int cnvType;                // type code of a conventional personality
    int jxType;                 // of a JX personality; -1 when the feature has none
    bool otherTypesAreJx;       // any type but the conventional one loads as JX, any text but "К..." packs as JX
    std::vector<PerRefFixedEntry> fixed;
    bool noneBy255;             // index 255 loads as the display list's declared none (stored with noneType)
    int noneType;
    bool byPrefix;              // the Zuv features: texts classified by their prefix
    // Empty text before a pack: keep the stored codes, or store these.
    bool emptyKeepsCodes;
    int emptyType;
    int emptyIndex;
    bool emptyReported;         // "... пустая строка!"
};

const PerRefUser& GetPerRefUser(PerRefFeature feature);

// The number after the whole prefix of text: 1 to 255 in decimal digits
// and nothing else. False (number untouched) for any other text.
bool PerRefNumberAfterPrefix(const std::string& text, const char* prefix, int& number);

// The display text of stored codes; kPerRefUnknownText for codes the feature
// does not know (known is then false).
std::string PerRefTextFromCodes(const PerRefUser& user, int type, int index, bool* known = nullptr);

enum class PerRefParse { Ok, Empty, Unrecognised };
// The codes of a display text. For Empty, the codes are the feature's empty
// codes (unless it keeps the stored ones); for Unrecognised they are not
// touched. A personality number must be 1..255 after its whole prefix.
PerRefParse PerRefCodesFromText(const PerRefUser& user, const std::string& text, int& type, int& index);

// One record (or non-record object). After load: the display list selects
// the text of the stored codes; false when the codes are unknown (nothing is
// selected and the codes stay). Before pack: the hidden fields get the codes
// of the display text; an unrecognised text keeps the stored codes, and so
// do unknown codes while nothing is selected.
bool PerRefAfterLoad(const Am_Object& record, const PerRefUser& user);
PerRefParse PerRefBeforePack(const Am_Object& record, const PerRefUser& user);

// The records of the record set under setKey of the database root, or of
// every child set under childKey of its records (childKey not 0), or the
// non-record object itself.
std::vector<Am_Object> PerRefRecords(Am_Slot_Key setKey, Am_Slot_Key childKey = 0);

// The two steps over records, with one message per run: after load for
// unknown codes, before pack for unrecognised texts and (where the feature
// reports them) empty texts. Each returns the number of records reported.
int FixupPerRefAfterLoad(const std::vector<Am_Object>& records, const PerRefUser& user);
int PreparePerRefForPack(const std::vector<Am_Object>& records, const PerRefUser& user);
