/*
 * Loads RTF strings into a rich-text view and checks two results: the text it holds and the
 * colours it paints. Text tests call LoadRtf and compare PlainText straight away, with no need to
 * show the window. Colour tests go through PixelsOf, which shows the form, grabs the view as an
 * image and counts exact colour matches.
 */
#include "toolkit/ComCtrls.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/Forms.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// A shown window with one rich-text view, as a dialog holds it.
struct RichViewTest : ::testing::Test {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    // Takes Form as its owner, so the fixture has no delete for it. Form must stay declared above
    // View, because this initialiser already uses it.
    TRichView* View = new TRichView(Form.get());

    RichViewTest() {
        View->SetBounds(0, 0, 300, 120);
        View->SetScrollBars(ssVertical);
        View->SetParent(Form.get());
        Form->SetClientSize(300, 120);
    }

    // How many pixels of the view, as it shows on screen, have exactly this colour.
    int PixelsOf(TColor Color) {
        Form->Show();
        EXPECT_TRUE(WaitUntil([&] { return NativeWidget(View)->isVisible(); }));
        QImage Image = NativeWidget(View)->grab().toImage();
        int Count = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                QRgb P = Image.pixel(X, Y);
                // Exact comparison leaves out the blended pixels at smoothed glyph edges, so a
                // count for a text colour covers only fully painted pixels.
                if (RGB(qRed(P), qGreen(P), qBlue(P)) == Color) ++Count;
            }
        return Count;
    }
};

TEST_F(RichViewTest, ShowsTheTextOfTheDocument) {
    View->LoadRtf(R"({\rtf1\ansi{\fonttbl{\f0 Verdana;}}\f0\fs32 {\b Headline}\fs24)"
                  "\r\n"
                  R"(\par\par First \emdash  second\line third.})");
    EXPECT_EQ(View->PlainText(), "Headline\n\nFirst \u2014 second\nthird.");
}

TEST_F(RichViewTest, LoadingReplacesTheContent) {
    View->LoadRtf(R"({\rtf1 old\par text})");
    View->LoadRtf(R"({\rtf1 new})");
    EXPECT_EQ(View->PlainText(), "new");
}

TEST_F(RichViewTest, MalformedInputShowsWhatCouldBeRead) {
    // The input ends after one of the two hex digits that \' needs, with two groups still open.
    // The digit itself is kept as text, hence "part4".
    View->LoadRtf(R"({\rtf1 Readable {\b part\'4)");
    EXPECT_EQ(View->PlainText(), "Readable part4");
}

TEST_F(RichViewTest, ColouredWordsStandOnTheBackgroundColour) {
    const TColor Grey = RGB(221, 221, 221), Yellow = RGB(255, 255, 64);
    View->SetColor(Grey);
    View->LoadRtf(
        R"({\rtf1{\colortbl\red64\green64\blue64;\red255\green255\blue64;}\cf0 plain {\cf1\b\fs48 Yellow circles}})");
    // Half of the 300 by 120 view is 18000 pixels, which leaves ample room for the words and the
    // scroll bar.
    EXPECT_GT(PixelsOf(Grey), 300 * 120 / 2) << "the background is the view's colour";
    EXPECT_GT(PixelsOf(Yellow), 20) << "the words in colour 1 are drawn in yellow";
}

TEST_F(RichViewTest, TextWithoutAColourIsNotColoured) {
    // The yellow entry is in the table as colour 1, but no \cf selects it, so merely defining a
    // colour must not paint with it.
    View->LoadRtf(R"({\rtf1{\colortbl;\red255\green255\blue64;}\b\fs48 Yellow circles})");
    EXPECT_EQ(PixelsOf(RGB(255, 255, 64)), 0);
}

}  // namespace
