/*
 * Builds the instructions dialog and the Rich Text it shows, and hands its button press on to the
 * board. The text is put together from the options first and passed in as a finished string, so
 * the dialog knows nothing of the card. Layout is done at a small base size and then enlarged by a
 * factor taken from the display, with the anchors spreading the extra room.
 */
#include "setupctrls/HelpForm.h"

#include <algorithm>

#include "setupctrls/BoardImage.h"
#include "toolkit/Application.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/SysUtils.h"
#include "toolkit/StdCtrls.h"

void THelpForm::StartButtonClick(TObject*) {
    // The dialog stays on top, so it goes before the demonstration that it could cover. It closes
    // even when there is no main form or board image to demonstrate.
    Hide();
    TForm* Main = Application ? Application->MainForm() : nullptr;
    if (!Main) return;
    for (int I = 0; I < Main->ControlCount(); ++I)
        if (auto* Image = dynamic_cast<TBoardImage*>(Main->Controls(I))) {
            // Handlers run inside this call may free the board or change the child list, so the
            // loop ends here and touches neither again.
            Image->Perform(WM_SHOWFIRSTPOPUP, 0, 0);
            return;
        }
}

// The opening brace of the first literal stays open until the last append; each optional part must
// balance its own braces. The colour table has no empty first entry, so cf0 is grey, cf1 yellow,
// cf2 blue and cf3 red.
String HelpText(const THelpTextOptions& O) {
    // Rich Text readers skip raw line breaks: these only split the source, and \par makes the
    // visible paragraphs.
    const String CRLF = "\r\n";
    String S =
        R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
        R"({\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;})"
        R"(\viewkind4\uc1\pard\f0\cf0)";
    // Sizes are in half-points, so fs32 is 16 points. It stands outside the bold group and
    // outlasts it, hence the fs24 after the title.
    S += CRLF + R"(\fs32 {\b )";
    S += O.CompanyName + " " + O.CardName;
    if (O.bSeries) S += " Series";
    S += R"( Settings Program}\fs24)";
    S += CRLF + R"(\par\par This program will help you configure the option jumpers and settings associated with )"
                R"(this product. You should have the product in-hand when first using this program.)";
    S += CRLF + R"(\par\par {\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.)";
    S += CRLF + R"(\par\par {\cf2\fs24\b Blue circles} are informational only. They provide information on standard )"
                R"(and optional features of the product family.)";
    S += CRLF +
         R"(\par\par {\cf3\fs24\b Red circles} handle calibration and types of configuration that require )"
         R"(actually controlling the hardware device. Run this settings program again once the card is installed. )";
    S += R"(Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the )"
         R"({\cf3 calibration circles}.)";
    S += CRLF +
         R"(\par\par Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, )"
         R"({\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. )";
    S += "You can have all or as many of these popups onscreen at the same time as you desire.";
    if (O.MultiPort) {
        // The first space after \emdash only ends the control word; the second is the one shown.
        S += CRLF + R"(\par\par {\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the )"
                    R"(configuration options for each port are handled identically; )";
        S += "this program only shows the setup once, but you need to perform this setup for each group of options "
             "on your device.";
    }
    if (O.CardList) {
        S += CRLF + R"(\par\par To see a list of )" + O.CardName + " cards installed, click \"Display " + O.CardName +
             " Cards Installed\" under the File menu.";
    }
    S += "}";
    return S;
}

double HelpScaleFactor(int ScreenWidth, int ScreenHeight) {
    // For 1280 by 720 both quotients are 1.6; for 1024 by 768 the width decides, with 1.28. The
    // divisors are doubles because 720 / 450 in integers would give 1.
    double F = std::min(ScreenHeight / 450.0, ScreenWidth / 800.0);
    return F < 1.0 ? 1.0 : F;
}

THelpForm* CreateHelpForm(TComponent* Owner, const String& Document, int ScreenWidth, int ScreenHeight) {
    auto* F = new THelpForm(Owner);
    F->SetName("HelpForm");
    F->SetCaption("Instructions for Settings Utility");
    F->SetFormStyle(fsStayOnTop);
    F->SetPosition(poMainFormCenter);

    F->HelpLabel = new TLabel(F);
    F->HelpLabel->SetName("HelpLabel");
    TFont LabelFont = F->HelpLabel->Font();
    LabelFont.Name = "Verdana";
    LabelFont.SetSize(12);
    LabelFont.Style = fsBold;
    F->HelpLabel->SetFont(LabelFont);
    F->HelpLabel->SetAlignment(taCenter);
    F->HelpLabel->SetCaption("How to use this program");
    F->HelpLabel->SetAlign(alTop);
    F->HelpLabel->SetParent(F);

    F->HelpRich = new TRichView(F);
    F->HelpRich->SetName("HelpRich");
    F->HelpRich->SetBounds(0, 24, 200, 72);
    F->HelpRich->SetScrollBars(ssVertical);
    F->HelpRich->SetWordWrap(true);
    F->HelpRich->SetColor(RGB(221, 221, 221));
    F->HelpRich->SetParent(F);
    F->HelpRich->LoadRtf(Document);

    TButton* B = F->StartButton = new TButton(F);
    B->SetName("StartButton");
    // Enter and Escape both press this button, so dismissing the dialog with either key also
    // starts the demonstration.
    B->SetDefault(true);
    B->SetCancel(true);
    // The top depends on the label's height, so the label's font and caption are set earlier.
    B->SetBounds(B->Left(), F->HelpLabel->Height() + F->HelpRich->Height() + 16, 272, 24);
    B->SetCaption("Start");
    B->SetParent(F);
    B->SetTabOrder(0);
    B->OnClick = [F](TObject* Sender) { F->StartButtonClick(Sender); };

    F->SetClientWidth(200);
    F->SetClientHeight(B->Top() + B->Height() + 8);
    // Anchors keep the margins of the moment, so they are set at the base size and before the
    // scaling below.
    F->HelpRich->SetAnchors(akLeft | akTop | akRight | akBottom);
    // Wider than the dialog at first: it overhangs both sides equally and stays centred.
    B->SetLeft((F->ClientWidth() - B->Width()) / 2);
    B->SetAnchors(akBottom);

    double Factor = HelpScaleFactor(ScreenWidth, ScreenHeight);
    F->SetClientWidth(int(RoundHalfEven(F->ClientWidth() * Factor)));
    F->SetClientHeight(int(RoundHalfEven(F->ClientHeight() * Factor)));
    return F;
}
