// Fuzz target of the expansion driver: the input makes the context (the
// delimiters, variables and folder variables, a section for caret
// references, group lists) and the text, which is expanded plain or as
// rich text and evaluated as an expression.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/variables/UZUD_181_InstallerEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  static const char* const Delims[][2] = {
      {"", ""}, {"{{", "}}"}, {"%", "%"}, {"<", ">"}, {"\xAB\xAB", "\xBB"}};
  uint8_t mode = Data[0];
  DefaultOpenDelimiter(Str(Delims[mode % 5][0]), VarOpenDelimiter);
  DefaultCloseDelimiter(Str(Delims[mode % 5][1]), VarCloseDelimiter);
  // Parts separated by zero bytes: the text, then name=value entries.
  std::vector<Str> parts;
  size_t from = 1;
  for (size_t i = 1; i <= Size; ++i)
    if (i == Size || Data[i] == 0) {
      parts.emplace_back(Data + from, int32_t(i - from));
      from = i + 1;
    }
  ClearStr(EngineContextText);
  ClearVarValueCache();
  static const char* const Sections[] = {"VARIABLES", "FOLDERVARIABLES", "GLOBAL", "FILES_GROUPS"};
  for (size_t k = 1; k < parts.size(); ++k) {
    const Str& p = parts[k];
    int32_t eq = FindChar(p, 0, -1, '=', 0);
    if (eq <= 0) continue;
    Str name(p.c_str(), eq), value(p.c_str() + eq + 1, p.Length() - eq - 1);
    SetEngineSectionKey(Str(Sections[k % 4]), name, value);
  }
  Str text = parts[0];
  if (mode & 0x80) text = Str("{\\rtf1 ") + text + "}";
  ExpandVariables(text);
  if (mode & 0x40) {
    Str r;
    EvaluateExpressionText(parts[0], Str(), 0, nullptr, nullptr, r);
  }
  if ((mode & 0x20) && parts.size() > 1) {
    Str installed, choices;
    EvalGroupExpression(parts[1], &installed, &choices, mode & 3);
  }
  DefaultOpenDelimiter(Str(), VarOpenDelimiter);
  DefaultCloseDelimiter(Str(), VarCloseDelimiter);
  return 0;
}
