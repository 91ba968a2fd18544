#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/grids/UZUD_181_Grids_GlobalTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/TextTestUtil.h"

namespace {

// Every definition, group, row, cell and binding once (shared records
// count once), with the grid that reaches a group first.
struct TInventory {
  std::vector<TObjsRows*> Grids;
  std::vector<TObjsRowGroup*> Groups;
  std::vector<TObjsRow*> Rows; // main and alternative rows
  std::vector<TInObj*> Cells;
  std::vector<TCellKeyBinding*> Bindings;
};

TInventory Collect() {
  TInventory inv;
  TObjsRows* all[256];
  const int32_t n = GetAllGridDefinitions(all, 256);
  std::set<const void*> seen;
  for (int32_t i = 0; i < n; ++i) {
    inv.Grids.push_back(all[i]);
    for (int32_t g = 0; g < GridMaxGroups; ++g) {
      TObjsRowGroup* grp = all[i]->Groups[g];
      if (!grp || !seen.insert(grp).second) continue;
      inv.Groups.push_back(grp);
      auto addRows = [&](TObjsRow* rows, int32_t count) {
        for (int32_t r = 0; rows && r < count; ++r) {
          inv.Rows.push_back(&rows[r]);
          for (int32_t c = 0; c < rows[r].CellCount; ++c) {
            TInObj* cell = &rows[r].Cells[c];
            inv.Cells.push_back(cell);
            if (cell->Binding && seen.insert(cell->Binding).second)
              inv.Bindings.push_back(cell->Binding);
          }
        }
      };
      addRows(grp->Rows, grp->RowCount);
      addRows(grp->AltRows, grp->AltRowCount);
    }
  }
  return inv;
}

const TObjsRowGroup* GroupByCaption(const TObjsRows* grid, const char* caption) {
  for (int32_t g = 0; g < grid->GroupCount; ++g)
    if (grid->Groups[g] && S(grid->Groups[g]->Caption) == caption) return grid->Groups[g];
  return nullptr;
}

const TObjsRow* RowByCaption(const TObjsRowGroup* grp, const char* caption) {
  for (int32_t r = 0; grp && r < grp->RowCount; ++r)
    if (S(grp->Rows[r].Caption) == caption) return &grp->Rows[r];
  return nullptr;
}

class GridsGlobal : public ::testing::Test {
protected:
  void SetUp() override { InitGridsGlobal(); }
  void TearDown() override { FinalizeGridsGlobal(); }
};

} // namespace

// The builder's inventory of control kinds. Where the declarations differ
// from it the reason is in the third column.
TEST_F(GridsGlobal, CellsPerControlKindMatchTheInventory) {
  struct Case {
    TGridControlKind kind;
    int32_t listed; // the inventory's count
    int32_t ours;   // what the declarations hold
  } cases[] = {
      {TGridControlKind::TGrid_SpinEdit, 206, 206},
      {TGridControlKind::TGrid_Label, 151, 151},
      {TGridControlKind::TGrid_Edit, 95, 95},
      // One text row fewer is multi-line than the inventory counts; no row
      // of the listed grids is left that holds a further text.
      {TGridControlKind::TGrid_Memo, 94, 93},
      {TGridControlKind::TGrid_Label_Line, 82, 82},
      {TGridControlKind::TGrid_ColorField, 56, 56},
      {TGridControlKind::TGrid_ImageSource, 38, 38},
      // Every help header of the listed grids, shared ones counted once.
      {TGridControlKind::THlpHeader_Memo, 37, 36},
      // Every check box row of the listed grids.
      {TGridControlKind::TGrid_CheckBox, 33, 32},
      {TGridControlKind::TGrid_BitBtn_Clear, 27, 27},
      // One more than listed: the remote-parts page holds the remote
      // extensions' list in a row of its own.
      {TGridControlKind::None, 26, 27},
      {TGridControlKind::TGrid_BtnSetV, 22, 22},
      {TGridControlKind::TGrid_BackgroundPreview_Square, 20, 20},
      {TGridControlKind::TGrid_Borders, 18, 18},
      {TGridControlKind::TGrid_HLine, 18, 18},
      {TGridControlKind::TGrid_ComboBox_Plain_WndPosition, 16, 16},
      {TGridControlKind::TGrid_ComboBox_Plain_Edges, 13, 13},
      {TGridControlKind::TGrid_ComboBox_Plain_EdgesMode, 13, 13},
      {TGridControlKind::TGrid_FontCtrl, 13, 13},
      {TGridControlKind::TGrid_ConditionTree_Other_TopLine, 12, 12},
      {TGridControlKind::TGrid_ArrowLine, 11, 11},
      {TGridControlKind::TGrid_PlainPanel_TabPaint_GroupTypesColor, 10, 10},
      {TGridControlKind::TGrid_ComboBox_Plain_TextJust, 8, 8},
      {TGridControlKind::TGrid_ConditionTree_OsVersion_TopLine, 8, 8},
      {TGridControlKind::TGrid_ComboBox_Plain_TextPos_Full, 6, 6},
      {TGridControlKind::TGrid_ComboBox_Plain_TextRotation, 6, 6},
      // The form's size, minimum size and maximum size rows (the form page
      // and the form sub-grid); no fifth window-size row is listed.
      {TGridControlKind::TGrid_BitBtn_WindowSize, 5, 4},
      {TGridControlKind::TGrid_BitBtn_GoToTypesGroups, 4, 4},
      {TGridControlKind::TGrid_BitBtn_More, 4, 4},
      {TGridControlKind::TGrid_ComboBox_Plain_ImageRelativePos, 4, 4},
      {TGridControlKind::TGrid_Image_Memory_Thumbnail, 4, 4},
      {TGridControlKind::TGrid_NotesEdit, 4, 4},
      {TGridControlKind::TGrid_RichEdit, 3, 3},
      // Only the last dialog's focused-button row is listed with it; the
      // other integer rows are spin edits, whose count is exact.
      {TGridControlKind::TGrid_SpinEdit_JustPositive, 3, 1},
  };
  std::map<TGridControlKind, int32_t> count;
  const TInventory inv = Collect();
  for (const TInObj* c : inv.Cells) ++count[c->ControlClass];
  std::set<TGridControlKind> listed;
  for (const Case& c : cases) {
    EXPECT_EQ(count[c.kind], c.ours) << GridControlKindName(c.kind) << ", listed " << c.listed;
    listed.insert(c.kind);
  }
  // The kinds the inventory counts as "two or one each".
  for (int32_t k = 1; k < static_cast<int32_t>(TGridControlKind::Count); ++k) {
    const auto kind = static_cast<TGridControlKind>(k);
    if (listed.count(kind)) continue;
    EXPECT_GE(count[kind], 1) << GridControlKindName(kind);
    EXPECT_LE(count[kind], 2) << GridControlKindName(kind);
  }
}

TEST_F(GridsGlobal, BindingsOfTheSelectedPageAndRunTimeKeys) {
  const TInventory inv = Collect();
  int32_t pageBound = 0;
  std::set<const Str*> runTimeUsed;
  const std::set<const Str*> runTime(std::begin(GridRunTimeKeys), std::end(GridRunTimeKeys));
  for (const TCellKeyBinding* b : inv.Bindings) {
    if (b->SectionRef == &SelectedPageSection) ++pageBound;
    if (b->OnStore != TGridStoreRoutine::StoreWindowSize && runTime.count(b->KeyRef.Var))
      runTimeUsed.insert(b->KeyRef.Var);
    // One change lock for every binding; no load lock anywhere.
    EXPECT_EQ(b->StoreLock, &GridChangeLock);
    EXPECT_EQ(b->LoadLock, nullptr);
  }
  EXPECT_EQ(pageBound, 289);
  EXPECT_EQ(runTime.size(), 26u);
  EXPECT_EQ(runTimeUsed.size(), 26u); // each composed key is read by some row
}

// An image-source field edits the image name of a visual property: its
// binding, and the clear button beside it, name the IMGNAME sub-key (the
// option and selection images included, whose key a row routine composes).
TEST_F(GridsGlobal, ImageSourcesBindTheImageNameSubKey) {
  const TInventory inv = Collect();
  int32_t images = 0;
  for (const TObjsRow* r : inv.Rows)
    for (int32_t c = 0; c < r->CellCount; ++c) {
      if (r->Cells[c].ControlClass != TGridControlKind::TGrid_ImageSource) continue;
      ++images;
      for (int32_t k = 0; k < r->CellCount; ++k) {
        const TCellKeyBinding* b = r->Cells[k].Binding;
        if (!b || b->KeyRef.Var != r->Cells[c].Binding->KeyRef.Var) continue;
        ASSERT_NE(b->SubKeyRef.Var, nullptr) << S(r->Caption) << " cell " << k;
        EXPECT_EQ(S(*b->SubKeyRef.Var), "IMGNAME") << S(r->Caption) << " cell " << k;
      }
    }
  EXPECT_EQ(images, 38);
}

TEST_F(GridsGlobal, ListEntriesAndSharedDefinitions) {
  struct Empty {
    TObjsRows* const* list;
    int32_t count;
    std::set<int32_t> none;
  } lists[] = {{BasicsGridRows, BasicsGridCount, {15}},
               {ProductGridRows, ProductGridCount, {0, 5}},
               {FormGridRows, FormGridCount, {}},
               {PageGridRows, PageGridCount, {}},
               {UninstallerGridRows, UninstallerGridCount, {}},
               {DialogGridRows, DialogGridCount, {}}};
  for (const Empty& l : lists)
    for (int32_t i = 0; i < l.count; ++i) EXPECT_EQ(l.list[i] == nullptr, l.none.count(i) > 0) << i;
  EXPECT_EQ(ProductGridRows[2], BasicsGridRows[2]);
  EXPECT_EQ(UninstallerGridRows[10], BasicsGridRows[8]);
  // The support-libraries grid declares three groups and leaves the third
  // empty; its list group is the one of the support-library page.
  const TObjsRows* dll = BasicsGridRows[16];
  ASSERT_EQ(dll->GroupCount, 3);
  EXPECT_NE(dll->Groups[1], nullptr);
  EXPECT_EQ(dll->Groups[2], nullptr);
  EXPECT_EQ(dll->Groups[1], BasicsGridRows[14]->Groups[0]);
  // One page header serves every page, its help key the selected page.
  const TObjsRowGroup* header = BasicsGridRows[1]->Groups[0];
  for (TObjsRows* g : {PageGridRows[0], UninstallerGridRows[3], DialogGridRows[20]})
    EXPECT_EQ(g->Groups[0], header);
  EXPECT_EQ(header->Flags & ogAlwaysShown, ogAlwaysShown);
  EXPECT_EQ(header->Rows[0].Cells[0].TextRef, &SelectedPageSection);
  EXPECT_TRUE(header->Rows[0].Cells[0].Caption.Empty());
}

TEST_F(GridsGlobal, EveryDefinitionWithinTheLimits) {
  TObjsRows* all[256];
  const int32_t n = GetAllGridDefinitions(all, 256);
  EXPECT_EQ(n, GetAllGridDefinitions(nullptr, 0));
  ASSERT_GT(n, 100);
  for (int32_t i = 0; i < n; ++i) {
    const TObjsRows* g = all[i];
    ASSERT_GE(g->GroupCount, 1);
    ASSERT_LE(g->GroupCount, GridMaxGroups);
    EXPECT_EQ(g->ColWidths[2], -1); // the hidden column
    for (int32_t k = g->GroupCount; k < GridMaxGroups; ++k) EXPECT_EQ(g->Groups[k], nullptr);
    for (int32_t k = 0; k < g->GroupCount; ++k) {
      const TObjsRowGroup* grp = g->Groups[k];
      if (!grp) continue;
      EXPECT_LE(grp->RowCount, GridMaxRows);
      EXPECT_LE(grp->AltRowCount, GridMaxRows);
      EXPECT_EQ(grp->Rows != nullptr, grp->RowCount > 0);
      EXPECT_EQ(grp->AltRows != nullptr, grp->AltRowCount > 0);
      // A collapsed form exactly where rows are given for it.
      EXPECT_EQ((grp->Flags & ogCollapsible) != 0, grp->AltRowCount > 0) << S(grp->Caption);
      // Without rows a group needs the one-row default of a linked group.
      if (grp->RowCount == 0) {
        EXPECT_TRUE(grp->Flags & ogLinked) << S(grp->Caption);
      }
      for (const TObjsRow* rows : {grp->Rows, grp->AltRows}) {
        const int32_t count = rows == grp->Rows ? grp->RowCount : grp->AltRowCount;
        for (int32_t r = 0; r < count; ++r) {
          EXPECT_LE(rows[r].CellCount, GridMaxCells);
          EXPECT_EQ(rows[r].Cells != nullptr, rows[r].CellCount > 0);
          EXPECT_GE(rows[r].Height, 16);
        }
      }
    }
  }
}

TEST_F(GridsGlobal, TextsAreConstantsAndRoutinesAreNamed) {
  // Constant texts make a copy of a definition a plain copy: nothing is
  // counted, nothing needs freeing. Every routine id must be one of the
  // named ones, every kind a class.
  const TInventory inv = Collect();
  for (const TObjsRowGroup* g : inv.Groups) EXPECT_TRUE(g->Caption.Empty() || g->Caption.IsConst());
  for (const TObjsRow* r : inv.Rows) EXPECT_TRUE(r->Caption.Empty() || r->Caption.IsConst());
  for (const TInObj* c : inv.Cells) {
    EXPECT_TRUE(c->Caption.Empty() || c->Caption.IsConst());
    EXPECT_TRUE(c->ControlClass == TGridControlKind::None ||
                *GridControlKindName(c->ControlClass) != '\0');
    EXPECT_TRUE(c->OnInit == TGridInitRoutine::None || *GridInitRoutineName(c->OnInit) != '\0');
    EXPECT_EQ(c->Control, nullptr);
    EXPECT_EQ(c->CellId, 0);
  }
  for (const TCellKeyBinding* b : inv.Bindings) {
    EXPECT_TRUE(b->OnLoad != TGridLoadRoutine::None || b->OnStore != TGridStoreRoutine::None);
    EXPECT_TRUE(b->OnLoad == TGridLoadRoutine::None || *GridLoadRoutineName(b->OnLoad) != '\0');
    EXPECT_TRUE(b->OnStore == TGridStoreRoutine::None || *GridStoreRoutineName(b->OnStore) != '\0');
    // Enumeration combos convert both ways.
    const bool combo = b->OnLoad == TGridLoadRoutine::LoadSubKeyCombo ||
                       b->OnLoad == TGridLoadRoutine::LoadSettingCombo;
    if (combo) {
      EXPECT_NE(b->TextToValue, nullptr);
      EXPECT_NE(b->ValueToText, nullptr);
    }
    // A sub-key only where a visual property is read.
    if (b->SubKeyRef.Var && b->OnStore != TGridStoreRoutine::StoreWindowSize) {
      EXPECT_NE(b->KeyRef.Var, nullptr);
    }
  }
}

TEST_F(GridsGlobal, SubGridLinksAfterStartUp) {
  struct Link {
    const TObjsRows* grid;
    const char* group;
    const TObjsRows* linked;
  } links[] = {
      {FormGridRows[0], "Form", &FormGeneralGrid},
      {FormGridRows[0], "TITLE", &FormTitleGrid},
      {FormGridRows[0], "BUTTONS", &FormButtonsGrid},
      {FormGridRows[0], "FORM BKG", &FormFormBackgroundGrid},
      {FormGridRows[0], "PAGE BKG", &FormBackgroundGrid},
      {FormGridRows[0], "BANNER", &FormBannerGrid},
      {FormGridRows[1], "Embedded fonts", &EmbeddedFontsGrid},
      {PageGridRows[12], "On - off", &PageOnConditionGrid},
      {PageGridRows[12], "Next page", &PageNextConditionGrid},
      {PageGridRows[16], "TITLE", &PageTitleGrid},
      {PageGridRows[16], "FORM BKG", &PageFormBackgroundGrid},
      {PageGridRows[16], "PAGE BKG", &PageBackgroundGrid},
      {PageGridRows[16], "BANNER", &PageBannerGrid},
      {PageGridRows[0], "Input fields", &IntroInputFieldsGrid},
      {PageGridRows[3], "Input fields", &UserInputFieldsGrid},
      {PageGridRows[6], "Options", &Selection1Grid},
      {PageGridRows[8], "Options", &Selection2Grid},
      {PageGridRows[13], "Options", &Selection3Grid},
      {PageGridRows[7], "Options", &Option1Grid},
      {PageGridRows[9], "Options", &Option2Grid},
      {PageGridRows[14], "Options", &Option3Grid},
      {PageGridRows[18], "TITLE", &BackclothTitleGrid},
      {PageGridRows[18], "TEXT 1", &BackclothText1Grid},
      {PageGridRows[18], "TEXT 2", &BackclothText2Grid},
      {PageGridRows[18], "TEXT 3", &BackclothText3Grid},
  };
  for (const Link& l : links) {
    const TObjsRowGroup* g = GroupByCaption(l.grid, l.group);
    ASSERT_NE(g, nullptr) << l.group;
    EXPECT_EQ(g->Linked, l.linked) << l.group;
  }
  // Every switch group opens a grid whose group LinkIndex exists; 24 open
  // the group after the linked grid's help header.
  const TInventory inv = Collect();
  int32_t linked = 0, afterHeader = 0;
  for (const TObjsRowGroup* g : inv.Groups) {
    if (!(g->Flags & ogLinked)) continue;
    ++linked;
    ASSERT_NE(g->Linked, nullptr) << S(g->Caption);
    EXPECT_LT(g->LinkIndex, g->Linked->GroupCount);
    afterHeader += g->LinkIndex == 1;
  }
  EXPECT_EQ(linked, 25);
  EXPECT_EQ(afterHeader, 24);
  // The embedded fonts grid holds the form's own group.
  EXPECT_EQ(EmbeddedFontsGrid.GroupCount, 1);
  EXPECT_EQ(EmbeddedFontsGrid.Groups[0], GroupByCaption(FormGridRows[1], "Embedded fonts"));
  // Running start-up twice changes nothing; shutdown clears every link.
  InitGridsGlobal();
  EXPECT_EQ(GroupByCaption(FormGridRows[0], "Form")->Linked, &FormGeneralGrid);
  FinalizeGridsGlobal();
  for (const TObjsRowGroup* g : inv.Groups) EXPECT_EQ(g->Linked, nullptr);
}

TEST_F(GridsGlobal, ProductInformationGridFieldByField) {
  const TObjsRows* g = ProductGridRows[1];
  ASSERT_EQ(g->GroupCount, 2);
  EXPECT_EQ(g->ColWidths[0], -1);
  EXPECT_EQ(g->ColWidths[1], 90);
  const TObjsRowGroup* help = g->Groups[0];
  EXPECT_EQ(help->Flags, 0x400);
  EXPECT_EQ(help->CaptionFormat, 0x100);
  EXPECT_EQ(help->Color, 0xE8FFFF);
  ASSERT_EQ(help->RowCount, 1);
  EXPECT_EQ(help->Rows[0].Flags, 1);
  EXPECT_EQ(help->Rows[0].CaptionFormat, 0x100);
  EXPECT_EQ(help->Rows[0].Height, 86);
  EXPECT_EQ(help->Rows[0].Color, 0xE8FFFF);
  ASSERT_EQ(help->Rows[0].CellCount, 1);
  const TInObj& hc = help->Rows[0].Cells[0];
  EXPECT_EQ(hc.ControlClass, TGridControlKind::THlpHeader_Memo);
  EXPECT_EQ(S(hc.Caption), "PRODUCTINFO");
  EXPECT_EQ(hc.OnInit, TGridInitRoutine::InitHelpHeader);
  EXPECT_EQ(hc.Layout, 0x612);
  EXPECT_EQ(hc.Column, 3);
  EXPECT_EQ(hc.Binding, nullptr);

  const TObjsRowGroup* p = g->Groups[1];
  EXPECT_EQ(S(p->Caption), "Product");
  EXPECT_EQ(p->Flags, 0);
  EXPECT_EQ(p->CaptionFormat, 0x100);
  EXPECT_EQ(p->CaptionColor, 0x80);
  EXPECT_EQ(p->Color, 0xFFFF);
  struct RowCase {
    const char* caption;
    int32_t colour, captionColour;
    const char* section;
    const char* key;
    bool perLanguage;
  } rows[] = {{"GUID ", 0xFFFF, 0x80, "GLOBAL", "ProductGUID", false},
              {"Name ", 0xFFFF, 0x80, "GLOBAL", "Product", false},
              {"Caption ", 0xD0FFD0, 0, "GLOBAL", "ProductCaption", true},
              {"Package version ", 0xDEFFFF, 0, "Versions", "Base", false},
              {"Id ", 0xDEFFFF, 0, "GLOBAL", "ProductId", false},
              {"Company ", 0xDEFFFF, 0, "GLOBAL", "Company", false}};
  ASSERT_EQ(p->RowCount, 6);
  for (int32_t i = 0; i < 6; ++i) {
    const TObjsRow& r = p->Rows[i];
    const RowCase& c = rows[i];
    EXPECT_EQ(S(r.Caption), c.caption);
    EXPECT_EQ(r.Height, 16);
    EXPECT_EQ(r.CaptionFormat, 0x100);
    EXPECT_EQ(r.Color, c.colour) << c.caption;
    EXPECT_EQ(r.CaptionColor, c.captionColour) << c.caption;
    const TInObj& e = r.Cells[r.CellCount - 1];
    EXPECT_EQ(e.ControlClass, TGridControlKind::TGrid_Edit);
    ASSERT_NE(e.Binding, nullptr);
    EXPECT_EQ(S(*e.Binding->SectionRef), c.section);
    EXPECT_EQ(S(*e.Binding->KeyRef.Var), c.key);
    EXPECT_EQ(e.Binding->OnLoad, c.perLanguage ? TGridLoadRoutine::LoadLanguageCaption
                                               : TGridLoadRoutine::LoadNeutralCaption);
    EXPECT_EQ(e.Binding->OnStore, c.perLanguage ? TGridStoreRoutine::StoreLanguageCaption
                                                : TGridStoreRoutine::StoreNeutralCaption);
  }
  // The GUID row: the "..." button runs the engine's button action on the
  // edit beside it.
  const TObjsRow& guid = p->Rows[0];
  ASSERT_EQ(guid.CellCount, 2);
  EXPECT_EQ(guid.Cells[0].ControlClass, TGridControlKind::TGrid_BitBtn_More);
  EXPECT_EQ(guid.Cells[0].Width, 16);
  EXPECT_EQ(guid.Cells[0].Layout, 0x200);
  EXPECT_EQ(guid.Cells[0].Left, 2);
  EXPECT_EQ(guid.Cells[0].Binding->OnStore, TGridStoreRoutine::StoreMoreButton);
  EXPECT_EQ(guid.Cells[1].Layout, 0x100);
  EXPECT_EQ(guid.Cells[1].FontSource, 1);
  EXPECT_EQ(guid.Cells[1].Left, 4);
  EXPECT_EQ(p->Rows[2].Cells[0].Layout, 0x400);
  EXPECT_NE(p->Rows[2].Cells[0].PopupMenu, TGridPopupMenu::None);
}

TEST_F(GridsGlobal, OutputPathRowsCarryTheirDialogs) {
  const std::string exe = ".exe\r\nExecutable file (*.exe)|*.exe\r\nSave setup program as...";
  const std::string any = "\r\nAll files (*.*)|*.*\r\nSave file as...";
  struct Case {
    const TObjsRows* grid;
    const char* row;
    TGridControlKind kind;
    const std::string* text;
    const char* setting;
  } cases[] = {
      {BasicsGridRows[18], "Output path", TGridControlKind::TGrid_EditPathProjectRelative_BuildSingle, &exe, keyFileOut},
      {BasicsGridRows[30], "Output path", TGridControlKind::TGrid_EditPathProjectRelative_BuildSingle, &exe, keyFileOut},
      {BasicsGridRows[19], "Output path", TGridControlKind::TGrid_EditPathProjectRelative_BuildSplitted, &exe, keyFileOutSplit},
      {BasicsGridRows[20], "Output path", TGridControlKind::TGrid_EditPathProjectRelative_BuildCDImage, &exe, keyFileOutCD},
      {BasicsGridRows[21], "Header path", TGridControlKind::TGrid_EditPathProjectRelative_BuildExtension, &any, keyFileOutExtMain},
      {BasicsGridRows[21], "Body path", TGridControlKind::TGrid_EditPathProjectRelative, &any, keyFileOutExtExtra},
  };
  for (const Case& c : cases) {
    const TObjsRow* row = nullptr;
    for (int32_t g = 0; g < c.grid->GroupCount && !row; ++g) row = RowByCaption(c.grid->Groups[g], c.row);
    ASSERT_NE(row, nullptr) << c.row;
    const TInObj& cell = row->Cells[0];
    EXPECT_EQ(cell.ControlClass, c.kind) << c.row;
    EXPECT_EQ(S(cell.Caption), *c.text) << c.row;
    // A project setting: no section.
    EXPECT_EQ(cell.Binding->SectionRef, nullptr);
    EXPECT_EQ(S(*cell.Binding->KeyRef.Var), c.setting);
  }
  // Settings without a section: the uninstallation switch and the CD
  // image's sub folder.
  const TObjsRow* uninst = RowByCaption(BasicsGridRows[6]->Groups[4], "");
  ASSERT_NE(uninst, nullptr);
  EXPECT_EQ(S(BasicsGridRows[6]->Groups[4]->Caption), "Uninstallation support");
  EXPECT_EQ(uninst->Cells[0].Binding->SectionRef, nullptr);
  EXPECT_EQ(uninst->Cells[0].Binding->OnLoad, TGridLoadRoutine::LoadProjectSettingCheck);
  const TObjsRow* sub = RowByCaption(BasicsGridRows[20]->Groups[2], "Sub folder");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Cells[0].Binding->SectionRef, nullptr);
  EXPECT_EQ(S(*sub->Cells[0].Binding->KeyRef.Var), keyFileOutCDSub);
}

TEST_F(GridsGlobal, WindowSizeRowsWorkThroughTheirSpinEdits) {
  for (const TObjsRows* grid : {static_cast<const TObjsRows*>(FormGridRows[0]),
                                static_cast<const TObjsRows*>(&FormGeneralGrid)}) {
    const TObjsRow* row = RowByCaption(GroupByCaption(grid, "Form"), "Size");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->CellCount, 5);
    const TInObj* c = row->Cells;
    EXPECT_EQ(c[0].ControlClass, TGridControlKind::TGrid_BitBtn_WindowSize);
    EXPECT_EQ(c[0].Width, 16);
    EXPECT_EQ(S(c[1].Caption), "Width:");
    EXPECT_EQ(S(c[3].Caption), "Height:");
    const char* subKeys[] = {"WIDTH", "HEIGHT"};
    for (int32_t i : {2, 4}) {
      EXPECT_EQ(c[i].ControlClass, TGridControlKind::TGrid_SpinEdit);
      EXPECT_EQ(c[i].LinkBits & 0x80, 0x80);
      EXPECT_EQ(c[i].Binding->Default, 0xF0);
      EXPECT_EQ(S(*c[i].Binding->SectionRef), "GLOBAL");
      EXPECT_EQ(S(*c[i].Binding->KeyRef.Var), "Form");
      EXPECT_EQ(S(*c[i].Binding->SubKeyRef.Var), subKeys[i / 2 - 1]);
    }
    // The button has no key of its own: it works through the two spins.
    const TCellKeyBinding* b = c[0].Binding;
    EXPECT_EQ(b->OnStore, TGridStoreRoutine::StoreWindowSize);
    EXPECT_EQ(b->KeyRef.Binding, c[2].Binding);
    EXPECT_EQ(b->SubKeyRef.Binding, c[4].Binding);
    EXPECT_EQ(b->SectionRef, nullptr);
  }
}

TEST_F(GridsGlobal, TabbedAndCollapsedGroups) {
  // Start conditions: one tab per condition with its error message.
  const TObjsRowGroup* start = GroupByCaption(ProductGridRows[4], "Start conditions ");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->Flags & ogTabbed);
  ASSERT_EQ(start->RowCount, 8);
  for (int32_t r = 0; r < 8; ++r) EXPECT_EQ(start->Rows[r].TabKey, r / 2 + 1) << r;
  for (const TObjsRows* g : {&Option1Grid, &Option3Grid, &Selection2Grid}) {
    const TObjsRowGroup* cond = GroupByCaption(g, "Condition ");
    ASSERT_NE(cond, nullptr);
    EXPECT_TRUE(cond->Flags & ogTabbed);
    ASSERT_EQ(cond->RowCount, 2);
    EXPECT_NE(cond->Rows[0].TabKey, cond->Rows[1].TabKey);
  }
  // Collapsed groups: the shorter list shows first.
  struct Case {
    const TObjsRows* grid;
    const char* group;
    int32_t rows, altRows;
  } cases[] = {{FormGridRows[1], "Text font", 3, 1},
               {PageGridRows[0], "Page text", 3, 1},
               {PageGridRows[16], "Page text", 9, 7},
               {&PageTitleGrid, "Title image", 3, 1},
               {&FormBannerGrid, "Text 1", 6, 1}};
  for (const Case& c : cases) {
    const TObjsRowGroup* g = GroupByCaption(c.grid, c.group);
    ASSERT_NE(g, nullptr) << c.group;
    EXPECT_EQ(g->Flags & (ogCollapsible | ogExpanded), ogCollapsible) << c.group;
    EXPECT_EQ(g->RowCount, c.rows) << c.group;
    EXPECT_EQ(g->AltRowCount, c.altRows) << c.group;
  }
  // The page grids share their "Page text" group.
  EXPECT_EQ(GroupByCaption(PageGridRows[0], "Page text"), GroupByCaption(PageGridRows[14], "Page text"));
}

TEST(GridsGlobalRoutines, UnregisteredRoutinesDoNothing) {
  ClearGridRoutines();
  TCellKeyBinding b;
  TInObj cell;
  int calls = 0;
  EXPECT_FALSE(RunGridLoadRoutine(TGridLoadRoutine::LoadColour, nullptr, b));
  RegisterGridLoadRoutine(TGridLoadRoutine::LoadColour,
                          [&](void*, TCellKeyBinding& x) { calls += &x == &b; });
  EXPECT_TRUE(RunGridLoadRoutine(TGridLoadRoutine::LoadColour, nullptr, b));
  EXPECT_FALSE(RunGridLoadRoutine(TGridLoadRoutine::LoadSubKeySpin, nullptr, b));
  EXPECT_FALSE(RunGridLoadRoutine(TGridLoadRoutine::None, nullptr, b));
  EXPECT_FALSE(RunGridLoadRoutine(static_cast<TGridLoadRoutine>(100000), nullptr, b));
  int32_t request = 0;
  RegisterGridStoreRoutine(TGridStoreRoutine::StoreClearButton,
                           [&](void*, TCellKeyBinding&, int32_t r) { request = r; });
  EXPECT_TRUE(RunGridStoreRoutine(TGridStoreRoutine::StoreClearButton, nullptr, b, 0x40000000));
  EXPECT_EQ(request, 0x40000000);
  RegisterGridInitRoutine(TGridInitRoutine::InitSpinZoom, [&](void*, TInObj&) { ++calls; });
  EXPECT_TRUE(RunGridInitRoutine(TGridInitRoutine::InitSpinZoom, nullptr, cell));
  EXPECT_EQ(calls, 2);
  RegisterGridLoadRoutine(TGridLoadRoutine::LoadColour, nullptr);
  EXPECT_FALSE(RunGridLoadRoutine(TGridLoadRoutine::LoadColour, nullptr, b));
  ClearGridRoutines();
  EXPECT_FALSE(RunGridStoreRoutine(TGridStoreRoutine::StoreClearButton, nullptr, b, 0));
  EXPECT_STREQ(GridStoreRoutineName(TGridStoreRoutine::StoreClearButton), "StoreClearButton");
  EXPECT_STREQ(GridControlKindName(TGridControlKind::TGrid_ThumbnailsList_Themes_Gallery),
               "TGrid_ThumbnailsList_Themes_Gallery");
  EXPECT_STREQ(GridControlKindName(TGridControlKind::None), "");
}

TEST(GridsGlobalLifecycle, ShutdownReleasesTheVariables) {
  InitGridsGlobal();
  SelectedPageSection = Str("PAGE_INTR") + Str("");
  for (Str* k : GridRunTimeKeys) *k = MakeCaptionKey(Str("Field1"));
  EXPECT_FALSE(SelectedPageSection.IsConst());
  FinalizeGridsGlobal();
  EXPECT_TRUE(SelectedPageSection.Empty());
  for (Str* k : GridRunTimeKeys) EXPECT_TRUE(k->Empty());
}

// Every fixed section and key a binding names must exist in the default
// installer texts, unless it is a project setting or a switch that the
// default texts leave unset. data/Init/Default.ifn is kept as plain text.
TEST(GridsGlobalDefaults, FixedKeysExistInTheDefaultTexts) {
  const std::string path = std::string(ZUD_SOURCE_DIR) + "/data/Init/Default.ifn";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.is_open()) << "no " << path;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string raw = ss.str();
  ASSERT_NE(raw.rfind("MSCF", 0), 0u) << path << " is packed; it is kept as plain text";
  const Str text(raw.data(), static_cast<int32_t>(raw.size()));
  // Keys the default texts need not hold: switches and modes whose missing
  // value means off or the reader's default, and sections read whole.
  const std::set<std::string> exceptions = {
      "GLOBAL/3264Mode",  "GLOBAL/PerMachine",  "GLOBAL/AdminReq",     "GLOBAL/FullRollback",
      "GLOBAL/AddOptions", "GLOBAL/StayOnTop",  "GLOBAL/OSVersions",   "GLOBAL/StartCnd1",
      "GLOBAL/StartCnd2", "GLOBAL/StartCnd3",   "GLOBAL/RemoteVersion", "GLOBAL/ProductGUID",
      "UNINSTALLCMD/CustomUninstall", "UNINSTALLCMD/CustomGroups", "UNINSTALLCMD/SUBEXTS",
      "LANGMAP/",         "LANGMAPINST/",
      // The product's own data, and lists that are empty until the author
      // adds groups, fields or languages (an empty ListTkn lists them all).
      "GLOBAL/Product", "GLOBAL/ProductCaption", "GLOBAL/ProductId", "GLOBAL/Company",
      "Versions/Base", "FILES_GROUPS/", "USER_FIELDS/", "DLG_TXTLNG/ListTkn"};
  const TInventory inv = Collect();
  std::set<std::string> missing;
  for (const TCellKeyBinding* b : inv.Bindings) {
    if (!b->SectionRef || b->SectionRef == &SelectedPageSection) continue;
    if (b->OnStore == TGridStoreRoutine::StoreWindowSize) continue;
    const Str& sec = *b->SectionRef;
    const Str key = b->KeyRef.Var ? *b->KeyRef.Var : Str();
    const std::string id = S(sec) + "/" + S(key);
    if (exceptions.count(id)) continue;
    bool found;
    if (key.Empty())
      found = !ReadIniKeyRaw(text, sec, Str()).Empty();
    else if (b->SubKeyRef.Var)
      found = !ReadIniKeyRaw(text, sec, MakeVisualKey(key)).Empty() ||
              !ReadIniKeyRaw(text, Str(secDEFAULT), MakeVisualKey(key)).Empty();
    else // font and window-mode rows store into the key's visual property
      found = !ReadIniKeyRaw(text, sec, key).Empty() ||
              !ReadIniKeyRaw(text, sec, MakeVisualKey(key)).Empty();
    if (!found) missing.insert(id);
  }
  for (const std::string& m : missing) ADD_FAILURE() << "not in the default texts: " << m;
}
