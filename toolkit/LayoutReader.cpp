/*
 * Turns the parsed tree of a layout into live components beneath a root that the caller already
 * made. The tree is walked depth first; each component's ReadProperty calls back into the typed
 * getters here, which check the kind of the value and fail with its line. References and handler
 * names are only queued in FFixups during the walk, because their targets may stand further down
 * in the text. FLine follows the walk so that Fail can name the place.
 */
#include "toolkit/LayoutReader.h"

#include <limits>

#include "toolkit/Resources.h"

namespace {

struct TColorName {
    const char* Name;
    TColor Value;
};

// Color searches this table from the top, so the order is free. A colour constant can be used by
// name in a layout only if it is listed here.
constexpr TColorName ColorNames[] = {
    {"clBlack", clBlack},
    {"clWhite", clWhite},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clBlue", clBlue},
    {"clYellow", clYellow},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clNavy", clNavy},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clBtnFace", clBtnFace},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnText", clBtnText},
    {"clNone", clNone},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};

// The words complete the message that Expect builds, such as "Caption takes a string, not a whole
// number".
const char* KindName(TLayoutValueKind Kind) {
    switch (Kind) {
        case TLayoutValueKind::Integer: return "a whole number";
        case TLayoutValueKind::Float: return "a number";
        case TLayoutValueKind::String: return "a string";
        case TLayoutValueKind::Identifier: return "a name";
        case TLayoutValueKind::Set: return "a set";
        case TLayoutValueKind::StringList: return "a list of strings";
        case TLayoutValueKind::Resource: return "a resource";
    }
    return "a value";
}

}  // namespace

void TReader::FailAt(int Line, const String& Message) { FailLayoutLine(Line, Message); }

// Parsing finishes before Root is touched, so a syntax error leaves it unchanged. The order after
// that matters: walk, fixups, Loaded(). A fixup that throws means no component gets its Loaded()
// call.
void TReader::ReadLayout(TComponent* Root, std::string_view Text) {
    TLayoutObject Tree = ParseLayout(Text);
    TReader Reader(Root);
    // Fail reports FLine, which is still 0 here, so the class check needs the root's line first.
    Reader.FLine = Tree.Line;
    if (Tree.ClassName != Root->ClassName())
        Reader.Fail("the layout is of class " + Tree.ClassName + ", not " + Root->ClassName());
    Reader.ReadObject(Root, Tree);
    // Fixups run in the order they were queued. One must not queue another, since growing the
    // vector would invalidate this loop.
    for (auto& Fixup : Reader.FFixups) Fixup();
    // A control that is loaded may take its size, which runs the root's handlers: they may
    // free components that are still to be loaded.
    const TWatchedList<TComponent> Loading(Reader.FLoaded);
    for (int I = 0; I < Loading.Count(); ++I)
        if (TComponent* C = Loading[I]) C->Loaded();
}

// Reads the name, then the properties, then the children. A component enters FLoaded before its
// children do, so Loaded() reaches the parent first. The recursion is bounded because ParseLayout
// limits the nesting to LayoutMaxDepth.
void TReader::ReadObject(TComponent* Component, const TLayoutObject& Object) {
    FLine = Object.Line;
    try {
        Component->SetName(Object.Name);
    } catch (const ELayoutError&) {
        // This error already begins with its line; the handler below would put a second "line N: "
        // in front.
        throw;
    } catch (const Exception& E) {
        Fail(E.Message());
    }
    Component->BeginLoading();
    FLoaded.push_back(Component);
    for (const TLayoutProperty& Prop : Object.Properties) {
        FLine = Prop.Line;
        bool Known = false;
        try {
            Known = Component->ReadProperty(*this, Prop);
        } catch (const ELayoutError&) {
            throw;
        } catch (const Exception& E) {
            Fail(Prop.Name + ": " + E.Message());
        }
        if (!Known) Fail(Component->ClassName() + " has no property " + Prop.Name);
    }
    for (const TLayoutObject& ChildObject : Object.Children) {
        FLine = ChildObject.Line;
        TComponentFactory Factory = FindComponentClass(ChildObject.ClassName);
        if (!Factory) Fail("unknown class " + ChildObject.ClassName);
        // Every component is created with the root as owner, whatever its depth, so names must be
        // unique across the whole layout for Find to be unambiguous. The check comes before the
        // factory call, so a duplicate is never created.
        if (FRoot->FindComponent(ChildObject.Name)) Fail("a component named " + ChildObject.Name + " already exists");
        TComponent* Child = Factory(FRoot);
        Child->BeginLoading();
        // Places the child within its parent, which is separate from its ownership by the root.
        // This happens before the child's own properties are read.
        Component->ReadChild(*this, Child);
        ReadObject(Child, ChildObject);
    }
}

// Never returns null. The line is a parameter because fixups run after the walk, when FLine no
// longer points at the reference.
TComponent* TReader::Find(const String& Name, int Line) const {
    if (Name == FRoot->Name()) return FRoot;
    TComponent* C = FRoot->FindComponent(Name);
    if (!C) FailAt(Line, "no component named " + Name);
    return C;
}

// The result refers into Prop and lives only as long as the parsed tree. Setting FLine here lets
// the getters call Fail afterwards without setting it again.
const TLayoutValue& TReader::Expect(const TLayoutProperty& Prop, TLayoutValueKind Kind, const char* What) {
    FLine = Prop.Line;
    if (Prop.Value.Kind != Kind) Fail(Prop.Name + " takes " + What + ", not " + KindName(Prop.Value.Kind));
    return Prop.Value;
}

int TReader::Integer(const TLayoutProperty& Prop) {
    const TLayoutValue& V = Expect(Prop, TLayoutValueKind::Integer, "a whole number");
    // The parser stores 64 bits: 2147483647 passes, 2147483648 is refused instead of being cut
    // down by the cast.
    if (V.Integer < std::numeric_limits<int32_t>::min() || V.Integer > std::numeric_limits<int32_t>::max())
        Fail(Prop.Name + " is out of range");
    return int(V.Integer);
}

double TReader::Float(const TLayoutProperty& Prop) {
    FLine = Prop.Line;
    // A number written without a fraction is parsed as Integer, so 3 is accepted here as 3.0.
    if (Prop.Value.Kind == TLayoutValueKind::Integer) return double(Prop.Value.Integer);
    return Expect(Prop, TLayoutValueKind::Float, "a number").Float;
}

bool TReader::Boolean(const TLayoutProperty& Prop) { return Enum(Prop, {"False", "True"}) == 1; }

String TReader::Text(const TLayoutProperty& Prop) { return Expect(Prop, TLayoutValueKind::String, "a string").Text; }

String TReader::Identifier(const TLayoutProperty& Prop) {
    return Expect(Prop, TLayoutValueKind::Identifier, "a name").Text;
}

TColor TReader::Color(const TLayoutProperty& Prop) {
    FLine = Prop.Line;
    // Going through uint32_t keeps the bit pattern of a negative number: -16777211 becomes
    // 0xFF000005.
    if (Prop.Value.Kind == TLayoutValueKind::Integer) return TColor(uint32_t(Prop.Value.Integer));
    String Name = Identifier(Prop);
    for (const TColorName& C : ColorNames)
        if (Name == C.Name) return C.Value;
    Fail("unknown colour " + Name);
}

TStringList TReader::Strings(const TLayoutProperty& Prop) {
    TStringList Result;
    for (const String& S : Expect(Prop, TLayoutValueKind::StringList, "a list of strings").Items) Result.Add(S);
    return Result;
}

std::vector<String> TReader::Set(const TLayoutProperty& Prop) {
    return Expect(Prop, TLayoutValueKind::Set, "a set").Items;
}

// Counts from 0 and fails on a name that is not listed. Callers may cast the result to an enum, so
// Names must follow that enum's order.
int TReader::Enum(const TLayoutProperty& Prop, std::initializer_list<const char*> Names) {
    String Name = Identifier(Prop);
    int I = 0;
    for (const char* N : Names) {
        if (Name == N) return I;
        ++I;
    }
    Fail(Name + " is not a value of " + Prop.Name);
}

// With Names {a, b, c}, the set [c, a] gives 4 | 1 = 5. An empty set gives 0 and a repeated item
// changes nothing. Names may hold no more entries than unsigned has bits.
unsigned TReader::SetOf(const TLayoutProperty& Prop, std::initializer_list<const char*> Names) {
    unsigned Bits = 0;
    for (const String& Item : Set(Prop)) {
        unsigned Bit = 1;
        bool Found = false;
        for (const char* N : Names) {
            if (Item == N) {
                Bits |= Bit;
                Found = true;
                break;
            }
            Bit <<= 1;
        }
        if (!Found) Fail(Item + " is not a value of " + Prop.Name);
    }
    return Bits;
}

std::span<const uint8_t> TReader::Resource(const TLayoutProperty& Prop) {
    String Name = Expect(Prop, TLayoutValueKind::Resource, "a resource").Text;
    // Asked first so that a missing resource is reported with the layout line. The span returned
    // is a view, not a copy.
    if (!HasResource(Name)) Fail("resource " + Name + " is not compiled in");
    return FindResource(Name);
}
