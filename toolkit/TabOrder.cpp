#include "toolkit/private/TabOrder.h"

#include <algorithm>
#include <climits>

#include "toolkit/Controls.h"

void SortByTabOrder(std::vector<TWinControl*>& Controls) {
    auto Order = [](const TWinControl* W) { return W->TabOrder() < 0 ? INT_MAX : W->TabOrder(); };
    std::stable_sort(Controls.begin(), Controls.end(),
                     [&](const TWinControl* A, const TWinControl* B) { return Order(A) < Order(B); });
}
