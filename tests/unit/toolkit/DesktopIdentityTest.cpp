// What the desktop learns of a program from each of its windows: the name of its desktop
// entry, its window class, and its icon, from the icon theme where the theme has it and
// compiled into the program where it does not.

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/Forms.h"
#include "toolkit/Resources.h"
#include "toolkit/private/NativeWindow.h"

namespace {

QByteArray Png(QColor Colour) {
    QImage Picture(16, 16, QImage::Format_ARGB32);
    Picture.fill(Colour);
    QByteArray Bytes;
    QBuffer Out(&Bytes);
    Out.open(QIODevice::WriteOnly);
    Picture.save(&Out, "PNG");
    return Bytes;
}

// A theme folder "hicolor" with one 16-pixel icon, red, named ThemeIconName.
const char* const ThemeIconName = "org.example.ThemedTestIcon";
// A green picture compiled in.
const char* const CompiledInName = "identity-test-icon.png";
const QByteArray CompiledIn = Png(Qt::green);
const TResourceRegistration CompiledInRegistration(CompiledInName, reinterpret_cast<const uint8_t*>(CompiledIn.data()),
                                                   std::size_t(CompiledIn.size()));

class TDesktopIdentityTest : public ::testing::Test {
protected:
    TDesktopIdentityTest()
        : FName(QApplication::applicationName()),
          FDesktop(QGuiApplication::desktopFileName()),
          FIcon(QApplication::windowIcon()),
          FPaths(QIcon::themeSearchPaths()),
          FTheme(QIcon::themeName()) {
        const QString Apps = Themes.path() + "/hicolor/16x16/apps";
        QDir().mkpath(Apps);
        QFile Index(Themes.path() + "/hicolor/index.theme");
        Index.open(QIODevice::WriteOnly);
        Index.write("[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
        Index.close();
        QFile Icon(Apps + "/" + ThemeIconName + ".png");
        Icon.open(QIODevice::WriteOnly);
        Icon.write(Png(Qt::red));
        Icon.close();
        QIcon::setThemeSearchPaths({Themes.path()});
    }
    ~TDesktopIdentityTest() override {
        QApplication::setApplicationName(FName);
        QGuiApplication::setDesktopFileName(FDesktop);
        QApplication::setWindowIcon(FIcon);
        QIcon::setThemeSearchPaths(FPaths);
        QIcon::setThemeName(FTheme);
    }

    // The middle of the icon that each of two windows, a plain one and a tool window, shows.
    static std::vector<QColor> IconsShown() {
        TForm Main(nullptr), Tool(nullptr);
        Tool.SetBorderStyle(bsSizeToolWin);
        std::vector<QColor> Result;
        for (TForm* F : {&Main, &Tool}) {
            F->Show();
            EXPECT_TRUE(WaitUntil([&] { return F->PaintedOnce(); }));
            Result.push_back(NativeWidget(F)->window()->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8));
        }
        return Result;
    }

    QTemporaryDir Themes;

private:
    QString FName, FDesktop;
    QIcon FIcon;
    QStringList FPaths;
    QString FTheme;
};

TEST_F(TDesktopIdentityTest, EveryWindowBearsTheThemesIconAndTheNamesGiven) {
    Application->SetDesktopIdentity({.DesktopId = "org.example.Identity",
                                     .WindowClass = "org.example.IdentityClass",
                                     .IconName = ThemeIconName,
                                     .IconResource = CompiledInName});
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.Identity");
    EXPECT_EQ(QApplication::applicationName(), "org.example.IdentityClass") << "Qt names the X window class so";
    EXPECT_EQ(IconsShown(), (std::vector<QColor>{Qt::red, Qt::red}))
        << "the theme's icon comes before the compiled-in one";
}

TEST_F(TDesktopIdentityTest, WithoutTheThemesIconEveryWindowBearsTheCompiledInOne) {
    Application->SetDesktopIdentity({.DesktopId = "",
                                     .WindowClass = "org.example.IdentityClass",
                                     .IconName = "org.example.NoSuchIcon",
                                     .IconResource = CompiledInName});
    EXPECT_EQ(QGuiApplication::desktopFileName(), "");
    EXPECT_EQ(IconsShown(), (std::vector<QColor>{Qt::green, Qt::green}));
}

}  // namespace
