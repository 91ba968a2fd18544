/*
 * Carries out the authoring commands of a help memo: links, chapter names, copies, removals, tabs
 * and trees, insertions, formatting and saving. A command that needs input runs TForm_HeaderHelp
 * once through TDialogRun, reads its fields after Ok, and then changes the memo's rich edit or the
 * blocks of its THelpStore. Block changes reach the store in memory at once, while edited text
 * gets there through StoreChapter when SaveHelpStore runs. The tab buttons act while their dialog
 * is still open. HelpAuthoringHost supplies the dialogs' owner and the callbacks that tell the
 * program about changes.
 */
#include "ui/main/preferences/UZUD_181_HeaderHelpEngine.h"

#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cabinet/CabUt.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/vcl/ExtCtrls.h"

TWeak<TForm_HeaderHelp> Form_HeaderHelp;
THelpAuthoringHost HelpAuthoringHost;

void ResetHelpAuthoringHost() {
  HelpAuthoringHost = THelpAuthoringHost();
}

// The three functions keep the bare Store pointer, so the result must not outlive the store. A
// null Store gives a result with nothing bound.
THelpBlockStore HelpBlockStoreOf(THelpStore* Store) {
  THelpBlockStore S;
  if (!Store) return S;
  S.Read = [Store](const Str& Name, Str& Data) {
    // False tells a missing block from one that exists but is empty; Data is left untouched then.
    if (!Store->Has(Name.View())) return false;
    Data = Str(Store->Read(Name.View()));
    return true;
  };
  S.Write = [Store](const Str& Name, const Str& Data) { Store->Write(Name.View(), Data.View()); };
  S.Delete = [Store](const Str& Name) { Store->Delete(Name.View()); };
  return S;
}

namespace {

const std::string Sect(1, HelpSect);

// The casts to unsigned char matter: the text can hold bytes above 127, and isspace on a negative
// value is undefined.
std::string Trimmed(const Str& S) {
  std::string T(S.View());
  while (!T.empty() && std::isspace(static_cast<unsigned char>(T.front()))) T.erase(0, 1);
  while (!T.empty() && std::isspace(static_cast<unsigned char>(T.back()))) T.pop_back();
  return T;
}

std::string Lower(std::string_view V) {
  std::string S(V);
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// ---- The memo's rich edit ----

HWND EditOf(THlpHeader_Memo* M) {
  if (!M || !M->Text()) return nullptr;
  TRichEdit* T = M->Text();
  // A control with neither a window nor a parent has no usable handle; null lets the callers treat
  // it as a memo without text.
  if (!T->HandleAllocated() && !T->Parent()) return nullptr;
  return T->Handle();
}

void GetSel(HWND H, int32_t& S, int32_t& E) {
  CHARRANGE R{};
  SendMessageA(H, EM_EXGETSEL, 0, LPARAM(&R));
  S = R.cpMin;
  E = R.cpMax;
}

void SetSel(HWND H, int32_t S, int32_t E) {
  CHARRANGE R{S, E};
  SendMessageA(H, EM_EXSETSEL, 0, LPARAM(&R));
}

// Counts characters, not bytes, with a paragraph break as one, which is the unit the selection
// positions use too.
int32_t TextLength(HWND H) {
  GETTEXTLENGTHEX L{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
  return static_cast<int32_t>(SendMessageA(H, EM_GETTEXTLENGTHEX, WPARAM(&L), 0));
}

// The buffer has two bytes for each character, for double-byte code pages, and one for the closing
// zero: 10 to 15 takes 11 bytes. It is then cut to the count the edit reports.
std::string TextRange(HWND H, int32_t S, int32_t E) {
  if (E <= S) return {};
  std::string Buf(static_cast<size_t>(E - S) * 2 + 1, '\0');
  TEXTRANGEA R{{S, E}, Buf.data()};
  const LRESULT Got = SendMessageA(H, EM_GETTEXTRANGE, 0, LPARAM(&R));
  Buf.resize(static_cast<size_t>(std::max<LRESULT>(0, Got)));
  return Buf;
}

// Replaces S to E as one step that can be undone. S equal to E inserts, and an empty Text deletes.
// The old selection is lost, so callers set it again.
void ReplaceRange(HWND H, int32_t S, int32_t E, const std::string& Text) {
  SetSel(H, S, E);
  SendMessageA(H, EM_REPLACESEL, TRUE, LPARAM(Text.c_str()));
}

// Mask names the attributes to change: a bit in Mask but not in Effects is switched off, so
// CFM_HIDDEN with 0 makes text visible. The selection moves to the range.
void FormatRange(HWND H, int32_t S, int32_t E, DWORD Mask, DWORD Effects, COLORREF Colour = 0) {
  // With an empty selection the format would go to the insertion point and colour whatever is
  // typed next.
  if (E <= S) return;
  SetSel(H, S, E);
  CHARFORMAT2A F{};
  F.cbSize = sizeof(F);
  F.dwMask = Mask;
  F.dwEffects = Effects;
  F.crTextColor = Colour;
  SendMessageA(H, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&F));
}

// Commands change the text even while the panel reads: the author's edit
// mode is given back as it was.
class TWritable {
public:
  // The memo and its text must exist; the commands check that first. An edit that was writable
  // already is left alone, both here and in the destructor.
  explicit TWritable(THlpHeader_Memo* M) : FEdit(M->Text()), FWas(M->Text()->ReadOnly()) {
    if (FWas) FEdit->SetReadOnly(false);
  }
  // Being a destructor, this also gives the read-only state back on an early return.
  ~TWritable() {
    if (FWas) FEdit->SetReadOnly(true);
  }

private:
  TRichEdit* FEdit;
  bool FWas;
};

// The first link from Start on: its target's span in the text.
bool FindLinkFrom(HWND H, int32_t Start, int32_t& TargetStart, int32_t& TargetEnd,
                  std::string& Target) {
  // Tries the scan at every position from Start and takes the first hit. Positions in Rest count
  // from Start: with Start 100, a target at 12 of length 3 spans 112 to 115.
  const std::string Rest = TextRange(H, Start, TextLength(H));
  for (int32_t P = 0; P < static_cast<int32_t>(Rest.size()); ++P) {
    const THelpLinkSpan L = ScanHelpLink(Rest, P);
    if (!L.Found()) continue;
    TargetStart = Start + L.Position;
    TargetEnd = TargetStart + L.Length;
    Target = Rest.substr(static_cast<size_t>(L.Position), static_cast<size_t>(L.Length));
    return true;
  }
  return false;
}

// One modal round of the dialog for Memo, freed afterwards.
class TDialogRun {
public:
  TDialogRun(THlpHeader_Memo* Memo, const char* Caption) {
    TComponent* Owner = HelpAuthoringHost.Owner ? HelpAuthoringHost.Owner : Application;
    D = new TForm_HeaderHelp(Owner);
    D->Memo = Memo;
    D->FillChapters();
    D->SetCaption(Str(Caption));
  }
  // The form goes with this object, so a command has to read the fields while its Run is still in
  // scope.
  ~TDialogRun() { delete D; }
  bool Ok() { return D->ShowModal() == mrOk; }
  TForm_HeaderHelp* D;
};

// The order matters: the memo is tested before its store and its edit are asked for.
bool Usable(THlpHeader_Memo* Memo) {
  return Memo && Memo->Store() && EditOf(Memo);
}

// A metafile picture of an edit symbol (a pencil over a line), 16 x 16.
std::string EditSymbolPicture() {
  // Records the drawing in a metafile in memory and returns its bytes as hexadecimal digits in an
  // RTF picture group. A failure gives an empty string, which can still be joined into other RTF.
  HDC DC = CreateMetaFileA(nullptr);
  if (!DC) return {};
  // The window extent makes the drawing 16 units wide and high, so the coordinates below stay
  // valid whatever size it is shown at.
  SetWindowExtEx(DC, 16, 16, nullptr);
  SetWindowOrgEx(DC, 0, 0, nullptr);
  HPEN Line = CreatePen(PS_SOLID, 1, 0x000080);
  HBRUSH Body = CreateSolidBrush(0x00C0FF);
  HGDIOBJ OldPen = SelectObject(DC, Line);
  HGDIOBJ OldBrush = SelectObject(DC, Body);
  const POINT Pencil[] = {{3, 12}, {11, 4}, {13, 6}, {5, 14}, {2, 15}};
  Polygon(DC, Pencil, 5);
  MoveToEx(DC, 1, 15, nullptr);
  LineTo(DC, 15, 15);
  // The old pen and brush go back first: a pen or brush must not be deleted while it is selected.
  SelectObject(DC, OldPen);
  SelectObject(DC, OldBrush);
  DeleteObject(Line);
  DeleteObject(Body);
  HMETAFILE MF = CloseMetaFile(DC);
  if (!MF) return {};
  // The first call, without a buffer, only asks for the size; the second one copies the bytes.
  const UINT Size = GetMetaFileBitsEx(MF, 0, nullptr);
  std::string Bits(Size, '\0');
  GetMetaFileBitsEx(MF, Size, Bits.data());
  DeleteMetaFile(MF);
  std::string Hex;
  Hex.reserve(Bits.size() * 2);
  static const char Digits[] = "0123456789ABCDEF";
  for (unsigned char C : Bits) {
    // The high half comes first: the byte 0x1F becomes "1F".
    Hex += Digits[C >> 4];
    Hex += Digits[C & 15];
  }
  // 16 pixels are 423 hundredths of a millimetre at 96 dots per inch.
  return "{\\pict\\wmetafile8\\picw423\\pich423\\picwgoal240\\pichgoal240 " + Hex + "}";
}

} // namespace

// Checks the opening "{\rtf" and a closing brace after trailing blanks, so "{\rtf1 abc}" passes
// and "{\rtf1 abc" does not. Braces in between are not counted: it detects a text that was cut
// short, not one that is malformed.
bool HelpRtfComplete(std::string_view Rtf) {
  // The explicit length 5 keeps the zero byte in the set; without it the literal would end there
  // and a trailing zero would hide the brace.
  const size_t End = Rtf.find_last_not_of(std::string_view(" \r\n\t\0", 5));
  return End != std::string_view::npos && Rtf[End] == '}' && Rtf.rfind("{\\rtf", 0) == 0;
}

// ---- The dialog ----

TForm_HeaderHelp::TForm_HeaderHelp(TComponent* AOwner) : TForm(AOwner) {
  Form_HeaderHelp = this;
  Name = Str("Form_HeaderHelp");
  SetCaption(Str("Chapters"));
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  Position = poScreenCenter;
  KeyPreview = true;
  Font().SetName(Str("Tahoma"));
  Font().SetHeight(-11);
  SetClientSize(497, 393);

  // The form owns what these helpers make and frees it with itself; SetParent only decides where
  // the control is shown.
  auto MakeLabel = [this](TWinControl* P, const char* Caption, int32_t X, int32_t Y, int32_t W) {
    auto* L = new TLabel(this);
    L->SetParent(P);
    L->SetCaption(Str(Caption));
    L->SetBounds(X, Y, W, 14);
    return L;
  };
  auto MakeEdit = [this](TWinControl* P, const char* Name, int32_t X, int32_t Y, int32_t W) {
    auto* E = new TEdit(this);
    E->Name = Str(Name);
    E->SetParent(P);
    E->SetBounds(X, Y, W, 21);
    E->TabStop = true;
    return E;
  };
  auto MakeButton = [this](TWinControl* P, const char* Name, const char* Caption, int32_t X,
                           int32_t Y, int32_t W) {
    auto* B = new TButton(this);
    B->Name = Str(Name);
    B->SetParent(P);
    B->SetCaption(Str(Caption));
    B->SetBounds(X, Y, W, 23);
    B->TabStop = true;
    return B;
  };
  auto MakeMemo = [this](TWinControl* P, const char* Name) {
    auto* M = new TMemo(this);
    M->Name = Str(Name);
    M->SetParent(P);
    M->SetScrollBars(ssBoth);
    M->SetWordWrap(false);
    M->TabStop = true;
    return M;
  };

  PnlButtons = new TPanel(this);
  PnlButtons->Name = Str("PnlButtons");
  PnlButtons->SetParent(this);
  PnlButtons->ShowCaption = false;
  PnlButtons->SetBevelOuter(bvNone);
  PnlButtons->SetAlign(alRight);
  PnlButtons->SetWidth(88);
  BtnOk = MakeButton(PnlButtons, "BtnOk", "Ok", 6, 28, 75);
  BtnOk->ModalResult = mrOk;
  BtnOk->SetDefault(true);
  BtnCancel = MakeButton(PnlButtons, "BtnCancel", "Cancel", 6, 58, 75);
  BtnCancel->ModalResult = mrCancel;
  BtnCancel->Cancel = true;

  Pages = new TPageControl(this);
  Pages->Name = Str("Pages");
  Pages->SetParent(this);
  Pages->SetAlign(alClient);
  Pages->TabStop = true;
  auto MakeSheet = [this](const char* Name, const char* Caption) {
    auto* S = new TTabSheet(this);
    S->Name = Str(Name);
    S->SetCaption(Str(Caption));
    S->SetPageControl(Pages);
    return S;
  };
  List = MakeSheet("List", "List");
  TabMemo = MakeSheet("TabMemo", "As text");
  Tab_ROADTO = MakeSheet("Tab_ROADTO", "Roads");
  Tab_ChapterNames = MakeSheet("Tab_ChapterNames", "Chapter names");
  // The doubled ampersand shows as one; a single one would mark an access key.
  TabsTrees = MakeSheet("TabsTrees", "Tabs && Trees");

  // List: the chapters, the chosen key, a new name and the notes on link
  // targets below a splitter.
  Memo1 = MakeMemo(List, "Memo1");
  Memo1->SetAlign(alBottom);
  Memo1->SetHeight(120);
  Memo1->SetReadOnly(true);
  Memo1->SetParentFont(false);
  Memo1->Font().SetName(Str("Courier New"));
  // A hexadecimal escape swallows every hex digit after it, so a letter from a to f placed
  // directly behind \xF9 or \xE8 would change the character.
  Memo1->Lines().SetText(Str("Un numero > Road \r\n"
                             "Pi\xF9 roads > Num1;Num2;Num3;ec...\r\n"
                             "Road a un jumped > Num1*nome gruppo jumped (al posto di uno \r\n"
                             "spazio due __)\r\n"
                             "Per essere sicuro di un roadto che non va a un jumped \r\n"
                             "inserire Num1*NULL\r\n"
                             "Nodi procedures > *Num dove Num \xE8 il numero di nodi in \r\n"
                             "avanti o indietro\r\n"
                             "Salti procedures > *Tab*argomento\r\n"
                             "Salti procedures > *argomento"));
  Splitter1 = new TSplitter(this);
  Splitter1->SetParent(List);
  Splitter1->SetAlign(alBottom);
  Splitter1->SetHeight(3);
  PnlNewChaptername = new TPanel(this);
  PnlNewChaptername->Name = Str("PnlNewChaptername");
  PnlNewChaptername->SetParent(List);
  PnlNewChaptername->ShowCaption = false;
  PnlNewChaptername->SetBevelOuter(bvNone);
  PnlNewChaptername->SetAlign(alBottom);
  PnlNewChaptername->SetHeight(44);
  // Stays hidden until CopyHelpChapter, which needs a second name, shows it.
  PnlNewChaptername->SetVisible(false);
  MakeLabel(PnlNewChaptername, "Chapter", 4, 6, 60);
  ENewChapter = MakeEdit(PnlNewChaptername, "ENewChapter", 64, 2, 320);
  TLabel* NewNote =
      MakeLabel(PnlNewChaptername, "Questo \xE8 il campo del nuovo nome", 64, 25, 320);
  NewNote->SetParentFont(false);
  NewNote->Font().SetSize(7);
  NewNote->SetAutoSize(false);
  NewNote->SetBounds(64, 25, 330, 14);
  PnlChapter = new TPanel(this);
  PnlChapter->Name = Str("PnlChapter");
  PnlChapter->SetParent(List);
  PnlChapter->ShowCaption = false;
  PnlChapter->SetBevelOuter(bvNone);
  PnlChapter->SetAlign(alBottom);
  PnlChapter->SetHeight(44);
  MakeLabel(PnlChapter, "Chapter", 4, 6, 60);
  EChapter = MakeEdit(PnlChapter, "EChapter", 64, 2, 320);
  TLabel* Note = MakeLabel(PnlChapter, "Si possono specificare pi\xF9 road alternative: n1;n2;nX",
                           64, 25, 320);
  Note->SetParentFont(false);
  Note->Font().SetSize(7);
  Note->SetAutoSize(false);
  Note->SetBounds(64, 25, 330, 14);
  FListChapters = new TListBox(this);
  FListChapters->Name = Str("FListChapters");
  FListChapters->SetParent(List);
  FListChapters->SetAlign(alClient);
  // Sorting means that an index here is not the block's position in the store; ChapterClicked
  // therefore looks the chapter up by name.
  FListChapters->SetSorted(true);
  FListChapters->SetParentFont(false);
  FListChapters->Font().SetName(Str("Verdana"));
  FListChapters->TabStop = true;
  FListChapters->OnClick = [this](TObject*) { ChapterClicked(); };

  MemoAsText = MakeMemo(TabMemo, "MemoAsText");
  MemoAsText->SetAlign(alClient);
  MemoRoads = MakeMemo(Tab_ROADTO, "MemoRoads");
  MemoRoads->SetAlign(alClient);
  MemoRoads->SetReadOnly(true);
  MemoRoads->Lines().SetText(HelpRoadReferenceList());

  Lbl_CurrentChapter = MakeLabel(Tab_ChapterNames, "", 8, 8, 380);
  Lbl_CurrentChapter->SetParentFont(false);
  Lbl_CurrentChapter->Font().SetStyle(fsBoldStyle);
  Lbl_CurrentChapter->Font().SetColor(0x000080);
  // Holds the address of each member pointer, so one loop both makes the edit and stores it. The
  // rows are 28 apart: the first is at 32, the seventh at 200.
  const struct {
    TEdit** Field;
    const char* Name;
    const char* Caption;
  } Fields[] = {{&EChaptername, "EChaptername", "Chapter name"},
                {&EChaptertitle, "EChaptertitle", "Chapter title"},
                {&EAlternativeText, "EAlternativeText", "Alternative Src"},
                {&EImageName, "EImageName", "Image name"},
                {&ERoadToName, "ERoadToName", "RoadTo Name"},
                {&ENextArgument, "ENextArgument", "Next Argument"},
                {&EPrevArgument, "EPrevArgument", "Prev Argument"}};
  int32_t Y = 32;
  for (const auto& F : Fields) {
    MakeLabel(Tab_ChapterNames, F.Caption, 8, Y + 3, 92);
    *F.Field = MakeEdit(Tab_ChapterNames, F.Name, 104, Y, 290);
    Y += 28;
  }

  LB_Tabs = new TListBox(this);
  LB_Tabs->Name = Str("LB_Tabs");
  LB_Tabs->SetParent(TabsTrees);
  LB_Tabs->SetBounds(6, 6, 200, 130);
  LB_Tabs->TabStop = true;
  LB_Tabs->OnClick = [this](TObject*) { ShowTabTree(); };
  ETabName = MakeEdit(TabsTrees, "ETabName", 212, 6, 180);
  BtnDo = MakeButton(TabsTrees, "BtnDo", "Do", 212, 32, 56);
  BtnInsert = MakeButton(TabsTrees, "BtnInsert", "Insert", 274, 32, 56);
  BtnAdd = MakeButton(TabsTrees, "BtnAdd", "Add", 336, 32, 56);
  BtnRename = MakeButton(TabsTrees, "BtnRename", "Rename", 212, 60, 56);
  BtnDown = MakeButton(TabsTrees, "BtnDown", "Down", 274, 60, 56);
  BtnUp = MakeButton(TabsTrees, "BtnUp", "Up", 336, 60, 56);
  BtnRemove = MakeButton(TabsTrees, "BtnRemove", "Remove", 212, 88, 56);
  // B is captured by value, so each handler keeps its own button, and TabButton tells the buttons
  // apart by pointer.
  for (TButton* B : {BtnDo, BtnInsert, BtnAdd, BtnRename, BtnDown, BtnUp, BtnRemove})
    B->OnClick = [this, B](TObject*) { TabButton(B); };
  MakeLabel(TabsTrees, "Ix;RefIx;Expanded;Text;Chapter", 6, 142, 300);
  MemoTabTree = MakeMemo(TabsTrees, "MemoTabTree");
  MemoTabTree->SetBounds(6, 158, 386, 160);
  BtnStoreTree = MakeButton(TabsTrees, "BtnStoreTree", "Store Tree", 6, 324, 90);
  BtnStoreTree->OnClick = [this](TObject*) { StoreTabTree(); };

  Pages->SetActivePage(List);
  // KeyPreview brings Escape here first, so it cancels from the memos as well. Return is not
  // caught, which leaves it usable for new lines.
  OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
    if (Key != VK_ESCAPE) return;
    SetModalResult(mrCancel);
    Key = 0;
  };
  SetActiveControl(FListChapters);
  DoCreate();
}

TForm_HeaderHelp::~TForm_HeaderHelp() {
  // A newer dialog may have taken the reference over; it is cleared only while it still names this
  // one.
  if (Form_HeaderHelp.Get() == this) Form_HeaderHelp = nullptr;
}

void TForm_HeaderHelp::FillChapters() {
  FListChapters->Items().Clear();
  THelpStore* St = Store();
  if (!St) return;
  FListChapters->Items().BeginUpdate();
  for (const THelpBlock& B : St->Blocks()) {
    // The test for an empty name must come first, as front and back need a character.
    // ShowLinkingChapters applies the same filter, so change both together.
    if (B.Name.empty() || B.Name.front() == HelpSect || B.Name.back() == HelpSect) continue;
    FListChapters->Items().Add(Str(B.Name));
  }
  FListChapters->Items().EndUpdate();
}

// Hides the pages not in Sheets and opens the first one given, so the caller's order picks the
// starting page.
void TForm_HeaderHelp::ShowOnly(std::initializer_list<TTabSheet*> Sheets) {
  for (int32_t I = 0; I < Pages->PageCount(); ++I) {
    TTabSheet* P = Pages->Pages(I);
    P->SetTabVisible(std::find(Sheets.begin(), Sheets.end(), P) != Sheets.end());
  }
  if (Sheets.size()) Pages->SetActivePage(*Sheets.begin());
}

void TForm_HeaderHelp::ChapterClicked() {
  const int32_t I = FListChapters->ItemIndex();
  if (I < 0) return;
  const Str Name = FListChapters->Items()[I];
  // The commands read their chapter from EChapter after Ok, so a click counts only through this
  // copy, and a typed name works just as well.
  EChapter->SetCaption(Name);
  THelpStore* St = Store();
  MemoAsText->Lines().SetText(Str(St ? St->Read(Name.View()) : std::string()));
}

void TForm_HeaderHelp::FillTabs() {
  LB_Tabs->Items().Clear();
  THelpStore* St = Store();
  if (!St) return;
  for (const Str& T : SplitHelpTabs(Str(St->Read(HelpTabsKey)))) LB_Tabs->Items().Add(T);
}

// The list box is the master copy: it is joined into one block and then read back, so that the
// list shows exactly what was stored.
void TForm_HeaderHelp::WriteTabs() {
  THelpStore* St = Store();
  if (!St) return;
  std::vector<Str> Tabs;
  for (int32_t I = 0; I < LB_Tabs->Items().Count(); ++I) Tabs.push_back(LB_Tabs->Items()[I]);
  St->Write(HelpTabsKey, JoinHelpTabs(Tabs).View());
  // Refilling drops the selection, so it is remembered and set again if the row still exists.
  const int32_t Keep = LB_Tabs->ItemIndex();
  FillTabs();
  if (Keep >= 0 && Keep < LB_Tabs->Items().Count()) LB_Tabs->SetItemIndex(Keep);
  if (HelpAuthoringHost.RefreshHelpTabsAndTrees) HelpAuthoringHost.RefreshHelpTabsAndTrees();
}

// Changes the list box, and for a rename or removal the tab's stored blocks as well, then lets
// WriteTabs store the list. An early return leaves the stored list as it was.
void TForm_HeaderHelp::TabButton(TButton* Which) {
  THelpStore* St = Store();
  if (!St) return;
  TStrings& Items = LB_Tabs->Items();
  const int32_t I = LB_Tabs->ItemIndex();
  const Str Name(Trimmed(ETabName->Caption()));
  const bool NeedsName = Which == BtnInsert || Which == BtnAdd || Which == BtnRename;
  // The tabs are stored in one text separated by ";", so a name holding one would come back as two
  // tabs.
  if (NeedsName && !HelpTabNameAccepted(Name)) {
    MsgWarning(Str("Tabs And Trees"),
               Str("A tab needs a name without \";\" (it separates the tabs)."));
    return;
  }
  if (Which == BtnInsert) {
    // Goes before the selected tab, or at the end when none is selected.
    Items.Insert(I >= 0 ? I : Items.Count(), Name);
  } else if (Which == BtnAdd) {
    Items.Add(Name);
  } else if (Which == BtnRename) {
    if (I < 0) return;
    std::vector<Str> Tabs;
    for (int32_t K = 0; K < Items.Count(); ++K) Tabs.push_back(Items[K]);
    THelpBlockStore B = HelpBlockStoreOf(St);
    // The store goes first: if it refuses the name, neither the list box nor the stored tab list
    // has changed.
    if (!RenameHelpTab(B, Tabs, I, Name)) return;
    Items.Delete(I);
    Items.Insert(I, Name);
    LB_Tabs->SetItemIndex(I);
  } else if (Which == BtnDown || Which == BtnUp) {
    const int32_t To = Which == BtnDown ? I + 1 : I - 1;
    if (I < 0 || To < 0 || To >= Items.Count()) return;
    const Str Line = Items[I];
    Items.Delete(I);
    // To is right in both directions after the deletion: moving A down in A, B, C leaves B, C, and
    // inserting at 1 gives B, A, C.
    Items.Insert(To, Line);
    LB_Tabs->SetItemIndex(To);
  } else if (Which == BtnRemove) {
    if (I < 0) return;
    if (!MsgAskYesNo(Str("Remove tab"),
                     Str("Do you want to remove the tab ") + Items[I] + Str("?")))
      return;
    std::vector<Str> Tabs;
    for (int32_t K = 0; K < Items.Count(); ++K) Tabs.push_back(Items[K]);
    THelpBlockStore B = HelpBlockStoreOf(St);
    RemoveHelpTab(B, Tabs, I);
    Items.Delete(I);
    // The memo may still show the removed tab's tree, which must not be stored under another tab.
    MemoTabTree->Lines().Clear();
  }
  // Do matches no branch above and comes straight here: it stores the list as it stands and has
  // the host refresh.
  WriteTabs();
}

void TForm_HeaderHelp::ShowTabTree() {
  THelpStore* St = Store();
  const int32_t I = LB_Tabs->ItemIndex();
  if (!St || I < 0) return;
  MemoTabTree->Lines().SetText(Str(St->Read(HelpTabTreeBlock(LB_Tabs->Items()[I]).View())));
}

// Writes the memo under the block name derived from the selected tab, at once, so a later Cancel
// does not undo it. Without a selected tab nothing is stored.
void TForm_HeaderHelp::StoreTabTree() {
  THelpStore* St = Store();
  const int32_t I = LB_Tabs->ItemIndex();
  if (!St || I < 0) return;
  std::string Text;
  for (int32_t K = 0; K < MemoTabTree->Lines().Count(); ++K) {
    // The break goes between lines, never after the last: a and b give "a\r\nb".
    if (K) Text += "\r\n";
    Text += MemoTabTree->Lines()[K].View();
  }
  St->Write(HelpTabTreeBlock(LB_Tabs->Items()[I]).View(), Text);
  if (HelpAuthoringHost.RefreshHelpTabsAndTrees) HelpAuthoringHost.RefreshHelpTabsAndTrees();
}

// ---- Commands ----

bool CreateHelpLink(THlpHeader_Memo* Memo, uint32_t Colour) {
  // The selected words become the link's text and the dialog's chapter its target. A blank
  // selection, Cancel or an empty key gives false and leaves the text alone.
  if (!Usable(Memo)) return false;
  const HWND H = EditOf(Memo);
  int32_t S = 0, E = 0;
  GetSel(H, S, E);
  // With 10 to 16 selected over "  abc ", the trimming below moves S to 12 and E to 15.
  std::string Sel = TextRange(H, S, E);
  // The blanks at both ends stay outside the link.
  while (!Sel.empty() && Sel.front() == ' ') {
    Sel.erase(0, 1);
    ++S;
  }
  while (!Sel.empty() && Sel.back() == ' ') {
    Sel.pop_back();
    --E;
  }
  if (Sel.empty()) return false;
  TDialogRun Run(Memo, "Link to");
  Run.D->Pages->SetActivePage(Run.D->List);
  if (!Run.Ok()) return false;
  const std::string Key = Trimmed(Run.D->EChapter->Caption());
  if (Key.empty()) return false;
  const THelpLinkText L = BuildHelpLinkText(Str(Sel), Str(Key));
  const int32_t Len = static_cast<int32_t>(L.Text.View().size());
  TWritable W(Memo);
  ReplaceRange(H, S, E, std::string(L.Text.View()));
  // The whole link is made visible and coloured first and its hidden parts are hidden afterwards;
  // the other way round this call would show them again.
  FormatRange(H, S, S + Len, CFM_HIDDEN | CFM_COLOR, 0, Colour);
  for (const auto& [Start, Length] : L.Hidden)
    FormatRange(H, S + Start, S + Start + Length, CFM_HIDDEN, CFE_HIDDEN);
  // The caret goes behind the link, which also clears the selection the formatting left.
  SetSel(H, S + Len, S + Len);
  return true;
}

// Works from a caret without a selection and takes the first link after it. Text from the caret to
// the target's end is recoloured, so the caret belongs at the start of the link's words.
bool ChangeHelpLink(THlpHeader_Memo* Memo, uint32_t Colour) {
  if (!Usable(Memo)) return false;
  const HWND H = EditOf(Memo);
  int32_t S = 0, E = 0;
  GetSel(H, S, E);
  int32_t TS = 0, TE = 0;
  std::string Target;
  if (S != E || !FindLinkFrom(H, S, TS, TE, Target)) return false;
  TDialogRun Run(Memo, "Link to");
  Run.D->Pages->SetActivePage(Run.D->List);
  Run.D->EChapter->SetCaption(Str(Target));
  if (!Run.Ok()) return false;
  const std::string Key = Trimmed(Run.D->EChapter->Caption());
  // An unchanged target counts as nothing done, so neither the text nor its colour is touched.
  if (Key.empty() || Key == Target) return false;
  TWritable W(Memo);
  FormatRange(H, S, TE, CFM_COLOR, 0, Colour);
  // The end " §" + target, visible while it is replaced, hidden again.
  const int32_t From = std::max(S, TS - 2);
  // The end begins two characters before the target, at 28 for a target at 30, but never before
  // the caret.
  FormatRange(H, From, TE, CFM_HIDDEN, 0);
  const std::string End = " " + Sect + Key;
  ReplaceRange(H, From, TE, End);
  // The span is measured with the new End, as the new key can be longer or shorter than the old
  // one.
  FormatRange(H, From, From + static_cast<int32_t>(End.size()), CFM_HIDDEN | CFM_COLOR, CFE_HIDDEN,
              Colour);
  SetSel(H, S, S);
  return true;
}

// Takes the first link from the selection's start on and puts its plain words in place of words,
// marks and target together.
bool RemoveHelpLink(THlpHeader_Memo* Memo) {
  if (!Usable(Memo)) return false;
  const HWND H = EditOf(Memo);
  int32_t S = 0, E = 0;
  GetSel(H, S, E);
  int32_t TS = 0, TE = 0;
  std::string Target;
  if (!FindLinkFrom(H, S, TS, TE, Target)) return false;
  if (!MsgAskYesNo(Str("Remove Link"), Str("Do you want to remove the link to|n" + Target)))
    return false;
  TWritable W(Memo);
  // The range reaches two characters past the target, held to the text's length, so that no hidden
  // or coloured rest remains behind the link.
  FormatRange(H, S, std::min(TE + 2, TextLength(H)), CFM_HIDDEN | CFM_COLOR, 0, 0);
  std::string Words = TextRange(H, S, TS);
  const std::string Joint = " " + Sect;
  // Drops each blank and section sign pair from the words: for "here §12" Words is "here §" and
  // becomes "here".
  for (size_t P = Words.find(Joint); P != std::string::npos; P = Words.find(Joint, P))
    Words.erase(P, Joint.size());
  ReplaceRange(H, S, TE, Words);
  SetSel(H, S, S);
  return true;
}

// Searches the stored RTF of the chapters for links to the requested key, lists the chapters that
// hold one, and follows the chapter chosen there.
void ShowLinkingChapters(THlpHeader_Memo* Memo) {
  if (!Usable(Memo)) return;
  THelpStore* St = Memo->Store();
  TDialogRun Run(Memo, "Chapter Linked to");
  Run.D->ShowOnly({Run.D->List});
  const std::string Key = Memo->RequestedKey;
  Run.D->EChapter->SetCaption(Str(Key));
  // RTF writes the section sign as \'a7. Both sides are lowered because the hex digits and the key
  // may be in either case.
  const std::string Needle = Lower("\\'a7" + Key);
  TStrings& Items = Run.D->FListChapters->Items();
  Items.Clear();
  for (const THelpBlock& B : St->Blocks()) {
    if (B.Name.empty() || B.Name.front() == HelpSect || B.Name.back() == HelpSect) continue;
    // An empty key would leave just the section sign to search for and match any link, so it lists
    // nothing.
    if (!Key.empty() && Lower(B.Data).find(Needle) != std::string::npos) Items.Add(Str(B.Name));
  }
  if (!Run.Ok()) return;
  const std::string To = Trimmed(Run.D->EChapter->Caption());
  if (!To.empty()) Memo->FollowLink(To);
}

void ViewHelpChapterAsText(THlpHeader_Memo* Memo) {
  if (!Usable(Memo)) return;
  TDialogRun Run(Memo, "Chapter Jump, View As Text");
  Run.D->EChapter->SetCaption(Str(Memo->CurrentKey));
  // The text comes from the store, not from the edit. Changes made in this page are not written
  // back: after Ok only the chapter field is read, and followed.
  Run.D->MemoAsText->Lines().SetText(Str(Memo->Store()->Read(Memo->CurrentKey)));
  Run.D->Pages->SetActivePage(Run.D->TabMemo);
  if (!Run.Ok()) return;
  const std::string To = Trimmed(Run.D->EChapter->Caption());
  if (!To.empty()) Memo->FollowLink(To);
}

bool EditChapterNames(THlpHeader_Memo* Memo) {
  if (!Usable(Memo) || Memo->RequestedKey.empty()) return false;
  THelpStore* St = Memo->Store();
  const std::string K = Memo->RequestedKey;
  TDialogRun Run(Memo, "Create chapter names");
  TForm_HeaderHelp* D = Run.D;
  D->TabsTrees->SetTabVisible(false);
  D->Lbl_CurrentChapter->SetCaption(Str(K));
  D->EChaptername->SetCaption(Str(St->Read(HelpNameKey(K))));
  D->EChaptertitle->SetCaption(Str(St->Read(HelpTitleKey(K))));
  // The field list may carry more than the five fields shown: they stay.
  std::vector<std::string> List;
  const std::string Raw = St->Read(HelpFieldsKey(K));
  // Splits at the separators and keeps empty parts: two separators give three parts, and an empty
  // Raw gives one empty part.
  for (size_t Start = 0;;) {
    const size_t End = Raw.find(HelpFieldSep, Start);
    List.push_back(Raw.substr(Start, End == std::string::npos ? End : End - Start));
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  // Shorter lists are padded, so the five edits have an entry each; longer ones keep their tail.
  if (List.size() < 5) List.resize(5);
  // This is the order in which the fields are stored, which differs from their order on the page.
  // Changing it would put values into the wrong fields.
  TEdit* Edits[5] = {D->EImageName, D->ERoadToName, D->EAlternativeText, D->ENextArgument,
                     D->EPrevArgument};
  for (size_t I = 0; I < 5; ++I) Edits[I]->SetCaption(Str(List[I]));
  D->Pages->SetActivePage(D->Tab_ChapterNames);
  if (!Run.Ok()) return false;
  // A separator typed into a value would shift the fields behind it, so it is taken out.
  auto Field = [](TEdit* E) {
    std::string V(E->Caption().View());
    V.erase(std::remove(V.begin(), V.end(), HelpFieldSep), V.end());
    return V;
  };
  St->Write(HelpNameKey(K), Field(D->EChaptername));
  St->Write(HelpTitleKey(K), Field(D->EChaptertitle));
  // Overwrites the first five entries only; those after them go back into the block as they were
  // read.
  for (size_t I = 0; I < 5; ++I) List[I] = Field(Edits[I]);
  std::string Joined;
  for (size_t I = 0; I < List.size(); ++I) {
    if (I) Joined += HelpFieldSep;
    Joined += List[I];
  }
  St->Write(HelpFieldsKey(K), Joined);
  Memo->ShowTopic(K);
  return true;
}

// With RemoveOld this is a rename, otherwise a copy. The names are not checked here:
// CopyHelpChapterBlocks decides and explains a refusal in Error.
bool CopyHelpChapter(THlpHeader_Memo* Memo, bool RemoveOld) {
  if (!Usable(Memo)) return false;
  TDialogRun Run(Memo, "Rename internal name");
  TForm_HeaderHelp* D = Run.D;
  D->Lbl_CurrentChapter->SetCaption(Str(Memo->RequestedKey));
  D->EChapter->SetCaption(Str(Memo->RequestedKey));
  D->PnlNewChaptername->SetVisible(true);
  D->Pages->SetActivePage(D->List);
  if (!Run.Ok()) return false;
  const std::string Old = Trimmed(D->EChapter->Caption());
  const std::string New = Trimmed(D->ENewChapter->Caption());
  THelpBlockStore B = HelpBlockStoreOf(Memo->Store());
  Str Error;
  if (!CopyHelpChapterBlocks(B, Str(Old), Str(New), RemoveOld, Error)) {
    MsgWarning(Str("Rename internal name"), Error);
    return false;
  }
  // When the shown chapter itself was renamed, the memo must follow, or its key would name a
  // chapter that no longer exists.
  if (RemoveOld && HelpSameText(Memo->CurrentKey, Old)) Memo->CurrentKey = New;
  Memo->RefreshContent();
  return true;
}

bool RemoveHelpChapterParts(THlpHeader_Memo* Memo, THelpChapterPart Part) {
  if (!Usable(Memo)) return false;
  const char* Caption = Part == THelpChapterPart::Chapter ? "Remove chapter"
                        : Part == THelpChapterPart::Name  ? "Remove chapter name"
                                                          : "Remove chapter title";
  TDialogRun Run(Memo, Caption);
  Run.D->EChapter->SetCaption(Str(Memo->RequestedKey));
  Run.D->Pages->SetActivePage(Run.D->List);
  if (!Run.Ok()) return false;
  // The user may have picked another chapter in the dialog, so the question and the removal go by
  // this field, not by RequestedKey.
  const std::string K = Trimmed(Run.D->EChapter->Caption());
  if (K.empty()) return false;
  const char* Question =
      Part == THelpChapterPart::Chapter ? "Do you really want to remove the chapter|n %s?"
      : Part == THelpChapterPart::Name  ? "Do you really want to remove the chapter name of|n %s?"
      : Part == THelpChapterPart::Title ? "Do you really want to remove the chapter title of|n %s?"
                                        : "Do you really want to remove the image name of|n %s?";
  std::string Text = Question;
  // Each question holds one %s. It is replaced as plain text, so a percent sign in the chapter's
  // name has no effect.
  Text.replace(Text.find("%s"), 2, K);
  if (!MsgAskYesNo(Str("Warning"), Str(Text))) return false;
  THelpStore* St = Memo->Store();
  switch (Part) {
  case THelpChapterPart::Chapter:
    // A chapter is spread over several blocks, so every name listed for it is deleted; the other
    // parts take one block each.
    for (const Str& N : HelpChapterBlockNames(Str(K))) St->Delete(N.View());
    break;
  case THelpChapterPart::Name: St->Delete(HelpNameKey(K)); break;
  case THelpChapterPart::Title: St->Delete(HelpTitleKey(K)); break;
  // The image name shares this block with the road and argument fields of EditChapterNames, which
  // go with it.
  case THelpChapterPart::ImageName: St->Delete(HelpFieldsKey(K)); break;
  }
  Memo->RefreshContent();
  return true;
}

void EditHelpTabsAndTrees(THlpHeader_Memo* Memo) {
  if (!Usable(Memo)) return;
  TDialogRun Run(Memo, "Create Tabs And Trees");
  TForm_HeaderHelp* D = Run.D;
  // The tabs page comes first and is therefore the one opened; the chapter list stays available
  // beside it.
  D->ShowOnly({D->TabsTrees, D->List});
  D->Lbl_CurrentChapter->SetCaption(Str(Memo->RequestedKey));
  D->FillTabs();
  // The buttons have acted already: Ok and Cancel only close.
  Run.Ok();
}

// ---- Insertions ----

void InsertHelpBack(THlpHeader_Memo* Memo) {
  const HWND H = Memo ? EditOf(Memo) : nullptr;
  if (!H) return;
  int32_t S = 0, E = 0;
  GetSel(H, S, E);
  const std::string Text = "Back " + Sect + "back ";
  TWritable W(Memo);
  // Inserts at the selection's start without overwriting the selected text.
  ReplaceRange(H, S, S, Text);
  const int32_t Len = static_cast<int32_t>(Text.size());
  FormatRange(H, S, S + Len, CFM_COLOR | CFM_BOLD | CFM_HIDDEN, CFE_BOLD, HelpLinkGreen);
  // The text is 11 characters long: 4 to 10 covers the blank, the section sign and "back", which
  // leaves "Back" and the last blank visible.
  FormatRange(H, S + 4, S + 10, CFM_HIDDEN, CFE_HIDDEN);
  SetSel(H, S + Len, S + Len);
}

// Inserts RTF by way of plain text: a placeholder is put at the selection's start, the whole text
// is read as RTF, the placeholder is swapped for Piece and the result is loaded again.
bool InsertHelpRtfPiece(THlpHeader_Memo* Memo, const std::string& Piece, bool Expand) {
  const HWND H = Memo ? EditOf(Memo) : nullptr;
  if (!H) return false;
  TRichEdit* T = Memo->Text();
  int32_t S = 0, E = 0;
  GetSel(H, S, E);
  TWritable W(Memo);
  // Chosen against the current RTF, because the first match found below has to be the one inserted
  // here.
  const std::string Placeholder(ChooseHelpPlaceholder(T->Rtf()).View());
  ReplaceRange(H, S, S, Placeholder);
  std::string Rtf(T->Rtf().View());
  const size_t At = Rtf.find(Placeholder);
  // A text the edit cannot write out whole (a picture it cannot stream)
  // would come back cut short: the insertion is given up instead.
  if (At == std::string::npos || !HelpRtfComplete(Rtf)) {
    // Takes the placeholder out again by its length, so a refused insertion leaves the text as it
    // was.
    ReplaceRange(H, S, S + static_cast<int32_t>(Placeholder.size()), std::string());
    SetSel(H, S, E);
    return false;
  }
  Rtf.replace(At, Placeholder.size(), Piece);
  // Runs after the swap, so that picture markers inside Piece are replaced too.
  if (Expand) Rtf = ExpandPictureMarkers(Rtf, HelpMemoHost.Picture);
  T->SetRtf(Str(Rtf));
  // Loading the RTF replaced the whole text, so the old positions are set again; they lie before
  // the inserted piece.
  SetSel(H, S, E);
  return true;
}

void InsertHelpEditPage(THlpHeader_Memo* Memo) {
  // The braces keep the size, 16 half-points or 8 points, from spreading to the text behind. The
  // colours are indexes into the chapter's own colour table.
  InsertHelpRtfPiece(
      Memo, "{\\fs16 " + EditSymbolPicture() + "\\cf1 edit \\cf2 page\\cf0\\par\\par}", false);
}

void InsertHelpDetailsSentence(THlpHeader_Memo* Memo) {
  // Expanding is on here because the sentence names its two button pictures by markers; \i0 ends
  // the italics before the text that follows.
  InsertHelpRtfPiece(Memo,
                     "\\pard\\i - Press the #.HLPIMG_BTNEXT.# or  #.HLPIMG_BTNEXP.# button to "
                     "set detailed properties. \\i0 ",
                     true);
}

// ---- Formatting ----

namespace {

// The selection of the memo's text takes the fields Fill sets (mask and
// values); nothing happens without a text window.
template <class TFill> void FormatHelpSelection(THlpHeader_Memo* Memo, TFill Fill) {
  // With an empty selection the format goes to the insertion point and so to the text typed next.
  const HWND H = Memo ? EditOf(Memo) : nullptr;
  if (!H) return;
  CHARFORMAT2A F{};
  F.cbSize = sizeof(F);
  Fill(F);
  SendMessageA(H, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&F));
}

} // namespace

void SetHelpSelectionStyle(THlpHeader_Memo* Memo, THelpStyle Style) {
  FormatHelpSelection(Memo, [Style](CHARFORMAT2A& F) {
    switch (Style) {
    case THelpStyle::Hidden:
    case THelpStyle::Visible:
      // Only the hidden attribute is in the mask, so bold, italic, underline and colour survive
      // hiding and showing.
      F.dwMask = CFM_HIDDEN;
      F.dwEffects = Style == THelpStyle::Hidden ? CFE_HIDDEN : 0;
      break;
    default:
      // The three attributes are set together: choosing bold on italic text leaves it bold only,
      // and a style not named below clears all three.
      F.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
      F.dwEffects = Style == THelpStyle::Bold         ? CFE_BOLD
                    : Style == THelpStyle::Italic     ? CFE_ITALIC
                    : Style == THelpStyle::BoldItalic ? CFE_BOLD | CFE_ITALIC
                    : Style == THelpStyle::Underlined ? CFE_UNDERLINE
                                                      : 0;
    }
  });
}

void SetHelpSelectionSize(THlpHeader_Memo* Memo, int32_t Points) {
  FormatHelpSelection(Memo, [Points](CHARFORMAT2A& F) {
    F.dwMask = CFM_SIZE;
    // Heights are in twips, 20 to the point: 10 points give 200.
    F.yHeight = Points * 20;
  });
}

void SetHelpSelectionColour(THlpHeader_Memo* Memo, uint32_t Colour) {
  FormatHelpSelection(Memo, [Colour](CHARFORMAT2A& F) {
    F.dwMask = CFM_COLOR;
    // The value is a COLORREF, red in the lowest byte: 0x0000FF is red. The effects stay 0, so the
    // automatic colour does not override it.
    F.crTextColor = Colour;
  });
}

void SetHelpSelectionFont(THlpHeader_Memo* Memo, const char* Face) {
  if (!Face) return;
  FormatHelpSelection(Memo, [Face](CHARFORMAT2A& F) {
    F.dwMask = CFM_FACE;
    // Copies at most 31 characters and always adds the closing zero; a longer name is cut.
    lstrcpynA(F.szFaceName, Face, LF_FACESIZE);
  });
}

void SetHelpParagraphAlignment(THlpHeader_Memo* Memo, int32_t Alignment) {
  const HWND H = Memo ? EditOf(Memo) : nullptr;
  if (!H) return;
  PARAFORMAT P{};
  P.cbSize = sizeof(P);
  P.dwMask = PFM_ALIGNMENT;
  // Expects the rich edit's own values: 1 left, 2 right, 3 centred. They apply to every paragraph
  // the selection touches.
  P.wAlignment = static_cast<WORD>(Alignment);
  SendMessageA(H, EM_SETPARAFORMAT, 0, LPARAM(&P));
}

// ---- Saving ----

bool SaveHelpStore(THlpHeader_Memo* Memo, bool Compressed) {
  THelpStore* St = Memo ? Memo->Store() : nullptr;
  if (!St) return false;
  // A panel that reads shows the stored text already.
  if (!Memo->Text()->ReadOnly()) {
    // This only tells the user why; whether saving goes on is decided by StoreChapter's result
    // below.
    if (!HelpRtfComplete(std::string(Memo->Text()->Rtf().View())))
      MsgWarning(Str("Hlp Saving error"),
                 Str("The chapter's text cannot be written out whole (it holds a picture the "
                     "editor cannot write): the chapter was not stored."));
    if (!Memo->StoreChapter()) return false;
  }
  // A store without a file name is not written here: the host is told of the change and Compressed
  // plays no part.
  if (St->FileName.empty()) {
    if (HelpAuthoringHost.ProjectHelpChanged) HelpAuthoringHost.ProjectHelpChanged();
    return true;
  }
  Str Error;
  if (!SaveHelpStoreFiles(*St, Compressed, Error)) {
    MsgError(Str("Hlp Saving error"), Error);
    return false;
  }
  return true;
}

bool RevertHelpStore(THlpHeader_Memo* Memo) {
  THelpStore* St = Memo ? Memo->Store() : nullptr;
  if (!St) return false;
  Str Error;
  if (!RevertHelpStoreFile(*St, Error)) {
    // Without a file name a failed revert is only a warning; with one it is an error about that
    // file.
    if (St->FileName.empty())
      MsgWarning(Str("Hlp Saving error"), Error);
    else
      MsgError(Str("Hlp Saving error"), Error);
    return false;
  }
  // The store's content has been replaced, so both the memo and the host's tabs and trees have to
  // be rebuilt from it.
  Memo->RefreshContent();
  if (HelpAuthoringHost.RefreshHelpTabsAndTrees) HelpAuthoringHost.RefreshHelpTabsAndTrees();
  return true;
}

bool SaveHelpImages() {
  THelpStore& St = HelpStores.Images;
  // Without a file name there is nowhere to write to, and false comes back without a message.
  if (St.FileName.empty()) return false;
  const std::string Bytes = St.Save();
  TMemBufInfo Buffer;
  InitByteBuf(Buffer);
  // The buffer gets its size before the copy. An empty store skips the copy, as there may be no
  // data to point to.
  SetBufSize(Buffer, static_cast<int32_t>(Bytes.size()));
  if (!Bytes.empty()) memcpy(Buffer.Data, Bytes.data(), Bytes.size());
  Str Path(St.FileName);
  // Written beside and put in place when complete: a failure keeps the old.
  const bool Ok = CabinetCompressString(Path, Str("IMAGES"), Buffer);
  // Freed before the result is looked at, so success and failure both release it.
  ClearBuf(Buffer);
  if (!Ok)
    MsgError(Str("Hlp Saving error"),
             Str("The file \"" + St.FileName + "\" could not be written."));
  return Ok;
}

THlpHeader_Memo* HelpMemoOfPopupControl(TComponent* Component) {
  // Starts with the control itself and climbs through its parents. A null or non-visual component
  // fails the cast, the loop never runs and the result is null.
  for (auto* C = dynamic_cast<TControl*>(Component); C; C = C->Parent())
    if (auto* M = dynamic_cast<THlpHeader_Memo*>(C)) return M;
  return nullptr;
}
