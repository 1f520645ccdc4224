#pragma once
// Counts every allocation of the program that links bench/AllocationCount.cpp, by replacing
// the global operator new. A sanitizer brings its own operator new, which must stay: the
// count is then not taken, and Counted() says so.

long AllocationCount();
bool AllocationsCounted();
