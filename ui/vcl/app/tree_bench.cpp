// Timings of the tree under Wine, side by side in one run: 1,000 nodes
// (a folder of 1,000) against 100,000 (100 folders of 1,000); building,
// expanding and collapsing the first folder, painting a page, page down,
// node at a point and selecting; beside it Wine's SysTreeView32 filling
// and expanding the same nodes with drawing off; memory per node.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ui/vcl/Forms.h"
#include "ui/vcl/TreeNT.h"
#include "bench/wine/WineClock.h"

namespace {

using Clock = std::chrono::steady_clock;

using WineClock::Median;

// Committed private memory of the process, region by region (Wine keeps
// no private-usage counter).
size_t PrivateBytes() {
  // The walk asks for the region at P, counts it if it is committed and private, and steps to its
  // end. Reserved address space, mapped files and program images stay out of the sum. The total
  // covers the whole process, so callers work with the difference of two calls.
  size_t Sum = 0;
  MEMORY_BASIC_INFORMATION M;
  // VirtualQuery returns the number of bytes it wrote, or 0 for an address above the user range,
  // which ends the loop.
  for (const char* P = nullptr; VirtualQuery(P, &M, sizeof M) == sizeof M;) {
    if (M.State == MEM_COMMIT && M.Type == MEM_PRIVATE) Sum += M.RegionSize;
    const char* Next = static_cast<const char*>(M.BaseAddress) + M.RegionSize;
    // At the top of the address space the end of a region could wrap round to a low address;
    // without this test the walk would start over and never finish.
    if (Next <= P) break;
    P = Next;
  }
  return Sum;
}

// Median of Runs timings of Body, each after an untimed Setup.
double MedianAfter(int Runs, const std::function<void()>& Setup,
                   const std::function<void()>& Body) {
  std::vector<double> T;
  for (int I = 0; I < Runs; ++I) {
    Setup();
    const auto A = Clock::now();
    Body();
    T.push_back(std::chrono::duration<double, std::milli>(Clock::now() - A).count());
  }
  std::sort(T.begin(), T.end());
  // After sorting, the middle timing stands at Runs / 2: for 9 runs that is T[4], so one disturbed
  // run hardly moves the figure. Runs must be at least 1, or there is no element to return.
  return T[T.size() / 2];
}

// Called before any timing starts, so that no fill pays for formatting numbers. N = 100 with
// "Folder " gives "Folder 0" to "Folder 99".
std::vector<Str> Names(int32_t N, const char* Prefix) {
  std::vector<Str> Out;
  for (int32_t I = 0; I < N; ++I) Out.emplace_back(Str((Prefix + std::to_string(I)).c_str()));
  return Out;
}

// Adds to whatever the tree already holds, so a caller that needs an exact count must clear it
// first. Each folder gets every item name, which makes Folders * (1 + ItemNames.size()) nodes: 100
// * 1,001 = 100,100. FolderNames needs at least Folders entries.
void Fill(TTreeNT* T, int32_t Folders, const std::vector<Str>& FolderNames,
          const std::vector<Str>& ItemNames) {
  T->Items()->BeginUpdate();
  for (int32_t F = 0; F < Folders; ++F) {
    TTreeNTNode* Folder = T->Items()->Add(nullptr, FolderNames[static_cast<size_t>(F)]);
    for (const Str& S : ItemNames) T->Items()->AddChild(Folder, S);
  }
  T->Items()->EndUpdate();
}

// Times per operation: Hit and Select in microseconds, the others in milliseconds.
struct TFigures {
  double Build, Clear, Expand, Paint, PageDown, Hit, Select;
};

// Wine's tree control with drawing off: fill, expand and collapse the
// first folder.
void SystemTree(HWND Parent, int32_t Folders, const std::vector<Str>& FolderNames,
                const std::vector<Str>& ItemNames, double& Fill, double& Expand,
                double& BytesPerNode) {
  HWND H = nullptr;
  HTREEITEM First = nullptr;
  const size_t Before = PrivateBytes();
  size_t After = Before;
  Fill = Median(3, [&] {
    // One filled control exists at a time; the last one stays alive for the expand timing below.
    if (H) DestroyWindow(H);
    H = CreateWindowExA(0, WC_TREEVIEWA, "",
                        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0,
                        0, 300, 400, Parent, nullptr, nullptr, nullptr);
    SendMessageA(H, WM_SETREDRAW, FALSE, 0);
    // The old handle belonged to the destroyed window. Clearing it lets the test below pick up the
    // first folder of the new control.
    First = nullptr;
    for (int32_t F = 0; F < Folders; ++F) {
      TVINSERTSTRUCTA I{};
      I.hParent = TVI_ROOT;
      I.hInsertAfter = TVI_LAST;
      I.item.mask = TVIF_TEXT;
      // The structure is shared with messages that write text back, so pszText is not const; an
      // insert only reads it.
      I.item.pszText = const_cast<char*>(FolderNames[static_cast<size_t>(F)].c_str());
      auto* Folder = reinterpret_cast<HTREEITEM>(
          SendMessageA(H, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&I)));
      if (!First) First = Folder;
      for (const Str& S : ItemNames) {
        // Only parent and text change from item to item; hInsertAfter stays TVI_LAST, so the items
        // keep the order of ItemNames.
        I.hParent = Folder;
        I.item.pszText = const_cast<char*>(S.c_str());
        SendMessageA(H, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&I));
      }
    }
    After = PrivateBytes();
  });
  // The comparison keeps the unsigned difference from wrapping when memory shrank. The 1.0 counts
  // the folder itself: growth of 10,010,000 bytes over 100 * 1,001 nodes gives 100 bytes per node.
  BytesPerNode = double(After > Before ? After - Before : 0) / (Folders * (1.0 + ItemNames.size()));
  // Ten pairs are 20 operations, hence the divisor. Each pair ends collapsed, so every run starts
  // from the same state.
  Expand = Median(5,
                  [&] {
                    for (int I = 0; I < 10; ++I) {
                      SendMessageA(H, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(First));
                      SendMessageA(H, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(First));
                    }
                  }) /
           20;
  DestroyWindow(H);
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
  Form->Show();
  Application->ProcessMessages();
  HDC ScreenDC = GetDC(nullptr);
  HDC Mem = CreateCompatibleDC(ScreenDC);
  // Made from the screen's DC, because a new memory DC holds a 1 by 1 monochrome bitmap and a
  // bitmap compatible with that would be monochrome too. The size matches the form's bounds, so
  // the tree's client area fits.
  HBITMAP Bmp = CreateCompatibleBitmap(ScreenDC, 400, 500);
  SelectObject(Mem, Bmp);
  const std::vector<Str> FolderNames = Names(100, "Folder "),
                         ItemNames = Names(1000, "Item file name ");
  TFigures Fig[3];
  // The first round warms Wine and the heap up and is not shown.
  const int32_t Sizes[3] = {1, 1, 100};
  for (int S = 0; S < 3; ++S) {
    const int32_t Folders = Sizes[S];
    TFigures& F = Fig[S];
    // Clear is timed before Build because of what each leaves behind: this one ends with an empty
    // tree, Build with a filled one, which the measurements below need.
    F.Clear = MedianAfter(
        9, [&] { Fill(Tree, Folders, FolderNames, ItemNames); }, [&] { Tree->Items()->Clear(); });
    F.Build = MedianAfter(
        9, [&] { Tree->Items()->Clear(); }, [&] { Fill(Tree, Folders, FolderNames, ItemNames); });
    TTreeNTNode* First = Tree->Items()->GetFirstNode();
    F.Expand = Median(9,
                      [&] {
                        for (int I = 0; I < 10000; ++I) {
                          First->Expand(false);
                          First->Collapse(false);
                        }
                      }) /
               20000;
    // The timing above ends with the folder collapsed. It has to be open again for row 400 to lie
    // among its children at both sizes.
    First->Expand(false);
    Tree->SetTopRow(400);
    const RECT Clip = Tree->ClientRect();
    F.Paint = Median(9,
                     [&] {
                       for (int I = 0; I < 100; ++I) Tree->PaintTo(Mem, Clip);
                     }) /
              100;
    // Each run starts again from the folder at the top; otherwise later runs would press page down
    // at the end of the tree. Perform hands the key straight to the control, so no queue time is
    // measured.
    F.PageDown = MedianAfter(
                     9, [&] { Tree->SetSelected(First); },
                     [&] {
                       for (int I = 0; I < 40; ++I) Tree->Perform(WM_KEYDOWN, VK_NEXT, 0);
                     }) /
                 40;
    int64_t Sum = 0;
    // The points run down the page from y = 0 to 399, over and over. Dividing by 100,000 calls and
    // multiplying by 1,000 turns milliseconds a run into microseconds a call: 20 ms gives 0.2 us.
    F.Hit = Median(9,
                   [&] {
                     for (int I = 0; I < 100000; ++I)
                       Sum += reinterpret_cast<intptr_t>(Tree->GetNodeAt(40, I % 400)) & 1;
                   }) /
            100000 * 1000;
    TTreeNTNode* A = First->Item(10);
    TTreeNTNode* B = First->Item(900);
    // Odd steps select A and even ones B. A run ends on A and the next begins on B, so the
    // selection changes on every call, across runs too.
    F.Select = Median(9,
                      [&] {
                        for (int I = 0; I < 20000; ++I) Tree->SetSelected(I % 2 ? A : B);
                      }) /
               20000 * 1000;
    if (S == 0) continue;
    std::printf("ours, %6d nodes: build %.3f ms, clear %.3f ms, expand or collapse a 1,000-child "
                "folder %.4f ms, "
                "paint a page "
                "%.3f ms, page down %.4f ms, node at a point %.4f us, select %.3f us (%d)\n",
                Tree->Items()->Count(), F.Build, F.Clear, F.Expand, F.Paint, F.PageDown, F.Hit,
                F.Select, static_cast<int>(Sum & 1));
  }
  // The node counts differ by exactly 100 (100,100 against 1,001), so a build that grows linearly
  // shows about 100x. The goals are only printed; the exit code does not depend on them.
  std::printf("ours, 100,000 against 1,000: build %.1fx (goal within 110x), clear %.1fx, "
              "expand/collapse %.2fx, paint %.2fx, "
              "page down %.2fx, node at a point %.2fx, select %.2fx (goal within 1.5x each)\n",
              Fig[2].Build / Fig[1].Build, Fig[2].Clear / Fig[1].Clear,
              Fig[2].Expand / Fig[1].Expand, Fig[2].Paint / Fig[1].Paint,
              Fig[2].PageDown / Fig[1].PageDown, Fig[2].Hit / Fig[1].Hit,
              Fig[2].Select / Fig[1].Select);

  // Memory: the process's private bytes over a new tree of 100,000 nodes.
  Tree->Items()->Clear();
  const size_t Before = PrivateBytes();
  auto* Fresh = new TTreeNT(Form);
  Fill(Fresh, 100, FolderNames, ItemNames);
  const size_t After = PrivateBytes();
  const int32_t Count = Fresh->Items()->Count();
  std::printf("ours, memory per node: %.0f bytes by the process (%.0f by the nodes' own fields, "
              "sums and id "
              "table; texts shared)\n",
              double(After - Before) / Count, double(Fresh->NodeMemoryBytes()) / Count);
  // Freed before the system control is measured, so that these 100,000 nodes do not stay in the
  // process beside it.
  FreeComponent(Fresh);

  // Starts at 1 because Sizes[0] is the warm-up round. The form must still exist here, as its
  // window is the parent of the system control.
  for (int S = 1; S < 3; ++S) {
    double Fill = 0, Expand = 0, Bytes = 0;
    SystemTree(Form->Handle(), Sizes[S], FolderNames, ItemNames, Fill, Expand, Bytes);
    std::printf("Wine's SysTreeView32, %6d nodes, drawing off: fill %.2f ms, expand or collapse "
                "the first folder "
                "%.4f ms, %.0f bytes per node\n",
                Sizes[S] * 1001, Fill, Expand, Bytes);
  }
  // The DC goes first: a bitmap cannot be deleted while it is selected into a DC.
  DeleteDC(Mem);
  DeleteObject(Bmp);
  ReleaseDC(nullptr, ScreenDC);
  FreeComponent(Form);
  DoneVcl();
  return 0;
}
