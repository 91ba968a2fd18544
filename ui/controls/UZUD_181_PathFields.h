// Path fields: an edit box under a small tool bar with Browse, "Make
// project relative" and "Make absolute"; the four build-output kinds add a
// Build button that starts their build at once and keep the main window's
// build command told whether a path is set. Also the path conversions that
// panels and menus apply to any control's text, and the grid's bar panel
// with one tool bar.
#pragma once

#include <cstdint>

#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"

// A bar panel holding one flat tool bar (registered as its first); its
// frame-edge flags draw lines along its edges.
class TGrid_PanelToolBar : public THeaderListBar {
public:
  explicit TGrid_PanelToolBar(TComponent* AOwner);
  TToolBar_Bar* ToolBar = nullptr;
};

class TGrid_EditPathProjectRelative : public TPanel, public TGridCellMinHeight {
public:
  explicit TGrid_EditPathProjectRelative(TComponent* AOwner)
      : TGrid_EditPathProjectRelative(AOwner, 0, 0, 0) {}

  TBarPanel* BarPanel = nullptr;
  TToolBar_Bar* ToolBar = nullptr;
  TToolBar_Bar* BuildToolBar = nullptr; // build kinds only
  TEdit* Edit = nullptr;
  TToolButton_Bar* Browse = nullptr;
  TToolButton_Bar* MakeProjectRelative = nullptr;
  TToolButton_Bar* MakeAbsolute = nullptr;
  TToolButton_Bar* Build = nullptr; // build kinds only
  // The file dialog: filter, title, default extension.
  Str Filter, Title, DefaultExt;
  uint8_t SaveDialog = 1;
  uint8_t Folder = 0;
  uint8_t BuildKind = 0;

  virtual void RunBuild() {}
  virtual void SetBuildEnabled(bool) {}

  // Three CR LF lines: default extension, filter, title; missing lines
  // leave their value empty.
  void SetDialogSpec(const Str& Spec);
  void SetPath(const Str& Text) { Edit->SetText(Text); }
  Str GetPath() const { return Edit->Text(); }
  // The cell bindings exchange the path as the caption.
  Str Caption() const override { return Edit ? Edit->Text() : Str(); }
  void SetCaption(const Str& Value) override {
    if (Edit && Edit->Text() != Value) SetPath(Value);
  }
  // The bar and the edit under it.
  int32_t NeededHeight() const override { return Edit->Top() + Edit->Height(); }
  void UpdateButtons();
  void BrowseClick();
  // The Build button: the field stays alive until the build returns.
  void BuildClick();

protected:
  TGrid_EditPathProjectRelative(TComponent* AOwner, uint8_t BuildKindFlag, uint8_t FolderFlag,
                                uint8_t LoadDialog);

private:
  void EditChanged();
};

class TGrid_EditPathProjectRelative_Load : public TGrid_EditPathProjectRelative {
public:
  explicit TGrid_EditPathProjectRelative_Load(TComponent* AOwner)
      : TGrid_EditPathProjectRelative(AOwner, 0, 0, 1) {}
};

class TGrid_EditPathProjectRelative_Folder : public TGrid_EditPathProjectRelative {
public:
  explicit TGrid_EditPathProjectRelative_Folder(TComponent* AOwner)
      : TGrid_EditPathProjectRelative(AOwner, 0, 1, 1) {}
};

// A build kind: its build routine and the name of its menu command.
class TGrid_EditPathProjectRelative_Build : public TGrid_EditPathProjectRelative {
public:
  using TBuildRoutine = bool (*)();
  TGrid_EditPathProjectRelative_Build(TComponent* AOwner, TBuildRoutine Routine,
                                      const char* MenuItemName)
      : TGrid_EditPathProjectRelative(AOwner, 1, 0, 0), FRoutine(Routine),
        FMenuItemName(MenuItemName) {}
  void RunBuild() override;
  void SetBuildEnabled(bool Enabled) override;

private:
  TBuildRoutine FRoutine;
  const char* FMenuItemName;
};

class TGrid_EditPathProjectRelative_BuildSingle : public TGrid_EditPathProjectRelative_Build {
public:
  explicit TGrid_EditPathProjectRelative_BuildSingle(TComponent* AOwner);
};
class TGrid_EditPathProjectRelative_BuildSplitted : public TGrid_EditPathProjectRelative_Build {
public:
  explicit TGrid_EditPathProjectRelative_BuildSplitted(TComponent* AOwner);
};
class TGrid_EditPathProjectRelative_BuildCDImage : public TGrid_EditPathProjectRelative_Build {
public:
  explicit TGrid_EditPathProjectRelative_BuildCDImage(TComponent* AOwner);
};
class TGrid_EditPathProjectRelative_BuildExtension : public TGrid_EditPathProjectRelative_Build {
public:
  explicit TGrid_EditPathProjectRelative_BuildExtension(TComponent* AOwner);
};

// The path conversions on a control's text.
void MakeControlPathProjectRelative(TControl* Control);
void MakeControlPathSearchRelative(TControl* Control);
void ResolveControlPath(TControl* Control);
void ExpandControlPath(TControl* Control);
// Only for the edit of a path field: the save or open dialog with the
// field's spec; a chosen name replaces the text.
void BrowseFileForControl(TControl* Control, bool SaveDialog);

// The caption rule of the path fields: the cell caption is the dialog
// spec. True when Control is a path field.
bool SetPathFieldCaption(TControl* Control, const Str& Text);

// Puts the path fields, the font fields and the bar panel into the
// engine's kind-to-class table, and their load and store routines into
// the binding library.
void RegisterFieldClasses();
