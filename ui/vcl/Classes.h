// Components, weak references and string lists: the base of our class
// library. Portable: no window code here.
//
// An owner deletes what it owns, last created first. Every component gets a
// 32-bit id (FindComponentById) so that integer table columns can refer to
// it; a failed lookup means the component is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "text/Exceptions.h"
#include "text/strings.h"

class TObject {
public:
  virtual ~TObject() = default;
};

class TComponent;
class TFiler;

// An object whose own data the property stream can write and read back:
// DefineProperties names each value with its reader and writer.
class TPersistent : public TObject {
public:
  virtual void DefineProperties(TFiler& Filer) { (void)Filer; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Deletes a component after its last-moment hook (BeforeDestruction) ran
// while the whole object still exists. Use it instead of a plain delete.
void FreeComponent(TComponent* Component);

// Bits of TComponent::ComponentState.
constexpr uint32_t csLoading = 1;

class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int32_t ComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
  TComponent* Components(int32_t Index) const { return FComponents[static_cast<size_t>(Index)]; }
  TComponent* FindComponent(const Str& AName) const;
  // Deletes the owned components, last created first.
  void DestroyComponents();
  bool Destroying() const { return FDestroying; }

  uint32_t Id() const { return FId; }
  // Token that expires when the component dies (TWeak uses it).
  std::weak_ptr<void> AliveToken() const { return FAlive; }

  // Runs while the object is still whole, right before it is deleted by
  // FreeComponent or its owner (forms fire OnDestroy here).
  virtual void BeforeDestruction() {}

  // csLoading while ReadComponentProperties fills the component.
  uint32_t ComponentState() const { return FComponentState; }
  bool Loading() const { return FComponentState & csLoading; }
  // Runs once the stream has been read (the component is whole again).
  virtual void Loaded() {}

  Str Name;
  intptr_t Tag = 0;

private:
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::shared_ptr<int> FAlive;
  uint32_t FId = 0;
  uint32_t FComponentState = 0;
  bool FDestroying = false;
  friend void ReadComponentProperties(TComponent& Component, const Str& Data);
  void InsertComponent(TComponent* C);
  void RemoveComponent(TComponent* C);
};

// The live component with that id, or null.
TComponent* FindComponentById(uint32_t Id);
int32_t LiveComponentCount();

// A reference that reads null once its target died.
template <class T> class TWeak {
public:
  TWeak() = default;
  TWeak(T* Target) { Set(Target); } // NOLINT: converting on purpose
  TWeak& operator=(T* Target) {
    Set(Target);
    return *this;
  }
  T* Get() const { return FTarget && !FToken.expired() ? FTarget : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* Other) const { return Get() == Other; }

private:
  void Set(T* Target) {
    FTarget = Target;
    FToken = Target ? static_cast<const TComponent*>(Target)->AliveToken() : std::weak_ptr<void>();
  }
  T* FTarget = nullptr;
  std::weak_ptr<void> FToken;
};

// ---- String lists ----

class TStrings : public TObject {
public:
  virtual int32_t Count() const = 0;
  virtual Str Get(int32_t Index) const = 0;
  virtual void Put(int32_t Index, const Str& S) = 0;
  virtual intptr_t ObjectAt(int32_t Index) const = 0;
  virtual void SetObjectAt(int32_t Index, intptr_t Object) = 0;
  virtual void Insert(int32_t Index, const Str& S, intptr_t Object = 0) = 0;
  virtual void Delete(int32_t Index) = 0;
  virtual void Clear() = 0;

  Str operator[](int32_t Index) const { return Get(Index); }
  // The index the new string got (a sorted list puts it in its place).
  virtual int32_t Add(const Str& S, intptr_t Object = 0) {
    Insert(Count(), S, Object);
    return Count() - 1;
  }
  int32_t AddObject(const Str& S, intptr_t Object) { return Add(S, Object); }
  int32_t IndexOf(const Str& S) const; // letters in either case
  int32_t IndexOfObject(intptr_t Object) const;
  void Assign(const TStrings& Source);
  // Lines joined by CR LF, each line ended by one.
  Str Text() const;
  // Splits at CR LF, CR or LF.
  void SetText(const Str& Value);
  void BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
  }
  void EndUpdate();
  int32_t UpdateCount() const { return FUpdateCount; }

  TNotifyEvent OnChange;

protected:
  void Changed();
  // Called when the first BeginUpdate starts a batch and when the last
  // EndUpdate ends it (before OnChange).
  virtual void SetUpdateState(bool Updating) { (void)Updating; }

private:
  int32_t FUpdateCount = 0;
};

class TStringList : public TStrings {
public:
  int32_t Count() const override { return static_cast<int32_t>(FItems.size()); }
  Str Get(int32_t Index) const override;
  void Put(int32_t Index, const Str& S) override;
  intptr_t ObjectAt(int32_t Index) const override;
  void SetObjectAt(int32_t Index, intptr_t Object) override;
  void Insert(int32_t Index, const Str& S, intptr_t Object = 0) override;
  void Delete(int32_t Index) override;
  void Clear() override;

private:
  struct TItem {
    Str S;
    intptr_t Object;
  };
  std::vector<TItem> FItems;
  void Check(int32_t Index) const;
};

// Index out of range in a list.
class EListError : public Exception {
public:
  EListError() : Exception("List index out of bounds") {}
};

// ---- The property stream ----
//
// How the class library keeps a component's own data: a list of named
// values, each a type byte and its data, ended by an empty name. Names are
// the property path ("Items.Headers"). Values: 2/3/4 integers of 1, 2 or 4
// bytes, 6 a string of up to 255 bytes (1-byte length), 12 a longer string
// (32-bit length), 10 binary data (32-bit length). Lengths and integers
// are little-endian.

class TReader;
class TWriter;

// A value that cannot be read: a damaged or foreign stream, an unknown
// property, or a reader of the property that refused its data.
class EReadError : public Exception {
public:
  explicit EReadError(std::string Msg) : Exception(std::move(Msg)) {}
};
// A value that cannot be written.
class EWriteError : public Exception {
public:
  explicit EWriteError(std::string Msg) : Exception(std::move(Msg)) {}
};

using TReaderProc = std::function<void(TReader& Reader)>;
using TWriterProc = std::function<void(TWriter& Writer)>;
using TBinaryReadProc = std::function<void(const Str& Data)>;
using TBinaryWriteProc = std::function<void(Str& Data)>;

class TFiler {
public:
  virtual ~TFiler() = default;
  // A value written through the writer's typed calls. HasData: whether it
  // is written at all.
  virtual void DefineProperty(const Str& Name, const TReaderProc& ReadData,
                              const TWriterProc& WriteData, bool HasData) = 0;
  // A block of bytes.
  virtual void DefineBinaryProperty(const Str& Name, const TBinaryReadProc& ReadData,
                                    const TBinaryWriteProc& WriteData, bool HasData) = 0;
  // The values of a sub-object under "Name." (a property of class type).
  void DefineSubProperties(const Str& Name, TPersistent& Instance);

protected:
  Str FPropPath;
};

class TWriter : public TFiler {
public:
  void DefineProperty(const Str& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const Str& Name, const TBinaryReadProc& ReadData,
                            const TBinaryWriteProc& WriteData, bool HasData) override;
  // The values Instance defines, then the end of the list.
  void WriteProperties(TPersistent& Instance);
  void WriteInteger(int32_t Value);
  void WriteString(const Str& Value);
  void WriteListEnd();
  const Str& Data() const { return FData; }

private:
  void WriteName(const Str& Name);
  void WriteLength(uint32_t Value);
  Str FData;
};

class TReader : public TFiler {
public:
  explicit TReader(const Str& Data) : FData(Data) {}
  void DefineProperty(const Str& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const Str& Name, const TBinaryReadProc& ReadData,
                            const TBinaryWriteProc& WriteData, bool HasData) override;
  // Every value up to the end of the list, each handed to the reader
  // Instance defines for its name.
  void ReadProperties(TPersistent& Instance);
  int32_t ReadInteger();
  Str ReadString();
  bool AtEnd() const { return FPos >= FData.Length(); }

private:
  uint8_t ReadByte();
  uint32_t ReadLength();
  Str ReadBytes(uint32_t Count);
  Str ReadName();
  Str FData;
  int32_t FPos = 0;
  Str FName;           // the value being read
  bool FFound = false; // a definition took it
};

// The stream of a persistent object's values, and back. Reading a
// component marks it loading meanwhile and calls Loaded after.
Str WriteComponentProperties(TPersistent& Instance);
void ReadComponentProperties(TComponent& Component, const Str& Data);
void ReadPersistentProperties(TPersistent& Instance, const Str& Data);
