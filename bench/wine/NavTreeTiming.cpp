// Timings of the navigation trees under Wine, side by side in one run:
// 1,000 rows (a folder of 1,000) against 100,000 (100 folders of 1,000):
// building a bound tree from its table, finding a node's row (by the index
// built with the tree, beside a scan of the table for the first row naming
// the node), and painting a page with the navigation painter.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/vcl/Forms.h"
#include "bench/wine/WineClock.h"

namespace {

using Clock = std::chrono::steady_clock;

using WineClock::Median;

// Folders of 1,000 items each: ids 1.. for folders, items below them.
std::unique_ptr<TMFldStream> Table(int32_t Folders) {
  std::string Text;
  int32_t Id = 1;
  for (int32_t F = 0; F < Folders; ++F) {
    const int32_t Folder = Id++;
    Text += "Folder " + std::to_string(F) + ";;1;;Folder;;;;;;0;0;0;0;;0;;" +
            std::to_string(Folder) + ";0\x02";
    for (int32_t I = 0; I < 1000; ++I)
      Text += "Item file name " + std::to_string(I) + ";;0;;;;;;;;0;0;0;0;;0;;" +
              std::to_string(Id++) + ";" + std::to_string(Folder) + "\x02";
  }
  auto T = CreateTreeDefinitionTable();
  ParseTreeDefinition(*T, Str(Text.c_str(), static_cast<int32_t>(Text.size())));
  return T;
}

// The row of a node found as before: the first row whose NodeHandle is the
// node's id, by a scan of the table.
int32_t ScanRow(const TMFldStream& T, const TTreeNTNode* N) {
  const auto H = static_cast<int32_t>(N->Data);
  for (int32_t R = 0, C = T.RowCount(); R < C; ++R)
    if (T.GetInteger(tcNodeHandle, R) == H) return R;
  return -1;
}

struct TFigures {
  double Build, IndexedRow, ScannedRow, Paint;
};

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 400, 500);
  auto* Tree = new TTreeNT(Form);
  Tree->SetParent(Form);
  Tree->SetAlign(alClient);
  Tree->OnOwnerDraw = [](TTreeNT* T, TTreeNTNode* N, HDC DC, bool& H, uint32_t S, const RECT& R) {
    DrawNavigationNode(T, N, DC, H, S, R);
  };
  TTreeBinding Binding;
  BindTree(Tree, &Binding);
  Form->Show();
  Application->ProcessMessages();
  HDC ScreenDC = GetDC(nullptr);
  HDC Mem = CreateCompatibleDC(ScreenDC);
  HBITMAP Bmp = CreateCompatibleBitmap(ScreenDC, 400, 500);
  SelectObject(Mem, Bmp);
  TFigures Fig[3];
  // The first round warms Wine and the heap up and is not shown.
  const int32_t Sizes[3] = {1, 1, 100};
  for (int S = 0; S < 3; ++S) {
    auto T = Table(Sizes[S]);
    TFigures& F = Fig[S];
    F.Build = Median(5, [&] { BuildTreeNodes(Tree, T.get()); });
    // Rows of nodes spread over the tree, the last folder's included.
    std::vector<const TTreeNTNode*> Probe;
    for (int32_t R = 0, N = T->RowCount(); R < N; R += std::max(1, N / 1000))
      Probe.push_back(NodeOfRow(T.get(), R));
    int64_t Sum = 0;
    F.IndexedRow = Median(5,
                          [&] {
                            for (const TTreeNTNode* N : Probe) Sum += NodeRow(N).Row;
                          }) /
                   double(Probe.size()) * 1000;
    F.ScannedRow = Median(3,
                          [&] {
                            for (const TTreeNTNode* N : Probe) Sum += ScanRow(*T, N);
                          }) /
                   double(Probe.size()) * 1000;
    TTreeNTNode* Last = NodeOfRow(T.get(), T->RowCount() - 1001);
    // The last folder open at the top of the page: its items fill it.
    Last->Expand(false);
    Tree->SetTopRow(Last->AbsoluteRow());
    const RECT Clip = Tree->ClientRect();
    F.Paint = Median(9,
                     [&] {
                       for (int I = 0; I < 20; ++I) Tree->PaintTo(Mem, Clip);
                     }) /
              20;
    if (S == 0) continue;
    std::printf("bound tree, %6d rows: build from the table %.2f ms, a node's row by the index "
                "%.3f us, by a scan of the table %.3f us, paint a page of the last folder %.3f ms "
                "(%d)\n",
                T->RowCount(), F.Build, F.IndexedRow, F.ScannedRow, F.Paint,
                static_cast<int>(Sum & 1));
  }
  std::printf("bound tree, 100,000 against 1,000: build %.1fx (goal within 110x), a node's row by "
              "the index %.2fx, by a scan %.1fx, paint %.2fx\n",
              Fig[2].Build / Fig[1].Build, Fig[2].IndexedRow / Fig[1].IndexedRow,
              Fig[2].ScannedRow / Fig[1].ScannedRow, Fig[2].Paint / Fig[1].Paint);
  BindTree(Tree, nullptr);
  DeleteDC(Mem);
  DeleteObject(Bmp);
  ReleaseDC(nullptr, ScreenDC);
  FreeComponent(Form);
  DoneVcl();
  return 0;
}
