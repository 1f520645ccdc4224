#pragma once
// The component set as a whole.

#include "setupctrls/BoardImage.h"

// Makes the component set's classes known to the stored-layout reader.
void RegisterSetupCtrls();
