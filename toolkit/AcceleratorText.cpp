/*
 * Turns a caption into its spoken text: "&Save && E&xit" gives "Save & Exit".
 */
#include "toolkit/Accessible.h"

String StripAccelerators(const String& Text) {
    String S;
    S.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '&' && I + 1 < Text.size()) ++I;
        else if (Text[I] == '&') continue;
        S += Text[I];
    }
    return S;
}
