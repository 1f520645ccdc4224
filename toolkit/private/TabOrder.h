#pragma once
// The order in which Tab walks windowed controls. Toolkit use.

#include <vector>

class TWinControl;

// Sorts sibling controls by their tab order; those without one (a negative order) follow
// in the order they stand on the screen: in bands of controls whose heights overlap, the top
// band first, left to right within a band, and top to bottom where they share a left edge
// (a column of controls beside a tall one is walked before it). Equal orders keep theirs.
void SortByTabOrder(std::vector<TWinControl*>& Controls);
// Makes Tab walk the windowed children of Parent, and theirs within each, in that order.
void ChainTabOrder(TWinControl* Parent);
