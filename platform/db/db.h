// The record database: record sets, list fields, ranges with method
// objects, record references and their synchronisation, paths and accesses.
// Includes the object system (platform/am/am.h).
#pragma once

#include "platform/am/am.h"
#include "platform/db/db_access.h"
#include "platform/db/db_fields.h"
#include "platform/db/db_methods.h"
#include "platform/db/db_recset.h"
#include "platform/db/db_sync.h"
