// The preferences window: a tree of pages at the left, the rows of the
// chosen page at the right. Every row is bound to one registry value and
// stores as soon as its editor changes, so "Done" only closes. One page
// edits the folder-import filters; the file-mask editors open the window
// on that page alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "text/strings.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/TreeNT.h"

// What the window asks of the main window (plain defaults: nothing).
struct TPreferencesWindowHost {
  // The environment character set command; true when it stored a choice.
  std::function<bool()> EnvironmentCharsetCommand;
  // The variable delimiters command.
  std::function<void()> VariableDelimitersCommand;
  // The current delimiters (default: the stored preferences, empty giving
  // the built-in pair).
  std::function<void(Str& Open, Str& Close)> CurrentDelimiters;
};
extern TPreferencesWindowHost PreferencesWindowHost;

class TFormPreferences : public TForm {
public:
  // Slot 21: only the import filters; any other value: every page.
  TFormPreferences(TComponent* AOwner, int32_t Slot);
  ~TFormPreferences() override;

  // The page of that number (0..8) shown; pending edits stored first.
  void ShowPreferencePage(int32_t Page);
  int32_t CurrentPage() const { return FPage; }
  void RefreshLabels();
  // The filters shown on the filter page, in order ("name", "masks").
  struct TFilter {
    Str Name, Masks;
  };
  const std::vector<TFilter>& Filters() const { return FFilters; }
  // The filter commands (also the page's buttons).
  void AddFilter(const Str& Name, const Str& Masks);
  void EditFilter(const Str& Name, const Str& Masks);
  void RemoveFilter(); // asks first
  void MoveFilter(int32_t Delta);
  void SelectFilter(int32_t Index);
  int32_t SelectedFilter() const;
  void CommitEdits();

  // A row's editor by its caption on the shown page (null when none).
  TControl* RowEditor(const char* Caption) const;

  TPanel *PnlBottom, *PnlMain, *PnlGridPreferences;
  TButton *BtnOk, *BtnHelp;
  TTreeNT* TreePreferences;
  TLabel *LbFontName, *LbCharset, *LbVarDelimitersO, *LbVarDelimitersC;
  // The property grid of the rows; the panels of the page-0 labels and of
  // the filters (cells of their rows).
  TDrawGrid* GridPreferences;
  TPanel *PLbFontName, *PLbCharset, *PLbVarDelimiters, *PnlGridFilters = nullptr;
  TButton *BtnSetEnvCharset, *BtnVarDelimiters;
  TListBox* GridFileFilters = nullptr;
  TEdit *EFilterName = nullptr, *EFilterMasks = nullptr;
  TButton *TBFileFilter_Add = nullptr, *TBFileFilter_Edit = nullptr, *TBFileFilter_Remove = nullptr,
          *TBFileFilter_Down = nullptr, *TBFileFilter_Up = nullptr;

private:
  void ClearRows();
  void BuildRows(int32_t Page);
  void MakePageRows(int32_t Page);
  // A page's row definition (one group per preference) and the live copy
  // whose cells hold its editors.
  struct TPageRows {
    std::vector<std::vector<TInObj>> Cells;
    std::vector<TObjsRow> Rows;
    std::vector<TObjsRowGroup> Groups;
    TObjsRows Def;
    TObjsRows* Copy = nullptr;
  };
  TGrid_Info GridInfo;
  void LoadFilters();
  void SaveFilters();
  void ShowFilters(int32_t Select);
  void UpdateFilterButtons();
  int32_t FPage = -1;
  Str FPageTitle;
  std::vector<TFilter> FFilters;
  // Each page's controls are made once and shown again on later visits,
  // with their values read anew.
  static constexpr int32_t PageCount = 9;
  std::vector<TControl*> FPageControls[PageCount];
  std::vector<std::pair<Str, TControl*>> FPageEditors[PageCount];
  std::vector<std::function<void()>> FPageRefresh[PageCount];
  std::unique_ptr<TPageRows> FModels[PageCount];
  // The preference write count when each page's editors last read.
  uint32_t FReadAt[PageCount] = {};
  bool FLoading = false;
};

extern TWeak<TFormPreferences> FormPreferences;

// Creates the window for tree slot Slot (20 every page, 21 the filters
// alone), shows it modally and frees it.
void ShowPreferences(int32_t Slot);
