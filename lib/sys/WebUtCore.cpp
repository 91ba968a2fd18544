/*
 * Looks up scheme names and slashes in one table, and guesses a scheme from the first letters of
 * an address. A number not in the table gives an empty prefix, so AddSchemePrefix then returns
 * just the address without its leading slashes.
 */
#include "sys/WebUtCore.h"

#include <string_view>

namespace {

struct TScheme {
  int32_t Scheme;
  const char* Name;
  int32_t Slashes;
};
constexpr TScheme Schemes[] = {
    {SchemeFtp, "ftp:", 2},   {SchemeGopher, "gopher:", 2}, {SchemeHttp, "http:", 2},
    {SchemeFile, "file:", 2}, {SchemeNews, "news:", 0},     {SchemeMailto, "mailto:", 0},
};

const TScheme* FindScheme(int32_t Scheme) {
  for (const auto& s : Schemes)
    if (s.Scheme == Scheme) return &s;
  return nullptr;
}

// Only S is folded, and only for A to Z, so Prefix must be given in lower case.
bool StartsWithText(std::string_view S, std::string_view Prefix) {
  if (S.size() < Prefix.size()) return false;
  for (size_t i = 0; i < Prefix.size(); ++i) {
    char c = S[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != Prefix[i]) return false;
  }
  return true;
}

} // namespace

void SchemeName(int32_t Scheme, Str& Result) {
  const TScheme* s = FindScheme(Scheme);
  Result = s ? Str(s->Name) : Str();
}

void SchemePrefix(int32_t Scheme, Str& Result) {
  const TScheme* s = FindScheme(Scheme);
  Result = s ? Str(std::string_view(s->Name)) + (s->Slashes == 2 ? "//" : "") : Str();
}

void AddSchemePrefix(int32_t Scheme, const Str& Address, Str& Result) {
  std::string_view a = Address.View();
  while (!a.empty() && a.front() == '/') a.remove_prefix(1);
  Str prefix;
  SchemePrefix(Scheme, prefix);
  Result = prefix + Str(a);
}

// Only the letters count, no dot is required: "ftpserver/a" also gives SchemeFtp.
int32_t SchemeOfAddressStart(const Str& Address, int32_t Default) {
  const std::string_view a = Address.View();
  if (StartsWithText(a, "ftp")) return SchemeFtp;
  if (StartsWithText(a, "gopher")) return SchemeGopher;
  if (StartsWithText(a, "www")) return SchemeHttp;
  return Default;
}
