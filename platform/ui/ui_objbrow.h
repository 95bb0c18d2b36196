// The object browser: a read-only window on one object of the field
// database, for looking into a codeplug while the program is developed.
// It shows the object as a tree: its slots with their values, the records
// of a record set and its parts (the fields of a record or of a non-record
// object), each again with its slots, records and parts; a slot holding an
// object or a list of objects opens onto them. Nothing in it can be edited.
//
// The window is a window of the codeplug it looks into and closes with it.
// A node is filled the first time it is opened, with the values as they are
// then; the browser opened again shows them anew.
#pragma once

#include "platform/am/am_object.h"
#include "platform/ui/ui_tree.h"

#include <string>

class CDocument;
class CFrameWnd;

class CObjBrowVw : public CUiTreeViewEx {
    DECLARE_DYNCREATE(CObjBrowVw)
public:
    // Opens a browser on `object` as a window of `doc` (the active
    // document when null), named `title` after the document's title (the
    // object's own name when null). The frame, or null when the object is
    // null or no window could be made.
    static CFrameWnd* showObjectVw(const Am_Object& object, CDocument* doc, const char* title = nullptr);

    // The object the browser shows.
    const Am_Object& GetObject() const { return m_object; }
    void SetObject(const Am_Object& object) { m_object = object; }

    void OnInitialUpdate() override;

    // The text of an object's node: its record number for a record, its
    // key and name for a part, its own name (or "БД") for the root.
    static std::string ObjectLabel(const Am_Object& object);
    // The text of a slot's line: key, name and value.
    static std::string SlotLabel(Am_Slot_Key key, const Am_Value& value);
    // A value as the browser writes it.
    static std::string ValueText(const Am_Value& value);

    // Fills an object's node (once): its slots, its records, its parts.
    void FillNode(HTREEITEM item);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Adds a node for an object, or a slot's line (which opens onto the
    // objects its value holds, if any).
    HTREEITEM AddObjectNode(const Am_Object& object, const std::string& label, HTREEITEM parent);
    HTREEITEM AddValueNode(const std::string& label, const Am_Value& value, HTREEITEM parent);
    HTREEITEM AddOpenableNode(const std::string& label, const Am_Value& value, HTREEITEM parent);

    Am_Object m_object;
};
