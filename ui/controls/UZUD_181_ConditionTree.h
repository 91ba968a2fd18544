// Condition trees: a condition text (a logical expression, or an ON/OFF
// list of languages or Windows versions) edited as a tree under a tool bar.
// The text is parsed into the editor's own tree-definition table and the
// tree shows that table; every operation changes the tree and passes it
// through the text again, so what is stored is always the normal form.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/main/trees/UZUD_181_Conditions.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/TreeNT.h"

// The operations mask of a tree (bits of the tool bar's and the popup
// menu's items).
enum : uint32_t {
  coAddExpression = 0x001,
  coEditExpression = 0x002,
  coRemoveExpression = 0x004,
  coOrWithNew = 0x008,
  coAndWithNew = 0x010,
  coAppendOr = 0x020,
  coAppendAnd = 0x040,
  coApplyNot = 0x080,
  coRemoveNot = 0x100,
  coGroupEdit = 0x200, // any of 0x001..0x004
  coGroupNot = 0x400,  // any of 0x080, 0x100
  coGroupJoin = 0x800, // any of 0x008..0x040
};

// InsertCondition without an operator.
constexpr int32_t ckNone = -1;

class TGrid_ConditionTree : public TPanel {
public:
  explicit TGrid_ConditionTree(TComponent* AOwner);
  ~TGrid_ConditionTree() override;

  // 0 a logical condition, 1 an ON/OFF list.
  uint8_t ListKind = 0;
  Str PopupName;
  TBarPanel* BarPanel = nullptr;
  TToolBar_Bar* ToolBar = nullptr;
  TTreeNT* Tree = nullptr;
  TNotifyEvent OnChange;
  TConditionConvert DisplayConverter, StoredConverter;

  virtual void UpdateButtons() {}
  virtual void CreateButtons() {}

  Str GetConditionText();
  // Rebuilds the tree from Text, then reports the change (OnChange, else
  // the cell binding).
  void SetConditionText(const Str& Text);
  void UpdateToolbar();
  void SetConditionTreeEnabled(bool Enabled);
  // The selected expression's caption; empty without a selection and for
  // the placeholder "...".
  Str GetSelectedExpression();
  void SetSelectedExpression(const Str& Text);

  // The kind of a node of this tree (0 for none).
  int32_t NodeKind(const TTreeNTNode* Node) const;
  // The definition row of a node of this tree (-1 for none).
  int32_t RowOfNode(const TTreeNTNode* Node) const;
  // Inserts at the selected node (see the tree operations); Kind ckNone or
  // ckNot..ckXor; Second only for a new operator under an operator.
  void InsertCondition(int32_t Kind, const Str& Expression, bool Associate,
                       const Str& Second = Str());

  // The tree operations by name ("AddExpression", "EditExpression",
  // "RemoveExpression", "AppendAnd", "AppendOr", "AndWithNew", "OrWithNew",
  // "ApplyNot", "RemoveNot", "EditWhole", "SelectOnLanguages",
  // "SelectOffLanguages", "AddOnOSVersion", "AddOffOSVersion",
  // "RemoveOSVersion"); Node, when live, is selected first. False for a
  // name that is none of them.
  bool RunOperation(const Str& Name, TTreeNTNode* Node = nullptr);

  // The definition table the tree shows (tests).
  const TMFldStream* Definitions() const { return FTable.get(); }

protected:
  // The kind constructors call it once their buttons exist.
  void FinishCreate();

  struct TActing {
    uint32_t NodeId = 0;
    bool HadSelection = false;
  };
  // The selected node before a modal dialog, and after it: the same node,
  // or false when it went (or the tree did) while the dialog was up.
  TActing Remember();
  bool FindAgain(const TActing& A, TTreeNTNode*& Node);

  void AddExpression();
  void EditExpression();
  void RemoveExpression();
  void AppendCondition(int32_t Kind);
  void AssociateWithNew(int32_t Kind);
  void ApplyNot();
  void RemoveNot();
  void EditWhole();
  void SelectLanguages(bool Off);
  void AddOsVersion(bool Off);

private:
  friend class TConditionModel;
  void Rebuild(int32_t SelectRow);
  void AttachPopupMenu();
  // Writes the model's text and shows it with the model's node SelectNode
  // selected (-1: none).
  void StoreModel(class TConditionModel& Model, int32_t SelectNode);
  std::unique_ptr<TMFldStream> FTable;
  bool FInside = false;
  int32_t FInsideSelect = -1;
};

class TGrid_ConditionTree_Other : public TGrid_ConditionTree {
public:
  explicit TGrid_ConditionTree_Other(TComponent* AOwner);
  void UpdateButtons() override;
  void CreateButtons() override;
  // The buttons in tool bar order, separators included (tests).
  TToolButton_Bar* Buttons[13] = {};
};

// ON/OFF lists share their buttons: remove, then the two that add to the
// ON and to the OFF list.
class TGrid_ConditionTree_List : public TGrid_ConditionTree {
public:
  void UpdateButtons() override;
  TToolButton_Bar* RemoveButton = nullptr;
  TToolButton_Bar* OnButton = nullptr;
  TToolButton_Bar* OffButton = nullptr;

protected:
  explicit TGrid_ConditionTree_List(TComponent* AOwner) : TGrid_ConditionTree(AOwner) {}
};

class TGrid_ConditionTree_Languages : public TGrid_ConditionTree_List {
public:
  explicit TGrid_ConditionTree_Languages(TComponent* AOwner);
  void CreateButtons() override;
};

class TGrid_ConditionTree_OsVersion : public TGrid_ConditionTree_List {
public:
  explicit TGrid_ConditionTree_OsVersion(TComponent* AOwner);
  void CreateButtons() override;
};

class TGrid_ConditionTree_Other_TopLine : public TGrid_ConditionTree_Other {
public:
  explicit TGrid_ConditionTree_Other_TopLine(TComponent* AOwner);
};

class TGrid_ConditionTree_OsVersion_TopLine : public TGrid_ConditionTree_OsVersion {
public:
  explicit TGrid_ConditionTree_OsVersion_TopLine(TComponent* AOwner);
};

// The operations mask of the tree (a condition tree's inner tree or the
// condition tree itself); 0 for anything else.
uint32_t GetConditionTreeOps(TControl* Tree);
// The condition tree a control is or belongs to (null: none).
TGrid_ConditionTree* ConditionTreeOf(TControl* Control);

// The language and OS-version converters of the list kinds. A code or tag
// the tables do not know stays as it is both ways, so that a list never
// loses an entry it cannot name.
Str LanguageCaptionOfCode(const Str& Code);
Str LanguageCodeOfCaption(const Str& Caption);
Str OsCaptionOfTag(const Str& Tag);
Str OsTagOfCaption(const Str& Caption);

// Puts the classes into the grid engine's table, registers the condition
// tree's load and store routines, and supplies the services the item
// panels' Conditions pages and the popup menus call.
void RegisterConditionTreeClasses();
