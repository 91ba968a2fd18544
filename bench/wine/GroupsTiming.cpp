// Group commands over a large files table under Wine, side by side in one
// run: adding, renaming and deleting a group (the page's commands: the rows,
// the rename log, the group lists and one column per group in the seven
// item tables) beside the project model's SyncTableSchema making the same
// column change in the seven tables. 100,000 file rows, six groups.
//   out/win64/bench/wine/zud_groups_timing.exe
#include <windows.h>

#include <cstdio>

#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/vcl/Forms.h"

namespace {

using WineClock::Median;
using WineClock::NowMs;

void AddGroupRow(const char* Name) {
  TMFldStream& G = *Info_Groups.Stream;
  G.SetStringByName(Str("Name"), G.AppendRecord(nullptr), Str(Name));
}

int32_t GroupRow(const char* Name) {
  TMFldStream& G = *Info_Groups.Stream;
  for (int32_t R = 0; R < G.RowCount(); ++R)
    if (G.GetStringByName(Str("Name"), R).View() == Name) return R;
  return -1;
}

// The model's own way: the groups table as the stored names of each table.
void SchemaSync() {
  for (TMainStream_Info* T : GroupColumnTables) SyncTableSchema(*T, true, Info_Groups.Stream.get());
}

TTypesGroupsPageNode Node(int32_t Row) {
  TTypesGroupsPageNode I;
  I.Table = &Info_Groups;
  I.Row = Row;
  I.Kind = tgnInList;
  I.Mark = 1;
  I.OwnerTable = &Info_Types;
  I.OwnerRow = 0;
  return I;
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  InitBaseGroup();
  for (const char* G : {"Docs", "Tools", "Samples", "Help", "Extras"}) AddGroupRow(G);
  const int32_t T = Info_Types.Stream->AppendRecord(nullptr);
  Info_Types.Stream->SetStringByName(Str("Name"), T, Str("Typical"));
  Info_Types.Stream->SetStringByName(Str("BGroups"), T, Str("BASE;Docs?;Tools??"));
  SyncGroupColumns();
  BenchProject::AddFileRows(100000, BenchProject::PlainSource, true);
  ResetTypesGroupsHost();
  const char* Next = nullptr;
  TypesGroupsHost.AskItem = [&Next](uint32_t, Str& Name, Str&, Str&) {
    Name = Str(Next);
    return true;
  };
  constexpr int Runs = 9;
  std::vector<double> AddT, RenT, DelT, SAddT, SRenT, SDelT;
  for (int I = 0; I < Runs; ++I) {
    // The commands: add at the type, rename, delete everything.
    TTypesGroupsPageNode Type;
    Type.Table = &Info_Types;
    Type.Row = 0;
    Type.Kind = tgnTypeOrFolder;
    int32_t Row = -1;
    Next = "Bench";
    double A = NowMs();
    AddGroupAt(Type, Row);
    AddT.push_back(NowMs() - A);
    Next = "Bench2";
    A = NowMs();
    EditTypeOrGroup(Node(GroupRow("Bench")));
    RenT.push_back(NowMs() - A);
    // The deletion after its question: the log entry, the texts, the row.
    A = NowMs();
    {
      TChangesDone& Log = GroupRenameLog();
      Log.BeginChange(chGroup, 0, Str("Bench2"));
      Log.SetNewName(Str());
      BeginTableUpdate(Info_Groups);
      Info_Groups.Stream->DeleteRow(GroupRow("Bench2"));
      EndTableUpdate(Info_Groups);
      ApplyGroupRenames(Log);
    }
    DelT.push_back(NowMs() - A);
    // The model's schema sync making the same column changes.
    AddGroupRow("Bench");
    A = NowMs();
    SchemaSync();
    SAddT.push_back(NowMs() - A);
    Info_Groups.Stream->SetStringByName(Str("Name"), GroupRow("Bench"), Str("Bench2"));
    A = NowMs();
    SchemaSync();
    SRenT.push_back(NowMs() - A);
    Info_Groups.Stream->DeleteRow(GroupRow("Bench2"));
    A = NowMs();
    SchemaSync();
    SDelT.push_back(NowMs() - A);
    SyncGroupColumns();
  }
  const double Add = Median(AddT), Ren = Median(RenT), Del = Median(DelT);
  const double SAdd = Median(SAddT), SRen = Median(SRenT), SDel = Median(SDelT);
  std::printf("groups over 100,000 files, seven item tables (median of %d):\n", Runs);
  std::printf("  add group    %8.2f ms, SyncTableSchema %8.2f ms: %.2fx (goal within 1.5x)\n", Add,
              SAdd, Add / SAdd);
  std::printf("  rename group %8.2f ms, SyncTableSchema %8.2f ms: %.2fx (goal within 1.5x)\n", Ren,
              SRen, Ren / SRen);
  std::printf("  delete group %8.2f ms, SyncTableSchema %8.2f ms: %.2fx (goal within 1.5x)\n", Del,
              SDel, Del / SDel);
  FreeProjectItemTables();
  return 0;
}
