// The system's own registry tools judge the registry-export reader: values
// written with reg.exe add and exported with reg.exe export must read back
// as reg.exe query lists them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/SysUt.h"
#include "text/Strut.h"
#include "sys/ProcessTestUtil.h"

namespace {

// Common form for both sources, so that the defaulted comparison lets whole maps be checked at
// once.
struct Value {
  std::string Type, Data;
  friend bool operator==(const Value&, const Value&) = default;
};
using Values = std::map<std::string, Value>; // by name

// "?" for a missing label keeps it apart from a field that is present but empty.
std::string Field(const std::string& Line, const std::string& Label) {
  size_t p = Line.find(Label);
  if (p == std::string::npos) return "?";
  p += Label.size();
  return Line.substr(p, Line.find('\x04', p) - p);
}

// What reg.exe query lists, in the reader's terms: "(Default)" is the empty
// name, a DWORD "0x1a" is "$0000001A"; other kinds keep reg's type name.
Values FromQuery(const std::string& Listing) {
  Values v;
  size_t pos = 0;
  while (pos < Listing.size()) {
    size_t end = Listing.find('\n', pos);
    if (end == std::string::npos) end = Listing.size();
    std::string line = Listing.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Value lines are indented by four blanks; key lines and empty lines are not and are skipped.
    if (line.rfind("    ", 0) != 0) continue;
    line.erase(0, 4);
    // Columns are four blanks apart. "Num    REG_DWORD    0x1a" has its gaps at 3 and 16, so the
    // type is the 16 - 3 - 4 = 9 characters from offset 7.
    size_t a = line.find("    ");
    if (a == std::string::npos) continue;
    size_t b = line.find("    ", a + 4);
    std::string name = line.substr(0, a);
    std::string type = line.substr(a + 4, b == std::string::npos ? std::string::npos : b - a - 4);
    std::string data = b == std::string::npos ? "" : line.substr(b + 4);
    if (name == "(Default)") name.clear();
    if (type == "REG_SZ") {
      v[name] = {"T", data};
    } else if (type == "REG_DWORD") {
      char buf[16];
      // Base 16 accepts the "0x" prefix of the listing.
      std::snprintf(buf, sizeof buf, "$%08lX", std::strtoul(data.c_str(), nullptr, 16));
      v[name] = {"I", buf};
    } else if (type == "REG_BINARY") {
      v[name] = {"B", data};
    } else {
      v[name] = {type, data};
    }
  }
  return v;
}

Values FromEntries(const Str& Entries, const std::string& Key) {
  Values v;
  std::string all(Entries.View());
  size_t pos = 0, end;
  // An entry counts only with its closing CR LF. The key is checked here because the map holds
  // just names, types and data.
  while ((end = all.find("\r\n", pos)) != std::string::npos) {
    std::string line = all.substr(pos, end - pos);
    pos = end + 2;
    EXPECT_EQ(Field(line, "Key="), Key);
    v[Field(line, "Name=")] = {Field(line, "Type="), Field(line, "Data=")};
  }
  return v;
}

} // namespace

TEST(RegFileToEntriesWine, ReadsWhatRegExportWrites) {
  Str sys;
  GetSystemFolder(sys);
  const std::string reg = std::string(sys.c_str()) + "\\reg.exe";
  // Process id and tick count keep runs from sharing a key.
  const std::string key = "HKEY_CURRENT_USER\\Software\\ZudTest" +
                          std::to_string(GetCurrentProcessId()) + "_" +
                          std::to_string(GetTickCount());
  const std::string file = "regexport_" + std::to_string(GetCurrentProcessId()) + ".reg";
  std::string bin;
  // Ninety bytes make the value long enough for the export to break its line. The formula varies
  // them: 05, then 2A, and so on.
  for (int i = 0; i < 90; ++i) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", (i * 37 + 5) & 0xFF);
    bin += b;
  }
  // Exp and Multi are of kinds the reader passes over; they are written to show that they do not
  // disturb their neighbours.
  const std::vector<std::string> adds = {
      "/ve /t REG_SZ /d \"default text\"",
      "/v Text /t REG_SZ /d \"say \\\"hi\\\" C:\\x y\"",
      "/v Empty /t REG_SZ /d \"\"",
      "/v \"a=b]c\" /t REG_SZ /d v",
      "/v Num /t REG_DWORD /d 26",
      "/v Big /t REG_DWORD /d 4294967295",
      "/v Bin /t REG_BINARY /d " + bin,
      "/v Exp /t REG_EXPAND_SZ /d \"%TEMP%\\x\"",
      "/v Multi /t REG_MULTI_SZ /d a\\0b",
  };
  std::string out;
  for (const auto& a : adds)
    ASSERT_EQ(RunCapture(reg + " add \"" + key + "\" " + a + " /f", out), 0) << a << "\n" << out;
  std::string listing;
  // Listing and export must both come before the delete, as they describe the same key.
  ASSERT_EQ(RunCapture(reg + " query \"" + key + "\"", listing), 0) << listing;
  ASSERT_EQ(RunCapture(reg + " export \"" + key + "\" " + file + " /y", out), 0) << out;
  // The result is ignored: this is cleanup, and the comparison below needs only the listing and
  // the file.
  RunCapture(reg + " delete \"" + key + "\" /f", out);

  std::ifstream in(file, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  DeleteFileA(file.c_str());
  ASSERT_GE(raw.size(), 2u);
  ASSERT_EQ(raw.substr(0, 2), "\xFF\xFE"); // the export is UTF-16
  // Leaves out the two-byte mark at the front and counts in 16-bit units.
  std::u16string wide((raw.size() - 2) / 2, u'\0');
  std::memcpy(wide.data(), raw.data() + 2, wide.size() * 2);
  Str text;
  WideToAnsiStr(wide.data(), static_cast<int32_t>(wide.size()), text);
  // Guards the test itself: without a continued line the joining of lines would go untested.
  ASSERT_NE(std::string(text.View()).find("\\\r\n"), std::string::npos)
      << "the long binary value should be continued over lines";

  Str entries;
  RegFileToEntries(text, entries);
  Values expected = FromQuery(listing);
  // Comes before the lookups by name, because operator[] would add a missing name to the map and
  // hide its absence.
  ASSERT_EQ(expected.size(), adds.size()) << listing;
  // The kinds the reader does not take are listed by reg but give no entry.
  EXPECT_EQ(expected["Exp"].Type, "REG_EXPAND_SZ");
  EXPECT_EQ(expected["Multi"].Type, "REG_MULTI_SZ");
  // With these two removed, the rest must match the reader's entries exactly, so an extra entry
  // fails too.
  expected.erase("Exp");
  expected.erase("Multi");
  EXPECT_EQ(expected["Bin"].Data, bin);
  EXPECT_EQ(expected["Text"].Data, "say \"hi\" C:\\x y");
  EXPECT_EQ(FromEntries(entries, key), expected) << std::string(text.View());
}

TEST(ProgramFilesWine, ReadsFilesBelowTheProgramDataFolder) {
  char cwd[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, cwd), 0u);
  const std::string folder =
      std::string(cwd) + "\\progfiles_" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((folder + "\\Init").c_str(), nullptr));
  const std::string file = folder + "\\Init\\Default.ifn";
  {
    // The inner block closes the stream, so the content is on disk before it is read.
    std::ofstream out(file, std::ios::binary);
    out << "[GLOBAL]\r\nProduct=x\r\n";
  }
  Str saved = ProgramDataFolder, text;
  // No trailing separator is given; the path builder has to add it.
  ProgramDataFolder = Str(folder.c_str());
  ReadProgramFile(Str("Init\\Default.ifn"), text);
  EXPECT_EQ(std::string(text.View()), "[GLOBAL]\r\nProduct=x\r\n");
  // text still holds the first file, so this also shows that a failed read clears it.
  ReadProgramFile(Str("Init\\Missing.ifn"), text);
  EXPECT_TRUE(text.Empty());
  // ReadTextFile takes the full path as it is, without the program folder.
  ReadTextFile(Str(file.c_str()), text);
  EXPECT_FALSE(text.Empty());
  ProgramDataFolder = saved;
  // A directory must be empty to be removed, hence file, subfolder, folder.
  DeleteFileA(file.c_str());
  RemoveDirectoryA((folder + "\\Init").c_str());
  RemoveDirectoryA(folder.c_str());
}
