// Delimiter change, reference removal and variable name tests, side by side
// on generated projects (run under Wine: out/win64/bench/wine/
// zud_variables_timing.exe). Prints the figures per 10,000 rows and the
// ratios the builder keeps: linear (100,000 rows within 11x of 10,000),
// within 4x of one bare pass copying every text field, a 1 MB rich text
// within 2.2x of 0.5 MB, and 1,000 name tests at 10,000 variables within
// 2x of 100.
#include <windows.h>

#include <cstdio>
#include <string>

#include "WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"

using WineClock::Median;
using WineClock::NowMs;

namespace {

// Row must be an index that AddRecord returned for the same table. V goes through c_str(), so a
// text with an embedded zero byte is cut there.
void Set(TMainStream_Info& T, int32_t Row, const char* Field, const std::string& V) {
  T.Stream->SetStringByName(Str(Field), Row, Str(V.c_str()));
}

// Clears both tables first, so each round of Measure starts from the same texts even though the
// removal of the round before has changed them.
void Fill(int32_t Rows) {
  Info_Files.Stream->Clear();
  Info_Regs.Stream->Clear();
  for (int32_t r = 0; r < Rows; ++r) {
    int32_t f = Info_Files.Stream->AddRecord(nullptr);
    // The literal is split because a hex escape takes every hex digit that follows it: written in
    // one piece, \xAB and the A would be read as the single escape \xABA.
    Set(Info_Files, f, "@FLD@FileDir",
        "\xAB@T\xBB\\dir\\\xAB"
        "A\xBB");
    Set(Info_Files, f, "@FLD@FileOut", "file" + std::to_string(r) + ".dll");
    Set(Info_Files, f, "@FLD@Condition", "\xAB@WINVERSION\xBB>5");
    int32_t g = Info_Regs.Stream->AddRecord(nullptr);
    Set(Info_Regs, g, "@FLD@RegKey",
        "\xAB@HKLMSW\xBB\\Vendor\\\xAB"
        "A\xBB");
    Set(Info_Regs, g, "@FLD@RegValData", "\xAB@T\xBB\\x.exe");
  }
}

double Bare() {
  double t0 = NowMs();
  size_t bytes = 0;
  for (const TTextFieldSet& S : DelimiterRewriteFields()) {
    if (!S.Table->Stream) continue;
    for (const char* F : S.Fields) {
      int32_t fi = S.Table->Stream->FieldIndexByName(Str(F));
      // A negative index means the table has no such field; the test in the loop condition then
      // skips all its rows.
      for (int32_t r = 0; fi >= 0 && r < S.Table->Stream->RecordCount(); ++r) {
        Str copy(S.Table->Stream->GetString(fi, r).View());
        bytes += static_cast<size_t>(copy.Length());
      }
    }
  }
  (void)bytes;
  return NowMs() - t0;
}

struct TFigures {
  double Change, Removal, Bare;
};

// Each round refills the tables and takes the bare pass first, while the texts are still as Fill
// wrote them. The result is the middle of three rounds, so one disturbed round does not count.
TFigures Measure(int32_t Rows) {
  std::vector<double> c, r, b;
  for (int i = 0; i < 3; ++i) {
    Fill(Rows);
    b.push_back(Bare());
    double t0 = NowMs();
    SetVariableDelimiters(Str("<%"), Str("%>"), true, false);
    c.push_back(NowMs() - t0);
    // Switched back off the clock: the removal, and the next Fill, work with texts in the AB/BB
    // delimiters, so these must be the current ones again.
    SetVariableDelimiters(Str("\xAB"), Str("\xBB"), true, false);
    t0 = NowMs();
    RemoveVariableReferences(Str("A"));
    r.push_back(NowMs() - t0);
  }
  return {Median(c), Median(r), Median(b)};
}

// Whole 42-byte pieces are added to a 12-byte header until Bytes is reached, so the text ends
// slightly over: 524,288 asked gives 12,483 references and 524,299 bytes with the closing brace.
// The delimiters stand in it as the RTF escapes \'ab and \'bb, not as raw bytes.
double RichText(int32_t Bytes) {
  std::string rtf = "{\\rtf1\\ansi ";
  int32_t refs = 0;
  while (static_cast<int32_t>(rtf.size()) < Bytes) {
    rtf += "Some text \\b bold\\b0  \\'ab@T\\'bb\\\\sub\\par ";
    ++refs;
  }
  rtf += "}";
  Str text(rtf.c_str()), out;
  std::vector<double> t;
  for (int i = 0; i < 5; ++i) {
    double t0 = NowMs();
    RewriteDelimiterPairs(text, Str("\xAB"), Str("\xBB"), Str("<%"), Str("%>"), out);
    t.push_back(NowMs() - t0);
  }
  std::printf("  rich text %d bytes, %d references: %.2f ms\n", Bytes, refs, Median(t));
  return Median(t);
}

double NameTests(int32_t Vars) {
  TMainStream_Info& T = UserVariablesPool.Tables[0];
  T.Stream->Clear();
  for (int32_t r = 0; r < Vars; ++r) {
    int32_t row = T.Stream->AddRecord(nullptr);
    Set(T, row, "Name", "V" + std::to_string(r));
  }
  // One lookup off the clock, so that work caused by the new rows is not charged to the first
  // timed run.
  FindVariable(Str("V0"));
  std::vector<double> t;
  for (int i = 0; i < 5; ++i) {
    double t0 = NowMs();
    // Vars must not be 0. With 100 variables each name is looked up ten times per run; with 10,000
    // only V0 to V999 are.
    for (int k = 0; k < 1000; ++k) FindVariable(Str(("V" + std::to_string(k % Vars)).c_str()));
    t.push_back(NowMs() - t0);
  }
  return Median(t);
}

} // namespace

int main() {
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  ResetVariablesHost();
  // The preferences are not the bench's to change.
  VariablesHost.WritePref = [](const Str&, const Str&) { return true; };
  FillSystemVariablesList();

  TFigures small = Measure(10000), large = Measure(100000);
  std::printf("Delimiter change and reference removal (per 10,000 rows)\n");
  std::printf("  10,000 rows:  change %.1f ms, removal %.1f ms, bare copy %.1f ms\n", small.Change,
              small.Removal, small.Bare);
  std::printf("  100,000 rows: change %.1f ms, removal %.1f ms, bare copy %.1f ms "
              "(per 10,000: %.1f, %.1f, %.1f)\n",
              large.Change, large.Removal, large.Bare, large.Change / 10, large.Removal / 10,
              large.Bare / 10);
  std::printf("  ratios 100,000/10,000: change %.1fx, removal %.1fx (limit 11x)\n",
              large.Change / small.Change, large.Removal / small.Removal);
  std::printf("  against the bare pass at 100,000: change %.1fx, removal %.1fx (limit 4x)\n",
              large.Change / large.Bare, large.Removal / large.Bare);
  double half = RichText(512 * 1024), full = RichText(1024 * 1024);
  std::printf("  rich text 1 MB / 0.5 MB: %.2fx (limit 2.2x)\n", full / half);
  double n100 = NameTests(100), n10k = NameTests(10000);
  std::printf("Name tests: 1,000 at 100 variables %.3f ms, at 10,000 %.3f ms: %.2fx (limit 2x); "
              "%d rebuilds in all\n",
              n100, n10k, n10k / n100, VariableNameListRebuilds());
  FreeProjectItemTables();
  // The limits are only printed beside the ratios; the exit code is 0 even when one is exceeded.
  return 0;
}
