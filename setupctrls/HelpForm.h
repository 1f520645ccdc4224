#pragma once
// THelpForm: the help dialog that explains the colour code of the highlights, with its
// help document and its "Start" button; built once by the setup supporter.

#include "toolkit/Forms.h"

class TRichView;
class TLabel;
class TButton;

class THelpForm : public TForm {
public:
    explicit THelpForm(TComponent* AOwner) : TForm(AOwner) {}
    String ClassName() const override { return "THelpForm"; }

    TRichView* HelpRich = nullptr;
    TLabel* HelpLabel = nullptr;
    TButton* StartButton = nullptr;

    // Hides the dialog, then demonstrates the first highlight: WM_SHOWFIRSTPOPUP, sent
    // synchronously to the first board image (a derived class counts) among the main
    // window's children.
    void StartButtonClick(TObject* Sender);
};

// What the help document says depends on these.
struct THelpTextOptions {
    String CompanyName;
    String CardName;
    bool bSeries = true;
    bool MultiPort = false;
    bool CardList = false;  // a card-string handler is attached
};

// The help document, in Rich Text Format.
String HelpText(const THelpTextOptions& Options);

// The factor by which the help dialog grows on a large primary display of the given size
// in pixels: the smaller of height / 450 and width / 800, and at least 1.
double HelpScaleFactor(int ScreenWidth, int ScreenHeight);

// Builds the help dialog, owned by Owner and hidden, showing Document, scaled for a
// primary display of the given size.
THelpForm* CreateHelpForm(TComponent* Owner, const String& Document, int ScreenWidth, int ScreenHeight);
