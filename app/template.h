#pragma once
// The main window "Setup": the photograph of the card with its highlights, the main menu,
// and the setup supporter. Built from the stored layout template.layout.

#include "toolkit/Forms.h"

class TBoardImage;
class TMainMenu;
class TMenuItem;
class TSetupSupporter;

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* AOwner);
    ~TMainForm() override;
    String ClassName() const override { return "TMainForm"; }

    TBoardImage* BoardImage1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Exit2 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* Howtousethisprogram1 = nullptr;
    TMenuItem* TechnicalSupport1 = nullptr;
    TSetupSupporter* SetSup = nullptr;

    void FormCreate(TObject* Sender);
    void Exit2Click(TObject* Sender);
    // Show the supporter's dialogs; before its setup has run there are none, and nothing happens.
    void Howtousethisprogram1Click(TObject* Sender);
    void TechnicalSupport1Click(TObject* Sender);
};

extern TMainForm* MainForm;
