/*
 * Keeps one process-wide table from a resource's name to a view of its bytes; nothing is copied,
 * so the bytes must outlive every use of the view.
 */
#include "toolkit/Resources.h"

#include <map>

namespace {
std::map<String, std::span<const uint8_t>>& Registry() {
    // Built on the first call, so registrations during static initialisation find it ready.
    static std::map<String, std::span<const uint8_t>> R;
    return R;
}
}  // namespace

void RegisterResource(const String& Name, const uint8_t* Data, std::size_t Size) { Registry()[Name] = {Data, Size}; }

std::span<const uint8_t> FindResource(const String& Name) {
    auto It = Registry().find(Name);
    if (It == Registry().end()) throw EInvalidOperation("Resource " + Name + " not found");
    return It->second;
}

bool HasResource(const String& Name) { return Registry().count(Name) != 0; }
