#include "setupctrls/SetupCtrls.h"

#include "toolkit/ExtCtrls.h"
#include "toolkit/Menus.h"

void RegisterSetupCtrls() {
    RegisterComponentClass<TBoardHighlight>("TBoardHighlight");
    RegisterComponentClass<TBoardImage>("TBoardImage");
    RegisterComponentClass<TMainMenu>("TMainMenu");
    RegisterComponentClass<TMenuItem>("TMenuItem");
    RegisterComponentClass<TPanel>("TPanel");
    RegisterComponentClass<TPopupMenu>("TPopupMenu");
    RegisterComponentClass<TRadioPanel>("TRadioPanel");
    RegisterComponentClass<TSetupSupporter>("TSetupSupporter");
    RegisterComponentClass<TTwoJumper>("TTwoJumper");
}
