/*
 * Reports the primary screen's measures, asking Qt at each call so that changes show, and keeps
 * the main form with the callback for its closing. Without a screen the sizes are 0 and the scale
 * is 1.
 */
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

double TScreen::TextScale() const {
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? S->devicePixelRatio() : 1.0;
}

void TScreen::RemoveForm(TForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    // Drops the pointer together with its callback, so neither refers to a form that has left the
    // list.
    if (Form == FMainForm) SetMainForm(nullptr, nullptr);
}

void TScreen::SetMainForm(TForm* Form, std::function<void()> Closed) {
    FMainForm = Form;
    FMainFormClosed = std::move(Closed);
}

void TScreen::MainFormClosed() {
    // A copy: what it runs may mark another main form.
    if (std::function<void()> Closed = FMainFormClosed) Closed();
}
