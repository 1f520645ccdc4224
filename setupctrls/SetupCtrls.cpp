/*
 * Ties six component classes to the names stored layouts use, so it must run before a layout
 * naming one is read.
 */
#include "setupctrls/SetupCtrls.h"

void RegisterSetupCtrls() {
    RegisterComponentClass<TBoardHighlight>("TBoardHighlight");
    RegisterComponentClass<TBoardImage>("TBoardImage");
    RegisterComponentClass<TRadioPanel>("TRadioPanel");
    RegisterComponentClass<TSetupSupporter>("TSetupSupporter");
    RegisterComponentClass<TStripChart>("TStripChart");
    RegisterComponentClass<TTwoJumper>("TTwoJumper");
}
