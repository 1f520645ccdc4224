#pragma once
// TPCIForm: the card-list dialog, one line per card that the driver library reports.

#include "toolkit/Forms.h"

class TMemo;
class TButton;

class TPCIForm : public TForm {
public:
    explicit TPCIForm(TComponent* AOwner) : TForm(AOwner) {}
    String ClassName() const override { return "TPCIForm"; }

    TMemo* PCIMemo = nullptr;
    TButton* CloseButton = nullptr;
};

// Builds the card-list dialog, owned by Owner and shown at once, with an empty list; its
// Close button runs CloseClick.
TPCIForm* CreatePCIForm(TComponent* Owner, const String& CardName, TNotifyEvent CloseClick);
