// The programmable buttons of a mobile radio: keys P1-P4, the mobile-radio
// keys MK1-MK4 of the Plain head or the function keys F1-F3 of the Main
// head, microphone keys A-C, short and long press, in conventional and in
// JX operation, and the eight infrared remote keys.
//
// The function table is the catalogue of every function a press may carry:
// its text, the one-byte code the codeplug stores, the rule saying on which
// presses of which keys it may be offered, and the function the other press
// of the same key must carry with it. The slot table describes every press
// field once (its key, the other press of the key, the key kind and the
// mode). From the two the presses get their choice lists, and four formulas
// keep the lists and the two presses of a key consistent.
//
// The press fields are plain integer codes while a codeplug loads; after the
// load (and for a new codeplug) SetupMobileBtnAfterOpen turns them into list
// fields holding the function text. The infrared keys stay integers.
#pragma once

#include "common/pack_lib.h"
#include "platform/am/am.h"
#include "platform/db/db.h"

#include <string>
#include <unordered_map>
#include <vector>

// Part keys of the two mobile button objects.
constexpr Am_Slot_Key MOBBTN_CNV_OBJ = 4400;
constexpr Am_Slot_Key MOBBTN_LTR_OBJ = 4500;

// Key kinds of the slots: 1 P and F keys, 2 microphone keys, 4 MK keys.
constexpr int kMobBtnKindP = 1;
constexpr int kMobBtnKindMic = 2;
constexpr int kMobBtnKindMK = 4;
// Modes and presses.
constexpr int kMobBtnModeCnv = 0;
constexpr int kMobBtnModeLtr = 1;
constexpr int kMobBtnModeBoth = 2;
constexpr int kMobBtnPressLong = 0;
constexpr int kMobBtnPressShort = 1;
constexpr int kMobBtnPressBoth = 2;

using BtnPredicate = bool (*)();

// Where a function may be offered.
struct CBtnFcnRule {
    int radioForm = 0;        // 0, 1, 3 that form only; 2 forms 0 and 1
    int mode = kMobBtnModeCnv;
    int press = kMobBtnPressBoth;
    int kind = 0;             // 0 any; 1 kinds 1 and 4; 3 kinds 1-4; else that kind
    Am_Slot_Key slot = 0;     // 0 any slot, else the one press field
    BtnPredicate first = nullptr;
    BtnPredicate second = nullptr;
    int predicatesOff = 0;    // nonzero switches both predicates off

    bool IsApplicable(int form, int mode, int press, int kind, Am_Slot_Key slot) const;
};

// One function: its text (by string id), code, rule and paired function.
class CBtnFcn {
public:
    CBtnFcn() = default;
    CBtnFcn(UINT textId, int code, const CBtnFcnRule& rule, UINT pairedId)
        : m_textId(textId), m_code(code), m_rule(rule), m_pairedId(pairedId)
    {
    }
    bool IsApplicable(int form, int mode, int press, int kind, Am_Slot_Key slot) const
    {
        return m_rule.IsApplicable(form, mode, press, kind, slot);
    }
    std::string GetName() const;
    int GetCode() const { return m_code; }
    UINT GetTextId() const { return m_textId; }
    UINT GetPairedId() const { return m_pairedId; }
    const CBtnFcnRule& GetRule() const { return m_rule; }

private:
    UINT m_textId = 0;
    int m_code = 0;
    CBtnFcnRule m_rule;
    UINT m_pairedId = 0;
};

// The table of all mobile-button functions.
class CBtnFcnTable {
public:
    CBtnFcnTable();
    ~CBtnFcnTable();
    // Empties the table and adds every mobile-button function.
    void FillBtnFcnTable();
    void AddFcn(UINT textId, int code, int form, int mode, int press, int kind, UINT pairedId,
                BtnPredicate first = nullptr, BtnPredicate second = nullptr, int predicatesOff = 0,
                Am_Slot_Key slot = 0);

    // The texts of every function the rule of which accepts the arguments, in
    // table order.
    Am_Value_List GetApplicableFcnList(int form, int mode, int press, int kind, Am_Slot_Key slot) const;
    // The paired function's text; empty for an unknown text or no pair.
    std::string GetPairedFcnName(const std::string& text) const;
    // The text of a code; empty when no function has it.
    std::string GetFcnNameFromCode(int code) const;
    // The code of a text; 0 when no function has it.
    int GetFcnCodeFromName(const std::string& text) const;
    // Whether some function has the text.
    bool HasFcnName(const std::string& text) const { return m_byName.count(text) != 0; }
    const std::vector<CBtnFcn>& GetFcns() const { return m_list; }

private:
    std::vector<CBtnFcn> m_list;
    // The text of every function of m_list, read once when it is added (as
    // the names of m_byName are); and the last list given out with the
    // functions it holds, which slots that accept the same functions share.
    std::vector<Am_Value> m_names;
    mutable std::vector<bool> m_lastApplicable;
    mutable Am_Value_List m_lastList;
    std::unordered_map<std::string, CBtnFcn> m_byName;
    std::unordered_map<int, CBtnFcn> m_byCode;
};

// One press field.
struct CBtnSlot {
    Am_Slot_Key slot = 0;
    Am_Slot_Key paired = 0;
    int kind = 5;
    int radioForm = 0;
    int mode = kMobBtnModeCnv;
    int press = kMobBtnPressBoth;
};

// The table of the mobile button slots.
class CBtnSlotTable {
public:
    CBtnSlotTable();
    ~CBtnSlotTable();
    // Empties the table and adds the conventional and JX button slots.
    void FillBtnSlotTable();
    void AddSlot(Am_Slot_Key slot, Am_Slot_Key paired, int kind, int radioForm, int mode, int press);
    // The slot, or the default slot for a key the table does not hold.
    CBtnSlot GetSlotInfo(Am_Slot_Key slot) const;
    // The other press of the key; 0 when none or unknown.
    Am_Slot_Key GetPairedSlot(Am_Slot_Key slot) const;
    const std::vector<CBtnSlot>& GetSlots() const { return m_list; }

    // Rebuilds one press field's choice list, keeping its text selected.
    void RebuildSlotFcnList(const CBtnSlot& slot) const;
    void RebuildAllSlotFcnLists() const;
    // Installs the button formulas on the objects of the database in use.
    void AttachBtnConstraints() const;

private:
    std::vector<CBtnSlot> m_list;
    std::unordered_map<Am_Slot_Key, Am_Slot_Key> m_pairs;
    std::unordered_map<Am_Slot_Key, CBtnSlot> m_byKey;
};

// The two program-wide tables, refilled at every database build.
extern CBtnFcnTable theBtnFcnTable;
extern CBtnSlotTable theBtnSlotTable;

// Predicates of the function table that belong to the buttons.
bool IsZuvRttCapable();
bool IsOneTouchCapable();

// Selects the text of code in the list field; false for a code without a
// function or a text the list does not offer.
bool SelectBtnFcnByCode(const CDbListInfo& field, int code);

// ---- Formulas
extern Am_Formula RadBtnConstraints;
extern Am_Formula buttonSelectFcnConstraint;
extern Am_Formula isMobCnvMK3BtnShortSetToChannel;
extern Am_Formula MicBtnApplicabilityFromMicKeypadConstraint;

// ---- Records
// Ties the visible fields to their controls in windows 34002 and 34003.
void SetMobileCnvBtnCtrlRepSlots(const Am_Object& object);
void SetMobileLtrBtnCtrlRepSlots(const Am_Object& object);
// Put the texts of the mobile buttons (field names, function texts) into
// the string table; a text already there stays.
void RegisterMobBtnStrings();
void RegisterMobBtnFcnStrings();

// ---- Packing and list rebuild
TAVIK_PACK_FN(PackFctButton);
TAVIK_PACK_FN(PackLSP1FctButton);
TAVIK_PACK_FN(PackLSP2FctButton);
TAVIK_PACK_FN(PackLSP3FctButton);
TAVIK_PACK_FN(PackLSP4FctButton);

// Turns one press field of parent into a list field of the functions its
// slot may carry, with its present function (code or text) selected.
void RebuildBtnFcnList(int mode, int press, const Am_Object& parent, int kind, Am_Slot_Key slot);
void RebuildMobileCnvBtnFcnLists();
void RebuildMobileLtrBtnFcnLists();

// The recommendation shown when the conventional and JX P-key emergency
// functions differ.
extern const char kMobBtnEmerRecommendation[];
// Shown once per load, by the portable and the mobile button blocks alike,
// for the presses that do not show the function the codeplug stored (the
// stored code itself is kept and written back until the press is changed).
extern const char kBtnLoadReportHead[];

// Marks the document whose database is in use as modified (a load that had
// to change what it read).
void MarkServedDocumentModified();

// ---- The fields of the two objects
// One field: its key, the string id and text of its name (also its
// codeplug field key) and its byte in the 30-byte block.
struct MobBtnField {
    Am_Slot_Key slot;
    UINT nameId;
    const char* name;
    unsigned byte;
};
// Groups of fields in the order the objects add them.
enum class MobBtnGroup { P, MK, Mic, F, IR };
// The fields of a group of the conventional (ltr false) or JX object; the JX
// object has no MK group.
const std::vector<MobBtnField>& GetMobBtnFields(bool ltr, MobBtnGroup group);

// While one lives (a trial pack, which only measures the codeplug), the
// pack functions show neither the programming check nor the recommendation.
class MobBtnQuietChecks {
public:
    explicit MobBtnQuietChecks(bool quiet);
    ~MobBtnQuietChecks();
    MobBtnQuietChecks(const MobBtnQuietChecks&) = delete;
    MobBtnQuietChecks& operator=(const MobBtnQuietChecks&) = delete;
    static bool IsQuiet();

private:
    bool m_on;
};
