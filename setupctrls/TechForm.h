#pragma once
// TTechForm: the technical-support dialog that tells how to reach the maker.

#include "toolkit/Forms.h"

class TMemo;
class TButton;

class TTechForm : public TForm {
public:
    explicit TTechForm(TComponent* AOwner) : TForm(AOwner) {}
    String ClassName() const override { return "TTechForm"; }

    TMemo* TechMemo = nullptr;
    TButton* CloseButton = nullptr;
};

// The maker's web site, named in the technical-support text.
inline constexpr const char* MakerWebSite = "www.ordan.example";

// What fitting the technical-support and card-list dialogs to their controls leaves on the
// right and at the bottom: as much as the controls keep from the left and the top.
inline constexpr int DialogFitMargin = 8;

// The parts the technical-support and card-list dialogs share: a read-only, word-wrapping
// text box with a vertical scroll bar at (8, 8) sized 305 x 89, and a Close button (the
// cancel button, first in tab order) at Left, 105 sized 73 x 25. Both are placed on Dialog.
TMemo* AddDialogMemo(TForm* Dialog, const String& Name);
TButton* AddCloseButton(TForm* Dialog, int Left, TNotifyEvent CloseClick);

// The technical-support text: two paragraphs separated by CR LF CR LF.
String TechText(const String& CompanyName, const String& CallHow);

// Builds the technical-support dialog, owned by Owner and hidden, showing Text; its Close
// button runs CloseClick.
TTechForm* CreateTechForm(TComponent* Owner, const String& Text, TNotifyEvent CloseClick);
