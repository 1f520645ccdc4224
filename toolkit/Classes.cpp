#include "toolkit/Classes.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include <QList>
#include <QString>

#include "toolkit/LayoutReader.h"

bool IsValidIdent(const String& S) {
    // Letters and digits of any script count, so the check works on code points.
    const QList<uint> Points = QString::fromStdString(S).toUcs4();
    if (Points.isEmpty()) return false;
    for (qsizetype I = 0; I < Points.size(); ++I) {
        const char32_t C = Points[I];
        const bool Letter = C == '_' || QChar::isLetter(C);
        if (I == 0 ? !Letter : !(Letter || QChar::isDigit(C))) return false;
    }
    return true;
}

namespace {

// Every component that exists, by address. Components live on the GUI thread only. Never
// freed: a component may outlive every static (one owned by a static's destructor).
std::unordered_set<const void*>& LiveComponents() {
    static auto* Live = [] {
        auto* Set = new std::unordered_set<const void*>;
        Set->reserve(512);
        return Set;
    }();
    return *Live;
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
    LiveComponents().insert(this);
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    SetDestroying();
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
    LiveComponents().erase(this);
}

TComponent* TComponent::LiveAt(const void* Address) {
    const auto& Live = LiveComponents();
    const auto It = Live.find(Address);
    if (It == Live.end()) return nullptr;
    auto* Found = static_cast<TComponent*>(const_cast<void*>(*It));
    return Found->IsDestroying() ? nullptr : Found;
}

void TComponentWatch::Link(TComponent* Target) noexcept {
    if (!Target || Target->IsDestroying()) return;
    FTarget = Target;
    FPrev = nullptr;
    FNext = Target->FWatches;
    if (FNext) FNext->FPrev = this;
    Target->FWatches = this;
}

void TComponentWatch::Unlink() noexcept {
    if (!FTarget) return;
    if (FPrev) FPrev->FNext = FNext;
    else FTarget->FWatches = FNext;
    if (FNext) FNext->FPrev = FPrev;
    FTarget = nullptr;
    FPrev = FNext = nullptr;
}

void TComponent::SetDestroying() {
    if (FComponentState & csDestroying) return;
    FComponentState |= csDestroying;
    ClearWatches();
}

void TComponent::ClearWatches() {
    // A watch's reaction may end other watches of this component, or itself: take one at a
    // time from the head of the live list. No new one comes, as this component is going.
    while (TComponentWatch* W = FWatches) {
        W->Unlink();
        W->TargetDied(this);
    }
}

void TComponent::SetName(const String& Value) {
    if (Value == FName) return;
    if (!Value.empty() && !IsValidIdent(Value))
        throw EInvalidOperation("Component name \"" + Value + "\" is not a valid identifier");
    if (FOwner && !Value.empty()) {
        TComponent* Other = FOwner->FindComponent(Value);
        if (Other && Other != this) throw EInvalidOperation("A component named " + Value + " already exists");
    }
    FName = Value;
}

TComponent* TComponent::FindComponent(const String& AName) const {
    if (AName.empty()) return nullptr;
    // Compared in place: a layout's reading asks for every name it sets and refers to, of
    // every component of the form.
    const auto Same = [&AName](const String& Name) {
        return Name.size() == AName.size() &&
               std::equal(Name.begin(), Name.end(), AName.begin(),
                          [](unsigned char A, unsigned char B) { return std::tolower(A) == std::tolower(B); });
    };
    for (TComponent* C : FComponents)
        if (Same(C->FName)) return C;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (It == FComponents.end()) return;
    FComponents.erase(It);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    // Each deletion removes the component from the list (and may remove others that it
    // destroys in turn), so always take the last one that is still there.
    while (!FComponents.empty()) {
        TComponent* C = FComponents.back();
        FComponents.pop_back();
        C->FOwner = nullptr;
        delete C;
    }
}

void TComponent::SetDesigning(bool Value) {
    if (Value) FComponentState |= csDesigning;
    else FComponentState &= ~csDesigning;
}

bool TComponent::ReadProperty(TReader& Reader, const TLayoutProperty& Prop) {
    if (Prop.Name == "Tag") {
        SetTag(Reader.Integer(Prop));
        return true;
    }
    return false;
}

void TComponent::ReadChild(TReader& Reader, TComponent* Child) {
    (void)Child;
    Reader.Fail("a " + ClassName() + " holds no nested components");
}

TNotifyEvent TComponent::FindMethod(const String&) { return nullptr; }

std::any TComponent::FindEventHandler(const String& MethodName) {
    if (TNotifyEvent Method = FindMethod(MethodName)) return Method;
    return {};
}

String TStringList::Text() const {
    String Result;
    for (const String& S : FItems) {
        Result += S;
        Result += '\n';
    }
    return Result;
}

void TStringList::SetText(const String& Value) {
    FItems.clear();
    size_t Start = 0;
    while (Start < Value.size()) {
        size_t End = Value.find('\n', Start);
        if (End == String::npos) End = Value.size();
        String Line = Value.substr(Start, End - Start);
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        FItems.push_back(Line);
        Start = End + 1;
    }
}
