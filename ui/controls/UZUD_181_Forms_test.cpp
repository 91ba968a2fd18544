// The project model's four small dialogs driven by keys and clicks on
// shown forms, and the text export and import through the real forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_ImportTextMixRep.h"
#include "ui/controls/UZUD_181_ListLangs.h"
#include "ui/controls/UZUD_181_ListLangsOneSelect.h"
#include "ui/controls/UZUD_181_VarDelimiters.h"
#include "ui/controls/UZUD_181_ProjectTestUtil.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// A project in English (its neutral texts), Italian and German, with a
// catalogue of the three; the hosts bound to the window layer.
class FormsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectTest::OpenProjectWorld();
    TMFldStream& Cat = *Info_LangCatalogue.Stream;
    // The order matters: the tests below address list rows by index, with English at 0, Italiano
    // at 1 and Deutsch at 2 when the whole catalogue is shown.
    for (auto [Name, Code] : {std::pair{"English", "en"}, {"Italiano", "it"}, {"Deutsch", "de"}}) {
      const int32_t R = Cat.AppendRecord(nullptr);
      Cat.SetString(0, R, Str(Name));
      Cat.SetString(1, R, Str(Code));
    }
    PrjGlobalText = Str("DefaultLanguage=English\r\n");
    // Keys without a ^ suffix hold the texts of the default language, English. The export
    // therefore lists three languages, though just two codes appear here.
    PrjInfoText = Str("[DEFAULT]\r\nTitle=Welcome\r\nTitle^it=Benvenuto\r\nTitle^de=Willkommen\r\n"
                      "[DLG_EXIT]\r\nText=Quit?\r\nText^it=Uscire?\r\nText^de=Beenden?\r\n");
    // This is the pair in use for the delimiter tests, which expect entering it again to count as
    // no change.
    VarOpenDelimiter = Str("\xAB");
    VarCloseDelimiter = Str("\xBB");
    BindProjectHosts();
    ControlServices.ShowHelpContext = [this](int32_t C) { Helps.push_back(C); };
  }
  // The forms go first, while the project world they were filled from still exists. Pump then
  // handles the messages left over from freeing them.
  void TearDown() override {
    FreeLangsListForm();
    FreeLangsListOneSelect();
    FreeVarDelimitersForm();
    Pump();
    ProjectTest::CloseProjectWorld();
  }
  // The centre of a list item, in the list's client coordinates.
  static POINT ItemPoint(TListBox* L, int32_t Index) {
    const RECT R = L->ItemRect(Index);
    return {(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  // Keys carries the mouse message's key flags. A plain click leaves just the clicked row
  // selected, while MK_CONTROL toggles that row and keeps the others.
  static void ClickItem(TListBox* L, int32_t Index, WPARAM Keys = 0) {
    const POINT P = ItemPoint(L, Index);
    Click(L, P.x, P.y, Keys);
  }
  TWatchdog Dog;
  std::vector<int32_t> Helps;
};

Str TextPath(const char* Name) {
  return Str((std::string(ZUD_BINARY_DIR) + "/ui/controls/" + Name).c_str());
}

} // namespace

// ---- Language lists ----

TEST_F(FormsTest, LanguageListByKeysAndClicks) {
  struct TCase {
    const char* Name;
    std::function<void(TFormLangsList*)> Act;
    bool Ok;
    const char* Codes; // CR LF list of the chosen codes
  };
  // The list is given Italian at row 0 and German at row 1, and it opens with both selected. That
  // is why Enter alone returns both, and Ctrl+click on row 0 leaves German.
  const TCase Cases[] = {
      {"Enter keeps all", [](TFormLangsList* F) { Key(VK_RETURN, 0, F->LBLangsList); }, true,
       "it\r\nde\r\n"},
      {"Esc", [](TFormLangsList* F) { Key(VK_ESCAPE, 0, F->LBLangsList); }, false, ""},
      {"click one, Enter",
       [](TFormLangsList* F) {
         ClickItem(F->LBLangsList, 1);
         Key(VK_RETURN, 0, F->LBLangsList);
       },
       true, "de"},
      {"Ctrl+click takes one out, Ok button",
       [](TFormLangsList* F) {
         ClickItem(F->LBLangsList, 0, MK_CONTROL);
         Click(F->BtnOk, 10, 10);
       },
       true, "de\r\n"},
      {"double click is Ok",
       [](TFormLangsList* F) {
         const POINT P = ItemPoint(F->LBLangsList, 0);
         DoubleClick(F->LBLangsList, P.x, P.y);
       },
       true, "it"},
      {"Cancel button", [](TFormLangsList* F) { Click(F->BtnCancel, 10, 10); }, false, ""},
      {"F1 asks for help and leaves the list open",
       [](TFormLangsList* F) {
         // Help must not close the list, so the case ends it with Esc and expects a refusal. This
         // case has to stay last, because the check of Helps after the loop sees what the last
         // round recorded.
         Key(VK_F1, 0, F->LBLangsList);
         EXPECT_TRUE(F->Visible());
         Key(VK_ESCAPE, 0, F->LBLangsList);
       },
       false, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Helps.clear();
    Str Chosen;
    // The script is set up before the call because SelectLanguages does not return until the list
    // is closed. The step gives false until the form is visible, so the action meets a shown form.
    TIdleScript Script({[&] {
      TFormLangsList* F = FormLangsList.Get();
      if (!F || !F->Visible()) return false;
      C.Act(F);
      return true;
    }});
    const bool Ok = ImportExportHost.SelectLanguages(Str("Export text"), Str("Pick|nsome."),
                                                     Str("Italiano\x02it\r\nDeutsch\x02"
                                                         "de"),
                                                     Chosen);
    EXPECT_EQ(Ok, C.Ok);
    if (!Ok) continue;
    std::string Want;
    // Turns the short codes into the full answer. For "it\r\nde\r\n" the first round takes "it"
    // and leaves "de\r\n", the second takes "de" and leaves nothing, giving two name and code
    // items joined by one CR LF. A CR LF at the end of Codes thus makes no difference.
    for (std::string Codes = C.Codes; !Codes.empty();) {
      const size_t P = Codes.find("\r\n");
      const std::string Code = Codes.substr(0, P);
      if (!Want.empty()) Want += "\r\n";
      Want += (Code == "it" ? "Italiano\x02" : "Deutsch\x02") + Code;
      Codes = P == std::string::npos ? "" : Codes.substr(P + 2);
    }
    EXPECT_EQ(S(Chosen), Want);
  }
  EXPECT_EQ(Helps, std::vector<int32_t>{6});
  EXPECT_FALSE(FormLangsList) << "freed after use";
}

TEST_F(FormsTest, LanguageListLayoutAndDefaultMarkIsDisplayOnly) {
  TFormLangsList* F = CreateLangsListForm(true);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(CreateLangsListForm(true), nullptr) << "one at a time";
  EXPECT_EQ(F->ClientWidth(), 234);
  EXPECT_EQ(F->ClientHeight(), 226);
  F->SetCaptionAndMessage(Str("Languages"), Str("Line one|nline two"), 6);
  // The message takes 180 - 94 = 86 pixels from the list panel. An empty message hides its box and
  // gives them back.
  EXPECT_EQ(F->PnlList->Height(), 94);
  EXPECT_TRUE(F->PBMessage->Visible());
  F->SetCaptionAndMessage(Str("Languages"), Str(), 6);
  EXPECT_EQ(F->PnlList->Height(), 180);
  EXPECT_FALSE(F->PBMessage->Visible());

  // The catalogue with Italian marked as the default; German chosen.
  auto Chosen = std::make_unique<TMFldStream>();
  // Desc is field 0 and Code field 1, the same order as in the catalogue. Only the code is filled
  // in below, in capitals, so the match must work by code and without regard to case.
  Chosen->AddField(Str("Desc"), ftString);
  Chosen->AddField(Str("Code"), ftString);
  Chosen->SetString(1, Chosen->AppendRecord(nullptr), Str("DE"));
  F->FillFromStreams(*Info_LangCatalogue.Stream, Chosen.get(), Str("it"));
  Str Name, Code;
  F->EntryColumns(1, Name, Code);
  EXPECT_EQ(S(Name), "Italiano (Default)");
  EXPECT_EQ(S(Code), "it");
  // German is selected through the DE record and Italian because it is the default. Both come back
  // in list order, and the items carry the plain name without the "(Default)" that the row shows.
  EXPECT_EQ(S(F->GetSelectedCodes()), "it\r\nde");
  EXPECT_EQ(S(F->GetSelectedItems()), "Italiano\x02it\r\nDeutsch\x02"
                                      "de");
  auto Store = std::make_unique<TMFldStream>();
  // The stream is empty, without even fields, so StoreSelection has to add Desc and Code itself
  // before it writes the two rows.
  F->StoreSelection(*Store);
  ASSERT_EQ(Store->RowCount(), 2);
  EXPECT_EQ(S(Store->FieldName(0)), "Desc");
  EXPECT_EQ(S(Store->GetString(0, 0)), "Italiano");
  EXPECT_EQ(S(Store->GetString(1, 1)), "de");
  // Selecting by codes replaces the earlier selection: Italian and German are no longer in the
  // answer.
  F->SelectByCodes(Str("en"));
  EXPECT_EQ(S(F->GetSelectedCodes()), "en");
  F->SelectItem(Str("Deutsch\x02"
                    "de"));
  EXPECT_EQ(F->LBLangsList->ItemIndex(), 2);
  F->Show();
  Pump();
  F->SetCaptionAndMessage(Str("Export text"),
                          Str("The current project contains text for all the languages listed "
                              "above.|n|nYou can select the languages you want to export."),
                          6);
  F->SelectAll();
  EXPECT_TRUE(Screenshot(F, "ui2_langs_list"));
  FreeLangsListForm();
  EXPECT_FALSE(FormLangsList);
}

TEST_F(FormsTest, OneLanguageListPicksByKeysAndClicks) {
  struct TCase {
    const char* Name;
    std::function<void(TFormLangsListOneSelect*)> Act;
    bool Ok;
    const char* Item;
  };
  // The call passes the English item as the marked one, so Enter without a click returns it. Esc
  // must leave the answer empty.
  const TCase Cases[] = {
      {"marked item, Enter", [](TFormLangsListOneSelect* F) { Key(VK_RETURN, 0, F->LBLangsList); },
       true,
       "English\x02"
       "en"},
      {"click, Enter",
       [](TFormLangsListOneSelect* F) {
         // Just the height is taken from the row. The x of 20 lies inside the row, and the row
         // index follows the catalogue.
         const RECT R = F->LBLangsList->ItemRect(2);
         Click(F->LBLangsList, 20, (R.top + R.bottom) / 2);
         Key(VK_RETURN, 0, F->LBLangsList);
       },
       true,
       "Deutsch\x02"
       "de"},
      {"double click",
       [](TFormLangsListOneSelect* F) {
         const RECT R = F->LBLangsList->ItemRect(1);
         DoubleClick(F->LBLangsList, 20, (R.top + R.bottom) / 2);
       },
       true, "Italiano\x02it"},
      {"Esc", [](TFormLangsListOneSelect* F) { Key(VK_ESCAPE, 0, F->LBLangsList); }, false, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Str Item;
    TIdleScript Script({[&] {
      TFormLangsListOneSelect* F = FormLangsListOneSelect.Get();
      if (!F || !F->Visible()) return false;
      EXPECT_EQ(F->PnlList->Height(), 180);
      C.Act(F);
      return true;
    }});
    EXPECT_EQ(ImportExportHost.SelectOneLanguage(Str("Import text"), Str(),
                                                 Str("English\x02"
                                                     "en"),
                                                 Item),
              C.Ok);
    EXPECT_EQ(S(Item), C.Item);
  }
  // An empty list gives nothing even on Ok.
  Info_LangCatalogue.Stream->Clear();
  Str Item;
  // With no rows, Enter still closes the form, but there is no item to return, so the call must
  // answer false.
  TIdleScript Script({[&] {
    TFormLangsListOneSelect* F = FormLangsListOneSelect.Get();
    if (!F || !F->Visible()) return false;
    Key(VK_RETURN, 0, F->LBLangsList);
    return true;
  }});
  EXPECT_FALSE(ImportExportHost.SelectOneLanguage(Str("Import text"), Str(), Str(), Item));
  TFormLangsListOneSelect* F = CreateLangsListOneSelect();
  ASSERT_NE(F, nullptr);
  TMFldStream& Cat = *Info_LangCatalogue.Stream;
  // Catalogue names are ANSI (code page 1252) texts.
  for (auto [Name, Code] :
       {std::pair{"English", "en"}, {"Italiano", "it"}, {"Fran\347ais", "fr"}}) {
    const int32_t R = Cat.AppendRecord(nullptr);
    Cat.SetString(0, R, Str(Name));
    Cat.SetString(1, R, Str(Code));
  }
  F->FillFromStream(Cat, false, Str("Languages list"));
  F->SelectItem(Str("Italiano\x02it"));
  F->Show();
  Pump();
  EXPECT_TRUE(Screenshot(F, "ui2_langs_one"));
}

// ---- Text importing mode ----

TEST_F(FormsTest, ImportModeByFlagsKeysAndClicks) {
  struct TCase {
    // In these cases the low bits disable buttons and the bits from 0x100 up choose the checked
    // one. 0x201 disables the first and checks the second; 0x404 disables and checks the third,
    // which still counts on Ok. With 0 the first is checked.
    int32_t Flags;
    bool Enabled[3];
    bool Checked[3];
    std::function<void(TFormImportTextMixRpl*)> Act;
    bool Ok;
    // The first, second and third button give 6, 4 and 0. A refused dialog also has 0 here, but
    // the mode is compared only after Ok.
    int32_t Mode;
  };
  auto Enter = [](TFormImportTextMixRpl* F) { Key(VK_RETURN, 0, F->BtnOk); };
  const TCase Cases[] = {
      {0, {true, true, true}, {true, false, false}, Enter, true, 6},
      {0x201, {false, true, true}, {false, true, false}, Enter, true, 4},
      {0x404, {true, true, false}, {false, false, true}, Enter, true, 0},
      {0x100,
       {true, true, true},
       {true, false, false},
       [](TFormImportTextMixRpl* F) { Key(VK_ESCAPE, 0, F->BtnOk); },
       false,
       0},
      {0x100,
       {true, true, true},
       {true, false, false},
       [](TFormImportTextMixRpl* F) {
         Click(F->RB_DST_NOTBLANK, 6, 6);
         Click(F->BtnOk, 10, 10);
       },
       true,
       0},
      {0x100,
       {true, true, true},
       {true, false, false},
       [](TFormImportTextMixRpl* F) { Click(F->BtnCancel, 10, 10); },
       false,
       0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Flags);
    TIdleScript Script({[&] {
      TFormImportTextMixRpl* F = FormImportTextMixRpl.Get();
      if (!F || !F->Visible()) return false;
      TRadioButton* B[3] = {F->RB_ALL, F->RB_SRC_NOTBLANK, F->RB_DST_NOTBLANK};
      for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(B[I]->Enabled(), C.Enabled[I]) << I;
        EXPECT_EQ(B[I]->Checked(), C.Checked[I]) << I;
      }
      C.Act(F);
      return true;
    }});
    // Starts at -1 because 0 is a real answer: an Ok that left the mode unset would otherwise pass
    // for the third button.
    int32_t Mode = -1;
    EXPECT_EQ(ImportExportHost.AskTextImportMode(C.Flags, Mode), C.Ok);
    if (C.Ok) {
      EXPECT_EQ(Mode, C.Mode);
    }
  }
  TFormImportTextMixRpl* F = FormImportTextMixRpl.Get();
  ASSERT_NE(F, nullptr) << "kept for the next import";
  EXPECT_EQ(F->ClientWidth(), 218);
  EXPECT_EQ(F->ClientHeight(), 210);
  F->Show();
  Pump();
  EXPECT_TRUE(Screenshot(F, "ui2_import_mode"));
  // The form outlives the test, so it is hidden again. Left visible, it would satisfy the
  // visibility test of a later script before its dialog was opened.
  F->Hide();
}

// ---- Variable delimiters ----

TEST_F(FormsTest, DelimitersAcceptedRefusedAndUnchanged) {
  struct TCase {
    const char* Open;
    const char* Close;
    const char* Message; // empty: closes without a message
    // 0 is not a dialog result but marks a refused pair: a message must appear, the form must stay
    // open, and the run then ends through Esc with mrCancel.
    int32_t Result;
  };
  const TCase Cases[] = {
      {"<%", "%>", "", mrOk},
      {"\xAB", "\xBB", "", mrCancel}, // the pair in use: nothing to change
      {"", "x", "The variable delimiters|ncan not be empty!", 0},
      {"#", "#", "The left and right variable delimiters|nmust be different!", 0},
      {"[", "]",
       "The specified delimiters contain bad characters!|nThey can't contain the following "
       "characters:|n|:/\\[];?^ ",
       0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Open);
    TScriptService Service;
    std::string Said;
    // The message is announced only for a refused pair. The handler copies the text so that it can
    // be compared after the dialog has closed.
    if (C.Result == 0)
      Service.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
        Said = S(Text);
        return mrOk;
      });
    TFormVarDelimiters* F = CreateVarDelimitersForm();
    ASSERT_NE(F, nullptr);
    F->SetOpenDelimiter(Str(C.Open));
    F->SetCloseDelimiter(Str(C.Close));
    // The second step runs for accepted pairs too, when the form is already closed. It then does
    // nothing, and F is still valid because the form is freed at the end of the round.
    TIdleScript Script({[&] {
                          if (!F->Visible()) return false;
                          Key(VK_RETURN, 0, F->EOpen);
                          return true;
                        },
                        [&] {
                          // A refused pair keeps the dialog open; Esc ends it.
                          if (C.Result == 0) {
                            EXPECT_TRUE(F->Visible());
                            Key(VK_ESCAPE, 0, F->EOpen);
                          }
                          return true;
                        }});
    EXPECT_EQ(F->Execute(), C.Result == 0 ? mrCancel : C.Result);
    if (C.Result == 0) {
      // The cases write line breaks as |n, so the expected text is expanded before it is compared
      // with the one shown.
      EXPECT_EQ(Said, ExpandMessageText(Str(C.Message)).View());
    }
    FreeVarDelimitersForm();
  }
}

TEST_F(FormsTest, EveryBadDelimiterCharacterIsRefused) {
  std::string Bad = "|:/\\[];?^ ";
  // Ten printable characters and the codes 1 to 13 make 23 attempts. Code 0 cannot be tried, as it
  // would end the C string.
  for (char C = 1; C <= 13; ++C) Bad += C;
  TScriptService Service;
  int32_t Refusals = 0;
  // Each attempt brings up one message, so one answer is queued per character.
  for (size_t I = 0; I < Bad.size(); ++I)
    Service.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(S(Text).find("bad characters"), std::string::npos);
      ++Refusals;
      return mrOk;
    });
  TFormVarDelimiters* F = CreateVarDelimitersForm();
  ASSERT_NE(F, nullptr);
  std::vector<std::function<bool()>> Steps;
  for (size_t I = 0; I < Bad.size(); ++I)
    Steps.push_back([&, I] {
      if (!F->Visible()) return false;
      // In the left edit or in the right one, alone or among good ones.
      const std::string Mixed = std::string("<") + Bad[I];
      // Odd indexes test the left edit and even ones the right: index 0 gives "<" and "<|", index
      // 1 gives "<:" and ">". The two sides differ each time, so the refusal can come only from
      // the bad character.
      F->SetOpenDelimiter(Str(I % 2 ? Mixed.c_str() : "<"));
      F->SetCloseDelimiter(Str(I % 2 ? ">" : Mixed.c_str()));
      Key(VK_RETURN, 0, F->EClose);
      EXPECT_TRUE(F->Visible()) << int(Bad[I]);
      return true;
    });
  // Default puts the pair in use back: Ok then closes with nothing to change.
  Steps.push_back([&] {
    Click(F->BtnDefault, 10, 10);
    EXPECT_EQ(S(F->GetOpenDelimiter()), "\xAB");
    EXPECT_EQ(S(F->GetCloseDelimiter()), "\xBB");
    Click(F->BtnOk, 10, 10);
    return true;
  });
  TIdleScript Script(Steps);
  EXPECT_EQ(F->Execute(), mrCancel);
  // The count shows that every character was refused with a message, not merely that the form
  // stayed open.
  EXPECT_EQ(Refusals, int32_t(Bad.size()));
  F->SetOpenDelimiter(Str("<%"));
  F->SetCloseDelimiter(Str("%>"));
  F->Show();
  Pump();
  EXPECT_EQ(F->ClientWidth(), 236);
  EXPECT_TRUE(Screenshot(F, "ui2_var_delimiters"));
}

// ---- Nested use ----

TEST_F(FormsTest, DialogsAreNotReenteredAndEndWithTheProgram) {
  // While the list is open, a second request is refused at once.
  bool Inner = true;
  TIdleScript Script({[&] {
    TFormLangsList* F = FormLangsList.Get();
    if (!F || !F->Visible()) return false;
    Str Again;
    Inner = ImportExportHost.SelectLanguages(Str("Again"), Str(),
                                             Str("Deutsch\x02"
                                                 "de"),
                                             Again);
    int32_t Mode;
    // The refused request must neither replace nor free the list that is still open.
    EXPECT_TRUE(FormLangsList.Get() == F);
    // The program ends meanwhile: every dialog gives Cancel.
    PostQuitMessage(0);
    // Pump takes the quit message, which marks the application as terminated. From here on a
    // dialog ends at once, so no step is needed to answer the import mode.
    Pump();
    EXPECT_FALSE(ImportExportHost.AskTextImportMode(0, Mode));
    return true;
  }});
  Str Chosen;
  // The step never closes the list. The call returns because the application has been terminated,
  // and that counts as Cancel.
  EXPECT_FALSE(
      ImportExportHost.SelectLanguages(Str("Export"), Str(), Str("Italiano\x02it"), Chosen));
  // Inner began as true, so false shows that the step ran and the second request was turned down.
  EXPECT_FALSE(Inner);
  EXPECT_TRUE(Application->Terminated());
  TFormVarDelimiters* F = CreateVarDelimitersForm();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->Execute(), mrCancel);
  // The application object is shared by the tests in this process. Left terminated, it would make
  // the dialogs of later tests end with Cancel.
  Application->ClearTerminated();
}

// ---- Text export and import through the forms ----

TEST_F(FormsTest, ExportedAndImportedTextsHoldTheChosenLanguages) {
  TScriptService Service;
  // Export: Italian taken out of English, Italian and German.
  TIdleScript Export({[&] {
    TFormLangsList* F = FormLangsList.Get();
    if (!F || !F->Visible()) return false;
    EXPECT_EQ(F->LBLangsList->Items().Count(), 3);
    EXPECT_EQ(F->LBLangsList->SelCount(), 3);
    for (int32_t I = 0; I < 3; ++I) {
      Str Name, Code;
      F->EntryColumns(I, Name, Code);
      // The row is found by its code, so the test does not depend on the order of the list. All
      // three start selected, so Ctrl+click takes Italian out.
      if (Code == "it") ClickItem(F->LBLangsList, I, MK_CONTROL);
    }
    Key(VK_RETURN, 0, F->LBLangsList);
    return true;
  }});
  const Str Path = TextPath("ui2_forms_export.rtq");
  std::vector<std::string> Saved;
  ControlServices.SaveImpExpTextFolder = [&](const Str& F) { Saved.push_back(S(F)); };
  ASSERT_TRUE(WriteExportedTextFile(Path, nullptr, Str(), nullptr));
  // The file's folder is the last text folder, kept as a preference and
  // where the next text dialog starts.
  Str Folder;
  GetFolderPart(Path, Folder);
  EXPECT_EQ(S(ControlServices.LastTextFolder), S(Folder));
  EXPECT_EQ(Saved, std::vector<std::string>{S(Folder)});
  Str Start;
  ImportExportHost.GetImpExpTextFolder(Start);
  EXPECT_EQ(S(Start), S(Folder));
  Str Written;
  ReadTextFile(Path, Written);
  std::vector<TTextLanguage> Langs;
  Str Label;
  GetDefaultLanguageLabel(Label);
  GetTextLanguages(Written, Label, 0, Langs);
  std::vector<std::string> Codes;
  for (const TTextLanguage& L : Langs) Codes.push_back(S(L.Code));
  // Sorted so that the order of the languages in the file does not matter. The empty code stands
  // for the default language and sorts first.
  std::sort(Codes.begin(), Codes.end());
  EXPECT_EQ(Codes, (std::vector<std::string>{"", "de"}));
  EXPECT_EQ(S(ReadIniKey(Written, Str("DEFAULT"), Str("Title^de"))), "Willkommen");
  EXPECT_TRUE(ReadIniKey(Written, Str("DEFAULT"), Str("Title^it")).Empty());

  // Import into a project without texts: of the file's English and
  // German, only German is taken.
  PrjInfoText = Str();
  Service.ExpectMessageDialog("Importing Text",
                              [](const Str&, const std::vector<Str>&) { return mrYes; });
  // No step for the import mode is needed, since the default language is taken out of the
  // selection and German alone is imported.
  TIdleScript Import({[&] {
    TFormLangsList* F = FormLangsList.Get();
    if (!F || !F->Visible()) return false;
    for (int32_t I = 0; I < F->LBLangsList->Items().Count(); ++I) {
      Str Name, Code;
      F->EntryColumns(I, Name, Code);
      // Takes out each row but German. The row of the default language goes too, which is why the
      // plain Title must stay empty afterwards.
      if (Code != "de") ClickItem(F->LBLangsList, I, MK_CONTROL);
    }
    Click(F->BtnOk, 10, 10);
    return true;
  }});
  ASSERT_TRUE(ConfirmImportTextFile(Path));
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title^de"))), "Willkommen");
  EXPECT_TRUE(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title")).Empty());
  EXPECT_TRUE(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title^it")).Empty());
  DeleteFileA(Path.c_str());
}

// Importing the project's own default language asks how to merge.
TEST_F(FormsTest, ImportOfTheDefaultLanguageAsksTheMode) {
  Str Text;
  TIdleScript Export({[&] {
    TFormLangsList* F = FormLangsList.Get();
    if (!F || !F->Visible()) return false;
    Key(VK_RETURN, 0, F->LBLangsList);
    return true;
  }});
  ASSERT_TRUE(ExportProjectText(Text));
  // The project now has a title but no DLG_EXIT text, so the import meets one filled and one blank
  // key.
  PrjInfoText = Str("[DEFAULT]\r\nTitle=Old\r\n");
  // The steps follow the order of the forms: the languages are chosen first, and the mode is asked
  // because the default language is among them.
  TIdleScript Import({[&] {
                        TFormLangsList* F = FormLangsList.Get();
                        if (!F || !F->Visible()) return false;
                        Key(VK_RETURN, 0, F->LBLangsList);
                        return true;
                      },
                      [&] {
                        TFormImportTextMixRpl* F = FormImportTextMixRpl.Get();
                        if (!F || !F->Visible()) return false;
                        Click(F->RB_DST_NOTBLANK, 6, 6);
                        Key(VK_RETURN, 0, F->BtnOk);
                        return true;
                      }});
  ASSERT_TRUE(ImportProjectText(Text, itgAll, true));
  // Shows that both steps ran, and so that the mode form did appear. The result of the import
  // alone would not prove it.
  EXPECT_TRUE(Import.Finished());
  // Only blanks were filled: the existing title stays.
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title"))), "Old");
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, Str("DLG_EXIT"), Str("Text"))), "Quit?");
}
