#pragma once
// The main window "Setup": the photograph of the card with its highlights, the main menu,
// and the setup supporter. Built from the stored layout template.layout.

#include "toolkit/Forms.h"

class TBoardImage;
class TMainMenu;
class TMenuItem;

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* AOwner);
    String ClassName() const override { return "TMainForm"; }

    TBoardImage* BoardImage1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Exit2 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* Howtousethisprogram1 = nullptr;
    TMenuItem* TechnicalSupport1 = nullptr;

    void Exit2Click(TObject* Sender);

    TNotifyEvent FindMethod(const String& MethodName) override;

private:
    template <class T>
    void Bind(T*& Field, const char* Name);
};

extern TMainForm* MainForm;
