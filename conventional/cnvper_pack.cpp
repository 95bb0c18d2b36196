// The pack and unpack functions of the conventional personalities, and the
// ones they share with the LTR personalities and sites.
#include "conventional/conventional.h"

#include "common/doc_state.h"
#include "common/freq_range.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/win/msgbox.h"

#include <initializer_list>
#include <string>

namespace {

Am_Value_List Values(std::initializer_list<Am_Value> values)
{
    Am_Value_List list;
    for (const Am_Value& v : values)
        list.Add(v, Am_TAIL);
    return list;
}

// The list field a shared pack function reads: the registration's database
// field of the record, or of the child record when the registration works
// on child records (parameter 1). Logs a registration that names a field
// the record does not have.
Am_Object SharedPackField(const cgDbXchgTransform* xform, const Am_Object& first, const Am_Object& second)
{
    const Am_Object& record = xform->GetParam() == 1 ? second : first;
    Am_Object field = record.Valid() ? record.Get_Object(xform->GetDbKey()) : Am_Object();
    if (!field.Valid())
        win::Log("conventional: " + xform->GetPackName() + " finds no field " + std::to_string(xform->GetDbKey()));
    return field;
}

int ListIndex(const Am_Object& field) { return field.Get(SLOT_LIST_INDEX).AsInt(); }

// The band index of the radio information (6314), 0 without one.
int RadioBandIndex()
{
    const Am_Object band = DbPart(RADINFO_PART).Get_Object(RADINFO_BAND);
    return band.Valid() ? band.Get(SLOT_LIST_INDEX).AsInt() : 0;
}

} // namespace

// ---- Expansion type

TAVIK_PACK_FN(packExpansionType)
{
    const Am_Object field = SharedPackField(xform, first, second);
    if (!field.Valid())
        return Am_Value_List();
    const int index = ListIndex(field);
    return Values({Am_Value(index - 1), Am_Value(index == 2 ? 1 : 0)});
}

TAVIK_UNPACK_FN(unpackExpansionType)
{
    return Values({Am_Value(GetCgFieldValueChecked(xform->GetCgKey(0), entry) + 1)});
}

// ---- Channel spacing

TAVIK_PACK_FN(packChanBwSel)
{
    const Am_Object field = SharedPackField(xform, first, second);
    if (!field.Valid())
        return Am_Value_List();
    int value = ListIndex(field);
    if (CurrentModelCaps().narrowbandOnly != 0 || IsDocNarrowbandOnly() != 0)
        value = 1;
    else if (RadioBandIndex() == FREQ_BAND_800)
        value = 3;
    return Values({Am_Value(value), Am_Value(value)});
}

TAVIK_UNPACK_FN(unpackChanBwSel)
{
    const int stored = GetCgFieldValueChecked(xform->GetCgKey(0), entry);
    const int band = RadioBandIndex();
    if (band == FREQ_BAND_800 || band == FREQ_BAND_220 || band == FREQ_BAND_700 ||
        CurrentModelCaps().narrowbandOnly != 0)
        return Values({Am_Value(1)});
    return Values({Am_Value(stored)});
}
