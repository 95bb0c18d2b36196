// The alias list (part 5501): one record holding the merged list 5502 of
// the conventional and JX aliases, each with the kind and number of its
// personality. Database only: no block, no window.
#pragma once

#include "common/doc_state.h"
#include "platform/db/db.h"

#include <string>

enum : Am_Slot_Key {
    ALIASLIST_RECSET = 5501,
    ALIASLIST_CNVLTR_RECSET = 5502,
    ALIASLIST_ALIAS = 5503,
    ALIASLIST_PER_TYPE = 5504,      // 1 conventional, 2 JX, 0 none
    ALIASLIST_PER_INDEX = 5505,     // 1-based personality number
    ALIASLIST_GROUP_INDEX = 5506,   // 1-based JX group, 0 for a conventional personality
    ALIASLIST_MAINTAIN = 5507,
};

// Rebuilds the list from the personalities and returns its length (value
// of 5507). Not installed by any phase of the document.
extern Am_Formula maintainAliasListCnvLTR;
// Installs maintainAliasListCnvLTR on 5507 of the list's record. No caller
// in the document.
void SetupAliasListConstraints();
void FillAliasListRecord(const Am_Object& record, const std::string& alias, int kind, int personality, int group);
