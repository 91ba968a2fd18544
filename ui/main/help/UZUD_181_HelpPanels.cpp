#include "ui/main/help/UZUD_181_HelpPanels.h"

#include <windows.h>

#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpStores.h"

THelpHistory SharedHelpHistory;

std::string HelpPictureRtf(const std::string& Name) {
  const HMODULE Module = GetModuleHandleA(nullptr);
  const HRSRC R = FindResourceA(Module, Name.c_str(), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  if (!R) return {};
  const HGLOBAL G = LoadResource(Module, R);
  const DWORD Size = SizeofResource(Module, R);
  const void* Data = G ? LockResource(G) : nullptr;
  if (!Data || Size == 0) return {};
  HDC DC = GetDC(nullptr);
  const int32_t Dpi = DC ? GetDeviceCaps(DC, LOGPIXELSX) : 96;
  if (DC) ReleaseDC(nullptr, DC);
  return DibToRtfPicture(std::string_view(static_cast<const char*>(Data), Size),
                         Dpi > 0 ? Dpi : 96);
}

void BindHelpPanels(TFormMain* Form) {
  HelpMemoHost.BuilderStore = &HelpStores.Builder;
  HelpMemoHost.ImageStore = &HelpStores.Images;
  HelpMemoHost.SharedHistory = &SharedHelpHistory;
  HelpMemoHost.Picture = &HelpPictureRtf;
  HelpMemoHost.CurrentNavigationId = [Form] { return Form->CurrentNodeNavigationId(); };
  HelpMemoHost.NavigateToId = [Form](int32_t Id) { return Form->NavigateToNavigationId(Id); };
  HelpMemoHost.Authoring = [Form] { return Form->MIPRGMODE && Form->MIPRGMODE->Visible(); };
}

void UnbindHelpPanels() {
  ResetHelpMemoHost();
}
