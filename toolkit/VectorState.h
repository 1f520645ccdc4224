#pragma once
// Arithmetic-heavy loops built for the baseline instruction set run up to three times
// slower on x86 processors while the upper halves of the 256-bit vector registers are
// marked in use: each such instruction then waits on the register it writes. Libraries
// drawing the window (Qt's event loop and paint engine) leave them so. Call this before
// such a loop; it marks them unused, and does nothing where there are none.
void ClearVectorUpperHalves();
