#pragma once
// The controls stand below the accessibility bridge: they tell it of children that come and
// go (AccessibleChildAdded, AccessibleChildRemoved) through these hooks, which the bridge
// installs when it starts. Until then no one listens.

class TControl;

struct TAccessibleChildHooks {
    void (*Added)(TControl* Control) = nullptr;
    void (*Removed)(TControl* Control) = nullptr;
};
void SetAccessibleChildHooks(const TAccessibleChildHooks& Hooks);
