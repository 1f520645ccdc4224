#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "toolkit/Application.h"
#include "toolkit/Resources.h"

namespace {

QIcon CompiledInIcon(const String& Resource) {
    QPixmap Picture;
    if (Resource.empty() || !HasResource(Resource)) return {};
    const auto Bytes = FindResource(Resource);
    if (!Picture.loadFromData(Bytes.data(), uint(Bytes.size()))) return {};
    return QIcon(Picture);
}

}  // namespace

void TApplication::SetDesktopIdentity(const TDesktopIdentity& Identity) {
    Initialize();
    // Qt names the X window class after the application, and a Wayland window's
    // application id after the desktop entry.
    if (!Identity.WindowClass.empty()) QApplication::setApplicationName(QString::fromStdString(Identity.WindowClass));
    QGuiApplication::setDesktopFileName(QString::fromStdString(Identity.DesktopId));
    // Where the desktop names no icon theme, Qt would look in none; the theme that every
    // desktop falls back on, where packages put their programs' icons, serves then.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
    // A window without an icon of its own shows the application's.
    QIcon Fallback = CompiledInIcon(Identity.IconResource);
    QIcon Icon =
        Identity.IconName.empty() ? Fallback : QIcon::fromTheme(QString::fromStdString(Identity.IconName), Fallback);
    QApplication::setWindowIcon(Icon);
}
