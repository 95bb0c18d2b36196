// JX personalities: the formulas of the personality and group fields.
#include "ltr/ltrper_pack.h"

#include "common/doc_state.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"

namespace {

// The part under key of the database the object belongs to (found without
// a dependency); a record prototype hangs from no owner, and then the
// database in use answers.
Am_Object RootPart(const Am_Object& self, Am_Slot_Key key)
{
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    if (top.Valid() && top.Get_Part(key).Valid())
        return top.Get_Part(key);
    return DbPart(key);
}

// The home repeaters the personality's site offers: the numbers of its
// assigned repeaters. The selection stays on the repeater it names while
// that one is offered, else goes to the first choice (none without
// choices). No window is shown from here.
Am_Value makeHomeRptrListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    Am_Value_List choices;
    const CDbRecRefIndex siteRef(self.Get_Sibling(cc, LTRPER_SITE));
    const int s = siteRef.Valid() ? siteRef.GetIndex(cc) : 1;
    const CDbRecSet sites(RootPart(self, LTRSITE_RECSET));
    const Am_Object site = sites.Valid() ? sites.GetRecord(cc, s) : Am_Object();
    if (site.Valid()) {
        const CDbRecSet repeaters(site.Get_Part(LTRSITE_RPTR_RECSET));
        const int n = repeaters.GetNumberOfRecords(cc);
        for (int r = 1; r <= n; ++r)
            if (repeaters.GetRecord(cc, r).Get_Object(LTRSITE_RPTR_ASSIGNED).Get(cc, SLOT_VALUE).AsBool())
                choices.Add(Am_Value(r));
    }
    const Am_Value present = self.Get(SLOT_VALUE);
    int index = choices.Length() > 0 ? 1 : 0;
    if (present.IsIntegral()) {
        int at = 1;
        for (choices.Start(); !choices.Last(); choices.Next(), ++at)
            if (choices.Get().AsInt() == present.AsInt()) {
                index = at;
                break;
            }
    }
    self.Set(SLOT_LIST_INDEX, index);
    return Am_Value(choices);
}

int OwnIndex(const Am_Object& self) { return self.Get(SLOT_LIST_INDEX).AsInt(); }

int SiblingIndex(Am_Constraint_Context& cc, Am_Object& self, Am_Slot_Key key)
{
    return self.Get_Sibling(cc, key).Get(cc, SLOT_LIST_INDEX).AsInt();
}

// On the low receive ID: follows the high one down.
Am_Value trackRxHighIdFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int high = SiblingIndex(cc, self, LTRGRP_RX_ID_HIGH);
    if (high >= 1 && high < OwnIndex(self))
        self.Set(SLOT_LIST_INDEX, high);
    return Am_Value(true);
}

// On the high receive ID: follows the low one up.
Am_Value trackRxLowIdFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int low = SiblingIndex(cc, self, LTRGRP_RX_ID_LOW);
    if (low >= 1 && OwnIndex(self) < low)
        self.Set(SLOT_LIST_INDEX, low);
    return Am_Value(true);
}

// The transmit-inhibit pair (index 1 is "Выкл."): off on one end is off on
// both, a number while the other end is off is copied, else the pair stays
// ordered. `ownIsHigh` tells which end the formula sits on.
void TrackInhibit(Am_Object& self, int other, bool ownIsHigh)
{
    const int own = OwnIndex(self);
    int wanted = own;
    if (other == 1)
        wanted = 1;
    else if (other > 1 && (own == 1 || (ownIsHigh ? own < other : own > other)))
        wanted = other;
    if (wanted != own)
        self.Set(SLOT_LIST_INDEX, wanted);
}

// On the high inhibit ID.
Am_Value trackTxInhibitLowIdFn(Am_Constraint_Context& cc, Am_Object& self)
{
    TrackInhibit(self, SiblingIndex(cc, self, LTRGRP_TX_INH_ID_LOW), true);
    return Am_Value(true);
}

// On the low inhibit ID.
Am_Value trackTxInhibitHighIdFn(Am_Constraint_Context& cc, Am_Object& self)
{
    TrackInhibit(self, SiblingIndex(cc, self, LTRGRP_TX_INH_ID_HIGH), false);
    return Am_Value(true);
}

} // namespace

Am_Formula makeHomeRptrList(makeHomeRptrListFn, "makeHomeRptrList");
Am_Formula trackRxHighId(trackRxHighIdFn, "trackRxHighId");
Am_Formula trackRxLowId(trackRxLowIdFn, "trackRxLowId");
Am_Formula trackTxInhibitHighId(trackTxInhibitHighIdFn, "trackTxInhibitHighId");
Am_Formula trackTxInhibitLowId(trackTxInhibitLowIdFn, "trackTxInhibitLowId");
