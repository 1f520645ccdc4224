#include "app/template.h"

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"
#include "toolkit/Menus.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
    LoadLayout("template.layout");
    Bind(BoardImage1, "BoardImage1");
    Bind(MainMenu1, "MainMenu1");
    Bind(File1, "File1");
    Bind(Exit2, "Exit2");
    Bind(Help1, "Help1");
    Bind(Howtousethisprogram1, "Howtousethisprogram1");
    Bind(TechnicalSupport1, "TechnicalSupport1");
    Bind(SetSup, "SetSup");
}

TMainForm::~TMainForm() {
    // The idle handler points at this window's supporter; the window may go before the
    // first idle moment comes.
    if (Application) Application->OnIdle = nullptr;
}

template <class T>
void TMainForm::Bind(T*& Field, const char* Name) {
    Field = dynamic_cast<T*>(FindComponent(Name));
    if (!Field) throw ELayoutError(String("The main window's layout lacks ") + Name);
}

TNotifyEvent TMainForm::FindMethod(const String& MethodName) {
    if (MethodName == "FormCreate") return [this](TObject* Sender) { FormCreate(Sender); };
    if (MethodName == "Exit2Click") return [this](TObject* Sender) { Exit2Click(Sender); };
    if (MethodName == "Howtousethisprogram1Click") return [this](TObject* Sender) { Howtousethisprogram1Click(Sender); };
    if (MethodName == "TechnicalSupport1Click") return [this](TObject* Sender) { TechnicalSupport1Click(Sender); };
    return nullptr;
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
