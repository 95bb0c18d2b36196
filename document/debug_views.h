// The debug menu "Только отладка" (menu 4536), offered where the program
// runs with its debug option: views of the codeplug's database, each
// opening the object browser on the database root or on one part of it,
// and the write of a raw image file to the radio ("Blast To Radio").
#pragma once

#include "platform/am/am.h"
#include "platform/win/wintypes.h"

#include <cstddef>

constexpr UINT IDR_DEBUG_MENU = 4536; // "Только отладка"

// A view: its command, its menu text and the part it shows (0: the root).
struct DebugDbView {
    UINT command;
    const char* text;
    Am_Slot_Key part;
};
constexpr DebugDbView kDebugDbViews[] = {
    {33869, "Показать БД", 0},
    {34012, "Показать БД MDF", 4300},
    {34011, "Показать БД конф. рад.", 4100},
    {34010, "Показать БД конв. перс.", 4200},
    {34008, "Показать БД перс. LTR", 5100},
    {34009, "Показать БД унив. ID LTR", 5200},
    {34007, "Показать БД сайтов LTR", 5300},
    {34013, "Показать динамич. голос. память", 4800},
    {34014, "Показать БД сканирования", 5800},
    {33872, "Показать БД назнач. перс.", 5400},
};
constexpr std::size_t kDebugDbViewCount = sizeof kDebugDbViews / sizeof kDebugDbViews[0];

// The view of a command, or null.
const DebugDbView* FindDebugDbView(UINT command);
// The object a view shows in the database under `root`: the root, or its
// part (null when the database has no such part).
Am_Object DebugDbViewObject(const Am_Object& root, const DebugDbView& view);
