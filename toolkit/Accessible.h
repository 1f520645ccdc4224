#pragma once
// What a control tells assistive technology (a screen reader, a magnifier, a test driving
// the program) about itself, in the toolkit's own terms. Each control answers
// DescribeAccessible; the toolkit presents the answer through Qt's accessibility bridge,
// windowless controls included, and only when something asks.

#include <functional>
#include <vector>

#include "toolkit/Types.h"

class TControl;

enum TAccessibleRole {
    arClient,  // an area that only holds other controls
    arWindow,  // a program's main window
    arDialog,  // any other top-level window
    arPanel,   // a container that groups controls
    arLabel,   // text that names or explains something
    arImage,
    arButton,
    arToggleButton,  // a button that stays on or off; checked while on
    arStatusBar,
    arChart,  // a drawing of values; its description tells them
};

enum TAccessibleStateFlag : unsigned {
    asChecked = 1,    // a toggle button that is on, or a button whose effect lasts
    asFocusable = 2,  // can take the keyboard (or the keyboard's mark inside a container)
    asFocused = 4,
};
using TAccessibleStates = unsigned;

// aaNamed: an action of the control's own, offered under its Name (as its menu says it).
enum TAccessibleActionKind { aaPress, aaToggle, aaNamed };

// Something assistive technology can do to the control, as the user would.
struct TAccessibleAction {
    TAccessibleActionKind Kind;
    std::function<void()> Run;
    String Name;
};

// Visibility and the enabled state come from the control itself; a description adds what
// only the control knows.
struct TAccessibleInfo {
    TAccessibleRole Role = arClient;
    String Name;
    String Description;
    TAccessibleStates States = 0;
    std::vector<TAccessibleAction> Actions;
};

// Announcements to assistive technology, for controls that have a parent. Each returns at
// once while none is listening; otherwise it is told once the event at hand has finished,
// with the state that the event leaves.
// States in Changed have changed on Control (asChecked, asFocused).
void AccessibleStateChanged(TControl* Control, TAccessibleStates Changed);
// The keyboard's mark moved to Control (a windowless control inside a focused container).
void AccessibleFocusMoved(TControl* Control);
// What Control's description says has changed; told at once.
void AccessibleDescriptionChanged(TControl* Control);

// Text as a label shows it: "&&" is one "&", a single "&" only underlines the next letter.
String StripAccelerators(const String& Text);

// Toolkit use.
// Makes the toolkit's controls known to Qt's accessibility; once, after Qt has started.
void InstallAccessibility();
// A control joins or leaves a parent's children.
void AccessibleChildAdded(TControl* Control);
void AccessibleChildRemoved(TControl* Control);
