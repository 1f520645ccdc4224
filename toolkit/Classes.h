#pragma once
// TObject, TComponent (the owner tree) and TStringList.

#include <any>
#include <cstddef>
#include <typeinfo>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "toolkit/Types.h"

class TReader;
struct TLayoutProperty;
class TComponent;

class TObject {
public:
    virtual ~TObject() = default;
    // The exact class name; a derived class answers its own, so tests of the exact class
    // do not pass for derived objects.
    virtual String ClassName() const { return "TObject"; }
};

// Obj as a T when its class is exactly T, else none: an object of a class derived from T does
// not pass, whatever name it answers. For "is a kind of", use dynamic_cast.
template <class T>
T* ExactCast(TObject* Obj) {
    return Obj && typeid(*Obj) == typeid(T) ? static_cast<T*>(Obj) : nullptr;
}

template <class T>
const T* ExactCast(const TObject* Obj) {
    return ExactCast<T>(const_cast<TObject*>(Obj));
}

// Tells whether a component still lives: for code that calls out (a handler, a message
// loop) and then works on again with what it called out from. It is a link in the target's
// own list, put in and taken out in constant time, with no allocation: the target clears
// every link when it starts to die. A component that is already being destroyed takes no
// link, so a watch of it is dead from the start. A copy watches the same target; a watch
// moved from watches nothing.
class TComponentWatch {
public:
    TComponentWatch() noexcept = default;
    explicit TComponentWatch(TComponent* Target) noexcept { Link(Target); }
    TComponentWatch(const TComponentWatch& Other) noexcept { Link(Other.FTarget); }
    TComponentWatch(TComponentWatch&& Other) noexcept {
        Link(Other.FTarget);
        Other.Unlink();
    }
    TComponentWatch& operator=(const TComponentWatch& Other) noexcept {
        Reset(Other.FTarget);
        return *this;
    }
    TComponentWatch& operator=(TComponentWatch&& Other) noexcept {
        if (&Other != this) {
            Reset(Other.FTarget);
            Other.Unlink();
        }
        return *this;
    }
    virtual ~TComponentWatch() { Unlink(); }

    bool Alive() const { return FTarget != nullptr; }
    TComponent* Target() const { return FTarget; }
    // Watches Target instead (nothing for none); the same target changes nothing.
    void Reset(TComponent* Target = nullptr) noexcept {
        if (Target == FTarget) return;
        Unlink();
        Link(Target);
    }

protected:
    // The target has started to die and this watch has just been taken out of its list.
    // An override may do anything, even end this watch or others of the same target.
    virtual void TargetDied(TComponent* Dead) { (void)Dead; }

private:
    friend class TComponent;
    void Link(TComponent* Target) noexcept;
    void Unlink() noexcept;

    TComponent* FTarget = nullptr;
    TComponentWatch* FPrev = nullptr;
    TComponentWatch* FNext = nullptr;
};

// The components of a list as they are now, each watched, for a walk that calls out and
// may free any of them: an entry that died reads as none. Up to InlineCount entries take no
// allocation.
template <class T, size_t InlineCount = 16>
class TWatchedList {
public:
    template <class Range>
    explicit TWatchedList(const Range& Items) {
        FCount = size_t(std::size(Items));
        if (FCount > InlineCount) FMore = std::make_unique<TComponentWatch[]>(FCount);
        TComponentWatch* W = Watches();
        for (T* Item : Items) (W++)->Reset(Item);
    }
    TWatchedList(const TWatchedList&) = delete;
    TWatchedList& operator=(const TWatchedList&) = delete;

    int Count() const { return int(FCount); }
    // Entry Index as it was taken, or none once it died.
    T* operator[](int Index) const { return static_cast<T*>(Watches()[Index].Target()); }

private:
    TComponentWatch* Watches() const { return FMore ? FMore.get() : FInline; }

    mutable TComponentWatch FInline[InlineCount];
    std::unique_ptr<TComponentWatch[]> FMore;
    size_t FCount = 0;
};

enum TComponentStateFlag : unsigned { csLoading = 1, csDesigning = 2, csDestroying = 4 };
using TComponentState = unsigned;

// A component lives in its owner's tree: the owner deletes what it owns, and a component
// that dies first leaves its owner's list, so either order of deletion is safe.
//
// A reference that does not own its target watches it (TComponentWatch, TComponentRef), so
// no pointer outlives its target.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    String ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return FOwner; }
    const String& Name() const { return FName; }
    // Raises EInvalidOperation when the name is not an identifier or a sibling already has it.
    void SetName(const String& Value);

    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(Index); }
    // Case-insensitive, as component names are identifiers.
    TComponent* FindComponent(const String& AName) const;
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Deletes every owned component, last created first.
    void DestroyComponents();

    bool IsLoading() const { return FComponentState & csLoading; }
    bool IsDesigning() const { return FComponentState & csDesigning; }
    bool IsDestroying() const { return FComponentState & csDestroying; }
    void SetDesigning(bool Value);  // the flag is never set at run time; tests use it
    void BeginLoading() { FComponentState |= csLoading; }
    // Clears the loading state; called once the whole layout, references included, exists.
    virtual void Loaded() { FComponentState &= ~csLoading; }

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    // The layout reader hands each stored property to the component. A class handles its
    // own published properties and passes the rest to its base; false means unknown.
    virtual bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop);
    // A component nested inside this one in a stored layout: the parent-to-be decides
    // what nesting means (a control becomes a child, a menu item an entry).
    virtual void ReadChild(TReader& Reader, TComponent* Child);
    // Event handlers of a stored layout are methods of its root, found by name.
    virtual TNotifyEvent FindMethod(const String& MethodName);
    // The same for events of any type: the handler as that event's std::function (a
    // TMouseEvent, a TCanResizeEvent, ...), or empty when the root has no such method. By
    // default the notify events of FindMethod.
    virtual std::any FindEventHandler(const String& MethodName);

    // The component that lives at Address now, or none: one that is being destroyed does not
    // count. Address is looked up, never followed, so a pointer whose component died may be
    // asked about; a new component built where a dead one stood is that new component.
    static TComponent* LiveAt(const void* Address);

protected:
    // Marks the component as being destroyed and tells its watches. The destructor of every
    // class that others may hold a reference to calls it first, so they learn of it while
    // the whole object still exists.
    void SetDestroying();

private:
    friend class TComponentWatch;
    void ClearWatches();

    TComponent* FOwner = nullptr;
    String FName;
    std::vector<TComponent*> FComponents;
    TComponentState FComponentState = 0;
    int FTag = 0;
    // The watches of this component, most recent first.
    TComponentWatch* FWatches = nullptr;
};

// Sets Flag, a member of Owner, for the length of a scope that calls out, and puts back what
// it was when the scope ends, by an exception too; unless Owner died meanwhile, when there
// is nothing left to put it back in.
class TFlagScope {
public:
    TFlagScope(TComponent* Owner, bool& Flag, bool Value = true) : FOwner(Owner), FFlag(Flag), FSaved(Flag) {
        FFlag = Value;
    }
    ~TFlagScope() {
        if (FOwner.Alive()) FFlag = FSaved;
    }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;
    // Owner still lives.
    bool Alive() const { return FOwner.Alive(); }

private:
    TComponentWatch FOwner;
    bool& FFlag;
    bool FSaved;
};

// A reference that does not own its target: it watches the target, and when the target
// dies clears itself and runs OnCleared (when given). It reads as a T* and takes one by
// assignment, so a public field of this type is used as the plain pointer it replaces.
template <class T>
class TComponentRef : private TComponentWatch {
public:
    TComponentRef() = default;
    explicit TComponentRef(std::function<void()> OnCleared) : FOnCleared(std::move(OnCleared)) {}
    TComponentRef(const TComponentRef&) = delete;
    TComponentRef& operator=(const TComponentRef&) = delete;
    TComponentRef(TComponentRef&& Other) noexcept
        : TComponentWatch(std::move(Other)), FOnCleared(std::move(Other.FOnCleared)), FValue(Other.FValue) {
        Other.FValue = nullptr;
    }
    TComponentRef& operator=(TComponentRef&& Other) noexcept {
        if (&Other == this) return *this;
        TComponentWatch::operator=(std::move(Other));
        FOnCleared = std::move(Other.FOnCleared);
        FValue = Alive() ? Other.FValue : nullptr;
        Other.FValue = nullptr;
        return *this;
    }

    TComponentRef& operator=(T* Value) {
        Set(Value);
        return *this;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    // Reading needs no complete T, so a header that only names the class can read it.
    T* Get() const { return FValue; }

    // Replaces the target; nothing happens when it is the same. A component that is already
    // being destroyed is not taken: it could not say when it has gone.
    void Set(T* Value) {
        if (Value == FValue) return;
        Reset(Value);
        FValue = Alive() ? Value : nullptr;
    }

private:
    void TargetDied(TComponent*) override {
        FValue = nullptr;
        // A copy: the call may assign the reference anew, or end its owner.
        if (FOnCleared)
            if (const std::function<void()> Cleared = FOnCleared) Cleared();
    }

    std::function<void()> FOnCleared;
    T* FValue = nullptr;
};

bool IsValidIdent(const String& S);

class TStringList {
public:
    int Count() const { return int(FItems.size()); }
    const String& operator[](int Index) const { return FItems.at(Index); }
    void Add(const String& S) { FItems.push_back(S); }
    void Clear() { FItems.clear(); }
    void Assign(const TStringList& Other) { FItems = Other.FItems; }
    // Lines joined with the line break of the text boxes, "\n".
    String Text() const;
    void SetText(const String& Value);
    const std::vector<String>& Items() const { return FItems; }
    bool operator==(const TStringList&) const = default;

private:
    std::vector<String> FItems;
};

// Classes that a stored layout may name. Each unit registers its own (RegisterStdCtrls,
// RegisterExtCtrls, RegisterMenus); the application registers the toolkit's units when it
// is made, and a program registers the classes it adds.
using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;
void RegisterComponentClass(const String& ClassName, TComponentFactory Factory);
TComponentFactory FindComponentClass(const String& ClassName);

template <class T>
void RegisterComponentClass(const String& ClassName) {
    RegisterComponentClass(ClassName, [](TComponent* Owner) -> TComponent* { return new T(Owner); });
}
