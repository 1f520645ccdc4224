#pragma once
// Builds components from a stored layout: each class by its registered name, each
// property through the class's own ReadProperty, references and handler names resolved
// once the whole tree exists, then Loaded() on every component read.

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/LayoutParser.h"

class TReader {
public:
    // Reads Text into Root, which must be of the layout's root class. Raises ELayoutError
    // whose message begins with "line N: ".
    static void ReadLayout(TComponent* Root, std::string_view Text);

    TComponent* Root() const { return FRoot; }

    int Integer(const TLayoutProperty& Prop);
    double Float(const TLayoutProperty& Prop);
    bool Boolean(const TLayoutProperty& Prop);
    String Text(const TLayoutProperty& Prop);
    String Identifier(const TLayoutProperty& Prop);
    TColor Color(const TLayoutProperty& Prop);
    TStringList Strings(const TLayoutProperty& Prop);
    std::vector<String> Set(const TLayoutProperty& Prop);
    // Ordinal of an identifier among Names.
    int Enum(const TLayoutProperty& Prop, std::initializer_list<const char*> Names);
    // A bit set; Names[i] stands for bit i.
    unsigned SetOf(const TLayoutProperty& Prop, std::initializer_list<const char*> Names);
    std::span<const uint8_t> Resource(const TLayoutProperty& Prop);

    // A reference to another component of the layout, resolved after the whole tree
    // exists; Assign receives it cast to T (or fails naming the line).
    template <class T>
    void Reference(const TLayoutProperty& Prop, std::function<void(T*)> Assign) {
        String Target = Identifier(Prop);
        int Line = Prop.Line;
        FFixups.push_back([this, Target, Line, Assign]() {
            if (Target == "nil") return Assign(nullptr);
            TComponent* C = Find(Target, Line);
            T* Typed = dynamic_cast<T*>(C);
            if (!Typed) FailAt(Line, Target + " is a " + C->ClassName() + ", which does not fit here");
            Assign(Typed);
        });
    }
    // A handler: a method of the root, named in the layout.
    void Method(const TLayoutProperty& Prop, std::function<void(TNotifyEvent)> Assign) {
        Event<TNotifyEvent>(Prop, std::move(Assign));
    }
    // A handler of an event of type E: a method of the root that fits that event.
    template <class E>
    void Event(const TLayoutProperty& Prop, std::function<void(E)> Assign) {
        String Name = Identifier(Prop);
        String Property = Prop.Name;
        int Line = Prop.Line;
        FFixups.push_back([this, Name, Property, Line, Assign]() {
            std::any Handler = FRoot->FindEventHandler(Name);
            if (!Handler.has_value()) FailAt(Line, FRoot->ClassName() + " has no method " + Name);
            const E* Typed = std::any_cast<E>(&Handler);
            if (!Typed || !*Typed) FailAt(Line, "the method " + Name + " does not fit the event " + Property);
            Assign(*Typed);
        });
    }

    [[noreturn]] void Fail(const String& Message) const { FailAt(FLine, Message); }
    [[noreturn]] static void FailAt(int Line, const String& Message);

private:
    explicit TReader(TComponent* Root) : FRoot(Root) {}
    void ReadObject(TComponent* Component, const TLayoutObject& Object);
    TComponent* Find(const String& Name, int Line) const;
    const TLayoutValue& Expect(const TLayoutProperty& Prop, TLayoutValueKind Kind, const char* What);

    TComponent* FRoot;
    int FLine = 0;
    std::vector<std::function<void()>> FFixups;
    std::vector<TComponent*> FLoaded;
};
