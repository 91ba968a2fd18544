// Small helpers the tests of every layer share for the library's string.
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "text/strings.h"

// A Str as a std::string, for readable comparisons in expectations.
inline std::string S(const Str& s) {
  return std::string(s.View());
}

// Joins lines with CR LF (the line break of the project's texts).
inline Str Lines(std::initializer_list<const char*> L) {
  std::string t;
  for (const char* l : L) {
    if (!t.empty()) t += "\r\n";
    t += l;
  }
  return Str(std::string_view(t));
}

// A whole file as a Str (empty when it cannot be read).
inline Str ReadWholeFile(const char* Path) {
  std::ifstream f(Path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return Str(std::string_view(ss.str()));
}
