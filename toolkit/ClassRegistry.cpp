// The classes a stored layout may name. The toolkit's own come built in, so a program
// registers only the classes it adds.

#include <map>

#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"

namespace {

template <class T>
std::pair<const String, TComponentFactory> ClassEntry(const char* ClassName) {
    return {ClassName, [](TComponent* Owner) -> TComponent* { return new T(Owner); }};
}

std::map<String, TComponentFactory>& ClassRegistry() {
    static std::map<String, TComponentFactory> Registry{
        ClassEntry<TButton>("TButton"),     ClassEntry<TLabel>("TLabel"),         ClassEntry<TListBox>("TListBox"),
        ClassEntry<TMainMenu>("TMainMenu"), ClassEntry<TMemo>("TMemo"),           ClassEntry<TMenuItem>("TMenuItem"),
        ClassEntry<TPanel>("TPanel"),       ClassEntry<TPopupMenu>("TPopupMenu"),
    };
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
