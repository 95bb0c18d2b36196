// Dynamic voice storage: the directory of the messages a voice-storage
// option board has recorded (record set 4800, one six-byte entry of block
// (2,6) per message: duration, type, time stamp, caller id). The entries come
// from the radio and go back to it; before every save and write the
// directory is fitted to the capacity the radio configuration sets.
#pragma once

#include "radiocfg/radiocfg.h"

constexpr Am_Slot_Key VOICESTOR_RECSET = 4800;
enum : Am_Slot_Key {
    VOICESTOR_DURATION = 4801,
    VOICESTOR_TYPE = 4802,
    VOICESTOR_TIME_STAMP = 4803,
    VOICESTOR_CALLER_ID = 4804,
};
constexpr int kVoiceStorMaxRecords = 120;

// "Не удается удалить лишние записи из голосовой памяти."
extern const char* const kVoiceStorDeleteFailText;

void RegisterVoiceStorStrings();
