// The value of every field of a database, taken before an operation that may
// change fields on its way (a pack brings derived codeplug fields in step
// with the rest) and given back when the operation fails, so that the
// document is as it was.
#pragma once

#include "platform/am/am_object.h"

#include <vector>

class CFieldSnapshot {
public:
    // Keeps the value of every field under `root`, in records of record sets too.
    void Take(const Am_Object& root);
    // Gives every kept field that has changed its kept value back (a list its
    // index) and its applicable, valid and editable states; slots computed by a
// formula follow their inputs. Answers the
    // number of fields given back. The snapshot is emptied.
    int GiveBack();
    bool Empty() const { return m_fields.empty(); }

private:
    struct Kept {
        Am_Object field;
        Am_Value value;       // a list: its index
        bool list;
        bool states[3];       // applicable, valid, editable
    };
    void Keep(const Am_Object& object);
    std::vector<Kept> m_fields;
};
