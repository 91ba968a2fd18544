// The condition tree's operations under Wine, side by side in one run, on
// conditions of 100 and of 1,000 expressions (groups of four: "(a OR b OR
// NOT c) AND d", joined by AND):
//   1. Apply NOT on an expression in the middle, then Remove NOT (each
//      stores the condition again: text out, parse, tree rebuilt),
//   2. an expression added beside it,
//   3. loading the text into the tree (SetConditionText),
// beside the bare parse and write-back of the same text without a tree.
// Medians of 15 runs in milliseconds, and the 1,000 / 100 ratios.
//   zud_condition_tree_timing
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/wine/WineClock.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/Forms.h"

namespace {

Str ConditionOf(int32_t Expressions) {
  std::string T;
  for (int32_t I = 0; I < Expressions; I += 4) {
    if (!T.empty()) T += " AND ";
    const std::string N = std::to_string(I);
    T += "(FileExists(\"a" + N + ".dll\") OR WINVER >= " + N + " OR NOT IsAdmin" + N + ") AND Var" +
         N + " = 1";
  }
  return Str(T.c_str());
}

struct TFigures {
  double NotPair, Add, Load, Bare;
};

TFigures Measure(TGrid_ConditionTree* C, int32_t Expressions) {
  const Str Text = ConditionOf(Expressions);
  TFigures F{};
  const int Runs = 15;
  // The middle group's first expression.
  auto SelectMiddle = [&] {
    TTreeNTNode* Top = C->Tree->Items()->GetFirstNode();
    TTreeNTNode* Group = Top ? Top->Item(Top->Count() / 2) : nullptr;
    while (Group && Group->Count()) Group = Group->Item(0);
    C->Tree->SetSelected(Group);
  };
  C->SetConditionText(Text);
  SelectMiddle();
  F.NotPair = WineClock::Median(Runs, [&] {
    C->RunOperation(Str("ApplyNot"));
    C->RunOperation(Str("RemoveNot"));
  });
  // Each add starts from the same text, which is not timed.
  {
    std::vector<double> T;
    for (int I = 0; I < Runs; ++I) {
      C->SetConditionText(Text);
      SelectMiddle();
      const double A = WineClock::NowMs();
      C->InsertCondition(ckNone, Str("Extra = 2"), false);
      T.push_back(WineClock::NowMs() - A);
    }
    F.Add = WineClock::Median(T);
  }
  F.Load = WineClock::Median(Runs, [&] { C->SetConditionText(Text); });
  F.Bare = WineClock::Median(Runs, [&] {
    auto T = ConditionTextToTable(nullptr, Text, Str());
    Str Out;
    ConditionTableToText(*T, false, Out);
  });
  return F;
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  ResetControlServices();
  auto* Main = new TForm(Application);
  Main->SetBounds(20, 20, 640, 480);
  Application->MainForm = Main;
  auto* C = new TGrid_ConditionTree_Other(Main);
  C->SetBounds(10, 10, 600, 440);
  C->Show();
  Main->Show();
  Application->ProcessMessages();

  const TFigures Small = Measure(C, 100);
  const TFigures Large = Measure(C, 1000);
  std::printf("Condition tree operations, median of 15 runs (ms)\n");
  std::printf("                              100 expr  1,000 expr   ratio\n");
  auto Row = [](const char* Name, double A, double B) {
    std::printf("  %-26s %9.3f %11.3f %7.2f\n", Name, A, B, A > 0 ? B / A : 0.0);
  };
  Row("Apply NOT + Remove NOT", Small.NotPair, Large.NotPair);
  Row("add an expression", Small.Add, Large.Add);
  Row("load the text", Small.Load, Large.Load);
  Row("bare parse and write", Small.Bare, Large.Bare);
  FreeComponent(Main);
  return 0;
}
