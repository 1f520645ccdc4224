// The announcement that a control's description now says something else.

#include "toolkit/Controls.h"
#include "toolkit/private/AccessibleQt.h"

void AccessibleDescriptionChanged(TControl* Control) {
    if (!QAccessible::isActive() || !Control || !Control->Parent()) return;
    QAccessibleInterface* I = AccessibleOf(Control);
    if (!I || !I->isValid()) return;
    QAccessibleEvent E(I, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&E);
}
