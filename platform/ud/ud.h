// The control-binding layer: exchange records, bound controls, pages,
// sheets, record dialogs, views, tables, the tree with record-set nodes and
// the export selection sheet. Include this to get all of it.
#pragma once

#include "platform/ud/ud_ctrl.h"
#include "platform/ud/ud_export.h"
#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_tree.h"
#include "platform/ud/ud_views.h"
#include "platform/ud/ud_xchg.h"
#include "platform/ud/xchg_doc.h"
