/*
 * Turns a debug menu command into its table row, and that row into a part of the database.
 */
#include "document/debug_views.h"

const DebugDbView* FindDebugDbView(UINT command)
{
    for (const DebugDbView& view : kDebugDbViews)
        if (view.command == command) return &view;
    return nullptr;
}

Am_Object DebugDbViewObject(const Am_Object& root, const DebugDbView& view)
{
    if (!root.Valid() || view.part == 0) return root;
    return root.Get_Part(view.part);
}
