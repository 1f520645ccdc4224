/*
 * Ties the name TPanel to its class for stored layouts.
 */
#include "toolkit/ExtCtrls.h"

void RegisterExtCtrls() { RegisterComponentClass<TPanel>("TPanel"); }
