#pragma once
// The stored layout as a plain tree. Reading the text is kept apart from creating components
// so that it needs no display, and so that a fuzzer can feed it anything.

#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/SysUtils.h"

enum class TLayoutValueKind { Integer, Float, String, Identifier, Set, StringList, Resource };

struct TLayoutValue {
    TLayoutValueKind Kind = TLayoutValueKind::Integer;
    int64_t Integer = 0;        // Integer
    double Float = 0;           // Float
    String Text;                // String (decoded, UTF-8), Identifier (as written), Resource (the name)
    std::vector<String> Items;  // Set (identifiers as written), StringList (decoded strings)
    int Line = 0;               // 1-based line where the value starts
};

struct TLayoutProperty {
    String Name;  // as written, possibly dotted ("Font.Name")
    TLayoutValue Value;
    int Line = 0;
};

struct TLayoutObject {
    String Name, ClassName;
    int Line = 0;                             // line of the `object` keyword
    std::vector<TLayoutProperty> Properties;  // in stored order
    std::vector<TLayoutObject> Children;      // in stored order
};

// Parses one stored layout holding exactly one root object. Throws ELayoutError whose message
// begins "line N: " (1-based) and says what was expected. Objects may nest at most
// LayoutMaxDepth levels, the root being the first.
TLayoutObject ParseLayout(std::string_view Text);

// Raises ELayoutError with the message every layout error has: "line N: " and What.
[[noreturn]] void FailLayoutLine(int Line, const String& What);

inline constexpr int LayoutMaxDepth = 64;

// The string as a layout value that ParseLayout reads back to the same bytes: quoted, with
// quotes doubled and control characters written as #N outside the quotes.
String QuoteLayoutString(const String& Value);
