// Character tables shared by the string routines, the compare engine, the
// token lists and the named-block container.
#pragma once

#include <cstdint>

// Case folding by signed deltas: the other-case form of c is c + delta[c]
// (modulo 256); a character has case when its delta is not 0. CaseTable
// knows the ASCII letters only, CaseTableLatin1 also the Windows-1252 ones.
extern const int8_t CaseTable[256];
extern const int8_t CaseTableLatin1[256];

// Class bits per character code: 0x01 letters and _ ? # @ ~ * - ^, 0x02
// digits and ^, 0x04 ! , ; [ \ ], 0x08 quotes and brackets, 0x10 $ % & # @ ~
// and the pound sign, 0x20 . : + / * - < = >, 0x40 other symbols, 0x80 CR.
extern const uint8_t ClassTable[256];

// The other-case form of C through Table (C itself when it has no case).
inline uint8_t OtherCase(const int8_t* Table, uint8_t C) noexcept {
  return static_cast<uint8_t>(C + Table[C]);
}
