#pragma once
// Small controls and a shown form, shared by the toolkit tests.

#include <memory>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "tests/unit/common/TestSupport.h"

// A windowless control that fills its area with one colour and writes what reaches it
// ("A enter", "A leave", "A click") into a shared log.
class TProbe : public TGraphicControl {
public:
    TProbe(TComponent* AOwner, const char* AName, TColor AFill, std::vector<String>* ALog = nullptr);
    String ClassName() const override { return "TProbe"; }
    void Paint(TCanvas& Canvas) override;
    void WndProc(TMessage& Message) override;

    TColor Fill;
    std::vector<String>* Log;
};

// A form of the given client size at a fixed place, shown and painted once. Owned by the
// caller, not by the application.
std::unique_ptr<TForm> ShownForm(int ClientWidth, int ClientHeight, TColor Color = clWhite);

// Entries of Log that end with Suffix, in order.
std::vector<String> Entries(const std::vector<String>& Log, const String& Suffix);
