// The pages of the radio-configuration window as data: for each dialog its
// caption, tab title, size and rows (a check box, a list, an edit, an edit
// with a spin over a range, or a group box around the rows that follow it),
// each row with the field it binds. The bindings and the dialog templates
// are made from these rows.
#pragma once

#include "radiocfg/radcfg_windows.h"

#include <cstddef>

struct RadCfgPageRow {
    enum class Kind { Check, Combo, Edit, Range, Group, EndGroup };
    Kind kind;
    UINT ctrlId;       // the control (the group box's id for Group, -1 none)
    UINT spinId;       // Range: its up-down buddy
    UINT labelId;      // the label control (0: the label has no id)
    const char* text;  // check-box text, label text or group caption
    Am_Slot_Key part;
    Am_Slot_Key field;
    const char* format;
    RadCfgPageControl::Mask mask;
};

struct RadCfgPageInfo {
    UINT dialogId;
    const char* caption;
    UINT titleId;
    const char* title;
    int cx, cy;
    int labelWidth;        // width of the labels before lists and edits
    int controlWidth;      // width of lists and edits
    const RadCfgPageRow* rows;
    std::size_t rowCount;
    bool customTemplate;   // laid out by hand in the resources
};

// The pages of the family, the control-head page included.
const RadCfgPageInfo* GetRadCfgPageInfos(std::size_t& count);
const RadCfgPageInfo* FindRadCfgPageInfo(UINT dialogId);
