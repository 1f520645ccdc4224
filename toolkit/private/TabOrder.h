#pragma once
// The order in which Tab walks windowed controls. Toolkit use.

#include <vector>

class TWinControl;

// Sorts sibling controls by their tab order; those without one (a negative order) follow
// in the order they came in, as do equal orders.
void SortByTabOrder(std::vector<TWinControl*>& Controls);
