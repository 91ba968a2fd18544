// Shared inner parts of the variable engine's source files.
#pragma once

#include <cstdint>
#include <string>

#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/Strut.h"
#include "text/strings.h"

namespace engine {

// Syntax records of the project texts.
inline const TIniSyntax& ProjectSyntax() {
  return PrjIniSyntax;
}
inline const TIniSyntax& ColonSyntax() {
  return PackedColonSyntax;
}
inline const TIniSyntax& PlainSyntax() {
  return PlainIniSyntax;
}

// One engine activity (an expansion, an evaluation, a group walk) and the
// ones nested in it share the depth count, the size budget and the lookup
// index of the context text; the outermost one starts and ends them.
class TEngineScope {
public:
  TEngineScope();
  ~TEngineScope();
  TEngineScope(const TEngineScope&) = delete;
  TEngineScope& operator=(const TEngineScope&) = delete;
};

// Nesting depth of references and expression groups.
int32_t& Depth();
// Counts Bytes against the budget; false once the budget is spent.
bool Charge(int64_t Bytes);
bool BudgetSpent();
// The outermost expansion sets the budget by the length of its text.
void SetBudgetFor(int64_t TextLength);
// Counts Bytes of scanning again; false once MaxRescanBytes is spent.
bool ChargeRescan(int64_t Bytes);

// Side effects that change what later references resolve to (writes to the
// cache or the context) advance the epoch; anything that makes a value
// depend on more than its text (cycles, spent budget, expressions, side
// effects) counts as impure. Expanded values are reused only between them.
void NoteSideEffect();
void NoteImpure();
uint64_t SideEffectEpoch();
uint64_t ImpureCount();

// "#Error:" + Name + " ".
void CycleMarker(const Str& Name, Str& Marker);

// Case-insensitive membership of a 0x07-terminated name list.
bool OnPath(const TVarStackInfo& Stack, const Str& Name);
void PushPath(TVarStackInfo& Stack, const Str& Name);
void PopPath(TVarStackInfo& Stack, const Str& Name);
void AddReferenced(TVarStackInfo& Stack, const Str& Name);

// Reads [Section] Key of the context text, through an index of the
// FOLDERVARIABLES and VARIABLES sections once an expansion makes many
// lookups. Keeps the index in step with the engine's own writes.
void ContextKey(const Str& Section, const Str& Key, Str& Value);
void ContextWritten(const Str& Section, const Str& Key, const Str& Value);

// Finds the first complete reference of Text at or after From, nesting
// honoured: positions of the reference and of its body. False when none.
struct TRefPos {
  int32_t Start, BodyStart, BodyEnd, End;
};
bool FindReference(const Str& Text, int32_t From, TRefPos& Pos);

// The engine's callback for the expression evaluator.
struct TEvalUser {
  TVarStackInfo* Stack;
  const Str* ArgumentContext;
};
uint32_t EngineEvalCallback(const Str& Text, Str& Part, const TExprMatch& Match, uint32_t Flags,
                            int32_t Mode, TStrArray& ValueList, void* User);

bool SameTextNoCase(const char* A, int32_t LenA, const char* B, int32_t LenB);
// The N bytes at P with A-Z lowered, as SameTextNoCase compares: the key
// of a name in a case-blind map.
std::string LowerKey(const char* P, int32_t N);

} // namespace engine
