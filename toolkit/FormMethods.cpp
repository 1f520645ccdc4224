// The handlers a form publishes for its stored layout, and the binding of its fields to
// the layout's components.

#include "toolkit/Forms.h"

void TForm::PublishHandler(const String& Name, std::any Handler) { FHandlers[Name] = std::move(Handler); }

TNotifyEvent TForm::FindMethod(const String& MethodName) {
    auto It = FHandlers.find(MethodName);
    if (It == FHandlers.end()) return TWinControl::FindMethod(MethodName);
    const TNotifyEvent* Method = std::any_cast<TNotifyEvent>(&It->second);
    return Method ? *Method : nullptr;
}

std::any TForm::FindEventHandler(const String& MethodName) {
    auto It = FHandlers.find(MethodName);
    return It != FHandlers.end() ? It->second : TWinControl::FindEventHandler(MethodName);
}

void TForm::FailBinding(const String& Name) const {
    if (TComponent* Found = FindComponent(Name))
        throw ELayoutError(Name + " in the layout of " + ClassName() + " is a " + Found->ClassName() +
                           ", which does not fit");
    throw ELayoutError("The layout of " + ClassName() + " lacks " + Name);
}
