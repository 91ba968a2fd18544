// The yardstick of the builder's start-up: one empty form of our class
// library, nothing else; it ends when the form is closed.
#include <windows.h>

#include "ui/vcl/Forms.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  InitVcl();
  Application->Initialize();
  auto* F = Application->CreateForm<TForm>();
  F->SetCaption("Bare form");
  F->SetBounds(100, 100, 400, 300);
  F->Show();
  Application->Run();
  DoneVcl();
  return 0;
}
