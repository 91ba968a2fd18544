// Fuzz target: a log text read the way a run reads it, every list parsed,
// compared, split by groups and subtracted, every path and key put through
// the gates, and a value written back must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "uninstaller/UnGates.h"
#include "uninstaller/UnLog.h"

namespace {

void Check(bool Ok, int Line) {
  if (!Ok) {
    std::fprintf(stderr, "check failed at line %d\n", Line);
    std::abort();
  }
}
#define CHECK(x) Check((x), __LINE__)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > 1 << 16) return 0;
  Str text(reinterpret_cast<const char*>(Data), static_cast<int32_t>(Size));
  NormalizeLogText(text);
  TLogHeader h;
  ReadLogHeader(text, "C:\\Start Menu", h);

  TPathGate gate;
  gate.ProtectedFolders = {"C:\\Windows", "C:\\Windows\\System32", "C:\\Program Files"};
  gate.TargetFolders = gate.ProtectedFolders;
  gate.OwnView = 2;
  gate.SystemFolder = "C:\\Windows\\System32";
  gate.OtherViewSystem = "C:\\Windows\\SysWOW64";
  gate.IsReparsePoint = [](const Str& P) { return P.Length() % 7 == 0; };
  SetGateRoots(gate, h.Path, h.Start);
  TKeyGate keys{h.UninstallKey, "Fuzz"};

  static const TLogListKind kinds[] = {lkFiles, lkLinks, lkRegistry, lkIniEntries};
  static const char* const lists[] = {"Files", "Links", "Registry", "IniEntries"};
  Str staying;
  for (int32_t sec : {lsUninstall, lsFolders, lsDiscarded}) {
    for (int k = 0; k < 4; ++k) {
      Str value;
      GetLogValue(text, LogSectionName(sec), lists[k], value);
      TLogListKind kind = sec == lsUninstall ? kinds[k] : lkFolders;
      TItemList all, sel, rest;
      SplitItemList(value, all);
      for (const Str& record : all) {
        LogItem it;
        ParseLogItem(record, it);
        CHECK(CompareLogItems(record, record, kind));
        Str clean, again;
        if (CheckItemPath(gate, it.Name, clean) == gvAllowed)
          CHECK(CheckPathSyntax(clean, again) == gvAllowed && again == clean);
        CheckValueKey(keys, it.Key, clean);
        CheckKeyForRemoval(keys, it.Name, false, clean);
        Str ini = value;
        ApplyIniItem(ini, it);
        Str r;
        ApplyRwop(it.Rwv, RwopKind(it.Rwop), it.Name, r);
      }
      sel = all;
      SplitByGroups(sel, all, h.Groups, true, staying);
      SubtractItemLists(all, sel, kind, rest);
      for (const Str& r : rest) CHECK(FindListItem(sel, r, kind) < 0);
      Str joined;
      JoinItemList(all, joined);
    }
  }
  // The one walk for the items' execution lists finds what a look-up per
  // item finds; the aliases of removed items go without harm to the rest.
  {
    Str value;
    GetLogValue(text, LogSectionName(lsUninstall), "Files", value);
    TItemList files;
    SplitItemList(value, files);
    if (files.size() > 64) files.resize(64);
    std::vector<Str> names;
    for (const Str& r : files) {
      LogItem it;
      ParseLogItem(r, it);
      names.push_back(it.Name);
    }
    std::vector<TItemExecLists> lists;
    FindItemExecLists(text, names, lists);
    CHECK(lists.size() == names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      Str before, after;
      GetLogValue(text, LogSecExecPrefix() + names[i], LogKeyExecBefore(), before);
      GetLogValue(text, LogSecExecPrefix() + names[i], LogKeyExecAfter(), after);
      CHECK(lists[i].Before == before && lists[i].After == after);
    }
    TItemList removed[4] = {files, files, files, files};
    Str aliases = text;
    DropRemovedAliases(aliases, removed);
    CHECK(aliases.Length() <= text.Length());
    BackupClaimedByOther(text, h.Path, h.Start);
  }
  // Whatever the text holds, a value written into it reads back as it was.
  Str value = text.Length() > 64 ? Str(text.c_str(), 64) : text;
  Str copy = text;
  SetLogValue(copy, "Z", "K", value);
  Str back;
  GetLogValue(copy, "Z", "K", back);
  CHECK(back == value);
  return 0;
}
