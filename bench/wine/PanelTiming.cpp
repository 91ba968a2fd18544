// The properties panel under Wine, over the files list bound to a shown
// item grid, in one run (run by hand after the win64 build:
// out/win64/bench/wine/zud_panel_timing.exe under the test Wine prefix):
// - showing the panel for one selected row in lists of 1,000 and 100,000
//   rows, and for 10,000 selected rows;
// - Apply of one property to 10,000 selected rows beside writing that
//   column in a plain loop over the same rows with one notification;
// - an immediate-apply keystroke (one row) in lists of 1,000 and 100,000.
// The panel is a one-editor kind: the base's own cost.
#include <windows.h>

#include <cstdio>

#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_Properties_All.h"

namespace {

class TOneEditKind : public TPropertiesPanel {
public:
  explicit TOneEditKind(TComponent* AOwner) : TPropertiesPanel(AOwner) {}
  TEdit* Edit = nullptr;
  void CreateControls() override {
    TPropertiesPanel::CreateControls();
    Edit = new TEdit(this);
    Edit->SetParent(MainPagePanel);
    Edit->SetBounds(4, 4, 200, 20);
    Edit->BringToFront();
    Edit->OnChange = [this](TObject*) {
      if (LoadLock) return;
      ClearMixedMark(Edit);
      MarkChanged(7);
    };
  }
  void PrepareSelection() override { ShowMainTab({7}); }
  void LoadValues() override { LoadEdit(Edit, Str("@FLD@FileOut")); }
  void StoreValues() override {
    if (WantStore({7})) EndStoreChecked(StoreString(Str("@FLD@FileOut"), Edit->Text()));
  }
};

struct TWorld {
  TForm* Form = nullptr;
  TItemGrid* Grid = nullptr;
  TPanel* Host = nullptr;
  TOneEditKind* Panel = nullptr;
  TMainStream_Info* T = &Info_Files;

  explicit TWorld(int32_t Rows) {
    InitUZUD_181_Const();
    Form = new TForm(Application);
    Form->SetBounds(20, 20, 900, 500);
    // The grid keeps its default rows and options.
    Grid = PanelTest::AddItemGrid(Form, 0, 0, 450, 500, 0);
    Host = PanelTest::AddHostPanel(Form, 460, 0, 420, 480);
    PanelTest::CreateTablesWithFilesGrid(Grid);
    PanelTest::BindFilesTable(Grid, false);
    TMFldStream& S = *T->Stream;
    const int32_t Out = S.FieldIndexByName(Str("@FLD@FileOut"));
    BeginTableUpdate(*T);
    char B[32];
    for (int32_t I = 0; I < Rows; ++I) {
      const int32_t R = S.AppendRecord(nullptr);
      std::snprintf(B, sizeof B, "file%06d.dat", int(I));
      S.SetString(Out, R, Str(B));
    }
    EndTableUpdate(*T);
    Form->Show();
    Application->ProcessMessages();
    Panel = static_cast<TOneEditKind*>(CreatePanelFor(CreatePanelOf<TOneEditKind>, Host));
  }
  ~TWorld() {
    FreeComponent(Form);
    Application->ProcessMessages();
    FreeProjectItemTables();
    DoneUZUD_181_Const();
  }
  void Show(int32_t From, int32_t To) {
    SelectTableRows(*T, From, To, 0);
    ShowPanelFor(nullptr, Panel, T, 0, Str(), 0, {7});
  }
};

// The selection is the grid's work; the show alone is timed.
double ShowOne(int32_t Rows) {
  TWorld W(Rows);
  W.Show(5, 5);
  return WineClock::Median(51, [&] { ShowPanelFor(nullptr, W.Panel, W.T, 0, Str(), 0, {7}); });
}

double Keystroke(int32_t Rows) {
  TWorld W(Rows);
  W.Show(5, 5);
  const double Apply1 = WineClock::Median(51, [&] {
    W.Panel->Changed.Include(7);
    W.Panel->Apply();
  });
  // The same one-cell change written directly, its notification handled
  // and the grid repainted: what the list itself costs per keystroke.
  TMFldStream& S = *W.T->Stream;
  const int32_t Out = S.FieldIndexByName(Str("@FLD@FileOut"));
  int32_t K = 0;
  const double Direct = WineClock::Median(51, [&] {
    BeginTableUpdate(*W.T);
    S.SetString(Out, 5, Str(K++ % 2 ? "p" : "q"));
    EndTableUpdate(*W.T);
    Application->ProcessMessages();
  });
  std::printf("(at %d rows: Apply of one row %.4f ms; a direct one-cell store with its "
              "notification and repaint %.3f ms)\n",
              int(Rows), Apply1, Direct);
  char C = 'a';
  return WineClock::Median(51, [&] {
    SendMessageA(W.Panel->Edit->Handle(), EM_SETSEL, 0, -1);
    PostMessageA(W.Panel->Edit->Handle(), WM_CHAR, C, 1);
    C = C == 'z' ? 'a' : char(C + 1);
    do Application->ProcessMessages();
    while (W.Panel->ApplyPending() || !W.Panel->Changed.IsEmpty());
  });
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  ResetControlServices();
  ResetProjectHost();

  const double Show1k = ShowOne(1000), Show100k = ShowOne(100000);
  std::printf("show, one row selected:   1,000 rows %.3f ms   100,000 rows %.3f ms   ratio %.2f\n",
              Show1k, Show100k, Show100k / Show1k);

  {
    TWorld W(100000);
    W.Show(0, 9999);
    const double Show10k =
        WineClock::Median(21, [&] { ShowPanelFor(nullptr, W.Panel, W.T, 0, Str(), 0, {7}); });
    std::printf("show, 10,000 rows selected: %.3f ms\n", Show10k);

    TMFldStream& S = *W.T->Stream;
    const int32_t Out = S.FieldIndexByName(Str("@FLD@FileOut"));
    int32_t N = 0;
    W.Panel->LoadLock++;
    W.Panel->Edit->SetText(Str("x.dat"));
    W.Panel->LoadLock--;
    const double Apply = WineClock::Median(11, [&] {
      W.Panel->Changed.Include(7);
      W.Panel->Apply();
    });
    const double Scan = WineClock::Median(11, [&] {
      ScanSelectedRows(
          *W.T, 0,
          [](TMFldStream* St, TGridSelScanInfo& I, int32_t Row) {
            St->SetString(I.FieldIndex, Row, I.Text1);
            return true;
          },
          0, 1, nullptr, 0, 0, Str("z.dat"), Str(), Str(), Str(), Str("@FLD@FileOut"));
    });
    const double Loop = WineClock::Median(11, [&] {
      const Str V(N++ % 2 ? "x.dat" : "y.dat");
      BeginTableUpdate(*W.T);
      for (int32_t R = 0; R < 10000; ++R) S.SetString(Out, R, V);
      EndTableUpdate(*W.T);
    });
    std::printf("(the model's selection scan alone %.3f ms)\n", Scan);
    std::printf("apply to 10,000 rows %.3f ms   plain loop %.3f ms   ratio %.2f\n", Apply, Loop,
                Apply / Loop);
  }

  const double Key1k = Keystroke(1000), Key100k = Keystroke(100000);
  std::printf(
      "immediate-apply keystroke:   1,000 rows %.3f ms   100,000 rows %.3f ms   ratio %.2f\n",
      Key1k, Key100k, Key100k / Key1k);
  return 0;
}
