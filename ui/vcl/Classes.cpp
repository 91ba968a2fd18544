/*
 * Implements component ownership, string lists and a stream of named property values. A component
 * registers itself in a global id table and in its owner's list when built, and leaves both when
 * destroyed. For the stream, writer and reader run the same DefineProperties of an object: the
 * writer emits each value that has data, while the reader repeats the whole run for every name it
 * meets until one definition claims it. String lists report changes through Changed, which stays
 * silent inside an update batch.
 */
#include "ui/vcl/Classes.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "text/Strut.h"

namespace {

// The table is built on first use, so components created during static initialisation already find
// it.
std::unordered_map<uint32_t, TComponent*>& IdTable() {
  static std::unordered_map<uint32_t, TComponent*> Table;
  return Table;
}
uint32_t NextId = 0;

} // namespace

void FreeComponent(TComponent* Component) {
  // A component whose destructor is running counts as gone, which prevents a second delete from
  // code called during its teardown.
  if (!Component || Component->Destroying()) return;
  Component->BeforeDestruction();
  delete Component;
}

TComponent::TComponent(TComponent* AOwner) : FAlive(std::make_shared<int>(0)) {
  // Ids are never 0 and not reused while the old holder lives; a wrap after
  // four billion components skips ids still taken.
  do {
    FId = ++NextId;
  } while (FId == 0 || IdTable().count(FId));
  IdTable()[FId] = this;
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // The order matters: the flag stops repeated deletes, weak references turn null before the
  // children go, and the owner forgets this component only after its children are gone.
  FDestroying = true;
  FAlive.reset();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  IdTable().erase(FId);
}

void TComponent::DestroyComponents() {
  // The list is read afresh each round, because a child's destructor removes it from the list and
  // may take others along.
  while (!FComponents.empty()) {
    TComponent* C = FComponents.back();
    if (C->FDestroying) { // already on its way out: just forget it
      RemoveComponent(C);
      continue;
    }
    FreeComponent(C);
  }
}

// Looks at directly owned components only; the first inserted match wins, and letter case is
// ignored.
TComponent* TComponent::FindComponent(const Str& AName) const {
  if (AName.Empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameTextAscii(C->Name.View(), AName.View())) return C;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* C) {
  C->FOwner = this;
  FComponents.push_back(C);
}

void TComponent::RemoveComponent(TComponent* C) {
  // Searched from the back, since teardown removes the newest first. The base of the next reverse
  // iterator is the forward iterator to the same element.
  auto It = std::find(FComponents.rbegin(), FComponents.rend(), C);
  if (It != FComponents.rend()) FComponents.erase(std::next(It).base());
  C->FOwner = nullptr;
}

TComponent* FindComponentById(uint32_t Id) {
  auto It = IdTable().find(Id);
  return It == IdTable().end() ? nullptr : It->second;
}

int32_t LiveComponentCount() {
  return static_cast<int32_t>(IdTable().size());
}

// ---- TStrings ----

int32_t TStrings::IndexOf(const Str& S) const {
  for (int32_t I = 0, N = Count(); I < N; ++I)
    if (SameTextAscii(Get(I).View(), S.View())) return I;
  return -1;
}

int32_t TStrings::IndexOfObject(intptr_t Object) const {
  for (int32_t I = 0, N = Count(); I < N; ++I)
    if (ObjectAt(I) == Object) return I;
  return -1;
}

void TStrings::Assign(const TStrings& Source) {
  // Assigning a list to itself would otherwise clear the source before it is copied.
  if (&Source == this) return;
  BeginUpdate();
  Clear();
  for (int32_t I = 0, N = Source.Count(); I < N; ++I) Add(Source.Get(I), Source.ObjectAt(I));
  EndUpdate();
}

Str TStrings::Text() const {
  Str R;
  for (int32_t I = 0, N = Count(); I < N; ++I) {
    R += Get(I);
    R += "\r\n";
  }
  return R;
}

// A line end at the very end adds no empty line: "a\r\n" gives one line, while "a\n\nb" gives "a",
// an empty line and "b".
void TStrings::SetText(const Str& Value) {
  BeginUpdate();
  Clear();
  std::string_view V = Value.View();
  size_t Start = 0;
  while (Start < V.size()) {
    size_t End = V.find_first_of("\r\n", Start);
    if (End == std::string_view::npos) {
      Add(Str(V.substr(Start)));
      break;
    }
    Add(Str(V.substr(Start, End - Start)));
    Start = End + 1;
    if (V[End] == '\r' && Start < V.size() && V[Start] == '\n') ++Start;
  }
  EndUpdate();
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored. Closing the outermost batch fires
  // OnChange once, even if nothing was changed.
  if (FUpdateCount > 0 && --FUpdateCount == 0) {
    SetUpdateState(false);
    Changed();
  }
}

void TStrings::Changed() {
  if (FUpdateCount > 0) return;
  if (OnChange) {
    // Calls a copy, so a handler may replace OnChange while it runs without destroying itself.
    TNotifyEvent H = OnChange;
    H(this);
  }
}

// ---- TStringList ----

void TStringList::Check(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError();
}

Str TStringList::Get(int32_t Index) const {
  Check(Index);
  return FItems[static_cast<size_t>(Index)].S;
}

void TStringList::Put(int32_t Index, const Str& S) {
  Check(Index);
  FItems[static_cast<size_t>(Index)].S = S;
  Changed();
}

intptr_t TStringList::ObjectAt(int32_t Index) const {
  Check(Index);
  return FItems[static_cast<size_t>(Index)].Object;
}

// Unlike Put, this does not fire OnChange.
void TStringList::SetObjectAt(int32_t Index, intptr_t Object) {
  Check(Index);
  FItems[static_cast<size_t>(Index)].Object = Object;
}

void TStringList::Insert(int32_t Index, const Str& S, intptr_t Object) {
  // Index may equal Count here, which appends; Add relies on that.
  if (Index < 0 || Index > Count()) throw EListError();
  FItems.insert(FItems.begin() + Index, TItem{S, Object});
  Changed();
}

void TStringList::Delete(int32_t Index) {
  Check(Index);
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

// ---- The property stream ----

namespace {

// These numbers are stored in the data, so changing one makes streams already written unreadable.
enum : uint8_t {
  vaNull = 0,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaString = 6,
  vaBinary = 10,
  vaLString = 12
};

[[noreturn]] void StreamReadError() {
  throw EReadError("Stream read error");
}

} // namespace

void TFiler::DefineSubProperties(const Str& Name, TPersistent& Instance) {
  // The path is restored on an exception as well, or later names would carry the wrong prefix.
  // Inside "Items" a value "Headers" is named "Items.Headers".
  const Str Saved = FPropPath;
  FPropPath = FPropPath + Name + ".";
  try {
    Instance.DefineProperties(*this);
  } catch (...) {
    FPropPath = Saved;
    throw;
  }
  FPropPath = Saved;
}

// ---- TWriter ----

void TWriter::WriteLength(uint32_t Value) {
  char B[4];
  // Lowest byte first: 258 is stored as 02 01 00 00. WriteInteger uses this for its values too.
  for (int I = 0; I < 4; ++I) B[I] = static_cast<char>(Value >> (8 * I));
  FData += Str(B, 4);
}

void TWriter::WriteName(const Str& Name) {
  // The length has to fit in one byte, and the limit applies to the whole path, not just its last
  // part.
  if (Name.Length() > 255) throw EWriteError("Property name too long: " + std::string(Name.View()));
  FData += static_cast<char>(Name.Length());
  FData += Name;
}

void TWriter::DefineProperty(const Str& Name, const TReaderProc& ReadData,
                             const TWriterProc& WriteData, bool HasData) {
  (void)ReadData;
  if (!HasData || !WriteData) return;
  WriteName(FPropPath + Name);
  WriteData(*this);
}

void TWriter::DefineBinaryProperty(const Str& Name, const TBinaryReadProc& ReadData,
                                   const TBinaryWriteProc& WriteData, bool HasData) {
  (void)ReadData;
  if (!HasData || !WriteData) return;
  // The block is collected first because its length comes before it in the stream.
  Str Bytes;
  WriteData(Bytes);
  WriteName(FPropPath + Name);
  FData += static_cast<char>(vaBinary);
  WriteLength(static_cast<uint32_t>(Bytes.Length()));
  FData += Bytes;
}

void TWriter::WriteProperties(TPersistent& Instance) {
  Instance.DefineProperties(*this);
  WriteListEnd();
}

void TWriter::WriteInteger(int32_t Value) {
  FData += static_cast<char>(vaInt32);
  WriteLength(static_cast<uint32_t>(Value));
}

void TWriter::WriteString(const Str& Value) {
  if (Value.Length() <= 255) {
    FData += static_cast<char>(vaString);
    FData += static_cast<char>(Value.Length());
  } else {
    FData += static_cast<char>(vaLString);
    WriteLength(static_cast<uint32_t>(Value.Length()));
  }
  FData += Value;
}

void TWriter::WriteListEnd() {
  // The zero byte reads back as a name of length 0, which is what ends ReadProperties.
  FData += static_cast<char>(vaNull);
}

// ---- TReader ----

uint8_t TReader::ReadByte() {
  if (FPos >= FData.Length()) StreamReadError();
  return FData[FPos++];
}

uint32_t TReader::ReadLength() {
  uint32_t V = 0;
  for (int I = 0; I < 4; ++I) V |= static_cast<uint32_t>(ReadByte()) << (8 * I);
  return V;
}

Str TReader::ReadBytes(uint32_t Count) {
  // Checked against what is left before anything is allocated.
  if (Count > static_cast<uint32_t>(FData.Length() - FPos)) StreamReadError();
  Str R(FData.Ptr() + FPos, static_cast<int32_t>(Count));
  FPos += static_cast<int32_t>(Count);
  return R;
}

Str TReader::ReadName() {
  return ReadBytes(ReadByte());
}

int32_t TReader::ReadInteger() {
  switch (ReadByte()) {
  case vaInt8: return static_cast<int8_t>(ReadByte());
  case vaInt16: {
    // Read in a statement of its own, since C++ does not fix which operand of | is evaluated
    // first. FE FF gives -2.
    const uint8_t Lo = ReadByte();
    return static_cast<int16_t>(Lo | (ReadByte() << 8));
  }
  case vaInt32: return static_cast<int32_t>(ReadLength());
  default: throw EReadError("Invalid property value");
  }
}

Str TReader::ReadString() {
  switch (ReadByte()) {
  case vaString: return ReadBytes(ReadByte());
  case vaLString: return ReadBytes(ReadLength());
  default: throw EReadError("Invalid property value");
  }
}

void TReader::DefineProperty(const Str& Name, const TReaderProc& ReadData,
                             const TWriterProc& WriteData, bool HasData) {
  (void)WriteData;
  (void)HasData;
  if (FFound || !ReadData || !SameTextAscii((FPropPath + Name).View(), FName.View())) return;
  FFound = true;
  // ReadData must consume exactly the value that was written; the next byte is taken as the length
  // of the next name.
  ReadData(*this);
}

void TReader::DefineBinaryProperty(const Str& Name, const TBinaryReadProc& ReadData,
                                   const TBinaryWriteProc& WriteData, bool HasData) {
  (void)WriteData;
  (void)HasData;
  if (FFound || !ReadData || !SameTextAscii((FPropPath + Name).View(), FName.View())) return;
  FFound = true;
  if (ReadByte() != vaBinary) throw EReadError("Invalid property value");
  ReadData(ReadBytes(ReadLength()));
}

void TReader::ReadProperties(TPersistent& Instance) {
  for (;;) {
    FName = ReadName();
    if (FName.Empty()) return;
    FFound = false;
    FPropPath = Str();
    Instance.DefineProperties(*this);
    // An unclaimed value ends the reading with an error instead of being skipped. Values may come
    // in any order, as every name is looked up anew.
    if (!FFound) throw EReadError("Property " + std::string(FName.View()) + " does not exist");
  }
}

Str WriteComponentProperties(TPersistent& Instance) {
  TWriter W;
  W.WriteProperties(Instance);
  return W.Data();
}

void ReadPersistentProperties(TPersistent& Instance, const Str& Data) {
  TReader R(Data);
  R.ReadProperties(Instance);
}

void ReadComponentProperties(TComponent& Component, const Str& Data) {
  // Reading may destroy the component before it throws, so the handler clears the flag only if it
  // is still alive. After a failure Loaded is not called.
  TWeak<TComponent> Alive(&Component);
  Component.FComponentState |= csLoading;
  try {
    ReadPersistentProperties(Component, Data);
  } catch (...) {
    if (Alive) Component.FComponentState &= ~csLoading;
    throw;
  }
  Component.FComponentState &= ~csLoading;
  Component.Loaded();
}
