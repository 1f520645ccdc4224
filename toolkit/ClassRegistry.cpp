// The classes a stored layout may name. It starts empty: each unit registers its own
// classes (RegisterStdCtrls, ...), which the application does for the toolkit's units when
// it is made, so that this file knows none of them.

#include <map>

#include "toolkit/Classes.h"

namespace {
std::map<String, TComponentFactory>& ClassRegistry() {
    static std::map<String, TComponentFactory> Registry;
    return Registry;
}
}  // namespace

void RegisterComponentClass(const String& ClassName, TComponentFactory Factory) {
    ClassRegistry()[ClassName] = std::move(Factory);
}

TComponentFactory FindComponentClass(const String& ClassName) {
    auto It = ClassRegistry().find(ClassName);
    return It == ClassRegistry().end() ? TComponentFactory() : It->second;
}
