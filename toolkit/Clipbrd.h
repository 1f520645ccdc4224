#pragma once
// The desktop's clipboard, as text.

#include "toolkit/SysUtils.h"

void SetClipboardText(const String& Text);
String ClipboardText();
