// The help navigator: a top-most tool window with the topics of the help
// tabs ("Arguments"), the list of named chapters ("Chapters") and a word
// search ("Search"). Chosen chapters open in the second help window.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/UZUD_181_HelpStore.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/TreeNT.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"

class TForm_HelpFind : public TForm {
public:
  explicit TForm_HelpFind(TComponent* AOwner);
  ~TForm_HelpFind() override;

  void ShowPage(const char* Name);
  const char* PageName() const;
  void FillChapters();
  void FillArguments();
  void Find();
  void GoArguments();
  void GoChapters();
  void GoResults();
  // Chooses the line of a chapter key; false when it is not listed.
  bool ChooseChapter(const std::string& Key);
  // The chapter key of the chosen topic.
  std::string ArgumentKey;

  TTabControl* PageTabs;
  TPanel *Pnl_Arguments, *PnlChapters, *PnlMain;
  TTabControl* ArgumentTabs;
  TTreeNT* Tree_Arguments;
  TPopupMenu* PU_HlpArgumentsTree;
  TButton *BtnGoArguments, *BtnClose;
  TListBox* LB_Chapters;
  TButton *BtnGo_Chapters, *BtnClose_Chapters;
  TEdit* EWords;
  TButton* BtnFind;
  TListBox* LB_Results;
  TLabel* LblArguments;
  TButton *BtnOk, *BtnClose_Search;

private:
  void Layout();
  void ArgumentChosen(TTreeNTNode* Node);
  TTreeBinding FArgumentsBinding;
  std::vector<std::string> FChapterKeys, FResultKeys;
};

extern TForm_HelpFind* Form_HelpFind;

// Opens the navigator: no key: "Search"; ".": "Arguments"; else
// "Chapters" with that chapter chosen.
void ShowHelpNavigator(const std::string& Key);
