#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "toolkit/Forms.h"
#include "toolkit/private/QtSupport.h"

namespace {
TScreen TheScreen;
}  // namespace

TScreen* Screen = &TheScreen;

int TScreen::Width() const {
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? S->geometry().width() : 0;
}

int TScreen::Height() const {
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? S->geometry().height() : 0;
}

TRect TScreen::WorkAreaRect() const {
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? FromQRect(S->availableGeometry()) : TRect{};
}

void TScreen::RemoveForm(TForm* Form) { FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end()); }
