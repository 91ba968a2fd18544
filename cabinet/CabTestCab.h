// Test helpers over cabinet files: a plain parser of what the writer wrote,
// and writing sessions with recorded callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cabinet/CabFormat.h"
#include "cabinet/CabTestUtil.h"
#include "cabinet/CabUt.h"

namespace cabtest {

// Holds the fields of a cabinet as ParseCab reads them, raw and unverified: checksums are copied,
// not recomputed, and a File's Folder can be a continuation marker instead of an index into
// Folders. Use the content only when Ok is true; an early return leaves the part read so far.
struct ParsedCab {
  bool Ok = false;
  uint32_t Size = 0, CoffFiles = 0;
  uint16_t Flags = 0, SetId = 0, Index = 0;
  std::string PrevCab, PrevDisk, NextCab, NextDisk;
  struct Block {
    uint32_t Csum;
    uint16_t Cb, Uncomp;
    uint32_t At;
  };
  struct Folder {
    uint32_t DataOffset;
    uint16_t BlockCount, Type;
    std::vector<Block> Blocks;
  };
  struct File {
    uint32_t Size, Offset;
    uint16_t Folder, Date, Time, Attribs;
    std::string Name;
  };
  std::vector<Folder> Folders;
  std::vector<File> Files;
};

// Reads the structure of a cabinet without reserve areas; Ok is false when
// anything lies outside the bytes.
inline ParsedCab ParseCab(const Bytes& B) {
  using namespace cabfmt;
  ParsedCab c;
  // The fixed header fields read below lie in the first 36 bytes, so this one check covers them.
  if (B.size() < 36 || std::memcmp(B.data(), "MSCF", 4) != 0) return c;
  c.Size = Get32(&B[CFHEADER_cbCabinet]);
  c.CoffFiles = Get32(&B[CFHEADER_coffFiles]);
  c.Flags = Get16(&B[CFHEADER_flags]);
  c.SetId = Get16(&B[CFHEADER_setID]);
  c.Index = Get16(&B[CFHEADER_iCabinet]);
  size_t pos = CFHEADER_size;
  // Reads a zero-terminated string at pos and steps over the terminator; false when the bytes end
  // before one is found.
  auto str = [&](std::string& S) {
    while (pos < B.size() && B[pos]) S += char(B[pos++]);
    return pos++ < B.size();
  };
  // The optional strings sit between header and folder table, so they must be consumed for pos to
  // reach the folders.
  if ((c.Flags & 1) && !(str(c.PrevCab) && str(c.PrevDisk))) return c;
  if ((c.Flags & 2) && !(str(c.NextCab) && str(c.NextDisk))) return c;
  uint16_t folders = Get16(&B[CFHEADER_cFolders]), files = Get16(&B[CFHEADER_cFiles]);
  for (uint16_t i = 0; i < folders; ++i, pos += 8) {
    if (pos + 8 > B.size()) return c;
    c.Folders.push_back({Get32(&B[pos]), Get16(&B[pos + 4]), Get16(&B[pos + 6]), {}});
  }
  pos = c.CoffFiles;
  for (uint16_t i = 0; i < files; ++i) {
    if (pos + 16 > B.size()) return c;
    ParsedCab::File f{Get32(&B[pos]),
                      Get32(&B[pos + 4]),
                      Get16(&B[pos + 8]),
                      Get16(&B[pos + 10]),
                      Get16(&B[pos + 12]),
                      Get16(&B[pos + 14]),
                      {}};
    pos += 16;
    if (!str(f.Name)) return c;
    c.Files.push_back(f);
  }
  for (auto& f : c.Folders) {
    size_t at = f.DataOffset;
    for (uint16_t i = 0; i < f.BlockCount; ++i) {
      if (at + 8 > B.size()) return c;
      ParsedCab::Block b{Get32(&B[at]), Get16(&B[at + 4]), Get16(&B[at + 6]), uint32_t(at)};
      f.Blocks.push_back(b);
      // A header at 100 with Cb 50 puts the next one at 158; landing exactly on the end of the
      // bytes is allowed.
      at += 8 + b.Cb;
      if (at > B.size()) return c;
    }
  }
  c.Ok = c.Size == B.size();
  return c;
}

// A writing session on the disk routine set with its callbacks recorded.
struct TestWriter {
  TFCISession S;
  Str Path;
  std::vector<std::string> Completed;          // cabinets as they were completed
  std::vector<std::vector<std::string>> Names; // naming callbacks: name, folder, disk
  // 2 lets two calls pass and answers -1 from the third on; a negative value never aborts.
  int32_t AbortAfter = -1;                     // progress calls before answering -1
  int32_t ProgressCalls = 0;

  TestWriter(const std::string& Out, int32_t SizeLimit, uint32_t NamingFlags = 0x60000003,
             int32_t FolderThreshold = 9000000) {
    // The session keeps this object's address as its user data, so the object must stay in place
    // while it is open. Opening already names the first cabinet: Names gets an entry before a file
    // is added, and Path becomes that cabinet's full name.
    BindCabinetEngine();
    Path = Str(Out);
    EXPECT_EQ(CabinetOpenSessionEx(S, Path, Str("0"), SizeLimit, FolderThreshold, NamingFlags, 7,
                                   reinterpret_cast<intptr_t>(this), &OnProgress, &OnDone,
                                   &OnNaming),
              -1);
  }
  ~TestWriter() {
    // Finish leaves Handle null, so nothing is closed twice.
    if (S.Handle) CabinetCloseSession(S);
  }
  static TestWriter& Self(intptr_t U) { return *reinterpret_cast<TestWriter*>(U); }
  static int32_t OnProgress(TFCISession&, uint32_t, uint32_t, int32_t, intptr_t U) {
    TestWriter& w = Self(U);
    ++w.ProgressCalls;
    return w.AbortAfter >= 0 && w.ProgressCalls > w.AbortAfter ? -1 : 0;
  }
  static void OnDone(TFCISession& Session, int32_t&, intptr_t U) {
    Str name;
    // CabinetStatus calls this before it moves on to the next name, so the current name is still
    // the finished cabinet's.
    CabinetCurrentName(Session, name);
    Self(U).Completed.push_back(name.c_str());
  }
  static void OnNaming(TFCISession& Session, const Str& Name, const Str& Folder, const Str& Disk) {
    Self(Session.UserData).Names.push_back({Name.c_str(), Folder.c_str(), Disk.c_str()});
  }
  int32_t Add(const std::string& Source, const std::string& Entry, int32_t Compression = 1,
              int32_t Execute = 0) {
    return CabinetAddFile(S, Str(Source), Str(Entry), Execute, Compression, 0);
  }
  void Finish() {
    // Flush comes first because closing resets the session, including the error code printed here.
    EXPECT_EQ(CabinetFlushSession(S), 1) << "error " << S.Error.Code;
    EXPECT_EQ(CabinetCloseSession(S), -1);
  }
};

// Extracts one entry of a cabinet file into memory; empty optional on failure.
inline bool ExtractEntry(const std::string& Cab, const std::string& Entry, Bytes& Out,
                         TFDISession_FileInfo* Info = nullptr) {
  BindCabinetEngine();
  TFDISession_FileInfo info;
  TCabMappedFile m;
  // The empty destination skips writing a file and leaves the bytes only in m, so they are copied
  // before it is unmapped.
  bool ok = CabinetExtractFile(Str(Cab), Str(Entry), Str(), info, &m, nullptr, 0);
  Out.assign(m.View, m.View + m.ViewSize);
  CabUnmapFile(m);
  if (Info) *Info = info;
  return ok;
}

} // namespace cabtest
