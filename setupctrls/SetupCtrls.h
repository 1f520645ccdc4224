#pragma once
// The component set as a whole.

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/HelpForm.h"
#include "setupctrls/PCIForm.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"
#include "setupctrls/SetupSupporter.h"
#include "setupctrls/StripChart.h"
#include "setupctrls/TechForm.h"
#include "setupctrls/TwoJumper.h"

// Makes the component set's classes known to the stored-layout reader.
void RegisterSetupCtrls();
