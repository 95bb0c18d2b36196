// The MFC-style class library: include this to get all of it.
#pragma once

#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_coll.h"
#include "platform/mfc/mfc_dialog.h"
#include "platform/mfc/mfc_doc.h"
#include "platform/mfc/mfc_file.h"
#include "platform/mfc/mfc_frame.h"
#include "platform/mfc/mfc_msgmap.h"
#include "platform/mfc/mfc_object.h"
#include "platform/mfc/mfc_string.h"
#include "platform/mfc/mfc_wnd.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
