// Packs the builder's help from its sources (data/help) into the Init
// cabinets: HLPHTM.ifn and IMPNMS.ifn (entry TEXT) and HLPHIM.ifn (entry
// IMAGES). Usage: HelpPack <source folder> <Init folder>.
//
// index.txt: one chapter a line, "key|name|title|image|roads|alternative|
// next|previous|store"; the text is chapters/<key>.rtf (missing: none);
// store "names" puts the chapter into the imported-names help. tabs.txt is
// the tab list; tree_<tab>.txt the tree of a tab.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cabinet/CabUt.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_HelpStore.h"
#include "ui/controls/UZUD_181_RtfScan.h"

namespace {

bool ReadText(const std::string& Path, std::string& Text) {
  std::ifstream F(Path, std::ios::binary);
  if (!F) return false;
  Text.assign(std::istreambuf_iterator<char>(F), {});
  return true;
}

std::vector<std::string> Split(const std::string& S, char Sep) {
  std::vector<std::string> Parts;
  std::string Part;
  std::istringstream In(S);
  while (std::getline(In, Part, Sep)) Parts.push_back(Part);
  if (!S.empty() && S.back() == Sep) Parts.emplace_back();
  return Parts;
}

std::string TrimLine(std::string S) {
  while (!S.empty() && (S.back() == '\r' || S.back() == '\n')) S.pop_back();
  return S;
}

bool WriteCabinet(const std::string& Path, const char* Entry, const std::string& Bytes) {
  TMemBufInfo B;
  InitByteBuf(B);
  SetBufSize(B, static_cast<int32_t>(Bytes.size()));
  if (!Bytes.empty()) std::memcpy(B.Data, Bytes.data(), Bytes.size());
  Str P(Path);
  const bool Ok = CabinetCompressString(P, Str(Entry), B);
  ClearBuf(B);
  if (!Ok) std::fprintf(stderr, "HelpPack: %s could not be written\n", Path.c_str());
  return Ok;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: HelpPack <source folder> <Init folder>\n");
    return 2;
  }
  BindCabinetEngine();
  const std::string Src = std::string(argv[1]) + "/";
  const std::string Init = std::string(argv[2]) + "\\";
  std::string Index;
  if (!ReadText(Src + "index.txt", Index)) {
    std::fprintf(stderr, "HelpPack: no index.txt in %s\n", argv[1]);
    return 1;
  }
  THelpStore Builder, Names, Images;
  std::istringstream Lines(Index);
  std::string Line;
  int Count = 0;
  while (std::getline(Lines, Line)) {
    Line = TrimLine(Line);
    if (Line.empty() || Line[0] == '#') continue;
    const std::vector<std::string> F = Split(Line, '|');
    if (F.size() < 8 || F[0].empty()) {
      std::fprintf(stderr, "HelpPack: bad index line: %s\n", Line.c_str());
      return 1;
    }
    THelpStore& St = (F.size() > 8 && F[8] == "names") ? Names : Builder;
    const std::string& K = F[0];
    std::string Rtf;
    ReadText(Src + "chapters/" + K + ".rtf", Rtf);
    if (!Rtf.empty()) {
      if (RtfPreScan(Str(std::string_view(Rtf))) != TRtfScanResult::Ok) {
        std::fprintf(stderr, "HelpPack: chapters/%s.rtf is no sound RTF\n", K.c_str());
        return 1;
      }
      St.Write(K, Rtf);
    }
    St.Write(HelpNameKey(K), F[1]);
    if (!F[2].empty()) St.Write(HelpTitleKey(K), F[2]);
    St.Write(HelpFieldsKey(K), JoinHelpFields({F[3], F[4], F[5], F[6], F[7]}));
    ++Count;
  }
  std::string Tabs;
  if (ReadText(Src + "tabs.txt", Tabs)) {
    Tabs = TrimLine(Tabs);
    Builder.Write(HelpTabsKey, Tabs);
    for (const std::string& Entry : Split(Tabs, ';')) {
      const std::string Tab = HelpTabName(Entry);
      std::string Tree;
      if (Tab.empty() || !ReadText(Src + "tree_" + Tab + ".txt", Tree)) continue;
      std::string Crlf;
      for (const std::string& L : Split(Tree, '\n')) {
        const std::string T = TrimLine(L);
        if (T.empty()) continue;
        if (!Crlf.empty()) Crlf += "\r\n";
        Crlf += T;
      }
      Builder.Write(HelpTreeKey(Tab), Crlf);
    }
  }
  const auto Plain = [](const std::string& Rtf) {
    Str Text;
    RefusedRtfToPlainText(Str(std::string_view(Rtf)), Text);
    return std::string(Text.View());
  };
  RebuildSearchTexts(Builder, Plain);
  RebuildSearchTexts(Names, Plain);
  // Pictures: every images/<name>.bmp listed in images.txt.
  std::string ImageList;
  if (ReadText(Src + "images.txt", ImageList)) {
    std::istringstream In(ImageList);
    while (std::getline(In, Line)) {
      Line = TrimLine(Line);
      std::string Bmp;
      if (!Line.empty() && ReadText(Src + "images/" + Line + ".bmp", Bmp)) Images.Write(Line, Bmp);
    }
  }
  const bool Ok = WriteCabinet(Init + "HLPHTM.ifn", "TEXT", Builder.Save()) &&
                  WriteCabinet(Init + "IMPNMS.ifn", "TEXT", Names.Save()) &&
                  WriteCabinet(Init + "HLPHIM.ifn", "IMAGES", Images.Save());
  if (Ok) std::printf("HelpPack: %d chapters\n", Count);
  return Ok ? 0 : 1;
}
