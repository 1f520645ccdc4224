/*
 * Works out the keyboard order of sibling windowed controls and applies it. The Qt focus chain and
 * the search for a first tab stop both sort through SortByTabOrder, so they agree on the order.
 * Both descend into nested controls, but the chain takes children that have a window, while the
 * search takes visible, enabled ones.
 */
#include "toolkit/private/TabOrder.h"

#include <QWidget>
#include <algorithm>
#include <climits>

#include "toolkit/Controls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// Controls without a tab order, as they stand: bands of overlapping heights, top first, and
// left to right (then top to bottom) within each.
void SortByPlace(std::vector<TWinControl*>::iterator First, std::vector<TWinControl*>::iterator Last) {
    std::stable_sort(First, Last, [](const TWinControl* A, const TWinControl* B) { return A->Top() < B->Top(); });
    for (auto Band = First; Band != Last;) {
        int Bottom = (*Band)->Top() + (*Band)->Height();
        // Starting one past Band lets even a control of zero height form a band, so the loop
        // always advances.
        auto End = std::next(Band);
        // With height 20 and tops 0, 10 and 25, the bottom grows from 20 to 30, so the third
        // control joins the band though it misses the first.
        while (End != Last && (*End)->Top() < Bottom) {
            Bottom = std::max(Bottom, (*End)->Top() + (*End)->Height());
            ++End;
        }
        std::stable_sort(Band, End, [](const TWinControl* A, const TWinControl* B) {
            return A->Left() != B->Left() ? A->Left() < B->Left() : A->Top() < B->Top();
        });
        Band = End;
    }
}

}  // namespace

void SortByTabOrder(std::vector<TWinControl*>& Controls) {
    // A negative tab order counts as none and sorts last; the stable sort keeps equal orders as
    // they stood.
    auto Order = [](const TWinControl* W) { return W->TabOrder() < 0 ? INT_MAX : W->TabOrder(); };
    std::stable_sort(Controls.begin(), Controls.end(),
                     [&](const TWinControl* A, const TWinControl* B) { return Order(A) < Order(B); });
    auto Unordered =
        std::find_if(Controls.begin(), Controls.end(), [](const TWinControl* W) { return W->TabOrder() < 0; });
    SortByPlace(Unordered, Controls.end());
}

void ChainTabOrder(TWinControl* Parent) {
    std::vector<TWinControl*> Children;
    for (int I = 0; I < Parent->ControlCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(Parent->Controls(I)); W && W->HandleAllocated()) Children.push_back(W);
    SortByTabOrder(Children);
    // Each child's own chain first: Qt moves a widget with the chain of its children.
    for (TWinControl* W : Children) ChainTabOrder(W);
    for (size_t I = 1; I < Children.size(); ++I)
        QWidget::setTabOrder(NativeWidget(Children[I - 1]), NativeWidget(Children[I]));
}

TWinControl* TWinControl::FirstTabStop() const {
    std::vector<TWinControl*> Children;
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(Controls(I)); W && W->Visible() && W->Enabled()) Children.push_back(W);
    SortByTabOrder(Children);
    for (TWinControl* W : Children) {
        // A control that is itself a stop wins over its children; otherwise its whole subtree is
        // searched before the next sibling.
        if (W->TabStop()) return W;
        if (TWinControl* Inner = W->FirstTabStop()) return Inner;
    }
    return nullptr;
}
