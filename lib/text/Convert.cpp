// Numbers with units.
#include "text/Convert.h"

#include <span>
#include <cstdio>

#include "text/Matut.h"
#include "text/Strut.h"

namespace {

ZSTR_CONST(KeyB, "b")
ZSTR_CONST(KeyG, "g")
ZSTR_CONST(KeyM, "m")
ZSTR_CONST(KeyL, "l")
ZSTR_CONST(KeyC, "c")
ZSTR_CONST(KeyO, "O")
ZSTR_CONST(KeyA, "A")
ZSTR_CONST(KeyF, "F")
ZSTR_CONST(KeyW, "W")
ZSTR_CONST(KeyH, "H")
ZSTR_CONST(KeyV, "V")
ZSTR_CONST(KeyK, "K")

} // namespace

const TConvTable& DefaultConvTable() {
  // Both statics are built on the first call and live to the end of the program, so the Rec
  // pointers FindConvRec takes from this table stay valid.
  static const TConvRec recs[] = {
      {KeyB(), {Str("bytes,b;kb,k;Mb,M;Gb,G;;;"), {1, 1024, 1024, 1024, 0, 0, 0}}},
      {KeyG(), {Str("mg;g;kg;;;;"), {1000, 1, 1000, 0, 0, 0, 0}}},
      {KeyM(), {Str("mm;cm;m;km;;;"), {10, 100, 1, 1000, 0, 0, 0}}},
      {KeyL(), {Str("ml;dl;l;hl;;;"), {100, 10, 1, 100, 0, 0, 0}}},
      {KeyC(), {Str("cc;dc;mc;;;;"), {1000, 1000, 1, 0, 0, 0, 0}}},
      {KeyO(), {Str("Ohm;kOhm;MOhm;;;;"), {1, 1000, 1000, 0, 0, 0, 0}}},
      {KeyA(), {Str("uA;mA;A;kA;;;"), {1000, 1000, 1, 1000, 0, 0, 0}}},
      {KeyF(), {Str("pF;nF;uF;mF;F;;"), {1000, 1000, 1, 1000, 1000, 0, 0}}},
      {KeyW(), {Str("mW;W;kW;;;;"), {1000, 1, 1000, 0, 0, 0, 0}}},
      {KeyH(), {Str("uH;mH;H;;;;"), {1000, 1000, 1, 0, 0, 0, 0}}},
      {KeyV(), {Str("uV;mV;V;kV;;;"), {1000, 1000, 1, 1000, 0, 0, 0}}},
      {KeyK(), {Str("Hz;kHz;MHz;GHz;;;"), {1, 1000, 1000, 1000, 0, 0, 0}}},
  };
  // The count must match the rows above; FindConvRec walks exactly that many records.
  static const TConvTable table = {12, recs};
  return table;
}

bool FindConvRec(const Str& Key, const TConvTable* Table, TConvFound& Result) {
  Result = {nullptr, -1, -1};
  if (!Table) Table = &DefaultConvTable();
  for (int32_t i = 0; i < Table->Count; ++i) {
    const TConvRec& r = Table->Recs[i];
    if (!(r.Key == Key)) continue;
    Result.Rec = &r;
    // The first 0 factor ends the list and the first 1 marks the base: "F" gives BaseIndex 2 (uF)
    // and LastIndex 4 (F).
    for (int32_t k = 0; k < 7 && r.Items.Factors[k] != 0; ++k) {
      if (r.Items.Factors[k] == 1 && Result.BaseIndex < 0) Result.BaseIndex = k;
      Result.LastIndex = k;
    }
    return true;
  }
  return false;
}

void ConvUnitName(const Str& Names, int32_t Index, Str& Text) {
  TTknInfo units, names;
  units.Delimiter = Str(";");
  names.Delimiter = Str(",");
  Str list = Names, unit;
  // Index picks the unit, then item 0 its shown name: index 1 of "bytes,b;kb,k" gives "kb,k", then
  // "kb".
  GetTokenItem(list, unit, Index, 0, units);
  GetTokenItem(unit, Text, 0, 0, names);
}

void FormatWithUnit(const Str& Key, int32_t Digits, bool Fraction, Str& Text,
                    const TConvTable* Table, double Value) {
  ClearStr(Text);
  if (Key == "\\") return;
  // The reciprocal is taken before the unit is chosen, so 0.25 is scaled and shown as 4 behind
  // "1/".
  if (Fraction && Value > 0 && Value < 1) {
    Value = 1 / Value;
    Text = Str("1/");
  }
  TConvFound found;
  int32_t unit = -1;
  // An unknown key, or a record without a factor of 1, leaves unit at -1: the number is then shown
  // unscaled and without a name.
  if (FindConvRec(Key, Table, found) && found.BaseIndex >= 0)
    unit = ScaleToUnit(Value, 0, found.BaseIndex, found.LastIndex,
                       std::span<const int32_t>(found.Rec->Items.Factors));
  if (Digits < 1) Digits = 1;
  if (Digits > 18) Digits = 18;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", static_cast<int>(Digits), Value);
  // The system's general format: "1E20", "1E-5", the locale's separator.
  Str num;
  for (int i = 0; buf[i]; ++i) {
    if (buf[i] == '.') {
      num += FormatDecimalSeparator;
    } else if (buf[i] == 'E') {
      // The exponent loses its plus sign and leading zeros but keeps its last digit: "1E-05"
      // becomes "1E-5", "4.66E+03" becomes "4.66E3".
      num += 'E';
      ++i;
      if (buf[i] == '-') num += '-';
      if (buf[i] == '+' || buf[i] == '-') ++i;
      while (buf[i] == '0' && buf[i + 1]) ++i;
      // The for loop steps on by itself; without this step back the first exponent digit would be
      // lost.
      --i;
    } else {
      num += buf[i];
    }
  }
  Text += num;
  if (unit >= 0) {
    Str name;
    ConvUnitName(found.Rec->Items.Names, unit, name);
    Text += ' ';
    Text += name;
  }
}
