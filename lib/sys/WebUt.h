// Internet functions: the Windows Internet library bound by name when first
// needed,
// and URL splitting that adds a missing scheme when an address begins like a
// known host name. Scheme names and prefixes are in WebUtCore.h.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <cstdint>

#include "sys/WebUtCore.h"
#include "text/strings.h"

// Counted like the other units. The first call of WebFunctionsAvailable
// (or of the routines below) while the unit is started loads WININET.DLL and
// looks up its sixteen functions: the library with the network libraries it
// pulls in costs a program's start that makes no use of it.
void InitWebUt();
void DoneWebUt();
// The functions count as available only when all were found.
bool WebFunctionsAvailable();

// One split URL: the six text parts and the error of the last attempt
// (0 = success). The parts are cut to their lengths after cracking.
struct TURLComponents {
  URL_COMPONENTSA Parts;
  Str Scheme;
  Str HostName;
  Str UserName;
  Str Password;
  Str UrlPath;
  Str ExtraInfo;
  uint32_t ErrorCode;
};

// InternetCrackUrlA of Address with Flags. Without the Internet functions
// nothing is cracked and ErrorCode stays 0.
void CrackUrl(const Str& Address, uint32_t Flags, TURLComponents& Url);
// CrackUrl; an unrecognised scheme is retried with the scheme the address
// start suggests (or DefaultScheme), and Address becomes the prefixed
// address when that succeeds.
void CrackUrlWithDefaultScheme(Str& Address, uint32_t Flags, int32_t DefaultScheme,
                               TURLComponents& Url);
// True when the address (or it with "http://" in front) cracks; also true
// when the Internet functions are missing.
bool IsValidUrl(const Str& Address);
