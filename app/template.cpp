#include "app/template.h"

#include "setupctrls/SetupCtrls.h"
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
}

template <class T>
void TMainForm::Bind(T*& Field, const char* Name) {
    Field = dynamic_cast<T*>(FindComponent(Name));
    if (!Field) throw ELayoutError(String("The main window's layout lacks ") + Name);
}

TNotifyEvent TMainForm::FindMethod(const String& MethodName) {
    if (MethodName == "Exit2Click") return [this](TObject* Sender) { Exit2Click(Sender); };
    return nullptr;
}

void TMainForm::Exit2Click(TObject*) { Close(); }
