// Growable item buffers and the guarded entry list.
#include <cstring>
#include <vector>

#include "text/Memory.h"
#include "text/Misc.h"

namespace {

inline bool IsFixed(const TMemBufInfo& b) {
  return (b.Flags & bufFixed) != 0;
}

// Byte position of item Index (ItemSize <= 1: Index is the byte position).
inline int64_t BytePos(int32_t Index, int32_t ItemSize) {
  // The widening to 64 bits comes before the multiplication, so a large Index times ItemSize can't
  // wrap. Item 3 of 4-byte items gives 12; with ItemSize 1 or 0 the result is Index itself.
  return ItemSize > 1 ? int64_t(Index) * ItemSize : Index;
}

// Raises what SetBufSize would raise for NewSize, before anything changes.
void CheckNewSize(const TMemBufInfo& b, int64_t NewSize) {
  // A negative size counts as 0 here as in SetBufSize, so both judge the same number.
  if (NewSize < 0) NewSize = 0;
  int32_t n = CheckedBufSize(NewSize, b.Capacity);
  int32_t s = b.ItemSize;
  // The size must be a whole number of items. For a power-of-two item size the mask yields the
  // same remainder as the division: 6 bytes of 4-byte items give 6 & 3 = 2 and raise, 8 bytes give
  // 0 and pass. Size 0 and items of at most one byte pass unchecked.
  if (n > 0 && s > 1 && ((s & (s - 1)) == 0 ? (n & (s - 1)) : n % s) != 0)
    EmmRaiseError(SmmBadSize);
  if (IsFixed(b) && n > b.Capacity) EmmRaiseOutOfSpace(SmmOutOfSpace, n, b.Capacity);
}

// A source that lies inside the buffer's block would move with it: such
// sources are copied first.
struct SafeSource {
  std::vector<uint8_t> copy;
  const void* p;
  SafeSource(const TMemBufInfo& b, const void* src, int32_t n) : p(src) {
    auto* s = static_cast<const uint8_t*>(src);
    // The test covers the whole Capacity, not just Size, since a resize moves or releases the
    // entire block. When it matches, p points into the copy, so this object must live until the
    // bytes have been written.
    if (s && n > 0 && b.Data && s >= b.Data && s < b.Data + b.Capacity) {
      copy.assign(s, s + n);
      p = copy.data();
    }
  }
};

} // namespace

// Describes a buffer in a local and assigns it only at the end, so an error leaves Buffer as it
// was. Passing Data makes the buffer fixed even when Flags lacks bufFixed, and the other flags are
// then dropped. Without Data and without bufFixed, Count and Capacity are only checked for sign
// and the buffer starts empty. A block that Buffer already held is overwritten, not released.
void InitBufInfo(uint32_t Flags, int32_t ItemSize, int32_t Count, int32_t GrowBy, int32_t Capacity,
                 void* Data, TMemBufInfo& Buffer) {
  if (ItemSize < 0 || Count < 0 || Capacity < 0) EmmRaiseError(SmmBadParameter);
  TMemBufInfo b;
  b.ItemSize = ItemSize;
  if ((Flags & bufFixed) || Data) {
    // A fixed buffer without an area has no room at all.
    b.Data = static_cast<uint8_t*>(Data);
    b.Capacity = Data ? Capacity : 0;
    int32_t size = CheckedBufSize(int64_t(ItemSize) * Count, b.Capacity);
    if (size > b.Capacity) EmmRaiseOutOfSpace(SmmOutOfSpace, size, b.Capacity);
    b.Size = size;
    b.Count = Count;
    b.Flags = bufFixed;
  } else {
    b.GrowBy = GrowBy;
    b.Flags = Flags;
  }
  Buffer = b;
}

void InitItemBuf(TMemBufInfo& Buffer, int32_t GrowItems, int32_t ItemSize, uint32_t Flags,
                 TBufResizeProc OnResize) {
  if ((Flags & bufFixed) || ItemSize < 0) EmmRaiseError(SmmBadParameter);
  TMemBufInfo b;
  b.ItemSize = ItemSize;
  // GrowBy is kept in bytes: 100 items of 4 bytes give a step of 400. The product is formed in 64
  // bits and raises if it doesn't fit. A negative GrowItems counts as 0, which SetBufSize treats
  // as a step of one byte, that is, exact allocation.
  b.GrowBy = CheckedBufSize(int64_t(GrowItems < 0 ? 0 : GrowItems) * ItemSize);
  b.Flags = Flags;
  b.OnResize = OnResize;
  Buffer = b;
}

void InitByteBufGrow(TMemBufInfo& Buffer, int32_t GrowBy) {
  InitItemBuf(Buffer, GrowBy, 1, bufLibrary);
}

void InitByteBuf(TMemBufInfo& Buffer) {
  InitByteBufGrow(Buffer, 0);
}

// Every size change in this code ends here, except the append shortcut in InsertBufItem. The order
// is check, reallocate, then record: Capacity, Size and Count are written after the allocation
// step, so an error raised there leaves them at their old values. The block may move, so pointers
// into it must be read again afterwards.
void SetBufSize(TMemBufInfo& Buffer, int32_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  CheckNewSize(Buffer, NewSize);
  // The capacity stays while the size lies in its last growth step (the
  // capacity being a multiple of the step). Size 0 always releases the
  // block, also when the step grew beyond the capacity.
  int32_t step = Buffer.GrowBy > 1 ? Buffer.GrowBy : 1;
  // With a step of 400 and a capacity of 800, sizes 401 to 800 keep the block. Size 400 falls out
  // of the step and shrinks the block to 400.
  bool sameStep =
      Buffer.Data && NewSize > 0 && NewSize > Buffer.Capacity - step && NewSize <= Buffer.Capacity;
  if (!IsFixed(Buffer) && !sameStep) {
    // Rounds up to a whole number of steps: 404 bytes with a step of 400 give (404 + 399) / 400 =
    // 2 steps, so 800. The sum is 64-bit because rounding can pass the 32-bit range even when
    // NewSize doesn't.
    int32_t cap =
        NewSize == 0 ? 0
                     : CheckedBufSize((int64_t(NewSize) + step - 1) / step * step, Buffer.Capacity);
    if (cap != Buffer.Capacity || (cap > 0 && !Buffer.Data)) {
      // A hook takes the place of the heap calls and has to store the new block in Buffer.Data
      // itself, including null for capacity 0. While it runs, Buffer.Capacity still holds the old
      // value.
      if (Buffer.OnResize) {
        Buffer.OnResize(Buffer, cap, Buffer.Flags);
      } else if (cap == 0) {
        FreeMemNil(Buffer.Data);
      } else {
        ResizeMemBlock(Buffer.Data, cap);
      }
      Buffer.Capacity = cap;
    }
  }
  Buffer.Size = NewSize;
  // With ItemSize 0 the count can't be derived from the size and stays as it is, which is why
  // ClearBuf sets it to 0 separately.
  if (Buffer.ItemSize > 0) Buffer.Count = NewSize / Buffer.ItemSize;
}

void ClearBuf(TMemBufInfo& Buffer) {
  SetBufSize(Buffer, 0);
  Buffer.Count = 0;
}

// Builds the complete copy before touching Dest, so a failed allocation leaves Dest intact. The
// copy owns its own block and is never fixed, even if Source is. OnResize isn't carried over from
// Source. A fixed Dest is simply overwritten, because its area belongs to the caller.
void CopyBufInfo(const TMemBufInfo& Source, TMemBufInfo& Dest) {
  if (&Source == &Dest) return;
  TMemBufInfo b;
  b.ItemSize = Source.ItemSize;
  b.GrowBy = Source.GrowBy;
  b.Flags = Source.Flags & ~bufFixed;
  SetBufSize(b, Source.Size);
  if (Source.Size > 0) std::memcpy(b.Data, Source.Data, static_cast<size_t>(Source.Size));
  if (!IsFixed(Dest)) ClearBuf(Dest);
  Dest = b;
}

// Inserts Delta zero bytes at Offset in each item, or removes -Delta bytes there, and changes
// ItemSize to match. GrowBy stays the same number of bytes. Offset may equal the item size when
// growing, which adds the bytes at the item's end; a removal has to end inside the item.
void ResizeBufItems(TMemBufInfo& Buffer, int32_t Offset, int32_t Delta) {
  if (Delta == 0) return;
  int32_t s = Buffer.ItemSize;
  int32_t ns = CheckedAdd(s, Delta);
  if (ns < 0 || Offset < 0 || Offset > s || (Delta < 0 && Offset - Delta > s))
    EmmRaiseError(SmmBadParameter);
  int32_t n = Buffer.Count;
  if (n == 0 || Buffer.Size == 0) {
    Buffer.ItemSize = ns;
    return;
  }
  int64_t newSize = int64_t(n) * ns;
  uint8_t* d;
  if (Delta > 0) {
    // Check the new size against the new item size before anything moves.
    TMemBufInfo probe = Buffer;
    probe.ItemSize = ns;
    CheckNewSize(probe, newSize);
    // SetBufSize checks the size against ItemSize and derives Count from it, so the new item size
    // must be in place before the call. The catch block puts the old one back.
    Buffer.ItemSize = ns;
    try {
      SetBufSize(Buffer, static_cast<int32_t>(newSize));
    } catch (...) {
      Buffer.ItemSize = s;
      throw;
    }
    d = Buffer.Data;
    // Growing runs from the last item to the first, since each item moves up into space whose old
    // content must already have moved. The part after Offset goes first: from 12 to 16 bytes with
    // Offset 8, item 2 moves bytes 32..35 to 44..47, then 24..31 to 32..39. The other way round,
    // the second move would overwrite 32..35 before they were saved.
    for (int32_t i = n - 1; i >= 0; --i) {
      uint8_t* src = d + intptr_t(i) * s;
      uint8_t* dst = d + intptr_t(i) * ns;
      std::memmove(dst + Offset + Delta, src + Offset, static_cast<size_t>(s - Offset));
      std::memmove(dst, src, static_cast<size_t>(Offset));
      std::memset(dst + Offset, 0, static_cast<size_t>(Delta));
    }
  } else {
    int32_t cut = -Delta;
    d = Buffer.Data;
    // Shrinking runs forwards, front part first, because items move down. From 16 to 10 bytes with
    // Offset 2, item 1 moves bytes 16..17 to 10..11, then 24..31 to 12..19. The block shrinks only
    // after that, as the old tail is still being read.
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* src = d + intptr_t(i) * s;
      uint8_t* dst = d + intptr_t(i) * ns;
      std::memmove(dst, src, static_cast<size_t>(Offset));
      std::memmove(dst + Offset, src + Offset + cut, static_cast<size_t>(s - Offset - cut));
    }
    Buffer.ItemSize = ns;
    SetBufSize(Buffer, static_cast<int32_t>(newSize));
    // Items of zero bytes need no block, yet their number is kept.
    if (ns == 0) Buffer.Count = n;
  }
}

// ---- Byte-level editing ----

int32_t InsertGap(int32_t Bytes, int32_t ItemSize, int32_t Index, TMemBufInfo& Buffer) {
  // Index -2 replaces the whole content with Bytes zeros, and is the one case where Bytes may be
  // 0, which empties the buffer. Other negative indexes append. The result is a byte position, not
  // an item index, or -1 if nothing was done.
  if (Index == -2) {
    if (Bytes < 0) return -1;
    CheckNewSize(Buffer, Bytes);
    SetBufSize(Buffer, Bytes);
    if (Bytes > 0) std::memset(Buffer.Data, 0, static_cast<size_t>(Bytes));
    return 0;
  }
  if (Bytes <= 0) return -1;
  int64_t pos = BytePos(Index, ItemSize);
  if (Index < 0 || pos >= Buffer.Size) pos = Buffer.Size;
  // SetBufSize overwrites Size, so the old value is kept to tell how many bytes lie behind the
  // gap. The address is taken after the call, because the block may have moved.
  int32_t old = Buffer.Size;
  SetBufSize(Buffer, CheckedBufSize(int64_t(old) + Bytes, Buffer.Capacity));
  uint8_t* at = Buffer.Data + pos;
  std::memmove(at + Bytes, at, static_cast<size_t>(old - pos));
  std::memset(at, 0, static_cast<size_t>(Bytes));
  return static_cast<int32_t>(pos);
}

int32_t InsertBytes(int32_t Bytes, int32_t ItemSize, int32_t Index, const void* Source,
                    TMemBufInfo& Buffer) {
  // The source has to be secured before InsertGap, which may reallocate the block and shifts the
  // bytes in it. A null Source leaves the gap filled with zeros.
  SafeSource src(Buffer, Source, Bytes);
  int32_t pos = InsertGap(Bytes, ItemSize, Index, Buffer);
  if (pos >= 0 && src.p && Bytes > 0) std::memcpy(Buffer.Data + pos, src.p, size_t(Bytes));
  return pos;
}

int32_t InsertPatternBytes(int32_t PatternLength, int32_t Bytes, int32_t ItemSize, int32_t Index,
                           const void* Pattern, TMemBufInfo& Buffer) {
  SafeSource src(Buffer, Pattern, PatternLength);
  int32_t pos = InsertGap(Bytes, ItemSize, Index, Buffer);
  if (pos >= 0 && Bytes > 0) FillPattern(Buffer.Data + pos, Bytes, src.p, PatternLength);
  return pos;
}

void DeleteBytes(int32_t Bytes, int32_t ItemSize, int32_t Index, TMemBufInfo& Buffer) {
  int64_t pos = BytePos(Index, ItemSize);
  if (Bytes <= 0 || Index < 0 || pos >= Buffer.Size) return;
  int64_t n = Bytes < Buffer.Size - pos ? Bytes : Buffer.Size - pos;
  int32_t newSize = static_cast<int32_t>(Buffer.Size - n);
  // Checked before the move: if SetBufSize first raised at the end, the bytes would already have
  // been shifted. Deleting 2 bytes from three 4-byte items would leave 10 and is refused here.
  CheckNewSize(Buffer, newSize);
  uint8_t* at = Buffer.Data + pos;
  std::memmove(at, at + n, static_cast<size_t>(Buffer.Size - pos - n));
  SetBufSize(Buffer, newSize);
}

void ReplaceBytes(int32_t NewLength, int32_t OldLength, int32_t ItemSize, int32_t Index,
                  const void* Source, TMemBufInfo& Buffer) {
  int64_t pos = BytePos(Index, ItemSize);
  // A position equal to Size is allowed and appends; one beyond it does nothing. The old length is
  // then cut to what is left, so an OldLength of 99 two bytes before the end replaces 2.
  if (Index < 0 || pos > Buffer.Size) return;
  if (NewLength < 0) NewLength = 0;
  if (OldLength < 0) OldLength = 0;
  int64_t oldLen = OldLength < Buffer.Size - pos ? OldLength : Buffer.Size - pos;
  if (oldLen == 0 && NewLength == 0) return;
  int64_t tail = Buffer.Size - pos - oldLen;
  int32_t newSize = CheckedBufSize(int64_t(Buffer.Size) - oldLen + NewLength, Buffer.Capacity);
  CheckNewSize(Buffer, newSize);
  // Taken before both the resize and the tail move, since either could destroy a source inside the
  // block. Growth comes before the tail moves and shrinking after the new bytes are in, so the
  // block is large enough at each step.
  SafeSource src(Buffer, Source, NewLength);
  if (newSize > Buffer.Size) SetBufSize(Buffer, newSize);
  uint8_t* at = Buffer.Data + pos;
  if (NewLength != oldLen) std::memmove(at + NewLength, at + oldLen, static_cast<size_t>(tail));
  if (NewLength > 0) {
    if (src.p)
      std::memcpy(at, src.p, static_cast<size_t>(NewLength));
    else
      std::memset(at, 0, static_cast<size_t>(NewLength));
  }
  if (newSize < Buffer.Size) SetBufSize(Buffer, newSize);
}

// ---- Item-level operations ----

bool IsBufIndexValid(const TMemBufInfo& Buffer, int32_t Index) {
  return Index >= 0 && Index < Buffer.Count;
}

// The address holds only until the next call that resizes or shifts the buffer. Invalid indexes
// yield null, and the item accessors below rely on that as their range check.
uint8_t* BufItemAddress(const TMemBufInfo& Buffer, int32_t Index) {
  if (!Buffer.Data || !IsBufIndexValid(Buffer, Index)) return nullptr;
  return Buffer.Data + BytePos(Index, Buffer.ItemSize);
}

namespace {

// The item index an insertion at Index uses (an invalid Index appends).
inline int32_t InsertIndex(const TMemBufInfo& b, int32_t Index) {
  return IsBufIndexValid(b, Index) ? Index : b.Count;
}

} // namespace

int32_t InsertBufItem(TMemBufInfo& Buffer, int32_t Index, const void* Source) {
  if (Buffer.ItemSize <= 0) return -1;
  int32_t at = InsertIndex(Buffer, Index);
  // The shortcut also serves fixed buffers with room left. It updates Size and Count by hand, as
  // SetBufSize isn't called. When the space is short, the byte-level path below grows the buffer
  // or raises.
  if (at == Buffer.Count && Buffer.Data && Buffer.Capacity - Buffer.Size >= Buffer.ItemSize) {
    // Appending inside the allocated step: nothing moves or reallocates.
    uint8_t* p = Buffer.Data + Buffer.Size;
    if (Source)
      std::memmove(p, Source, size_t(Buffer.ItemSize));
    else
      std::memset(p, 0, size_t(Buffer.ItemSize));
    Buffer.Size += Buffer.ItemSize;
    ++Buffer.Count;
    return at;
  }
  InsertBytes(Buffer.ItemSize, Buffer.ItemSize, at, Source, Buffer);
  return at;
}

int32_t AppendBufItem(TMemBufInfo& Buffer, const void* Source) {
  return InsertBufItem(Buffer, Buffer.Count, Source);
}

// Stores the low bytes of Value, so 0x12345678 becomes 0x5678 in 2-byte items and 0x78 in 1-byte
// items. Other item sizes are refused with -1.
int32_t InsertBufInt(TMemBufInfo& Buffer, int32_t Index, int32_t Value) {
  uint8_t bytes[4];
  switch (Buffer.ItemSize) {
  case 1: bytes[0] = static_cast<uint8_t>(Value); break;
  case 2: {
    uint16_t v = static_cast<uint16_t>(Value);
    std::memcpy(bytes, &v, 2);
    break;
  }
  case 4: std::memcpy(bytes, &Value, 4); break;
  default: return -1;
  }
  return InsertBufItem(Buffer, Index, bytes);
}

int32_t AppendBufInt(TMemBufInfo& Buffer, int32_t Value) {
  return InsertBufInt(Buffer, Buffer.Count, Value);
}

int32_t InsertBufItemsZeroed(TMemBufInfo& Buffer, int32_t Index, int32_t Count) {
  if (Count <= 0 || Buffer.ItemSize <= 0) return -1;
  int32_t at = InsertIndex(Buffer, Index);
  InsertGap(CheckedBufSize(int64_t(Count) * Buffer.ItemSize, Buffer.Capacity), Buffer.ItemSize, at,
            Buffer);
  return at;
}

int32_t InsertBufItemsFilled(TMemBufInfo& Buffer, int32_t Index, int32_t Count, const void* Item) {
  if (Count <= 0 || Buffer.ItemSize <= 0) return -1;
  int32_t at = InsertIndex(Buffer, Index);
  InsertPatternBytes(Buffer.ItemSize,
                     CheckedBufSize(int64_t(Count) * Buffer.ItemSize, Buffer.Capacity),
                     Buffer.ItemSize, at, Item, Buffer);
  return at;
}

int32_t AppendBufItemsFilled(TMemBufInfo& Buffer, int32_t Count, const void* Item) {
  return InsertBufItemsFilled(Buffer, Buffer.Count, Count, Item);
}

int32_t CheckBufRange(const TMemBufInfo& Buffer, int32_t Index, int32_t Count) {
  if (Count <= 0 || Count > Buffer.Count) return -1;
  // A negative Index means the last Count items: 2 out of 5 start at 3. The end is then compared
  // in 64 bits, so a huge Index can't wrap into the valid range.
  if (Index < 0) Index = Buffer.Count - Count;
  if (int64_t(Index) + Count > Buffer.Count) return -1;
  return Index;
}

bool DeleteBufItems(TMemBufInfo& Buffer, int32_t Index, int32_t Count) {
  int32_t first = CheckBufRange(Buffer, Index, Count);
  if (first < 0 || Buffer.ItemSize <= 0) return false;
  // The product can't overflow, because the range check has limited Count to the items present,
  // whose bytes fit in Size.
  DeleteBytes(Count * Buffer.ItemSize, Buffer.ItemSize, first, Buffer);
  return true;
}

bool DeleteBufItem(TMemBufInfo& Buffer, int32_t Index) {
  return DeleteBufItems(Buffer, Index, 1);
}

bool GetBufItem(const TMemBufInfo& Buffer, int32_t Index, void* Dest) {
  uint8_t* p = BufItemAddress(Buffer, Index);
  if (!p || !Dest) return false;
  std::memmove(Dest, p, static_cast<size_t>(Buffer.ItemSize));
  return true;
}

bool SetBufItem(TMemBufInfo& Buffer, int32_t Index, const void* Source) {
  uint8_t* p = BufItemAddress(Buffer, Index);
  if (!p || !Source) return false;
  std::memmove(p, Source, static_cast<size_t>(Buffer.ItemSize));
  return true;
}

int32_t ReadBufItemBytes(const TMemBufInfo& Buffer, int32_t Index, int32_t Offset, void* Dest,
                         int32_t Count) {
  uint8_t* p = BufItemAddress(Buffer, Index);
  if (!p || !Dest || Offset < 0 || Offset >= Buffer.ItemSize || Count <= 0) return 0;
  // Cuts the count at the item's end, so a read never runs into the next item: 10 bytes from
  // offset 36 of a 40-byte item give 4. The result is the number of bytes copied.
  int32_t n = MinInt(Count, Buffer.ItemSize - Offset);
  std::memmove(Dest, p + Offset, static_cast<size_t>(n));
  return n;
}

int32_t WriteBufItemBytes(TMemBufInfo& Buffer, int32_t Index, int32_t Offset, const void* Source,
                          int32_t Count) {
  uint8_t* p = BufItemAddress(Buffer, Index);
  if (!p || !Source || Offset < 0 || Offset >= Buffer.ItemSize || Count <= 0) return 0;
  int32_t n = MinInt(Count, Buffer.ItemSize - Offset);
  std::memmove(p + Offset, Source, static_cast<size_t>(n));
  return n;
}

bool MoveBufItem(TMemBufInfo& Buffer, int32_t From, int32_t To) {
  if (!IsBufIndexValid(Buffer, From) || !IsBufIndexValid(Buffer, To) || Buffer.ItemSize <= 0)
    return false;
  if (From == To) return true;
  size_t s = static_cast<size_t>(Buffer.ItemSize);
  void* tmp = AllocBlock(Buffer.ItemSize);
  uint8_t* d = Buffer.Data;
  // The moved item is set aside, the items between the two places shift by one, and it goes into
  // the freed slot. Moving 0 to 2 in "abc" shifts "bc" down and gives "bca".
  std::memcpy(tmp, d + From * s, s);
  if (From < To)
    std::memmove(d + From * s, d + (From + 1) * s, (To - From) * s);
  else
    std::memmove(d + (To + 1) * s, d + To * s, (From - To) * s);
  std::memcpy(d + To * s, tmp, s);
  FreeBlock(tmp);
  return true;
}

bool ExchangeBufItems(TMemBufInfo& Buffer, int32_t A, int32_t B) {
  if (!IsBufIndexValid(Buffer, A) || !IsBufIndexValid(Buffer, B) || Buffer.ItemSize <= 0)
    return false;
  if (A == B) return true;
  size_t s = static_cast<size_t>(Buffer.ItemSize);
  void* tmp = AllocBlock(Buffer.ItemSize);
  uint8_t* d = Buffer.Data;
  std::memcpy(tmp, d + A * s, s);
  std::memcpy(d + A * s, d + B * s, s);
  std::memcpy(d + B * s, tmp, s);
  FreeBlock(tmp);
  return true;
}

// ---- Guarded entry list ----

namespace {

void DefaultRelease(TLockedEntry* Entry) {
  // Entry is the local copy made by ReleaseLockedEntry, so clearing its Block doesn't touch the
  // list.
  FreeMemNil(Entry->Block);
}

// Points into the Entries block, so adding or deleting an entry can make it stale. Gives null for
// an index out of range.
inline TLockedEntry* EntryAt(TLockedList& l, int32_t i) {
  return reinterpret_cast<TLockedEntry*>(BufItemAddress(l.Entries, i));
}

} // namespace

void InitLockedList(TLockedList& List, TLockedReleaseProc OnRelease, int32_t Limit) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  // The limit doubles as the growth step, so a list with a limit allocates room for all its
  // entries at once. A Limit of 0 or less means no limit, with steps of 16 entries.
  InitItemBuf(List.Entries, Limit > 0 ? Limit : 16, sizeof(TLockedEntry), 0);
  List.Limit = Limit > 0 ? Limit : 0;
  List.OnRelease = OnRelease ? OnRelease : DefaultRelease;
}

// Drops the entries without calling OnRelease. Blocks that must be released need
// ReleaseAllLockedEntries first.
void DoneLockedList(TLockedList& List) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  ClearBuf(List.Entries);
}

void* AddLockedEntry(TLockedList& List, void* Block, intptr_t Owner, intptr_t UserData) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  // Entries are appended, so index 0 is the oldest. The nested call locks again on the same
  // thread, which the recursive mutex permits.
  if (List.Limit > 0 && List.Entries.Count >= List.Limit) ReleaseLockedEntry(List, 0);
  TLockedEntry e{Owner, Block, 0, UserData};
  AppendBufItem(List.Entries, &e);
  return Block;
}

int32_t LockedEntryCount(TLockedList& List) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  return List.Entries.Count;
}

// The index is only reliable while no other thread changes the list. To act on it later, hold
// LockList across both calls.
int32_t FindLockedByBlock(TLockedList& List, const void* Block) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  for (int32_t i = 0; i < List.Entries.Count; ++i)
    if (EntryAt(List, i)->Block == Block) return i;
  return -1;
}

int32_t FindLockedByOwner(TLockedList& List, intptr_t Owner) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  for (int32_t i = 0; i < List.Entries.Count; ++i)
    if (EntryAt(List, i)->Owner == Owner) return i;
  return -1;
}

int32_t FindLockedEntryWith(TLockedList& List, TLockedMatchProc Matcher, intptr_t Value) {
  if (!Matcher) return -1;
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  for (int32_t i = 0; i < List.Entries.Count; ++i)
    if (Matcher(EntryAt(List, i), Value)) return i;
  return -1;
}

// Takes one lock off the entry and removes it once the count falls below zero. With Locks 1 the
// first call leaves 0 and returns 0; the second reaches -1, removes the entry and returns 1.
// OnRelease runs with the list's mutex held.
int32_t ReleaseLockedEntry(TLockedList& List, int32_t Index) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  TLockedEntry* e = EntryAt(List, Index);
  // This also stops the -1 of a failed search, which DeleteBufItem would otherwise take as the
  // last entry.
  if (!e) return 0;
  if (--e->Locks >= 0) return 0;
  // The entry leaves the list before OnRelease runs, so that a release
  // routine that walks the list does not meet it again.
  TLockedEntry copy = *e;
  DeleteBufItem(List.Entries, Index);
  if (List.OnRelease) List.OnRelease(&copy);
  return 1;
}

int32_t ReleaseLockedByBlock(TLockedList& List, const void* Block) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  // Search and release happen under one hold of the mutex, so the index can't go stale between
  // them.
  return ReleaseLockedEntry(List, FindLockedByBlock(List, Block));
}

int32_t ReleaseLockedByOwner(TLockedList& List, intptr_t Owner) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  return ReleaseLockedEntry(List, FindLockedByOwner(List, Owner));
}

// Works from the end, so no remaining entry has to be shifted. A locked entry is tried again until
// its count runs out, as each attempt takes one lock off.
void ReleaseAllLockedEntries(TLockedList& List) {
  std::lock_guard<std::recursive_mutex> g(List.Lock);
  while (List.Entries.Count > 0) ReleaseLockedEntry(List, List.Entries.Count - 1);
}

// Each call needs an UnlockList on the same thread. The holder may still call the other list
// routines.
void LockList(TLockedList& List) {
  List.Lock.lock();
}
void UnlockList(TLockedList& List) {
  List.Lock.unlock();
}
