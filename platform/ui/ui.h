// The framework of windows: representations, documents, frames and views,
// sheets and option pages, the main frame, the tree, the table grid and edit
// masks. Include this to get all of it.
#pragma once

#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_psheet.h"
#include "platform/ui/ui_table.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/ui_winrep.h"
