// The string table of the JX trunking data: field and block names and the
// messages of the transfers. The feature registers its texts itself the
// first time it needs them (slot-key names, block layouts, messages).
#pragma once

#include <string>

// Block texts the field names are built from.
constexpr unsigned IDS_LTRPER_BLOCK = 9486;          // "Персональность транкинга JX"
constexpr unsigned IDS_LTRGRP_BLOCK = 9450;          // "Группа LTR"
constexpr unsigned IDS_LTRGRP_ALIAS_BLOCK = 9451;    // "Псевдоним группы LTR"
constexpr unsigned IDS_LTRSITE_BLOCK = 9588;         // "Сайт транкинга JX"
constexpr unsigned IDS_LTRSITE_RPTR_BLOCK = 9587;    // "Ретрансляторы сайта транкинга JX"
constexpr unsigned IDS_LTRSITE_SYSTEM_BLOCK = 9586;  // "Система сайта транкинга JX"
constexpr unsigned IDS_LTRUNIVID_BLOCK = 9495;       // "Список унив. ID транкинга JX"
constexpr unsigned IDS_LTRUNIVID_ITEMS = 9494;       // "Универсальные ID"
constexpr unsigned IDS_LTRUNIVID_OPTIONS = 9499;     // "Опции универсальных ID"
constexpr unsigned IDS_LTRUNIVID_ALIAS_BLOCK = 9576; // "Путь к псевдониму унив. ID"

// Registers every text of the feature that the string table does not hold yet.
void RegisterLtrStrings();
// The text of a string id, registering the feature's texts first when needed.
std::string LtrString(unsigned id);
