// The block list behind a program's tail marker, text keys as blocks and
// the fixed rows of the remote-extension cabinets.
#include <gtest/gtest.h>

#include <string>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"

namespace {

// Copies by size, so zero bytes inside a block survive the comparison.
std::string Bytes(const TMemBufInfo& B) {
  return std::string(reinterpret_cast<const char*>(B.Data), size_t(B.Size));
}

} // namespace

TEST(ProgramTail, BlocksBehindTheMarkerInflated) {
  // Five bytes of program, then the marker and the list.
  TTempBuf file;
  // The length is given explicitly because the bytes contain a zero.
  InsertBytes(5, 1, 0, "MZ\x90\0\x03", file.B);
  std::string image(3000, 'i');
  TailAddCompressed(file.B, Str("IMAGES"), image.data(), int32_t(image.size()), tfBehindMarker);
  // Stored raw under a valid name: the block is found, but inflating it fails, which must read the
  // same as no block.
  TailAddBlock(file.B, Str("BROKEN"), "not zlib", 8, 0, tfBehindMarker);
  TTempBuf block;
  EXPECT_TRUE(ReadTailBlockFrom(file.B.Data, file.B.Size, Str("IMAGES"), block.B));
  EXPECT_EQ(Bytes(block.B), image);
  // Block names match by exact case.
  EXPECT_FALSE(ReadTailBlockFrom(file.B.Data, file.B.Size, Str("images"), block.B));
  EXPECT_FALSE(ReadTailBlockFrom(file.B.Data, file.B.Size, Str("BROKEN"), block.B));
  // The target is emptied before the search, so a failed read leaves nothing of the image read
  // earlier.
  EXPECT_EQ(block.B.Size, 0);
  // A list without a marker in front is not the program's.
  TTempBuf plain;
  TailAddCompressed(plain.B, Str("IMAGES"), image.data(), int32_t(image.size()), 0);
  EXPECT_FALSE(ReadTailBlockFrom(plain.B.Data, plain.B.Size, Str("IMAGES"), block.B));
  Str names;
  // Five bytes are too short for an import table, so the list of names comes back empty.
  GetImportedModuleNamesFrom(file.B.Data, file.B.Size, names);
  EXPECT_TRUE(names.Empty());
}

TEST(ProgramTail, KeysBecomeBlocks) {
  TTempBuf c;
  // One stands in both sections, but blocks are named by key alone, so the later value replaces
  // the first. With two pad bytes, "22" becomes four bytes.
  KeysToFrags(Str("Top=0\r\n[A]\r\nOne=1\r\nEmpty=\r\n[B]\r\nTwo=22\r\nOne=again\r\n"), 2, c.B);
  std::string want[][2] = {{"Top", std::string("0\0\0", 3)},
                           {"One", std::string("again\0\0", 7)},
                           {"Two", std::string("22\0\0", 4)}};
  for (const auto& w : want) {
    Str v;
    TailGetString(c.B, Str(w[0].c_str()), 0, v);
    EXPECT_EQ(std::string(v.View()), w[1]) << w[0];
  }
  TTailBlockInfo none;
  // An empty value is skipped before padding, so not even a block of two zeros is written.
  EXPECT_FALSE(TailFindBlock(c.B.Data, c.B.Size, Str("Empty"), none, 0));
}

TEST(ProgramTail, ExtensionRowsReset) {
  ResetProjectHost();
  ResetImportExportHost();
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  TMFldStream& t = *Info_ExtensionCabs.Stream;
  // Three rows beforehand, so a count of two shows that the old ones were cleared and not added
  // to.
  for (int i = 0; i < 3; ++i) t.AppendRecord(nullptr);
  int shown = 0;
  ImportExportHost.ShowExtensionPanel = [&] { ++shown; };
  ResetExtensionRows();
  ASSERT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.GetString(t.FieldIndexByName(Str("Name")), 0), Str("Extension Header"));
  EXPECT_EQ(t.GetString(t.FieldIndexByName(Str("Name")), 1), Str("Extension Body"));
  Str strings = t.GetString(t.FieldIndexByName(Str("@FLD@Strings")), 1);
  Str form = ReadVisualKey(strings, Str("DLG_DOWNLOADINTRO"), Str("Form"), Str());
  // Bit 0 of WNDMODE set means the form is switched off.
  EXPECT_EQ(ReadIniTopKeyInt(form, Str("WNDMODE"), 0) & 1, 1);
  EXPECT_EQ(shown, 1);
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  // Drops the callback, which holds a reference to the local counter.
  ResetImportExportHost();
}
