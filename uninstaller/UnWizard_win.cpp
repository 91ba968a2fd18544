// The uninstaller's main window and its wizard pages. Every text comes from
// the log's "UNINSTALLCMD" section (UnTexts); the run (Uninstall_run_win)
// reaches the window through TUninstallUi.
#include "uninstaller/UnWizard.h"

#include "fonts/Wndut.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"

namespace {

// Sizes before scaling to the system font.
constexpr int32_t ClientWidth = 340, ClientHeight = 286;
constexpr int32_t ButtonWidth = 74, ButtonHeight = 22;

int32_t Scaled(int32_t Value) {
  ScaleToFont(Value);
  return Value;
}

// A label draws its own copy of the text; the window text carries it too,
// for tools that read windows (screen readers, test probes).
void SetLabelText(TWnd_Label* Label, const Str& Text) {
  Label->SetText(Text);
  SetWindowTextA(Label->Handle, Text.c_str());
}

// MinHeight chooses the kind of label: above 0 it is an auto-size label docked at the top,
// starting at that height and leaving room for controls below; 0 makes a plain label that fills
// the page.
TWnd_Label* NewPageLabel(TWnd* Page, const Str& Text, int32_t MinHeight) {
  TWnd_Label* label = MinHeight > 0 ? new TWnd_Label_AutoSize() : new TWnd_Label();
  label->Create(Str(), Page->Handle);
  label->Transparent = true;
  label->SetTextFormat(0); // left, top, lines wrapped at the width
  if (MinHeight > 0) {
    label->SetSizeLimits(0, 0, MinHeight, 0);
    label->SetSize(0, MinHeight);
    label->SetAlign(alDockTop);
  } else {
    label->SetAlign(alFill);
  }
  SetLabelText(label, Text);
  label->Show(true);
  return label;
}

TWnd_Button* NewButton(TWnd* Parent, const Str& Caption, int32_t Width, int32_t Height) {
  auto* b = new TWnd_Button();
  b->Create(Caption, Parent->Handle);
  b->SetSize(Width, Height);
  b->SetText(Caption);
  b->Show(true);
  return b;
}

} // namespace

// The caption is for display only: FillGroupList stores the group's name in the list, and
// DrawGroupListItem looks the caption up again for each drawing.
void GroupCaption(const Str& Group, Str& Caption) {
  GetLogValue(Un.LogText, LogSecGroupsCaption(), Group, Caption);
  if (Caption.Empty()) {
    Caption = Group;
    return;
  }
  ExpandEscapes(Caption, 0, -1, '|', 0x100);
}

bool TMainUninstall::ChoiceOffered() const {
  return !Un.GroupChoice.Empty() || Un.ItemChoice;
}

bool TMainUninstall::GroupMode() const {
  return !Un.GroupChoice.Empty();
}

// ---- Start-up and construction ----

void TMainUninstall::AfterCreate() {
  TWnd_Main::AfterCreate();
  // The order matters: StartUninstaller fills Un, and BuildWindow reads its texts and choices. A
  // run without a window returns before Un.Ui is set, and CloseQuery then lets the window go
  // without a question.
  Str program, params;
  SplitCommandLine(program, params);
  if (UseParameters) params = Parameters;
  StartUninstaller(program, params);
  if (OnStarted) OnStarted();
  if (!Un.Interactive) return;
  Un.Ui = this;
  BuildWindow();
}

void TMainUninstall::ApplyFormFont() {
  // An empty record leaves the window's font as it is. Any other record sets the character set,
  // even when it names none: "FNTSZ=9" gives character set 1 and size 9 and keeps the face.
  const Str& record = Un.Texts[utFormFont];
  if (record.Empty()) return;
  TFormFont f;
  ParseFormFont(record, f);
  Font->SetCharset(f.Charset);
  if (f.HasFace) Font->SetName(f.Face);
  if (f.Size > 0) Font->SetSize(f.Size);
}

void TMainUninstall::BuildWindow() {
  const TUninstallTexts& t = Un.Texts;
  const int32_t bw = Scaled(ButtonWidth), bh = Scaled(ButtonHeight);
  // 1. The window itself.
  OnCloseQuery = [this](TWnd&, int32_t) { return CloseQuery(); };
  DialogKeys = true;
  SetText(t[utTitle]);
  HINSTANCE inst = GetModuleHandleA(nullptr);
  // Both icons are loaded without LR_SHARED, so they belong to this window and BeforeDestroy has
  // to free them.
  Icons[0] = static_cast<HICON>(LoadImageA(inst, "ICONSETUP", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), 0));
  Icons[1] = static_cast<HICON>(LoadImageA(inst, "ICONSETUP", IMAGE_ICON,
                                           GetSystemMetrics(SM_CXSMICON),
                                           GetSystemMetrics(SM_CYSMICON), 0));
  if (Icons[0]) SetIcon(Icons[0], true);
  if (Icons[1]) SetIcon(Icons[1], false);
  CheckStrip = static_cast<HBITMAP>(
      LoadImageA(inst, "RADIOCHECKBMP", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ApplyFormFont();
  SetMargins(12, 8, 8, 12);
  SetClientSize(Scaled(ClientWidth), Scaled(ClientHeight));

  // 2. The bottom panel with Prev, Next and Exit at its right.
  BottomPanel = new TWnd_Child();
  BottomPanel->Create(Str("BottomPanel"), Handle);
  BottomPanel->SetSize(0, bh + 6);
  BottomPanel->SetAlign(alDockBottom);
  BottomPanel->Show(true);
  auto* row = new TWnd_ChildGroup_Align();
  row->Create(Str(), BottomPanel->Handle);
  row->SetSpacing(6);
  row->SetHeight(bh);
  row->SetAlign(0x101); // at the right, on the bottom edge
  row->Show(true);
  PrevButton = NewButton(row, t[utBtnPrev], bw, bh);
  NextButton = NewButton(row, t[utBtnNext], bw, bh);
  ExitButton = NewButton(row, t[utBtnCancel], bw, bh);
  for (TWnd_Button* b : {PrevButton, NextButton, ExitButton}) row->AddChild(b);
  PrevButton->ClickProc = [this](void*, TWnd&) { PrevClick(); };
  NextButton->ClickProc = [this](void*, TWnd&) { NextClick(); };
  ExitButton->ModalResult = 1;
  ExitButton->AddShortcut(KeysEscape);

  // 3. The pages fill the rest.
  Pages = new TWnd_ChildPages();
  Pages->Create(Str(), Handle);
  Pages->SetAlign(alFill);
  Pages->Show(true);
  Pages->AddPages(4);

  // 4. Page 0: the introduction and the choice.
  TWnd* page = Pages->GetPage(0);
  // Pages 0 and 1 are built even when no choice is offered; the wizard then starts at page 2 and
  // Prev stays hidden, so they do not come into view.
  PageLabels[0] = NewPageLabel(page, t[utPage1], 100);
  if (ChoiceOffered()) {
    auto* group = new TWnd_ChildGroup_Align();
    group->Create(Str(), page->Handle);
    group->SetChildAlign(alConsumeY); // one below the other, from the top left
    group->SetSpacing(8);
    group->SetAlign(alDockTop);
    group->Show(true);
    AutoButton = new TWnd_Button();
    AutoButton->CreateRadio(t[utBtnAuto], group->Handle);
    CustomButton = new TWnd_Button();
    CustomButton->CreateRadio(t[utBtnCustom], group->Handle);
    for (TWnd_Button* b : {AutoButton, CustomButton}) {
      b->SetSize(80, 12);
      b->SetText(b == AutoButton ? t[utBtnAuto] : t[utBtnCustom]);
      b->Show(true);
      group->AddChild(b);
    }
    AutoButton->SetChecked(true);
  }

  // 5. Page 1: the list of groups or single items.
  page = Pages->GetPage(1);
  PageLabels[1] = NewPageLabel(page, t[utPage2], 60);
  SelectAllButton = NewButton(page, t[utBtnSelAll], bw, bh);
  SelectAllButton->SetAlign(alConsumeY | 0x01); // at the right, the list below it
  SelectAllButton->ClickProc = [this](void*, TWnd&) { SelectAllClick(); };
  GroupList = new TWnd_ListBox();
  // With LBS_MULTIPLESEL a plain click toggles one group, which suits the drawn check boxes;
  // LBS_EXTENDEDSEL takes Shift and Ctrl for ranges of single items.
  const uint32_t selection = GroupMode() ? LBS_MULTIPLESEL : LBS_EXTENDEDSEL;
  GroupList->CreateEx(Str(), page->Handle,
                      selection | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL,
                      WS_EX_CLIENTEDGE);
  GroupList->SetItemHeight(0, GroupMode() ? 16 : 14);
  GroupList->DrawProc = [this](void*, TWnd&, DRAWITEMSTRUCT& Item) { DrawGroupListItem(Item); };
  GroupList->SetAlign(alFill);
  GroupList->AddFrameWithMargins(0, 0, 0, 6, 0, 0)->SetAlign(alFill);
  GroupList->Show(true);
  FillGroupList();

  // 6. Page 2: the confirmation.
  PageLabels[2] = NewPageLabel(Pages->GetPage(2), t[utPage3], 0);

  // 7. Page 3: the progress bar, dark blue on white, and the status line.
  page = Pages->GetPage(3);
  Progress = new TWnd_Progress_M();
  Progress->CreateEx(Str(), page->Handle, 0, WS_EX_CLIENTEDGE);
  Progress->SetSize(0, 36);
  Progress->SetAlign(alDockTop);
  Progress->OnDrawBar = [](TWnd& Bar, HDC DC, const RECT& Filled, const RECT& Area) {
    RECT rest = Area;
    rest.left = Filled.right;
    FillRectColor(DC, rest, 0xFFFFFF);
    FillRectColor(DC, Filled, static_cast<TWnd_Progress_M&>(Bar).BarColor);
  };
  Progress->AddFrameKeepContent(0, 0, 0, 2, 16, 0);
  Progress->Show(true);
  StatusLabel = NewPageLabel(page, Str(), 0);

  // 8. The first page, then the window.
  CurrentPage = ChoiceOffered() ? 0 : 2;
  ShowPage();
  CenterOnScreen();
  Show(true);
  if (NextButton) NextButton->SetFocus();
}

void TMainUninstall::BeforeDestroy() {
  if (Un.Ui == this) Un.Ui = nullptr;
  for (HICON& icon : Icons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
  if (CheckStrip) DeleteObject(CheckStrip);
  CheckStrip = nullptr;
  TWnd_Main::BeforeDestroy();
}

// ---- Pages ----

void TMainUninstall::ShowPage() {
  // Sets the buttons for CurrentPage: Prev on pages 1 and 2 if there is a choice, Next up to page
  // 2, where it reads Start. Page 3 has neither, so the focus is left alone there.
  if (!Pages) return;
  Pages->SetActivePage(CurrentPage);
  const bool choice = ChoiceOffered();
  PrevButton->Show(choice && (CurrentPage == 1 || CurrentPage == 2));
  NextButton->Show(CurrentPage <= 2);
  NextButton->SetText(Un.Texts[CurrentPage == 2 ? utBtnStart : utBtnNext]);
  if (CurrentPage <= 2) NextButton->SetFocus();
}

// Moves between the pages and, from page 2, starts the run. The automatic way goes 0, 2, 3 and the
// custom way 0, 1, 2, 3. RunUninstall is called right here, so during the run the window lives on
// the messages the run lets through, and the RunPhase test keeps a late click from starting
// another one.
void TMainUninstall::NextClick() {
  if (RunPhase != rpNone || CurrentPage >= 3) return;
  const bool custom = ChoiceOffered() && CustomButton && CustomButton->IsChecked();
  const int32_t next = CurrentPage == 0 && !custom ? 2 : CurrentPage + 1;
  if (next < 3) {
    CurrentPage = next;
    ShowPage();
    return;
  }
  if (!AskYesNo(Un.Texts[utDlgStart])) return;
  CurrentPage = 3;
  ShowPage();
  // A cancelled run leads back to the first page and may be started again, so the choice and both
  // close flags of the last attempt are set anew before the run.
  Un.CustomChosen = custom;
  Un.UserChoseItems = false;
  if (custom) TakeCheckedItems();
  StopRequest = CloseAfterRun = false;
  RunUninstall();
  RunPhase = rpNone;
  if (CloseAfterRun) {
    // The run has written the log: now the window may go.
    ClosingNow = true;
    Close();
    return;
  }
  if (Un.Cancelled) {
    CurrentPage = ChoiceOffered() ? 0 : 2;
    ShowPage();
  }
}

void TMainUninstall::PrevClick() {
  if (RunPhase != rpNone) return;
  if (CurrentPage == 2) {
    const bool custom = CustomButton && CustomButton->IsChecked();
    CurrentPage = !GroupMode() && Un.ItemChoice && custom ? 1 : 0;
  } else if (CurrentPage == 1) {
    CurrentPage = 0;
  } else {
    return;
  }
  ShowPage();
}

// Tells whether the window may go at once. Between runs a Yes closes it directly. During a run the
// result is false even after a Yes, because RunUninstall is still on the stack and uses the
// window: the answer is kept in flags, the run winds down, and NextClick closes the window
// afterwards.
bool TMainUninstall::CloseQuery() {
  if (ClosingNow || !Un.Interactive || Un.Ui != this) return true;
  // While ExecRunning is set the close is refused without a question. Asking prevents a second
  // question, as the first one goes on handling messages and a new close request can arrive
  // meanwhile.
  if (ExecRunning || Asking) return false;
  if (Un.Finished) {
    // Nothing left to ask; a run still on the stack (its restart question)
    // lets the window go when it returns.
    if (RunPhase == rpNone) return true;
    CloseAfterRun = true;
    return false;
  }
  // While the run goes on, a second request waits for the first answer.
  if (RunPhase != rpNone && (StopRequest || CloseAfterRun)) return false;
  Asking = true;
  const bool yes = AskYesNo(Un.Texts[utDlgCancel]);
  Asking = false;
  if (!yes) return false;
  switch (RunPhase) {
  case rpNone:
    return true;
  case rpPreparing:
    // Nothing removed yet: the run stops and leaves the log as it was.
    StopRequest = true;
    break;
  case rpRemoving:
    // Every further item is kept, as after a Cancel answer; the window
    // goes once the run has written the log.
    Un.Cancelled = true;
    break;
  case rpEnding:
    break;
  }
  // Reached after a Yes in each phase of a run; it also makes WaitForHold skip further holds, so
  // the run need not sit them out.
  CloseAfterRun = true;
  return false;
}

void TMainUninstall::SelectAllClick() {
  if (!GroupList) return;
  const int32_t n = GroupList->Count();
  for (int32_t i = 0; i < n; ++i) GroupList->SetItemSelected(i, true);
  GroupList->Invalidate();
}

void TMainUninstall::FillGroupList() {
  if (!GroupList) return;
  GroupList->Clear();
  // Holds the texts as they are drawn, because the scroll width must fit the caption or display
  // text and not the stored entry.
  std::vector<Str> shown;
  if (GroupMode()) {
    for (std::string_view name : SplitGroups(Un.GroupChoice.View())) {
      Str g(name);
      GroupList->AddItem(g);
      Str caption;
      GroupCaption(g, caption);
      shown.push_back(caption);
    }
  } else if (Un.ItemChoice) {
    for (int32_t k = 0; k < 4; ++k)
      for (const Str& record : Un.All[k]) {
        Str entry, text;
        MakeItemEntry(k, record, entry);
        GroupList->AddItem(entry);
        ItemEntryDisplayText(entry, text);
        shown.push_back(text);
      }
    // Index -1 means every item: single items start out all selected, while groups start with
    // none.
    if (GroupList->Count() > 0) GroupList->Perform(LB_SETSEL, TRUE, -1);
  }
  // The widest item, its indent included, plus 10.
  int32_t widest = 0;
  if (GroupList->GetCanvasDC()) {
    // These must equal the indents in DrawGroupListItem. In group mode a widest text of 200 pixels
    // gives 200 + 18 + 10 = 228.
    const int32_t indent = GroupMode() ? 18 : 3;
    for (const Str& s : shown) {
      SIZE size{};
      GetTextExtentPoint32A(GroupList->CanvasDC, s.c_str(), s.Length(), &size);
      widest = std::max<int32_t>(widest, indent + size.cx);
    }
    GroupList->ReleaseCanvasDC();
  }
  GroupList->SetHorizontalExtent(widest + 10);
}

void TMainUninstall::TakeCheckedItems() {
  // Groups given on the command line are dropped, as the list now decides. In single-item mode
  // both group strings stay empty and the records go to ChosenItems by kind.
  Un.Sw.Groups = Str();
  Un.CheckedGroups = Str();
  for (auto& l : Un.ChosenItems) l.clear();
  if (!GroupList) return;
  const bool groups = GroupMode();
  const int32_t n = GroupList->Count();
  for (int32_t i = 0; i < n; ++i) {
    if (!GroupList->IsItemSelected(i)) continue;
    Str entry, record;
    GroupList->GetItemText(i, entry);
    if (groups) {
      AddGroupToList(Un.CheckedGroups, entry);
      continue;
    }
    const int32_t kind = SplitItemEntry(entry, record);
    if (kind >= 0) Un.ChosenItems[kind].push_back(record);
  }
  Un.Sw.Groups = Un.CheckedGroups;
  Un.UserChoseItems = !groups;
}

void TMainUninstall::DrawGroupListItem(DRAWITEMSTRUCT& Item) {
  // Windows can send itemID -1 for a list without items; there is no entry to fetch then.
  if (!GroupList || static_cast<int32_t>(Item.itemID) < 0) return;
  HDC dc = Item.hDC;
  const RECT r = Item.rcItem;
  const bool selected = Item.itemState & ODS_SELECTED;
  Str entry, text;
  GroupList->GetItemText(static_cast<int32_t>(Item.itemID), entry);
  const bool groups = GroupMode();
  int32_t indent;
  uint32_t ink, paper;
  if (groups) {
    GroupCaption(entry, text);
    indent = 18;
    ink = 0x000000;
    paper = 0xFFFFFF;
  } else {
    ItemEntryDisplayText(entry, text);
    indent = 3;
    ink = selected ? 0xFFFFFF : 0x000000;
    paper = selected ? 0x800000 : 0xFFFFFF;
  }
  FillRectColor(dc, r, paper);
  if (groups && CheckStrip) {
    HDC strip = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(strip, CheckStrip);
    // The colour of the strip's top left pixel counts as transparent. Cells are 12 pixels wide and
    // counted from 0: offset 60 is cell 5 for an unselected group, 72 is cell 6 for a selected
    // one.
    const COLORREF key = GetPixel(strip, 0, 0);
    TransparentBlt(dc, r.left + 2, r.top + 1, 12, 12, strip, selected ? 72 : 60, 0, 12, 12, key);
    // The bitmap has to leave the memory DC, since it can be selected into only one DC at a time
    // and the next item needs it again.
    SelectObject(strip, old);
    DeleteDC(strip);
  }
  HGDIOBJ oldFont = GroupList->Font && GroupList->Font->Handle
                        ? SelectObject(dc, GroupList->Font->Handle)
                        : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  RECT textRect{r.left + indent, r.top, r.right, r.bottom};
  // DT_CALCRECT draws nothing and sets textRect to the size of the text, so the focus frame below
  // fits the words and not the whole row.
  DrawTextA(dc, text.c_str(), text.Length(), &textRect,
            DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  DrawTextA(dc, text.c_str(), text.Length(), &textRect, DT_SINGLELINE | DT_NOPREFIX);
  if (Item.itemState & ODS_FOCUS) {
    RECT focus{textRect.left - 3, textRect.top, textRect.right + 4, textRect.bottom + 2};
    SetTextColor(dc, 0x000000);
    DrawFocusRect(dc, &focus);
  }
  if (oldFont) SelectObject(dc, oldFont);
}

// ---- What the run calls ----

HWND TMainUninstall::OwnerWindow() {
  return Handle;
}

void TMainUninstall::WaitForHold() {
  // Once a close was accepted nobody reads the texts: the run ends at once.
  if (!Holding || CloseAfterRun) return;
  for (;;) {
    // The signed difference stays right when the tick count wraps: HoldEnd 100 and a count 100
    // before the wrap give 200. It is computed anew each round because input ends the wait early.
    const int32_t left = static_cast<int32_t>(HoldEnd - GetTickCount());
    if (left <= 0) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
    ProcessPendingMessages();
  }
  Holding = false;
}

void TMainUninstall::SetStatusText(const Str& Text, int32_t HoldMs) {
  if (!StatusLabel) return;
  // The old text gets its full time before it is replaced. A HoldMs of 0 sets no new hold, so the
  // next text may follow at once.
  WaitForHold();
  if (HoldMs > 0) {
    HoldEnd = GetTickCount() + static_cast<uint32_t>(HoldMs);
    Holding = true;
  }
  SetLabelText(StatusLabel, Text);
  StatusLabel->Repaint();
}

void TMainUninstall::SetProgressRange(int32_t Range) {
  if (!Progress) return;
  Progress->SetRange(0, Range);
  Progress->SetPosition(0);
}

void TMainUninstall::StepProgress(int32_t Count, int32_t HoldMs) {
  if (!Progress) return;
  Progress->StepBy(Count);
  if (HoldMs > 0) {
    // The bar has moved already. The hold is the one SetStatusText uses, so a change of text waits
    // for a step's hold too.
    WaitForHold();
    HoldEnd = GetTickCount() + static_cast<uint32_t>(HoldMs);
    Holding = true;
  }
  // Even without a hold, clicks and close requests are handled here between steps.
  ProcessPendingMessages();
}

void TMainUninstall::ShowFinalStatus() {
  if (!Progress) return;
  Progress->SetRange(0, 100);
  Progress->SetPosition(100);
  Str text;
  // Errors come first: once one is counted, the text for a complete removal is not shown, even if
  // NothingLeft is set.
  if (Un.Errors > 0) {
    text = Un.Texts[utDlgEndErrorNc];
    if (text.Empty()) text = UninstallTextDefault(utDlgEndErrorNc);
  } else {
    text = Un.Texts[Un.NothingLeft ? utDlgEndOk : utDlgEndOkNc];
  }
  SetStatusText(text, 0);
}

// RunStarting, DisableExit and RunEnded each set the RunPhase that CloseQuery reads to decide what
// a Yes means: in rpPreparing it can still stop the run with nothing removed.
void TMainUninstall::RunStarting() {
  RunPhase = rpPreparing;
  if (ExitButton) ExitButton->SetText(Un.Texts[utBtnDlgCancel]);
}

void TMainUninstall::DisableExit() {
  RunPhase = rpRemoving;
  if (ExitButton) ExitButton->Enable(false);
}

void TMainUninstall::RunEnded() {
  RunPhase = rpEnding;
  if (!ExitButton) return;
  ExitButton->SetText(Un.Texts[utBtnCancel]);
  ExitButton->Enable(true);
}

bool TMainUninstall::StopRequested() {
  return StopRequest;
}

void TMainUninstall::SetExecRunning(bool Running) {
  ExecRunning = Running;
}

void TMainUninstall::SetBottomPanelEnabled(bool Enabled) {
  if (BottomPanel) BottomPanel->Enable(Enabled);
}

void TMainUninstall::RefillList() {
  FillGroupList();
}

void TMainUninstall::ProcessMessages() {
  ProcessPendingMessages();
}

void TMainUninstall::BringToFront() {
  if (Handle) SetForegroundWindow(Handle);
}
