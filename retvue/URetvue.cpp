/*
 * Builds a small window with an edit field and an Ok button and turns the text left in that field
 * into the exit code of the process. RetvueMain starts the units, runs the message loop on the
 * window and then ends the process with RetvueExitCode. That global is filled by the close query
 * set in RunRetvueWindow, which reads the field while its window still exists.
 */
#include "retvue/URetvue.h"

#include "cabinet/CabUt.h"
#include "gfx/Dcout.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "sys/WebUt.h"
#include "text/Strut.h"

int32_t RetvueExitCode = 0;

int32_t TypedTextToCode(const Str& Text) {
  int32_t status = 0;
  // Flags 3: the built-in TRUE/FALSE words first, keeping their full value.
  return TextToValue(Text, 0, 3, nullptr, 0, status);
}

// Text stays empty for a window of another class or one without an edit field; the close is
// allowed in those cases too.
bool StoreTypedResult(TWnd& Window) {
  auto* main = dynamic_cast<TWnd_Main_Test*>(&Window);
  Str text;
  if (main && main->Edit) main->Edit->GetText(text);
  RetvueExitCode = TypedTextToCode(text);
  return true;
}

HWND RunRetvueWindow() {
  RetvueExitCode = 0;
  auto* main = new TWnd_Main_Test();
  main->Create(Str(), nullptr);
  main->SetSize(200, 100);
  main->CenterOnScreen();
  main->OnCloseQuery = [](TWnd& Sender, int32_t) { return StoreTypedResult(Sender); };

  auto* panel = new TWnd_Child();
  panel->Create(Str(), main->Handle);
  panel->Transparent = true;
  panel->SetAlign(alFill);
  panel->Show(true);

  auto* label = new TWnd_Label_AutoSize();
  label->Create(Str(), panel->Handle);
  label->SetSize(100, 100);
  label->SetAlign(alDockTop | alClip);
  label->Font->SetName(Str("Tahoma"));
  label->Font->SetSize(10);
  label->Font->SetColor(0);
  label->SetBorderEdges(15);
  label->SetBorderWidth(0);
  label->SetBorderColor(0xFFFFFF);
  label->SetTransparent(true);
  label->SetText(Str("Exit code"));

  auto* edit = new TWnd_Edit();
  edit->Create(Str(), panel->Handle);
  edit->SetSize(100, 20);
  edit->SetAlign(alConsumeY | 0x02);
  TWnd* frame = edit->AddFrameWithMargins(WS_BORDER, 0, 2, 2, 2, 2);
  frame->SetBackgroundColor(0xFFFFFF);
  // The close query reaches the field through this pointer.
  main->Edit = edit;

  auto* button = new TWnd_Button();
  button->Create(Str(), panel->Handle);
  button->SetText(Str("Ok"));
  button->SetSize(100, 24);
  button->SetAlignOffset(0, 2);
  button->SetAlign(0x02);
  button->Show(true);
  button->ModalResult = 1;

  main->Show(true);
  edit->SetFocus();
  return main->Handle;
}

void RetvueMain() {
  UseSystemCodePage();
  InitSysUt();
  InitWebUt();
  InitFontUt();
  InitDcout();
  BindCabinetEngine();
  InitWndut(1);
  RunMessageLoop(RunRetvueWindow());
  DoneWndut();
  DoneShellUt();
  DoneWebUt();
  DoneSysUt();
  // The cast keeps the bits of a negative code: -7 leaves as 0xFFFFFFF9.
  ExitProcess(static_cast<UINT>(RetvueExitCode));
}
