// Slot keys with a fixed meaning: the framework's own (the object system and
// the record database keep them) and the database-wide application keys.
#pragma once

#include "platform/am/am_value.h"

// Field state.
constexpr Am_Slot_Key SLOT_VALID = 800;        // field valid (bool, usually a formula); default true
constexpr Am_Slot_Key SLOT_APPLICABLE = 801;   // field applies: shown and enabled; default true
constexpr Am_Slot_Key SLOT_EDITABLE = 802;     // false: the bound control is read-only; default true

// Record sets.
constexpr Am_Slot_Key SLOT_MAX_RECORDS = 900;      // int, writable at any time
constexpr Am_Slot_Key SLOT_MIN_RECORDS = 901;      // int, writable at any time
constexpr Am_Slot_Key SLOT_RECORD_LIST = 903;      // value list of the records, in order; a tracked read follows every edit
constexpr Am_Slot_Key SLOT_RECORD_PROTOTYPE = 904; // the record prototype
constexpr Am_Slot_Key SLOT_RECORD_NUMBER = 905;    // 1-based number of a record, kept on renumbering (not on a prototype)

// List fields.
constexpr Am_Slot_Key SLOT_CHOICE_LIST = 906;  // value list of the choices
constexpr Am_Slot_Key SLOT_LIST_INDEX = 907;   // 1-based index, 0 = none (also a reference's record number)
constexpr Am_Slot_Key SLOT_VALUE = 908;        // the value of every field kind (a list field: the selected item)

constexpr Am_Slot_Key SLOT_RECORD_DELETED = 910;  // true once a record is deleted

// Ranges.
constexpr Am_Slot_Key SLOT_RANGE_WRAP = 912;        // stepping past one end continues at the other
constexpr Am_Slot_Key SLOT_RANGE_MAX = 913;
constexpr Am_Slot_Key SLOT_RANGE_MIN = 914;         // a hybrid range may hold its text entry here
constexpr Am_Slot_Key SLOT_RANGE_INDEX_TO_VALUE = 915;   // method: qelIndexToValue (ours)
constexpr Am_Slot_Key SLOT_RANGE_IS_VALUE_IN_RANGE = 916; // method: qelIsValueInRange (ours)
constexpr Am_Slot_Key SLOT_RANGE_STEP = 917;
constexpr Am_Slot_Key SLOT_RANGE_CUR_INDEX = 918;   // entry of the present value, 0 = off the range; kept by the database
constexpr Am_Slot_Key SLOT_RANGE_DATA_TYPE = 919;   // method: qelGetDataTypeForHybridRange (ours; hybrid ranges)
constexpr Am_Slot_Key SLOT_RANGE_MAX_INDEX = 921;   // number of entries = highest index
constexpr Am_Slot_Key SLOT_MAX_LENGTH = 922;        // maximum text length
constexpr Am_Slot_Key SLOT_OWNER_RECSET = 923;      // the record set of a record

// Last structural edit of a record set: 926 holds a descriptor object whose
// 927-929 tell what happened.
constexpr Am_Slot_Key SLOT_LAST_EDIT = 926;
constexpr Am_Slot_Key SLOT_EDIT_KIND = 927;     // 1 appended, 2 deleted, 3 inserted, 4 moved
constexpr Am_Slot_Key SLOT_EDIT_COUNT = 928;    // number of records
constexpr Am_Slot_Key SLOT_EDIT_FIRST = 929;    // first record concerned (a move: its new position)

constexpr Am_Slot_Key SLOT_RANGE_DECIMALS = 931;

// Record references.
constexpr Am_Slot_Key SLOT_REC_REF_INDEX = 933;        // the record-reference object of a list or reference field
constexpr Am_Slot_Key SLOT_REC_REF_RECSET = 934;       // (ours) the set a reference points into
constexpr Am_Slot_Key SLOT_REC_REF_TARGET = 935;       // (ours) the record a reference points at
constexpr Am_Slot_Key SLOT_REC_REF_FIXED_ITEMS = 936;  // value list of the fixed items before the records
constexpr Am_Slot_Key SLOT_REC_REF_FORMAT = 937;       // (ours) item format of a synchronised list, "Конвенциональн-%d"
constexpr Am_Slot_Key SLOT_REC_REF_MAINTAIN = 938;     // (ours) keeps a reference's index on its record
constexpr Am_Slot_Key SLOT_CHILD_DELETE_KEYS = 939;    // (ours) child sets deleted with a record

// Database-wide application keys.
constexpr Am_Slot_Key SLOT_RADIO_BAND = 4001;            // band list index of a frequency range ("Радиодиапазон")
constexpr Am_Slot_Key SLOT_REC_REF_SOURCE = 4002;        // hidden reference index computed from a display text
constexpr Am_Slot_Key SLOT_MAINTAIN_REC_REF_RECSET = 4003; // reference-set maintenance formula
constexpr Am_Slot_Key SLOT_CHAN_UPDATING = 4004;         // 1 while a zone's channels are rewritten
constexpr Am_Slot_Key SLOT_MAINTAIN = 4005;              // maintain formula ("Поддерживать слот")
constexpr Am_Slot_Key SLOT_RECSET_LEVEL = 4006;          // 1 top-level set, 2 child set; data for formulas only
constexpr Am_Slot_Key SLOT_MAINTAIN_RANGE_VALUE = 4007;  // grid formula of a range
constexpr Am_Slot_Key SLOT_RANGE_NUM_MIN = 4008;         // numeric minimum of a hybrid range
constexpr Am_Slot_Key SLOT_RANGE_NUM_MAX = 4009;         // numeric maximum of a hybrid range
constexpr Am_Slot_Key SLOT_LIMIT_FLAG = 4010;            // on 7000: 1 during unpack, 2 after post-load
constexpr Am_Slot_Key SLOT_LAST_REC_NAME = 4011;         // last generated default record name
constexpr Am_Slot_Key SLOT_AUTO_NAME = SLOT_LAST_REC_NAME;
