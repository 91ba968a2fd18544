// A store of installer texts in many languages, for the benchmarks: every
// catalogue key and two looks per section in the neutral language and in
// Languages more, values of about 250 characters (30 languages make about
// 4 MB).
#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "text/strings.h"

namespace ManyLanguages {

// Gives a distinct code for each index from 0 up: the last letter changes fastest, then the first,
// then the number. So 0 is AA0, 27 is BB0 and 676 is AA1.
inline std::string Code(int i) {
  return std::string(1, static_cast<char>('A' + i / 26 % 26)) + static_cast<char>('A' + i % 26) +
         std::to_string(i / 676);
}

inline Str MakeStore(int Languages) {
  const std::string pad(230, 'x');
  std::string t;
  // Appends one section to t: for each key the neutral line, then one line per language with ^ and
  // its code after the key, such as Title^AA0.
  auto section = [&](const std::string& Name, auto&& Keys) {
    t += "[" + Name + "]\r\n";
    for (const std::string& k : Keys) {
      t += k + "=" + Name + " " + k + " " + pad + "\r\n";
      for (int l = 0; l < Languages; ++l)
        t += k + "^" + Code(l) + "=" + Name + " " + k + " " + Code(l) + " " + pad + "\r\n";
    }
    for (const char* look : {"Title", "Text"}) {
      // The literal is split after \x04 where the next letter is a hex digit, as F and B are;
      // otherwise the escape would take it in.
      t += std::string("VPS_") + look +
           "=FNT=Tahoma\x04"
           "FNTSZ=9\x04POS=2\x04"
           "BRDW=1\r\n";
      // The language lines give only FNTSZ and POS; FNT and BRDW appear in the neutral line alone.
      for (int l = 0; l < Languages; ++l)
        t += std::string("VPS_") + look + "^" + Code(l) + "=FNTSZ=10\x04POS=3\r\n";
    }
    t += "\r\n";
  };
  std::vector<std::string> pageKeys;
  for (const char* k : InfoTitleKeys) pageKeys.emplace_back(k);
  for (const char* k : InfoBodyKeys) pageKeys.emplace_back(k);
  for (const char* p : InfoPageSections) section(p, pageKeys);
  // DEFAULT gets the same title and body keys as the page sections.
  section("DEFAULT", pageKeys);
  std::vector<std::string> dlg = {"Title", "Text"};
  for (const char* d : InfoDialogSections) section(d, dlg);
  std::vector<std::string> un(std::begin(InfoUninstallerKeys), std::end(InfoUninstallerKeys));
  section("UNINSTALLCMD", un);
  std::vector<std::string> buttons(std::begin(InfoDialogButtonKeys),
                                   std::end(InfoDialogButtonKeys));
  section("DIALOGS", buttons);
  t += "[GLOBAL]\r\nVPS_FormFont=FNT=Tahoma\x04"
       "FNTSZ=8\r\n";
  return Str(std::string_view(t));
}

} // namespace ManyLanguages
