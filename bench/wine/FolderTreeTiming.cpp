// Timings of the trees built from project data under Wine, side by side in
// one run: a folder tree of 10,000 folders against 20,000 (each folder
// linked to its parent through the path index, a tenth of them lacking
// the folder above until the first build makes it) and the execution-time
// tree of 10,000 executions against 20,000 (each placed under its time
// through the mask-and-id index). Twice the rows should cost about twice
// the time (goal: at most 2.3x).
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/main/navigation/UZUD_181_FolderTrees.h"
#include "ui/main/navigation/UZUD_181_ItemTrees.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/vcl/Forms.h"

namespace {

using WineClock::Median;

// Folders below a few roots, 50 per parent, three levels; every tenth
// third-level folder skips its parent (made by the first build).
void FillFolders(TMainStream_Info& Info, int32_t Count) {
  Info.Stream = std::make_unique<TMFldStream>();
  TMFldStream& T = *Info.Stream;
  T.AddField(Str("Name"), ftString);
  T.AddField(Str("Value"), ftString);
  T.AddField(Str("Desc"), ftString);
  int32_t Made = 0;
  for (int32_t A = 0; Made < Count; ++A) {
    const std::string RootPath = "C:\\Root" + std::to_string(A);
    T.SetString(1, T.AddRecord(nullptr), Str(RootPath));
    ++Made;
    for (int32_t B = 0; B < 50 && Made < Count; ++B) {
      const std::string Mid = RootPath + "\\Folder" + std::to_string(B);
      const bool Gap = B % 10 == 9;
      if (!Gap) {
        T.SetString(1, T.AddRecord(nullptr), Str(Mid));
        ++Made;
      }
      for (int32_t C = 0; C < 50 && Made < Count; ++C, ++Made)
        T.SetString(1, T.AddRecord(nullptr), Str(Mid + "\\Sub" + std::to_string(C)));
    }
  }
}

void FillExecutions(TMainStream_Info& Info, int32_t Count) {
  Info.Stream = std::make_unique<TMFldStream>();
  TMFldStream& T = *Info.Stream;
  T.AddField(Str("@FLD@FileExecId"), ftInteger);
  T.AddField(Str("@FLD@ExecTimeI"), ftInteger);
  T.AddField(Str("@FLD@LinkLinked"), ftString);
  const int32_t Times[] = {0x1, 0x2, 0x20, 0x40, 0x4, 0x8, 0x10, 0x200, 0x2000, 0x4000, 0x400};
  for (int32_t I = 0; I < Count; ++I) {
    const int32_t R = T.AddRecord(nullptr);
    T.SetInteger(0, R, I + 1);
    T.SetInteger(1, R, Times[I % 11]);
    T.SetString(2, R, Str(("<@T>\\Programs\\tool" + std::to_string(I) + ".exe /quiet").c_str()));
  }
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 400, 500);
  auto* Tree = new TTreeNT(Form);
  Tree->SetParent(Form);
  Tree->SetAlign(alClient);
  TTreeBinding Binding;
  BindTree(Tree, &Binding);
  Form->Show();
  Application->ProcessMessages();
  double Folder[3] = {}, Exec[3] = {};
  // The first round, at the larger size, warms Wine and the heap up (fresh
  // memory is slow under Wine) and is not shown.
  const int32_t Sizes[3] = {20000, 10000, 20000};
  for (int S = 0; S < 3; ++S) {
    TMainStream_Info Folders;
    FillFolders(Folders, Sizes[S]);
    TMFldStream* Table = nullptr;
    // The first build fills the gaps; the timed ones find the table whole.
    RebuildFoldersTree(Tree, Folders, TTreeRef(Table), ffAll, Str(), Str("PUFolders"));
    Folder[S] = Median(9, [&] {
      RebuildFoldersTree(Tree, Folders, TTreeRef(Table), ffAll, Str(), Str("PUFolders"));
    });
    const int32_t FolderRows = Table ? Table->RowCount() : 0;
    FillExecutions(Info_Executions, Sizes[S]);
    TMFldStream* Times = nullptr;
    Exec[S] = Median(9, [&] { BuildExecutionTimesTree(Tree, TTreeRef(Times), Str()); });
    const int32_t ExecRows = Times ? Times->RowCount() : 0;
    BindTree(Tree, nullptr);
    Tree->Items()->Clear();
    BindTree(Tree, &Binding);
    delete Table;
    delete Times;
    Info_Executions.Stream.reset();
    if (S == 0) continue;
    std::printf("folder tree of %d folders (%d rows): %.1f ms; execution-time tree of %d "
                "executions (%d rows): %.1f ms\n",
                Sizes[S], FolderRows, Folder[S], Sizes[S], ExecRows, Exec[S]);
  }
  std::printf("20,000 against 10,000: folder tree %.2fx, execution-time tree %.2fx (goal at most "
              "2.3x)\n",
              Folder[2] / Folder[1], Exec[2] / Exec[1]);
  BindTree(Tree, nullptr);
  FreeComponent(Form);
  DoneVcl();
  return 0;
}
