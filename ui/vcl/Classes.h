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

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Deletes a component after its last-moment hook (BeforeDestruction) ran
// while the whole object still exists. Use it instead of a plain delete.
void FreeComponent(TComponent* Component);

class TComponent : public TObject {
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

  Str Name;
  intptr_t Tag = 0;

private:
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::shared_ptr<int> FAlive;
  uint32_t FId = 0;
  bool FDestroying = false;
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
