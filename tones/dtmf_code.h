// The radio's 4-bit DTMF character code and the transfer functions of the
// DTMF identities, acknowledge digit and type, tone timing, reset time and
// phone dial type.
//
// A character of a type-4 codeplug field is one of the sixteen characters
// 0x30..0x3F; its 4-bit value is the code minus 0x30. Digits 1-9 are
// themselves, ":" is 0, ";" is *, "<" is #, "=" is - and ">" is P (phone
// numbers only), and "?" fills the places after the last character.
#pragma once

#include "common/pack_lib.h"

#include <string>

constexpr char kDtmfFiller = '?';
constexpr std::size_t kDtmfIdLength = 8;

// A database character ("0"-"9", "*", "#") as the radio codes it; any other
// character becomes the filler.
char DtmfDigitToRadio(char c);
// A radio character as the database shows it; false for a character that
// is no DTMF digit (the filler, "0", "=", ">").
bool DtmfDigitFromRadio(char c, char& out);
// A DTMF ID as the radio stores it: every character coded, filled with "?"
// to 8 characters (a longer text is coded whole).
std::string DtmfIdToRadio(const std::string& id);
// A stored ID as the database shows it: the characters up to the last
// digit, each position that holds no digit shown as a blank (so the field
// reads invalid); the fillers after the last digit are dropped.
std::string DtmfIdFromRadio(const std::string& stored);
// Whether a text is a DTMF ID the radio can hold: not empty, only "0"-"9",
// "*" and "#".
bool IsDtmfId(const std::string& text);

TAVIK_PACK_FN(packDtmfPrimaryID);
TAVIK_UNPACK_FN(unpackDtmfPrimaryID);
TAVIK_PACK_FN(PackAckDigit);
TAVIK_UNPACK_FN(UnpackAckDigit);
TAVIK_PACK_FN(PackAckType);         // index 1 "Нет": 0, else the index
TAVIK_UNPACK_FN(UnpackAckType);     // 0: 1, else the code
TAVIK_PACK_FN(packDtmfTxTone);      // ms / 25 - 1
TAVIK_UNPACK_FN(unpackDtmfTxTone);  // code x 25 + 25
TAVIK_PACK_FN(packDtmfResetDur);    // (s x 1000 + 0.05) / 25
TAVIK_UNPACK_FN(unpackDtmfResetDur);
TAVIK_PACK_FN(packDialTypeField);   // "Ручной": 1, else 0
