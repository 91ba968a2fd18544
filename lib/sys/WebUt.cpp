/*
 * Loads the Windows Internet library when it is first needed and splits URLs with it. The unit is
 * counted: while it is started, loading is tried at most once and the outcome, failure included,
 * is kept until the last DoneWebUt. IsValidUrl goes through CrackUrlWithDefaultScheme, which calls
 * CrackUrl once or twice.
 */
#include "sys/WebUt.h"

#include <cstring>
#include <mutex>

namespace {

int WebUtInitCount = 0;
bool Available = false;
bool Looked = false; // the library was looked for since the unit started
std::mutex LookLock;  // any thread may be the first to need it
HMODULE WinInet = nullptr;

using TInternetCrackUrlA = BOOL(WINAPI*)(const char*, DWORD, DWORD, URL_COMPONENTSA*);
TInternetCrackUrlA FnInternetCrackUrlA = nullptr;

// All of these must be present for the library to count as usable, though
// only the URL splitting is called.
const char* const WinInetNames[] = {
    "InternetAttemptConnect",
    "InternetCloseHandle",
    "InternetOpenA",
    "InternetConnectA",
    "HttpOpenRequestA",
    "HttpSendRequestA",
    "HttpQueryInfoA",
    "InternetReadFile",
    "InternetCrackUrlA",
    "InternetCreateUrlA",
    "InternetCanonicalizeUrlA",
    "InternetOpenUrlA",
    "InternetQueryDataAvailable",
    "InternetSetFilePointer",
    "InternetSetStatusCallback",
    "InternetSetOptionA",
};

constexpr DWORD PartSize = 1024;

} // namespace

void InitWebUt() {
  if (WebUtInitCount++ > 0) return;
  Available = false;
  Looked = false;
}

bool WebFunctionsAvailable() {
  std::lock_guard<std::mutex> Lock(LookLock);
  // With the unit stopped, Available is false and nothing is loaded.
  if (WebUtInitCount <= 0 || Looked) return Available;
  // Set before the attempt, so that a failed load is not tried again on every call.
  Looked = true;
  WinInet = LoadLibraryA("WININET.DLL");
  if (!WinInet) return false;
  for (const char* name : WinInetNames) {
    if (!GetProcAddress(WinInet, name)) {
      FreeLibrary(WinInet);
      WinInet = nullptr;
      return false;
    }
  }
  FnInternetCrackUrlA = reinterpret_cast<TInternetCrackUrlA>(
      reinterpret_cast<void*>(GetProcAddress(WinInet, "InternetCrackUrlA")));
  Available = true;
  return true;
}

void DoneWebUt() {
  // A surplus call at count 0 returns here without making the count negative.
  if (WebUtInitCount <= 0 || --WebUtInitCount > 0) return;
  std::lock_guard<std::mutex> Lock(LookLock);
  Available = false;
  Looked = false;
  // The pointer leads into the library, so it must not outlive the unloading.
  FnInternetCrackUrlA = nullptr;
  if (WinInet) FreeLibrary(WinInet);
  WinInet = nullptr;
}

void CrackUrl(const Str& Address, uint32_t Flags, TURLComponents& Url) {
  std::memset(&Url.Parts, 0, sizeof Url.Parts);
  Url.Parts.dwStructSize = sizeof Url.Parts;
  Url.ErrorCode = 0;
  struct TPart {
    Str& Text;
    char*& Buffer;
    DWORD& Length;
  };
  TPart parts[] = {
      {Url.Scheme, Url.Parts.lpszScheme, Url.Parts.dwSchemeLength},
      {Url.HostName, Url.Parts.lpszHostName, Url.Parts.dwHostNameLength},
      {Url.UserName, Url.Parts.lpszUserName, Url.Parts.dwUserNameLength},
      {Url.Password, Url.Parts.lpszPassword, Url.Parts.dwPasswordLength},
      {Url.UrlPath, Url.Parts.lpszUrlPath, Url.Parts.dwUrlPathLength},
      {Url.ExtraInfo, Url.Parts.lpszExtraInfo, Url.Parts.dwExtraInfoLength},
  };
  // Each part gets a zeroed buffer of its own, and the non-null pointer with a length asks the
  // library to copy the part there. Without the library the buffers stay zeroed and every part
  // ends up empty.
  for (TPart& p : parts) {
    SetStrZeroed(PartSize, p.Text);
    p.Buffer = p.Text.Unique();
    p.Length = PartSize;
  }
  // The availability check must come first, as it is what fills the function pointer.
  if (WebFunctionsAvailable() && !FnInternetCrackUrlA(Address.c_str(), 0, Flags, &Url.Parts))
    Url.ErrorCode = GetLastError();
  for (TPart& p : parts) {
    // A part that was not found keeps its length 1024 but no text.
    const int32_t n = static_cast<int32_t>(p.Length < PartSize ? p.Length : 0);
    // A length of 1024 or more, as reported for a part too long for its buffer, also gives an
    // empty text.
    SetStrLength(p.Text,
                 n > 0 ? static_cast<int32_t>(strnlen(p.Buffer, static_cast<size_t>(n))) : 0);
    // The record keeps pointing at the parts' texts.
    p.Buffer = p.Text.Empty() ? nullptr : p.Text.Unique();
    p.Length = static_cast<DWORD>(p.Text.Length());
  }
}

void CrackUrlWithDefaultScheme(Str& Address, uint32_t Flags, int32_t DefaultScheme,
                               TURLComponents& Url) {
  CrackUrl(Address, Flags, Url);
  // Other errors are final; a prefix would not cure them.
  if (Url.ErrorCode != ERROR_INTERNET_UNRECOGNIZED_SCHEME) return;
  Str prefixed;
  AddSchemePrefix(SchemeOfAddressStart(Address, DefaultScheme), Address, prefixed);
  CrackUrl(prefixed, Flags, Url);
  // If the retry fails too, Address keeps its text and Url holds the error of the second attempt.
  if (Url.ErrorCode == 0) Address = prefixed;
}

bool IsValidUrl(const Str& Address) {
  // The call below may rewrite its address, so it works on a copy.
  Str copy = Address;
  TURLComponents url{};
  CrackUrlWithDefaultScheme(copy, 0, SchemeHttp, url);
  return url.ErrorCode == 0;
}
