#include "toolkit/LayoutParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any text either parses or raises ELayoutError; anything else escaping is a fault. The same
// bytes, quoted as a string value, must also read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    try {
        ParseLayout(Text);
    } catch (const ELayoutError&) {}
    const String Value(Text);
    const TLayoutObject Quoted = ParseLayout("object A: TA\n  S = " + QuoteLayoutString(Value) + "\nend\n");
    if (Quoted.Properties.size() != 1 || Quoted.Properties[0].Value.Text != Value) std::abort();
    return 0;
}
