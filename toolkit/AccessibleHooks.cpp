/*
 * Passes news of children joining or leaving a parent to whichever hooks are installed; a hook
 * left empty is skipped.
 */
#include "toolkit/private/AccessibleHooks.h"

#include "toolkit/Accessible.h"

namespace {
TAccessibleChildHooks Hooks;
}  // namespace

void SetAccessibleChildHooks(const TAccessibleChildHooks& Value) { Hooks = Value; }

void AccessibleChildAdded(TControl* Control) {
    if (Hooks.Added) Hooks.Added(Control);
}

void AccessibleChildRemoved(TControl* Control) {
    if (Hooks.Removed) Hooks.Removed(Control);
}
