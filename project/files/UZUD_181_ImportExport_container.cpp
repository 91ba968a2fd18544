// The named-block container of project and exchange files: the version
// entries, capped inflation of entries, and entries of saved tables in the
// stream and item-table layouts.
#include <cstdio>
#include <cstring>
#include <string>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "tables/zlib_com.h"
#include "text/Convert.h"

// Big enough for a project of a few hundred thousand items, small enough
// that a hostile stream cannot exhaust memory.
int32_t ProjectInflateLimit = 256 * 1024 * 1024;

// ======================================================================
// What one entry holds at most
// ======================================================================

// Notes of a few pages, a thumbnail of a few hundred pixels and help
// pages with pictures stay a hundred times and more below their limits;
// the installer texts, the images and the tables of a project of a few
// hundred thousand items below theirs.
const TEntryLimit EntryLimits[] = {
    {"NOTES", NotesLimit, "the project notes"},
    {"THEMENOTES", NotesLimit, "the visual properties notes"},
    {"GROUPSNOTES", NotesLimit, "the groups structure notes"},
    {"THUMBNAIL", ThumbnailLimit, "the project thumbnail"},
    {"THEMETHUMBNAIL", ThumbnailLimit, "the visual properties thumbnail"},
    {"GROUPSTHUMBNAIL", ThumbnailLimit, "the groups structure thumbnail"},
    {"PRJHELP", ProjectHelpLimit, "the project help"},
    {"INFO", TablesLimit, "the installer texts"},
    {"GLOBAL", TablesLimit, "the project settings"},
    {"IMG", TablesLimit, "the project images"},
    {"ICONS", TablesLimit, "the project icons"},
    {"GRIDS", TablesLimit, "the list of files, links, registry entries and executions"},
    {nullptr, TablesLimit, "the list"},
};
const int32_t EntryLimitCount = int32_t(sizeof EntryLimits / sizeof EntryLimits[0]);

const TEntryLimit& EntryLimitRow(const Str& Name) {
  for (const TEntryLimit& l : EntryLimits)
    if (!l.Entry || Name == l.Entry) return l;
  return EntryLimits[EntryLimitCount - 1];
}

int32_t EntryLimit(const Str& Name) {
  const int32_t limit = EntryLimitRow(Name).Limit;
  return limit < ProjectInflateLimit ? limit : ProjectInflateLimit;
}

Str ByteCountText(int64_t Bytes) {
  char b[32];
  if (Bytes >= 1024 * 1024) {
    const int64_t tenths = (Bytes * 10 + 512 * 1024) / (1024 * 1024);
    if (tenths % 10 == 0)
      std::snprintf(b, sizeof b, "%lld MB", static_cast<long long>(tenths / 10));
    else
      std::snprintf(b, sizeof b, "%lld.%lld MB", static_cast<long long>(tenths / 10),
                    static_cast<long long>(tenths % 10));
  } else if (Bytes >= 1024) {
    std::snprintf(b, sizeof b, "%lld KB", static_cast<long long>((Bytes + 512) / 1024));
  } else {
    std::snprintf(b, sizeof b, "%lld bytes", static_cast<long long>(Bytes));
  }
  return Str(b);
}

namespace {

// "4,194,305 bytes".
Str ExactByteCount(int64_t Bytes) {
  std::string digits = std::to_string(Bytes), text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return Str(text + " bytes");
}

} // namespace

Str OverLimitText(int64_t Size, int64_t Limit) {
  Str size = ByteCountText(Size), limit = ByteCountText(Limit);
  // Sizes that read alike when rounded are given to the byte.
  if (size == limit) {
    size = ExactByteCount(Size);
    limit = ExactByteCount(Limit);
  }
  return size + ", more than the " + limit;
}

Str EntryLimitMessage(const Str& Name, int64_t Size) {
  const TEntryLimit& l = EntryLimitRow(Name);
  Str text(l.What);
  if (!l.Entry) text += Str(" ") + Name;
  return text + " would take " + OverLimitText(Size, EntryLimit(Name)) + " a project file holds";
}

// ======================================================================
// Version values
// ======================================================================

int32_t ProjectTagKind(const Str& Tag) {
  static const struct {
    const char* Tag;
    int32_t Kind;
  } kinds[] = {{"VX10Prj", tkVX10}, {"VX10CPrj", tkVX10C}, {"VX10DPrj", tkVX10D},
               {"VX11Prj", tkVX11}, {"VX20Prj", tkVX20},   {ProjectFileTag, tkZUD01}};
  for (const auto& k : kinds)
    if (SameName(Tag, Str(k.Tag))) return k.Kind;
  return 0;
}

namespace {

int32_t EntryNumber(const void* Data, int32_t Size, const char* Name) {
  Str text;
  if (!GetContainerEntryText(Data, Size, Str(Name), false, text)) return 0;
  return ParseDecimal(text, 0);
}

} // namespace

int32_t ParseDecimal(const Str& Text, int32_t Default) {
  // Decimal digits with an optional sign, nothing else; also the smallest
  // 32-bit number.
  int32_t n = Text.Length();
  if (n == 0 || n > 11) return Default;
  int32_t i = 0;
  bool neg = false;
  if (Text[0] == '-' || Text[0] == '+') {
    neg = Text[0] == '-';
    i = 1;
  }
  if (i == n) return Default;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (Text[i] < '0' || Text[i] > '9') return Default;
    v = v * 10 + (Text[i] - '0');
  }
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return Default;
  return static_cast<int32_t>(v);
}

void ReadProjectFileTag(const void* Data, int32_t Size, TZUDProjectInfo& Info) {
  Info = TZUDProjectInfo();
  GetContainerEntryText(Data, Size, Str("TAG"), false, Info.Tag);
  Info.TagKind = ProjectTagKind(Info.Tag);
  Info.TagNum = EntryNumber(Data, Size, "TAGNUM");
  TZUDVersion v;
  SplitVersionNumber(Info.TagNum, v);
  Info.TagMajor = v.Major;
  Info.TagMinor = v.Minor;
  Info.TagHigh = v.High;
  Info.ThemeNum = EntryNumber(Data, Size, "THEMENUM");
  SplitVersionNumber(Info.ThemeNum, v);
  Info.ThemeMajor = v.Major;
  Info.ThemeMinor = v.Minor;
  Info.ThemeHigh = v.High;
}

int32_t ReadFileStateEntry(const void* Data, int32_t Size) {
  return EntryNumber(Data, Size, "FILESTATE");
}

bool ReadInfoEntry(const void* Data, int32_t Size, int32_t State, Str& Text) {
  return GetContainerEntryText(Data, Size, Str("INFO"), (State & 1) != 0, Text);
}

bool ReadGlobalEntry(const void* Data, int32_t Size, int32_t State, Str& Text) {
  return GetContainerEntryText(Data, Size, Str("GLOBAL"), (State & 1) != 0, Text);
}

// The tests are named from the file's side: "the file is below A.B" holds
// when A.B is above the file's version, by the rule of IsVersionAbove.
bool ProjectVersionBelow(const TZUDProjectInfo& Info, int32_t A, int32_t B) {
  TZUDVersion v{Info.TagMajor, Info.TagMinor, Info.TagHigh};
  return IsVersionAbove(A, B, v);
}

bool ProjectVersionAbove(const TZUDProjectInfo& Info, int32_t A, int32_t B) {
  TZUDVersion v{Info.TagMajor, Info.TagMinor, Info.TagHigh};
  return IsVersionBelow(A, B, v);
}

// ======================================================================
// Entries
// ======================================================================

namespace {

// Out takes the inflated block, which is freed whatever happens.
bool TakeInflated(void* Block, int32_t Produced, TMemBufInfo& Out) {
  try {
    InsertBytes(Produced, 1, 0, Block, Out);
  } catch (...) {
    FreeZBlock(Block);
    throw;
  }
  FreeZBlock(Block);
  return true;
}

} // namespace

bool InflateCapped(const void* Data, int32_t Size, TMemBufInfo& Out) {
  SetBufSize(Out, 0);
  int32_t saved = InflateLimit;
  if (ProjectInflateLimit < InflateLimit) InflateLimit = ProjectInflateLimit;
  void* block = nullptr;
  int32_t produced = 0;
  bool ok = DecompressWithProgress(Data, Size, 0, block, produced);
  InflateLimit = saved;
  if (!ok) return false;
  return TakeInflated(block, produced, Out);
}

namespace {

uint32_t U32At(const uint8_t* P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

// Follows the saved tables of an entry while it inflates, from the sizes
// their headers declare: a header that no reader accepts, or tables
// declared larger than the entry may hold, end the inflation at once, and
// bytes behind the last listed table are checked but not kept.
struct TTablesWalk {
  int32_t Tables;
  bool ItemLayout;
  int64_t Limit;
  int32_t Table = 0;
  // 0 records, 1 schema, 2 string table, 3 column lists or the next
  // table, 4 to 6 the three column lists.
  int32_t Part = 0;
  int64_t At = 0; // where the next header starts

  static TInflateVerdict Step(const uint8_t* Out, int64_t Produced, int64_t& Keep, void* User) {
    TTablesWalk& w = *static_cast<TTablesWalk*>(User);
    for (;;) {
      if (w.Table >= w.Tables) {
        if (Produced < w.At) return ivContinue;
        Keep = w.At;
        return ivComplete;
      }
      if (w.Part == 3) {
        // The column lists follow only when bytes remain behind the table.
        if (Produced <= w.At) return ivContinue;
        w.Part = 4;
      }
      if (Produced < w.At + 8) return ivContinue;
      const uint32_t a = U32At(Out + w.At), b = U32At(Out + w.At + 4);
      if (a > uint32_t(INT32_MAX) || b > uint32_t(INT32_MAX)) return ivRefuse;
      switch (w.Part) {
      case 0: // record size and count: records, order, sorted flag
        w.At += 8 + int64_t(a) * b + 4 * int64_t(b) + 4;
        w.Part = 1;
        break;
      case 1: // entry size and field count
        if (a < 40) return ivRefuse;
        w.At += 8 + int64_t(a) * b;
        w.Part = 2;
        break;
      default: // a line table: text size and line count
        w.At += 8 + int64_t(a) + 8 * int64_t(b) + 4;
        if (w.Part == 2 && w.ItemLayout) {
          w.Part = 3;
        } else if (w.Part == 2 || w.Part == 6) {
          w.Part = 0;
          ++w.Table;
        } else {
          ++w.Part;
        }
        break;
      }
      if (w.At > w.Limit) return ivRefuse;
    }
  }
};

} // namespace

bool InflateEntry(const void* Data, int32_t Size, int32_t Limit, TMemBufInfo& Out, int32_t Tables,
                  bool ItemLayout) {
  SetBufSize(Out, 0);
  // An empty entry is an empty entry, compressed or not.
  if (Size == 0) return true;
  TTablesWalk walk{Tables, ItemLayout, Limit};
  void* block = nullptr;
  int32_t produced = 0;
  if (!InflateBounded(Data, Size, Limit, Tables > 0 ? TTablesWalk::Step : nullptr, &walk, block,
                      produced))
    return false;
  return TakeInflated(block, produced, Out);
}

bool GetContainerEntry(const void* Data, int32_t Size, const Str& Name, bool Inflate,
                       TMemBufInfo& Out, bool* Found) {
  return GetContainerTables(Data, Size, Name, Inflate, 0, false, Out, Found);
}

bool GetContainerTables(const void* Data, int32_t Size, const Str& Name, bool Inflate,
                        int32_t Tables, bool ItemLayout, TMemBufInfo& Out, bool* Found) {
  SetBufSize(Out, 0);
  TTailBlockInfo info;
  bool found = Data && Size > 0 && TailFindBlock(Data, Size, Name, info, 0);
  if (Found) *Found = found;
  if (!found) return false;
  const int32_t limit = EntryLimit(Name);
  if (!Inflate) {
    if (info.DataLength > limit) return false;
    InsertBytes(info.DataLength, 1, 0, info.DataAddress, Out);
    return true;
  }
  return InflateEntry(info.DataAddress, info.DataLength, limit, Out, Tables, ItemLayout);
}

bool GetContainerEntryText(const void* Data, int32_t Size, const Str& Name, bool Inflate, Str& Text,
                           bool* Found) {
  Text = Str();
  TTailBlockInfo info;
  bool found = Data && Size > 0 && TailFindBlock(Data, Size, Name, info, 0);
  if (Found) *Found = found;
  if (!found) return false;
  const int32_t limit = EntryLimit(Name);
  if (!Inflate) {
    if (info.DataLength > limit) return false;
    Text = Str(info.DataAddress, info.DataLength);
    return true;
  }
  TTempBuf out;
  if (!InflateEntry(info.DataAddress, info.DataLength, limit, out.B)) return false;
  Text = Str(out.B.Data, out.B.Size);
  return true;
}

// ======================================================================
// Writing
// ======================================================================

namespace {

bool GaugeProgress(int32_t, int32_t Done, int32_t Total, void*) {
  HostNotify(ProjectHost.SetCompressionGauge, Done, Total);
  HostNotify(ImportExportHost.ProcessMessages);
  return true;
}

} // namespace

namespace {

// What the reader takes, the writer writes: nothing over the entry's limit.
bool WithinLimit(const Str& EntryName, int64_t Size, TEntryRefusal* Refusal) {
  if (Size <= EntryLimit(EntryName)) return true;
  if (Refusal) {
    Refusal->Entry = EntryName;
    Refusal->Size = Size;
  }
  return false;
}

} // namespace

bool PutContainerBuffer(TMemBufInfo& Container, const void* Data, int32_t Size, uint32_t Flags,
                        const Str& EntryName, TEntryRefusal* Refusal) {
  if (Size <= 0 || !Data) return true;
  if (!WithinLimit(EntryName, Size, Refusal)) return false;
  if (!(Flags & pcCompress)) {
    TailAddBlock(Container, EntryName, Data, Size, 0, 0);
    return true;
  }
  if (Size >= CompressGaugeThreshold) SetCompressProgress(GaugeProgress, nullptr, Size);
  if (!TailAddCompressed(Container, EntryName, Data, Size, 0)) throw ECompressionError();
  return true;
}

bool PutContainerText(TMemBufInfo& Container, const Str& Text, bool Compress, const Str& EntryName,
                      TEntryRefusal* Refusal) {
  if (!WithinLimit(EntryName, Text.Length(), Refusal)) return false;
  // Text entries are written also when empty.
  if (!Compress) {
    TailAddBlock(Container, EntryName, Text.Ptr(), Text.Length(), 0, 0);
    return true;
  }
  if (Text.Length() >= CompressGaugeThreshold)
    SetCompressProgress(GaugeProgress, nullptr, Text.Length());
  if (!TailAddCompressed(Container, EntryName, Text.c_str(), Text.Length(), 0))
    throw ECompressionError();
  return true;
}

bool PutContainerTables(TMemBufInfo& Container, TMainStream_Info* T1, TMainStream_Info* T2,
                        uint32_t Flags, const Str& EntryName, TMainStream_Info* T3,
                        TMainStream_Info* T4, TEntryRefusal* Refusal) {
  TMainStream_Info* tables[4] = {T1, T2, T3, T4};
  int32_t given = 0;
  for (TMainStream_Info* t : tables)
    if (t && t->Stream) ++given;
  if (given == 0) return true;
  if (!(Flags & (pcStream | pcItemTables))) return true;
  TTempBuf buf;
  for (TMainStream_Info* t : tables) {
    if (!t || !t->Stream) continue;
    if (given == 1 && t->Stream->RecordCount() == 0) continue;
    SaveTableToBuffer(*t->Stream, buf.B);
    if (Flags & pcItemTables) {
      // A table without column lists (never built) saves empty ones, so
      // that the entry keeps its layout.
      TMLineStream none;
      SaveTableToBuffer(t->ColumnOrder ? *t->ColumnOrder : none, buf.B);
      SaveTableToBuffer(t->SortKeys ? *t->SortKeys : none, buf.B);
      SaveTableToBuffer(t->Captions ? *t->Captions : none, buf.B);
    }
  }
  return PutContainerBuffer(Container, buf.B.Data, buf.B.Size, Flags & pcCompress, EntryName,
                            Refusal);
}

bool PutContainerTable(TMemBufInfo& Container, TMainStream_Info* Table, const Str& EntryName,
                       uint32_t Flags, TEntryRefusal* Refusal) {
  return PutContainerTables(Container, Table, nullptr, Flags, EntryName, nullptr, nullptr, Refusal);
}

bool PutContainerStreams(TMemBufInfo& Container, const std::vector<const TMMemStream*>& Tables,
                         uint32_t Flags, const Str& EntryName, TEntryRefusal* Refusal) {
  int32_t given = 0;
  for (const TMMemStream* t : Tables)
    if (t) ++given;
  if (given == 0) return true;
  TTempBuf buf;
  for (const TMMemStream* t : Tables) {
    if (!t || (given == 1 && t->RecordCount() == 0)) continue;
    SaveTableToBuffer(*t, buf.B);
  }
  return PutContainerBuffer(Container, buf.B.Data, buf.B.Size, Flags & pcCompress, EntryName,
                            Refusal);
}

const char* const UserVarEntryNames[UserVarEntryCount] = {
    "USERVARS",          "USERVARSCONDITIONAL", "USERVARSEXPRESSION",
    "USERVARSREGREAD",   "USERVARSRSRCREAD",    "USERVARSINFOSREAD",
    "USERVARSFILESREAD", "USERVARSURLREAD",     "USERVARSCABVARREAD"};
// Pool order: general, conditional, expression, file, INI entry, registry,
// file resource, URL, cabinet.
const int32_t UserVarEntryPool[UserVarEntryCount] = {0, 1, 2, 5, 6, 4, 3, 7, 8};

bool PutUserVariablePools(TMemBufInfo& Container, TUserVariablesPool& Pool, uint32_t Flags,
                          TEntryRefusal* Refusal) {
  for (int32_t i = 0; i < UserVarEntryCount; ++i)
    if (!PutContainerTable(Container, &Pool.Tables[UserVarEntryPool[i]], Str(UserVarEntryNames[i]),
                           Flags | pcStream, Refusal))
      return false;
  return true;
}

void EmbedLinkedTexts(const Str& Source, TMainStream_Info& Table, int32_t Row, TMFldStream& Target,
                      int32_t Record) {
  for (int32_t s = 0; s < IdSlotCount; ++s) {
    const TLinkId_Info& slot = Table.IdSlots[s];
    if (slot.IdField.Empty() || slot.TextField.Empty() || !slot.Section) continue;
    int32_t tf = Target.FieldIndexByName(slot.TextField);
    int32_t idf = Target.FieldIndexByName(slot.IdField);
    if (tf < 0 || idf < 0 || Target.FieldType(tf) != ftString) continue;
    Str text;
    GetRowLinkedTextIn(Source, Table, s, Row, text, Str());
    Target.SetString(tf, Record, text);
    Target.SetInteger(idf, Record, 0);
  }
}

void WriteFileStateEntry(TMemBufInfo& Container, int32_t Compressed) {
  Str text;
  IntToStr(Compressed, text);
  TailAddBlock(Container, Str("FILESTATE"), text.Ptr(), text.Length(), 0, 0);
}

// ======================================================================
// Reading
// ======================================================================

bool LoadEntryTables(const uint8_t* Data, int32_t Size, TMFldStream* const* Streams,
                     TMLineStream* const* Lists, int32_t Count, bool ItemLayout) {
  int32_t pos = 0;
  for (int32_t i = 0; i < Count; ++i) {
    TMFldStream* s = Streams[i];
    if (!s) continue;
    if (pos >= Size) {
      // Fewer tables than listed: the rest are empty, as an empty table
      // saved unsorted reads back.
      s->Clear();
      s->SetSorted(false);
      continue;
    }
    if (!s->LoadFromBuffer(Data, Size, pos)) return false;
    if (ItemLayout && pos < Size) {
      for (int k = 0; k < 3; ++k) {
        TMLineStream* l = Lists ? Lists[i * 3 + k] : nullptr;
        TMLineStream scratch;
        if (!(l ? l : &scratch)->LoadFromBuffer(Data, Size, pos)) return false;
      }
    }
  }
  return true;
}

namespace {

// A scratch table takes the routines of the item cells on load, as the
// project's tables do.
std::unique_ptr<TMFldStream> NewScratchStream() {
  auto s = std::make_unique<TMFldStream>();
  s->OnLoadField = [](TFixField& Field, void*, const TMLineStream&) { SetItemCellRoutines(Field); };
  return s;
}

} // namespace

bool CheckEntryTables(const uint8_t* Data, int32_t Size, int32_t Count, bool ItemLayout) {
  std::vector<std::unique_ptr<TMFldStream>> scratch;
  std::vector<TMFldStream*> streams;
  for (int32_t i = 0; i < Count; ++i) {
    scratch.push_back(NewScratchStream());
    streams.push_back(scratch.back().get());
  }
  return LoadEntryTables(Data, Size, streams.data(), nullptr, Count, ItemLayout);
}
