// The system's ANSI code page behind the string conversions.
#include <windows.h>

#include "text/strings.h"

namespace {

// A Count of -1 would make the system read up to a terminator, so counts below 1 return 0 first.
// Without Out the size passed is 0, which asks for the needed length.
int32_t SysWideToAnsi(const char16_t* W, int32_t Count, char* Out, int32_t OutSize) {
  if (Count <= 0) return 0;
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  int r = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWCH>(W), Count, Out, Out ? OutSize : 0,
                              nullptr, nullptr);
  return r > 0 ? r : 0;
}

bool SysIsLeadByte(uint8_t B) {
  return IsDBCSLeadByte(B) != 0;
}

const TCodePageHooks SysHooks = {
    .WideToAnsi = SysWideToAnsi,
    .IsLeadByte = SysIsLeadByte,
};

} // namespace

void UseSystemCodePage() noexcept {
  SetCodePageHooks(&SysHooks);
}
