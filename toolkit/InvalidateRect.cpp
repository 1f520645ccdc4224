// A repaint of part of a control: a windowed control's own window, or the area of a
// windowless one on its parent's window.

#include <QWidget>

#include "toolkit/Controls.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/QtSupport.h"

void TControl::InvalidateRect(const TRect& R) {
    if (!FVisible || R.Width() <= 0 || R.Height() <= 0) return;
    if (auto* Self = dynamic_cast<TWinControl*>(this)) {
        if (QWidget* Client = NativeClient(Self)) Client->update(ToQRect(R));
        return;
    }
    if (QWidget* Client = NativeClient(FParent))
        Client->update(ToQRect(Rect(R.Left + FLeft, R.Top + FTop, R.Right + FLeft, R.Bottom + FTop)));
}
