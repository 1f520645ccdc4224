#include "app/template.h"

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"
#include "toolkit/Menus.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
    PublishMethod("FormCreate", &TMainForm::FormCreate);
    PublishMethod("Exit2Click", &TMainForm::Exit2Click);
    PublishMethod("Howtousethisprogram1Click", &TMainForm::Howtousethisprogram1Click);
    PublishMethod("TechnicalSupport1Click", &TMainForm::TechnicalSupport1Click);
    LoadLayout("template.layout");
    BindComponent(BoardImage1, "BoardImage1");
    BindComponent(MainMenu1, "MainMenu1");
    BindComponent(File1, "File1");
    BindComponent(Exit2, "Exit2");
    BindComponent(Help1, "Help1");
    BindComponent(Howtousethisprogram1, "Howtousethisprogram1");
    BindComponent(TechnicalSupport1, "TechnicalSupport1");
    BindComponent(SetSup, "SetSup");
}

TMainForm::~TMainForm() {
    // The idle handler points at this window's supporter; the window may go before the
    // first idle moment comes.
    if (Application) Application->OnIdle = nullptr;
}

void TMainForm::FormCreate(TObject*) {
    // The supporter is read when the idle moment comes: the creation handler runs before
    // the fields are bound.
    Application->OnIdle = [this](TObject* Sender, bool& Done) { SetSup->ApplicationIdle(Sender, Done); };
}

void TMainForm::Exit2Click(TObject*) { Close(); }

void TMainForm::Howtousethisprogram1Click(TObject*) {
    if (SetSup->HelpForm) SetSup->HelpForm->SetVisible(true);
}

void TMainForm::TechnicalSupport1Click(TObject*) {
    if (SetSup->TechForm) SetSup->TechForm->SetVisible(true);
}
