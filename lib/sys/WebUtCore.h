// Internet addresses without the operating system: scheme names and
// prefixes, and the scheme that an address without one probably means.
// WebUt.h does the URL splitting through the Windows Internet library.
#pragma once

#include <cstdint>

#include "text/strings.h"

// Scheme numbers as the Windows Internet library counts them.
constexpr int32_t SchemeFtp = 1;
constexpr int32_t SchemeGopher = 2;
constexpr int32_t SchemeHttp = 3;
constexpr int32_t SchemeFile = 5;
constexpr int32_t SchemeNews = 6;
constexpr int32_t SchemeMailto = 7;

// "ftp:", "gopher:", "http:", "file:", "news:", "mailto:"; empty for others.
void SchemeName(int32_t Scheme, Str& Result);
// The name followed by its slashes ("http://", "news:").
void SchemePrefix(int32_t Scheme, Str& Result);
// The prefix followed by Address without its leading "/" characters.
void AddSchemePrefix(int32_t Scheme, const Str& Address, Str& Result);
// "ftp..." 1, "gopher..." 2, "www..." 3 (either case); else Default.
int32_t SchemeOfAddressStart(const Str& Address, int32_t Default);
