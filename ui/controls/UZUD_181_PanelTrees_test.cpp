// The folder, sub-extension and language-map trees: their stored formats,
// the operations with their duplicate and name checks as tables, the
// acting node found again by its names after a dialog that rebuilt the
// tree, the popup menu acting on the right-clicked node, and the imports
// from a project the project model saved and from damaged files.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListLangsOneSelect.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// The text is copied out of the Str, so the result stays valid after V is gone and compares with
// plain literals in the checks.
std::string S(const Str& V) {
  return std::string(V.View());
}

// The captions depth first, a child's after two blanks.
std::string Shape(TTreeNT* T) {
  // GetNext walks the nodes depth first, so the order of the captions shows the order of the
  // entries as well. Any node with a parent gets the same two blanks, which is enough for trees of
  // two levels: hlp with gid and fts, then doc, reads "hlp|  gid|  fts|doc".
  std::string R;
  for (TTreeNTNode* N = T->Items()->GetFirstNode(); N; N = N->GetNext()) {
    if (!R.empty()) R += "|";
    if (N->Parent()) R += "  ";
    R += S(N->Text());
  }
  return R;
}

// Finds a node by its exact caption, case included; with Sub it looks among the children of Top.
// The result is null when nothing matches. The pointer is good only until the tree is rebuilt, so
// look the node up again after each load.
TTreeNTNode* NodeOf(TTreeNT* T, const char* Top, const char* Sub = nullptr) {
  for (TTreeNTNode* N = T->Items()->GetFirstNode(); N; N = N->GetNextSibling())
    if (S(N->Text()) == Top) {
      if (!Sub) return N;
      for (TTreeNTNode* C = N->GetFirstChild(); C; C = C->GetNextSibling())
        if (S(C->Text()) == Sub) return C;
    }
  return nullptr;
}

// The order counts: the records are appended to the catalogue in this order, and
// LanguageListsNeverOfferCodesAlreadyMapped compares the offered codes in sequence.
const char* const Languages[][2] = {{"English", "en"},
                                    {"Italiano", "it"},
                                    {"Deutsch", "de"},
                                    {"Francais", "fr"},
                                    {"Espanol", "es"}};

// Gives each test its own tables, services, project text and shown form. The helpers put a value
// into the project text first and then load it through a cell binding, so the tests pass through
// the grid's load and store routines and not only through the tree's own methods.
class PanelTreesTest : public ::testing::Test {
protected:
  // The order matters. The services are reset before RegisterPanelTreeClasses, which chains itself
  // before the handlers it finds installed; a later reset would undo that. The language catalogue
  // is filled only after the init calls, because its stream is dereferenced here.
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
    InitUZUD_181_Const();
    // Whatever port the tables ask for they get null: these tests place single panels and have no
    // grid behind the tables.
    CreateProjectItemTables([](const char*) -> TGridPort* { return nullptr; });
    InitGridsGlobal();
    RegisterPanelTreeClasses();
    // The callback holds this and writes to the fixture's flag, so the host is reset in TearDown
    // before the fixture goes away.
    ProjectHost.SetModified = [this](bool M) { Modified = M; };
    TMFldStream& C = *Info_LangCatalogue.Stream;
    const int32_t Desc = C.FieldIndexByName(Str("Desc")), Code = C.FieldIndexByName(Str("Code"));
    for (const auto& L : Languages) {
      const int32_t R = C.AppendRecord(nullptr);
      C.SetString(Desc, R, Str(L[0]));
      C.SetString(Code, R, Str(L[1]));
    }
    // Keep belongs to neither kind of tree. Tests read it back after a store or an import to see
    // that only the tree's own section was replaced.
    PrjGlobalText = Str("[GLOBAL]\r\nKeep=1\r\n");
    Form = new TForm(Application);
    Form->SetBounds(30, 30, 360, 320);
    Form->Show();
    Pump();
  }
  // The idle handler goes first, so that no leftover step runs against a form being freed. The
  // form goes next, with a pump to work off pending messages while the tables its controls use
  // still exist; only then are the tables and constants released.
  void TearDown() override {
    Application->OnIdle = nullptr;
    FreeComponent(Form);
    Pump();
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetProjectHost();
    ControlServicesTest::ResetWithStandIns();
    PrjGlobalText = Str();
  }

  // Makes a panel of class T owned by the form, so one a test does not free itself goes with the
  // form. Tag carries the address of B, not a copy: it is the link from the panel to its load and
  // store routines, which is why FieldRefresh needs no more than the panel.
  template <class T> T* Place(TCellKeyBinding& B) {
    auto* P = new T(Form);
    P->SetParent(Form);
    P->SetBounds(10, 10, 320, 260);
    P->Show();
    P->Tag = reinterpret_cast<intptr_t>(&B);
    Pump();
    return P;
  }

  // The sub-extensions cell as the settings page binds it.
  TGrid_SubExtensionsTree* SubExtensions(const char* Text) {
    // The value has to be in the project text before FieldRefresh, which loads the panel from
    // there. It is written encoded because the text spans several lines while an INI key has one.
    WriteIniKeyEncoded(PrjGlobalText, Str("UNINSTALLCMD"), Str("SUBEXTS"), Str(Text));
    SubBinding.OnLoad = TGridLoadRoutine::LoadSubExtensions;
    SubBinding.OnStore = TGridStoreRoutine::StoreSubExtensions;
    // The binding keeps pointers to the section and key names, so they must be fixture members and
    // not temporaries.
    SubBinding.SectionRef = &Section;
    SubBinding.KeyRef = &Key;
    auto* P = Place<TGrid_SubExtensionsTree>(SubBinding);
    FieldRefresh(P);
    // Loading can pass through the store path too; from here on the flag tells only of what the
    // test itself does.
    Modified = false;
    return P;
  }
  // Reads the project text and not the tree, so a check on it fails when an operation changed the
  // nodes but did not store them.
  static std::string StoredSubExts() {
    return S(ReadIniKey(PrjGlobalText, Str("UNINSTALLCMD"), Str("SUBEXTS")));
  }

  TGrid_LanguageMapTree* LanguageMap(const char* Body) {
    // Here the value is the whole body of a section and not one key, so this binding gets a
    // SectionRef but no KeyRef.
    WriteGlobalSection(Str("LANGMAPINST"), Str(Body));
    MapBinding.OnLoad = TGridLoadRoutine::LoadLanguageMap;
    MapBinding.OnStore = TGridStoreRoutine::StoreLanguageMap;
    MapBinding.SectionRef = &MapSection;
    auto* P = Place<TGrid_LanguageMapTree_Install>(MapBinding);
    FieldRefresh(P);
    Modified = false;
    return P;
  }

  // Answers the language list with Code (null: Cancel), recording the
  // codes it offered.
  std::function<bool()> PickLanguage(const char* Code, std::vector<std::string>* Offered) {
    // The returned step runs while the list's modal loop is idle. It answers false as long as the
    // list is not up, which leaves it to be tried again, and true once it has pressed a button. It
    // keeps only the pointers Code and Offered, so what they point to must outlive the script.
    return [Code, Offered] {
      TFormLangsListOneSelect* F = FormLangsListOneSelect.Get();
      if (!F || !F->Visible()) return false;
      EXPECT_EQ(S(F->Caption()), "Get language");
      TStrings& Items = F->LBLangsList->Items();
      for (int32_t I = 0; I < Items.Count(); ++I) {
        const std::string E = S(Items[I]);
        // The code follows a \x02 mark in the list entry. Without the mark find gives npos, npos +
        // 1 wraps to 0 and the whole entry counts as the code.
        const std::string C = E.substr(E.find('\x02') + 1);
        if (Offered) Offered->push_back(C);
        // A code that is not in the list leaves the selection as it was, and Ok is pressed all the
        // same; the mistake then shows in the stored map.
        if (Code && C == Code) F->LBLangsList->SetItemIndex(I);
      }
      (Code ? F->BtnOk : F->BtnCancel)->Click();
      return true;
    };
  }

  // The operations open modal loops. If no step or scripted answer closes one, the test would wait
  // forever; the watchdog puts a limit on that.
  TWatchdog Dog{30000};
  TForm* Form = nullptr;
  bool Modified = false;
  // Declared before the bindings that point at them, so they are destroyed after those bindings.
  const Str Section{"UNINSTALLCMD"}, Key{"SUBEXTS"}, MapSection{"LANGMAPINST"};
  TCellKeyBinding SubBinding, MapBinding;
};

// ---- The grid's kinds ----

TEST_F(PanelTreesTest, GridKindsMakeTheRealClassesWithTheirSections) {
  using K = TGridControlKind;
  const struct {
    K Kind;
    const char* Section; // language maps only
  } Cases[] = {{K::TGrid_SubExtensionsTree, nullptr},
               {K::TGrid_LanguageMapTree_Base, "LANGMAP"},
               {K::TGrid_LanguageMapTree_Install, "LANGMAPINST"}};
  for (const auto& C : Cases) {
    TControl* Ctl = CreateGridControl(C.Kind, Form);
    ASSERT_NE(Ctl, nullptr);
    EXPECT_FALSE(IsGridStandIn(Ctl));
    EXPECT_NE(dynamic_cast<TGrid_TextTree*>(Ctl), nullptr);
    // Both language-map kinds share one base and differ only in the section they were constructed
    // with, so SectionName is what tells them apart.
    if (C.Section) {
      auto* M = dynamic_cast<TGrid_LanguageMapTree*>(Ctl);
      ASSERT_NE(M, nullptr);
      EXPECT_EQ(S(M->SectionName), C.Section);
    }
    FreeComponent(Ctl);
  }
}

// ---- Sub-extensions ----

TEST_F(PanelTreesTest, SubExtensionsLoadAsLinesAndStoreBackUnchanged) {
  // The line ";;" has only empty items and is dropped whole, and the empty item in "doc;;bak" is
  // dropped from its line. What is left is hlp with gid and fts, and doc with bak, and Value joins
  // exactly that, without a CR LF at the end.
  auto* P = SubExtensions("hlp;gid;fts\r\n;;\r\ndoc;;bak\r\n");
  EXPECT_EQ(Shape(P->Tree), "hlp|  gid|  fts|doc|  bak");
  // The key of a sub-extension includes its parent's, joined by a dot, so the same sub-extension
  // under two extensions has two different keys.
  EXPECT_EQ(S(P->NodeKey(NodeOf(P->Tree, "doc", "bak"))), "doc.bak");
  // Checked before the test selects anything: a tree that has just been loaded with entries
  // already has its node buttons on.
  EXPECT_TRUE(P->BtnEdit->Enabled() && P->BtnRemove->Enabled() && P->BtnAddSub->Enabled());
  // A selection alone stores the same text: nothing marked modified.
  P->Tree->SetSelected(NodeOf(P->Tree, "doc"));
  EXPECT_FALSE(Modified);
  EXPECT_EQ(S(P->Value()), "hlp;gid;fts\r\ndoc;bak");
  // An empty text: no nodes, the node buttons off.
  auto* E = SubExtensions("");
  EXPECT_EQ(E->Tree->Items()->Count(), 0);
  EXPECT_FALSE(E->BtnEdit->Enabled() || E->BtnRemove->Enabled() || E->BtnAddSub->Enabled());
}

// Each row loads Text, runs Op on the named node and compares the stored text with After; a
// refused or declined operation is a row whose After equals its Text. Names are compared ignoring
// case, but a sub-extension need only be unique within its group: GID under hlp is refused because
// gid is there, while doc under hlp is accepted although doc is an extension of its own.
TEST_F(PanelTreesTest, SubExtensionOperationsRefuseDuplicatesAndBadNames) {
  // Written just as JoinSubExtensions gives it, with no CR LF at the end, so a refused row can be
  // compared with it character by character.
  const char* const Two = "hlp;gid\r\ndoc;bak";
  const struct {
    const char* Label;
    const char* Text;
    const char* Op;
    const char *Top, *Sub; // the acting node by caption (null: none given)
    const char* Answer;    // the name dialog's answer (null: not asked)
    const char* Message;   // caption of the message shown (null: none)
    const char* Says;      // part of its text
    int32_t Button;        // the answer to a question
    const char* After;
  } Cases[] = {
      {"add", Two, "AddExtension", nullptr, nullptr, "txt", nullptr, nullptr, 0,
       "hlp;gid\r\ndoc;bak\r\ntxt"},
      {"add an extension present in other case", Two, "AddExtension", nullptr, nullptr, "DOC",
       "Error", "is already present.", mrOk, Two},
      {"add sub to the group of a sub", Two, "AddSubExtension", "doc", "bak", "old", nullptr,
       nullptr, 0, "hlp;gid\r\ndoc;bak;old"},
      {"add sub present in the group", Two, "AddSubExtension", "hlp", nullptr, "GID", "Error",
       "already present in the group", mrOk, Two},
      {"add sub equal to its extension", Two, "AddSubExtension", "hlp", nullptr, "hlp", "Error",
       "already present in the group", mrOk, Two},
      {"add sub named like another extension", Two, "AddSubExtension", "hlp", nullptr, "doc",
       nullptr, nullptr, 0, "hlp;gid;doc\r\ndoc;bak"},
      {"rename to its own name in other case", Two, "EditExtension", "hlp", nullptr, "HLP", nullptr,
       nullptr, 0, "HLP;gid\r\ndoc;bak"},
      {"rename onto another extension", Two, "EditExtension", "hlp", nullptr, "Doc", "Error",
       "is already present.", mrOk, Two},
      {"rename a sub onto its extension", Two, "EditExtension", "hlp", "gid", "HLP", "Error",
       "already present in the group", mrOk, Two},
      {"rename a sub", Two, "EditExtension", "doc", "bak", "old", nullptr, nullptr, 0,
       "hlp;gid\r\ndoc;old"},
      {"remove a sub", Two, "RemoveExtension", "hlp", "gid", nullptr, "Delete confirm",
       "remove the extension 'gid'?", mrYes, "hlp\r\ndoc;bak"},
      {"remove an extension and its subs", Two, "RemoveExtension", "hlp", nullptr, nullptr,
       "Delete confirm", "and all its sub-extensions?", mrYes, "doc;bak"},
      {"remove answered No", Two, "RemoveExtension", "doc", nullptr, nullptr, "Delete confirm",
       "'doc'", mrNo, Two},
      // Names that would split or merge the stored entries.
      {"a name holding ;", Two, "AddExtension", nullptr, nullptr, "a;b", "Error", "cannot hold ';'",
       mrOk, Two},
      {"a name holding a line break", Two, "AddSubExtension", "hlp", nullptr, "a\r\nb", "Error",
       "line break", mrOk, Two},
      {"a name of blanks", Two, "EditExtension", "hlp", nullptr, "   ", "Error", "only blanks",
       mrOk, Two},
      {"an empty name", Two, "AddExtension", nullptr, nullptr, "", "Error", "only blanks", mrOk,
       Two},
      // Without an acting node nothing is asked.
      {"add sub without a node", "", "AddSubExtension", nullptr, nullptr, nullptr, nullptr, nullptr,
       0, ""},
      {"rename without a node", "", "EditExtension", nullptr, nullptr, nullptr, nullptr, nullptr, 0,
       ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Label);
    auto* P = SubExtensions(C.Text);
    int32_t Asked = 0;
    Str Offered;
    // Name goes both ways: it comes in with the text the dialog would show at first and goes out
    // with the answer. True stands for Ok, so a refusal in the table comes from the name check and
    // not from a cancelled dialog.
    auto Ask = [&](Str& Name) {
      ++Asked;
      Offered = Name;
      Name = Str(C.Answer ? C.Answer : "");
      return true;
    };
    // Adding and renaming ask through different services; one handler serves both, so Asked counts
    // a dialog of either kind.
    ControlServices.AskExtensionName = Ask;
    ControlServices.AskRenameExtension = Ask;
    TTreeNTNode* Node = C.Top ? NodeOf(P->Tree, C.Top, C.Sub) : nullptr;
    // Guards the table itself. A null node means the selected node to RunOperation, so a caption
    // mistyped in a row would otherwise run the operation on some other node.
    ASSERT_EQ(Node == nullptr, C.Top == nullptr);
    {
      TScriptService Script;
      if (C.Message)
        Script.ExpectMessageDialog(C.Message, [&](const Str& Text, const std::vector<Str>&) {
          EXPECT_NE(S(Text).find(C.Says), std::string::npos) << S(Text);
          return C.Button;
        });
      // True says only that the tree knows the operation's name. It is expected as well for
      // refused names, for a question answered No and when there is no node to act on.
      EXPECT_TRUE(P->RunOperation(C.Op, Node));
    }
    // Exactly one question: after an error message the operation ends and does not ask for the
    // name again.
    EXPECT_EQ(Asked, C.Answer ? 1 : 0);
    if (std::string(C.Op) == "EditExtension" && C.Answer) {
      // The rename dialog starts from the node's own name, "gid" and not the key "hlp.gid".
      EXPECT_EQ(S(Offered), C.Sub ? C.Sub : C.Top);
    }
    EXPECT_EQ(StoredSubExts(), C.After);
    // A refused operation must leave the project unmarked, not merely store the old text again.
    EXPECT_EQ(Modified, std::string(C.After) != C.Text);
    // The next row places a panel on the same SubBinding, so this one has to go first.
    FreeComponent(P);
  }
}

// A dialog's modal loop may rebuild the tree (the project changed, the
// page refreshed): the operation acts on the names it started with.
TEST_F(PanelTreesTest, ActingExtensionIsFoundAgainAfterTheTreeWasRebuilt) {
  // In the first row doc moves from the second line to the third while the dialog is up, so acting
  // by position would hit hlp. In the last two rows the remembered name is gone and After equals
  // During: the operation must do nothing, and above all not fall back to the selected node.
  const struct {
    const char* Label;
    const char* Op;
    const char *Top, *Sub;
    const char* During; // the stored text the tree is reloaded from inside the dialog
    const char* After;
  } Cases[] = {
      {"rename after a line came before it", "EditExtension", "doc", "bak", "new\r\nhlp\r\ndoc;bak",
       "new\r\nhlp\r\ndoc;old"},
      {"add sub after the lines were reordered", "AddSubExtension", "doc", nullptr,
       "doc;bak\r\nhlp;gid", "doc;bak;old\r\nhlp;gid"},
      {"remove after a line came before it", "RemoveExtension", "doc", "bak",
       "x;y\r\nhlp;gid\r\ndoc;bak", "x;y\r\nhlp;gid\r\ndoc"},
      {"the extension went meanwhile", "EditExtension", "doc", nullptr, "hlp;gid", "hlp;gid"},
      {"the sub went meanwhile", "RemoveExtension", "doc", "bak", "hlp;gid\r\ndoc",
       "hlp;gid\r\ndoc"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Label);
    auto* P = SubExtensions("hlp;gid\r\ndoc;bak");
    // Does what a page refresh does during a dialog: the stored text is replaced and the tree is
    // built anew from it. The node handed to RunOperation belongs to the earlier build from then
    // on.
    auto Reload = [&] {
      WriteIniKeyEncoded(PrjGlobalText, Section, Key, Str(C.During));
      FieldRefresh(P);
    };
    // The reload happens inside the call, so when the answer reaches the operation the tree
    // already shows During.
    auto Ask = [&](Str& Name) {
      Reload();
      Name = Str("old");
      return true;
    };
    ControlServices.AskExtensionName = Ask;
    ControlServices.AskRenameExtension = Ask;
    TScriptService Script;
    // Removing asks no name; its modal loop is the question, so the reload has to happen in the
    // answer to that.
    if (std::string(C.Op) == "RemoveExtension")
      Script.ExpectMessageDialog("Delete confirm", [&](const Str&, const std::vector<Str>&) {
        Reload();
        return static_cast<int32_t>(mrYes);
      });
    P->RunOperation(C.Op, NodeOf(P->Tree, C.Top, C.Sub));
    EXPECT_EQ(StoredSubExts(), C.After);
    FreeComponent(P);
  }
}

// The tree's popup menu acts on the node under the right click, not on the
// selected one; the menu goes through the services as the popup-menu form
// does (it records the node under the mouse when the menu opens).
TEST_F(PanelTreesTest, PopupMenuActsOnTheRightClickedNode) {
  auto* Menu = new TPopupMenu(Form);
  Menu->Name = "PU_Tree_SubExtensions";
  // Set when the menu opens and read when the item is clicked. Both handlers capture it by
  // reference, so it has to outlive the menu's use.
  TTreeNTNode* Hot = nullptr;
  Menu->OnPopup = [&](TObject*) {
    auto* T = dynamic_cast<TTreeNT*>(Menu->PopupComponent());
    POINT Pt{};
    GetCursorPos(&Pt);
    // GetCursorPos gives screen coordinates, while GetNodeAt wants them relative to the tree's
    // window.
    if (T) ::ScreenToClient(T->Handle(), &Pt);
    Hot = T ? T->GetNodeAt(Pt.x, Pt.y) : nullptr;
  };
  auto* Item = new TMenuItem(Menu);
  Item->SetCaption(Str("Remove extension"));
  Item->OnClick = [&](TObject*) {
    ControlServices.TreeMenuOperation(dynamic_cast<TControl*>(Menu->PopupComponent()),
                                      "RemoveExtension", Hot);
  };
  Menu->Items()->Add(Item);
  // Must be in place before SubExtensions makes and loads the panel, since the tree gets its menu
  // by this name then; the assertion after it makes sure that it did.
  ControlServices.PanelPopupMenu = [&](const char* Name) {
    return std::string(Name) == "PU_Tree_SubExtensions" ? Menu : nullptr;
  };
  auto* P = SubExtensions("hlp;gid\r\ndoc;bak;old");
  ASSERT_EQ(P->Tree->PopupMenu(), Menu);
  // The selected node and the clicked one differ on purpose. An operation that took the selected
  // node would ask about 'hlp' and fail the check on the message text.
  P->Tree->SetSelected(NodeOf(P->Tree, "hlp"));
  TTreeNTNode* Target = NodeOf(P->Tree, "doc", "bak");
  // The point lies a little inside the left edge of the node's rectangle and at half its height,
  // so that it hits this node and not a neighbour.
  const RECT R = Target->DisplayRect(true);
  const int32_t X = R.left + 4, Y = (R.top + R.bottom) / 2;
  POINT Screen{X, Y};
  ::ClientToScreen(P->Tree->Handle(), &Screen);
  // The menu's OnPopup reads the mouse position and not the message's coordinates, so the cursor
  // itself has to be moved there.
  SetCursorPos(Screen.x, Screen.y);
  {
    TScriptService Script;
    Script.ExpectPopupChoice("Remove extension");
    Script.ExpectMessageDialog("Delete confirm", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(S(Text).find("'bak'"), std::string::npos) << S(Text);
      return static_cast<int32_t>(mrYes);
    });
    // The system's context-menu request of a right click at that point.
    SendMessageA(P->Tree->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(P->Tree->Handle()),
                 MAKELPARAM(Screen.x, Screen.y));
    Pump();
  }
  EXPECT_EQ(StoredSubExts(), "hlp;gid\r\ndoc;old");
  // Another tree's operation goes on to the handler installed before.
  int32_t Passed = 0;
  // The assignment drops the earlier chain, and registering again puts the trees' handler before
  // this one. Both calls below must come through: the first because Other is not the tree of such
  // a panel, the second because P knows no operation of that name. Hence the count of 2.
  ControlServices.TreeMenuOperation = [&](TControl*, const char*, TTreeNTNode*) { ++Passed; };
  RegisterPanelTreeClasses();
  auto* Other = new TTreeNT(Form);
  ControlServices.TreeMenuOperation(Other, "RemoveExtension", nullptr);
  ControlServices.TreeMenuOperation(P->Tree, "NoSuchOperation", nullptr);
  EXPECT_EQ(Passed, 2);
  EXPECT_EQ(StoredSubExts(), "hlp;gid\r\ndoc;old");
}

// ---- Language maps ----

TEST_F(PanelTreesTest, LanguageMapOperationsKeepEveryTarget) {
  // A target must not vanish when it loses its last source. With it=en and fr=de, mapping it to de
  // turns the first entry into #en=en in its place and appends it=de. With es=en also there, en
  // still has a source, so the old entry simply goes. The other way round, #de=de gives way to
  // fr=de when de gets its first source.
  const struct {
    const char* Label;
    const char* Body;
    const char* Op;
    const char *Top, *Sub; // acting node by code
    // In a row that opens the list, null presses Cancel; in the removing rows no list comes up and
    // the value is not used.
    const char* Pick;      // language chosen (null: none asked)
    const char* Question;  // part of the delete question (null: none)
    int32_t Button;
    const char* After;
  } Cases[] = {
      {"add a target", "it=en\r\n", "AddLanguageTo", nullptr, nullptr, "fr", nullptr, 0,
       "it=en\r\n#fr=fr\r\n"},
      {"add a source", "it=en\r\n", "AddLanguageFrom", "en", nullptr, "fr", nullptr, 0,
       "it=en\r\nfr=en\r\n"},
      {"add a source from a source node", "it=en\r\n", "AddLanguageFrom", "en", "it", "de", nullptr,
       0, "it=en\r\nde=en\r\n"},
      {"a target without sources gets its first", "#de=de\r\nit=en\r\n", "AddLanguageFrom", "de",
       nullptr, "fr", nullptr, 0, "fr=de\r\nit=en\r\n"},
      {"moving the only source of a target keeps that target", "it=en\r\nfr=de\r\n",
       "AddLanguageFrom", "de", nullptr, "it", nullptr, 0, "#en=en\r\nfr=de\r\nit=de\r\n"},
      {"moving one of two sources", "it=en\r\nes=en\r\nfr=de\r\n", "AddLanguageFrom", "de", nullptr,
       "it", nullptr, 0, "es=en\r\nfr=de\r\nit=de\r\n"},
      {"removing the last source keeps the target", "it=en\r\n", "RemoveLanguage", "en", "it",
       nullptr, "remove itmapping?", mrYes, "#en=en\r\n"},
      {"removing one of two sources", "it=en\r\nfr=en\r\n", "RemoveLanguage", "en", "it", nullptr,
       "remove itmapping?", mrYes, "fr=en\r\n"},
      {"removing a target with its sources", "it=en\r\nfr=en\r\n#de=de\r\n", "RemoveLanguage", "en",
       nullptr, nullptr, "the language en\r\nand all the belonging languages?", mrYes,
       "#de=de\r\n"},
      {"remove answered No", "it=en\r\n", "RemoveLanguage", "en", nullptr, nullptr, "language en",
       mrNo, "it=en\r\n"},
      {"list cancelled", "it=en\r\n", "AddLanguageTo", nullptr, nullptr, nullptr, nullptr, 0,
       "it=en\r\n"},
  };
  // Finds a node by codes, since the captions are language names. Unlike the key of a
  // sub-extension, the key of a source node is its bare code: "it", not "en.it".
  auto NodeOfCodes = [](TGrid_LanguageMapTree* P, const char* Top, const char* Sub) {
    for (TTreeNTNode* N = P->Tree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
      if (S(P->NodeKey(N)) == Top) {
        if (!Sub) return N;
        for (TTreeNTNode* C = N->GetFirstChild(); C; C = C->GetNextSibling())
          if (S(P->NodeKey(C)) == Sub) return C;
      }
    // The cast gives this return the same type as the others; a bare nullptr would keep the
    // lambda's return type from being deduced.
    return static_cast<TTreeNTNode*>(nullptr);
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Label);
    auto* P = LanguageMap(C.Body);
    TTreeNTNode* Node = C.Top ? NodeOfCodes(P, C.Top, C.Sub) : nullptr;
    ASSERT_EQ(Node == nullptr, C.Top == nullptr);
    const bool Lists = std::string(C.Op) != "RemoveLanguage";
    // The step is installed for removing rows too. It can finish only if the list comes up, so the
    // check on Finished below also shows that removing opens no list.
    TIdleScript Steps({PickLanguage(C.Pick, nullptr)});
    {
      TScriptService Script;
      if (C.Question)
        Script.ExpectMessageDialog("Delete confirm", [&](const Str& Text, const std::vector<Str>&) {
          EXPECT_NE(S(Text).find(C.Question), std::string::npos) << S(Text);
          return C.Button;
        });
      EXPECT_TRUE(P->RunOperation(C.Op, Node));
    }
    EXPECT_EQ(Steps.Finished(), Lists);
    EXPECT_EQ(S(ReadGlobalSection(Str("LANGMAPINST"))), C.After);
    EXPECT_EQ(Modified, std::string(C.After) != C.Body);
    FreeComponent(P);
  }
}

// The language list's and the question's modal loops may rebuild the
// tree: the operation acts on the codes it started with.
TEST_F(PanelTreesTest, ActingLanguageIsFoundAgainAfterTheTreeWasRebuilt) {
  // The operation remembers the pair of codes and not the source alone. In the last row it has
  // moved from en to de, so the remembered pair is gone and nothing is removed. In the second row
  // en is gone, and the picked fr must not bring it back as a target.
  const struct {
    const char* Label;
    const char* Op;
    const char *Top, *Sub; // acting node by code
    const char* During;    // the section the tree is reloaded from inside the dialog
    const char* After;
  } Cases[] = {
      {"add a source after a target came before", "AddLanguageFrom", "en", nullptr,
       "#de=de\r\nit=en\r\n", "#de=de\r\nit=en\r\nfr=en\r\n"},
      {"the target went meanwhile", "AddLanguageFrom", "en", nullptr, "#de=de\r\n", "#de=de\r\n"},
      {"remove a source after the targets were reordered", "RemoveLanguage", "en", "it",
       "#de=de\r\nit=en\r\nes=en\r\n", "#de=de\r\nes=en\r\n"},
      {"the source moved to another target meanwhile", "RemoveLanguage", "en", "it",
       "it=de\r\n#en=en\r\n", "it=de\r\n#en=en\r\n"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Label);
    auto* P = LanguageMap("it=en\r\n");
    auto Reload = [&] {
      WriteGlobalSection(Str("LANGMAPINST"), Str(C.During));
      FieldRefresh(P);
    };
    auto Pick = PickLanguage("fr", nullptr);
    TIdleScript Steps({[&] {
      // Wait for the list before reloading: an earlier reload would change the tree before the
      // operation has noted its codes, and the test would prove nothing. Pick then presses Ok in
      // the same step, so the reload happens once.
      if (!FormLangsListOneSelect.Get() || !FormLangsListOneSelect->Visible()) return false;
      Reload();
      return Pick();
    }});
    TScriptService Script;
    if (std::string(C.Op) == "RemoveLanguage")
      Script.ExpectMessageDialog("Delete confirm", [&](const Str&, const std::vector<Str>&) {
        Reload();
        return static_cast<int32_t>(mrYes);
      });
    // Every row starts from it=en, with en as Top and it as the only Sub, so the two captions can
    // be fixed here.
    TTreeNTNode* Node = NodeOf(P->Tree, "English", C.Sub ? "Italiano" : nullptr);
    ASSERT_NE(Node, nullptr);
    P->RunOperation(C.Op, Node);
    EXPECT_EQ(S(ReadGlobalSection(Str("LANGMAPINST"))), C.After);
    FreeComponent(P);
  }
}

TEST_F(PanelTreesTest, LanguageListsNeverOfferCodesAlreadyMapped) {
  // The map uses en and de as targets and es and it as sources. A new target can then only be fr.
  // For a new source of en the targets en and de fall out, and so does es, which en already has;
  // it and fr remain, in the order of the catalogue.
  const struct {
    const char* Op;
    const char* Top;
    std::vector<std::string> Offered;
  } Cases[] = {
      // To: every key and value is used.
      {"AddLanguageTo", nullptr, {"fr"}},
      // From en: no target, and not en's own sources; a source of another
      // target (it of de) may move.
      {"AddLanguageFrom", "en", {"it", "fr"}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Op);
    auto* P = LanguageMap("es=en\r\nit=de\r\n");
    std::vector<std::string> Offered;
    // Null presses Cancel: the list is only read and the map stays as it was for the comparison.
    TIdleScript Steps({PickLanguage(nullptr, &Offered)});
    TTreeNTNode* Node = nullptr;
    // Without a Top the loop does not run and Node stays null, which does no harm because adding a
    // target needs no acting node.
    for (TTreeNTNode* N = P->Tree->Items()->GetFirstNode(); N && C.Top; N = N->GetNextSibling())
      if (S(P->NodeKey(N)) == C.Top) Node = N;
    P->RunOperation(C.Op, Node);
    EXPECT_EQ(Offered, C.Offered);
    FreeComponent(P);
  }
}

TEST_F(PanelTreesTest, LanguageMapShowsNamesAndStoresOnlyItsSection) {
  // The other map kind's section, in the same format and next to the one being changed. It must
  // come out untouched, which would fail if a store mixed up the section names.
  PrjGlobalText += Str("[LANGMAP]\r\nde=en\r\n");
  auto* P = LanguageMap("it=en\r\n#de=de\r\n");
  EXPECT_EQ(Shape(P->Tree), "English|  Italiano|Deutsch");
  TIdleScript Steps({PickLanguage("fr", nullptr)});
  P->RunOperation("AddLanguageFrom", NodeOf(P->Tree, "Deutsch"));
  EXPECT_EQ(Shape(P->Tree), "English|  Italiano|Deutsch|  Francais");
  EXPECT_EQ(S(ReadGlobalSection(Str("LANGMAPINST"))), "it=en\r\nfr=de\r\n");
  EXPECT_EQ(S(ReadGlobalSection(Str("LANGMAP"))), "de=en\r\n");
  EXPECT_EQ(S(ReadIniKey(PrjGlobalText, Str("GLOBAL"), Str("Keep"))), "1");
  // After the change the tree is built anew and the added source is selected, not the target the
  // operation was started on.
  EXPECT_EQ(P->Tree->Selected(), NodeOf(P->Tree, "Deutsch", "Francais"));
}

// ---- Imports from a project ----

class PanelTreesImportTest : public PanelTreesTest {
protected:
  // The result of creating the folder is ignored on purpose: it fails when an earlier run has left
  // the folder there, and that is fine.
  void SetUp() override {
    PanelTreesTest::SetUp();
    char Cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, Cwd);
    Folder = std::string(Cwd) + "\\paneltrees_import";
    CreateDirectoryA(Folder.c_str(), nullptr);
  }
  // A project the model saves, with both settings.
  std::string SaveModelProject() {
    // The settings are put into the global text only for the saving and then taken back. The cell
    // under test starts from its own value, so the expected one can have come only from the file.
    const Str Before = PrjGlobalText;
    WriteIniKeyEncoded(PrjGlobalText, Str("UNINSTALLCMD"), Str("SUBEXTS"),
                       Str("chm;chw\r\nhlp;gid;fts"));
    WriteGlobalSection(Str("LANGMAPINST"), Str("fr=en\r\n#de=de\r\n"));
    const std::string Path = Folder + "\\model.zud";
    // Removes the file of an earlier run, so that a save which wrote nothing cannot pass
    // unnoticed.
    DeleteFileA(Path.c_str());
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a string.
    EXPECT_TRUE(SaveProject(Str(Path.c_str()), 0));
    PrjGlobalText = Before;
    return Path;
  }
  static void Write(const std::string& Path, const std::string& Bytes) {
    HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    DWORD Done = 0;
    // With no bytes the file still comes into being, because CREATE_ALWAYS has already made it
    // with a length of 0; that is the "empty" case.
    if (!Bytes.empty())
      WriteFile(H, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Done, nullptr);
    CloseHandle(H);
  }
  std::string Folder;
};

TEST_F(PanelTreesImportTest, FromAProjectTheModelSaved) {
  const std::string Path = SaveModelProject();
  std::string SavedFolder;
  // Each tree kind remembers its import folder through a service of its own. Both write to one
  // variable, which is cleared in each round, so a folder left from the first round cannot satisfy
  // the second.
  ControlServices.StoreSubExtImportFolder = [&](const Str& F) { SavedFolder = S(F); };
  ControlServices.StoreLangMapImportFolder = [&](const Str& F) { SavedFolder = S(F); };
  const struct {
    bool Map;
    const char* Title;
  } Cases[] = {{false, "Import extensions mapping from project"},
               {true, "Import language mapping from project"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Title);
    // The two helpers return unrelated pointer types, so one branch is cast to the common base to
    // give the conditional expression a type.
    TGrid_TextTree* P =
        C.Map ? static_cast<TGrid_TextTree*>(LanguageMap("it=en\r\n")) : SubExtensions("doc;bak");
    SavedFolder.clear();
    {
      TScriptService Script;
      Script.ExpectOpen([&](TOpenDialog& D) {
        EXPECT_EQ(D.Title, C.Title);
        EXPECT_EQ(D.Filter, "Project file (*.zud)|*.zud");
        EXPECT_TRUE((D.Options & ofFileMustExist) && (D.Options & ofHideReadOnly));
        // The file is given both as FileName and in Files, as a dialog does after a choice, so the
        // import may read either.
        D.FileName = Str(Path.c_str());
        D.Files.Clear();
        D.Files.Add(D.FileName);
        return true;
      });
      P->RunOperation("ImportFromProject", nullptr);
    }
    EXPECT_TRUE(Modified);
    // The folder is handed over with its closing backslash, which Folder itself does not have.
    EXPECT_EQ(SavedFolder, Folder + "\\");
    if (C.Map) {
      // An import replaces the value and does not merge: it=en, which the cell held before, is
      // gone.
      EXPECT_EQ(S(ReadGlobalSection(Str("LANGMAPINST"))), "fr=en\r\n#de=de\r\n");
      EXPECT_EQ(Shape(P->Tree), "English|  Francais|Deutsch");
    } else {
      EXPECT_EQ(StoredSubExts(), "chm;chw\r\nhlp;gid;fts");
      EXPECT_EQ(Shape(P->Tree), "chm|  chw|hlp|  gid|  fts");
    }
    EXPECT_EQ(S(ReadIniKey(PrjGlobalText, Str("GLOBAL"), Str("Keep"))), "1");
    FreeComponent(P);
  }
}

TEST_F(PanelTreesImportTest, DamagedOrForeignFilesSayWhyAndChangeNothing) {
  const std::string Project = SaveModelProject();
  std::string Whole;
  {
    Str B;
    ReadFileToStr(Str(Project.c_str()), fmRead, B);
    Whole = S(B);
  }
  // Makes sure there is a real project to damage; cutting or scrambling a nearly empty file would
  // test little.
  ASSERT_GT(Whole.size(), 64u);
  std::string Scrambled = Whole;
  // Inverts the bytes 0, 3, 6 and so on. The length stays that of the good project, so the file
  // has to be refused for its content and not for its size.
  for (size_t i = 0; i < Scrambled.size(); i += 3) Scrambled[i] = static_cast<char>(~Scrambled[i]);
  // The text file holds a SUBEXTS line that reads like the real setting. It must be refused all
  // the same, because it is not a saved project.
  const struct {
    const char* Label;
    std::string Bytes;
  } Cases[] = {{"empty", ""},
               {"a text file", "DefaultLanguage=English\r\n[UNINSTALLCMD]\r\nSUBEXTS=x;y\r\n"},
               {"the first half of a project", Whole.substr(0, Whole.size() / 2)},
               {"a project scrambled", Scrambled},
               {"random bytes", std::string(5000, '\xA5')}};
  for (const auto& C : Cases) {
    for (bool Map : {false, true}) {
      SCOPED_TRACE(std::string(C.Label) + (Map ? " (language map)" : " (extensions)"));
      const std::string Path = Folder + "\\damaged.zud";
      Write(Path, C.Bytes);
      TGrid_TextTree* P =
          Map ? static_cast<TGrid_TextTree*>(LanguageMap("it=en\r\n")) : SubExtensions("doc;bak");
      // Taken after the panel is placed, since placing it writes the starting value into the
      // project text.
      const Str Before = PrjGlobalText;
      const std::string Shown = Shape(P->Tree);
      {
        TScriptService Script;
        Script.ExpectOpen([&](TOpenDialog& D) {
          D.FileName = Str(Path.c_str());
          D.Files.Clear();
          D.Files.Add(D.FileName);
          return true;
        });
        Script.ExpectMessageDialog("Import", [](const Str& Text, const std::vector<Str>&) {
          EXPECT_NE(S(Text).find("damaged.zud"), std::string::npos) << S(Text);
          EXPECT_NE(S(Text).find("Nothing was imported."), std::string::npos) << S(Text);
          return static_cast<int32_t>(mrOk);
        });
        P->RunOperation("ImportFromProject", nullptr);
      }
      // Three separate things must hold: the project text is the same down to the last character,
      // the project is not marked modified, and the tree still shows its old nodes.
      EXPECT_EQ(S(PrjGlobalText), S(Before));
      EXPECT_FALSE(Modified);
      EXPECT_EQ(Shape(P->Tree), Shown);
      FreeComponent(P);
    }
  }
}

// ---- Folders tree ----

TEST_F(PanelTreesTest, FoldersTreeRebuildsWithItsStoresModeAndSelectsTheKey) {
  struct TCall {
    TMainStream_Info* Store = nullptr;
    bool Mode = false;
    std::string Folder, Root;
  };
  std::vector<TCall> Rebuilt;
  std::vector<std::string> FromTable, Selected;
  // Plays the main window's part. The panel's Binding arrives as a bare pointer and is cast back
  // to TPanelTreeSlot, so the first checks make sure that it is that record, with its tree and
  // definition table set. It then fills the tree with two folders for the selection to work on.
  ControlServices.RebuildFoldersTree = [&](TControl* T, TMainStream_Info* Store, void* B, bool M,
                                           const Str& F, const Str& R) {
    auto* Tree = dynamic_cast<TTreeNT*>(T);
    EXPECT_EQ(static_cast<TPanelTreeSlot*>(B)->Tree, Tree);
    EXPECT_NE(static_cast<TPanelTreeSlot*>(B)->Definition, nullptr);
    Rebuilt.push_back({Store, M, S(F), S(R)});
    Tree->Items()->Clear();
    Tree->Items()->Add(nullptr, Str("FLD_A"));
    Tree->Items()->Add(nullptr, Str("FLD_B"));
  };
  // Only notes the call and adds no nodes, which is why the value is not checked for the
  // file-table row below.
  ControlServices.BuildFoldersTreeFromTable = [&](TControl*, TMainStream_Info* Files,
                                                  TMainStream_Info*, const Str& R, void*) {
    FromTable.push_back(S(R) + (Files == &Info_Files ? " of the files" : ""));
  };
  ControlServices.SelectFolderNodeByKey = [&](const Str& K, void* B) {
    // The key is recorded before the search, so the request counts even when the tree has no such
    // node.
    Selected.push_back(S(K));
    TTreeNT* Tree = static_cast<TPanelTreeSlot*>(B)->Tree;
    for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
      if (N->Text() == K) Tree->SetSelected(N);
    return true;
  };
  ControlServices.GetSelectedFolderKey = [](TControl* T, Str& K) {
    auto* Tree = dynamic_cast<TTreeNT*>(T);
    K = Tree && Tree->Selected() ? Tree->Selected()->Text() : Str();
  };
  // Mode is expected to be true only for the shortcut folders of a per-user project. The file
  // folders get false, and with a file table the rebuild service must not be called at all.
  const struct {
    const char* Label;
    TMainStream_Info* Store;
    bool FileTable;
    int32_t PerMachine;
    bool Mode;
  } Cases[] = {{"shortcut folders, per user", &Info_LinksFolders, false, 0, true},
               {"shortcut folders, per machine", &Info_LinksFolders, false, 1, false},
               {"file folders", &Info_FilesFolders, false, 1, false},
               {"a file table's folders", &Info_FilesFolders, true, 0, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Label);
    // Written before SetSource, because the rebuild takes its mode from the setting as it is at
    // that moment.
    WriteInfoGlobalInt("PerMachine", C.PerMachine);
    Rebuilt.clear();
    FromTable.clear();
    Selected.clear();
    TCellKeyBinding B;
    int32_t Stores = 0;
    B.OnStore = TGridStoreRoutine::StoreGroupsList;
    // Registered anew in each round, because the routine refers to this round's own Stores.
    RegisterGridStoreRoutine(TGridStoreRoutine::StoreGroupsList,
                             [&](void*, TCellKeyBinding&, int32_t) { ++Stores; });
    auto* P = Place<TGrid_FoldersTree>(B);
    P->SetSource(Str("FLD_B"), Str("Folders"), C.Store, C.FileTable ? &Info_Files : nullptr,
                 Str("Root"));
    if (C.FileTable) {
      EXPECT_TRUE(Rebuilt.empty());
      EXPECT_EQ(FromTable, std::vector<std::string>{"Root of the files"});
    } else {
      // An assertion, because the lines after it read the first element.
      ASSERT_EQ(Rebuilt.size(), 1u);
      EXPECT_EQ(Rebuilt[0].Store, C.Store);
      EXPECT_EQ(Rebuilt[0].Mode, C.Mode);
      EXPECT_EQ(Rebuilt[0].Folder, "Folders");
      EXPECT_EQ(Rebuilt[0].Root, "Root");
      EXPECT_EQ(S(P->Value()), "FLD_B");
    }
    EXPECT_EQ(Selected, std::vector<std::string>{"FLD_B"});
    // At least one and not an exact number: how often a rebuild passes through the store routine
    // is left open, as long as the value gets there.
    EXPECT_GE(Stores, 1); // the rebuilt tree's value reaches the binding
    FreeComponent(P);
  }
  // Without a store nothing is built.
  TCellKeyBinding B;
  // With neither a store nor a file table there is nothing to show. The key "X" must not come back
  // as the value, since Value reads the selected node and there is none.
  auto* P = Place<TGrid_FoldersTree>(B);
  Rebuilt.clear();
  P->SetSource(Str("X"), Str(), nullptr, nullptr, Str());
  EXPECT_TRUE(Rebuilt.empty());
  EXPECT_TRUE(P->Value().Empty());
}

} // namespace
