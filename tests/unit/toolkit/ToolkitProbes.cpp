/*
 * Provides the control and the on-screen form that the toolkit tests share. A probe appends its
 * pointer and click entries to a log that belongs to the test, and Entries picks entries out of
 * such a log by their ending.
 */
#include "tests/unit/toolkit/ToolkitProbes.h"

#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"

TProbe::TProbe(TComponent* AOwner, const char* AName, TColor AFill, std::vector<String>* ALog)
    : TGraphicControl(AOwner), Fill(AFill), Log(ALog) {
    SetName(AName);
    OnClick = [this](TObject*) {
        if (Log) Log->push_back(Name() + " click");
    };
}

void TProbe::Paint(TCanvas& Canvas) {
    Canvas.Brush.Color = Fill;
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(ClientRect());
}

void TProbe::WndProc(TMessage& Message) {
    // Logged before the base class handles the message, so this entry precedes whatever that
    // handling logs.
    if (Log && Message.Msg == CM_MOUSEENTER) Log->push_back(Name() + " enter");
    if (Log && Message.Msg == CM_MOUSELEAVE) Log->push_back(Name() + " leave");
    TGraphicControl::WndProc(Message);
}

std::unique_ptr<TForm> ShownForm(int ClientWidth, int ClientHeight, TColor Color) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetColor(Color);
    Form->SetBounds(40, 40, 100, 100);
    Form->SetClientSize(ClientWidth, ClientHeight);
    Form->Show();
    EXPECT_TRUE(WaitUntil([&] { return Form->PaintedOnce(); })) << "a shown form is painted";
    return Form;
}

// The length test must come first, because the unsigned subtraction would wrap round for an entry
// shorter than Suffix.
std::vector<String> Entries(const std::vector<String>& Log, const String& Suffix) {
    std::vector<String> Result;
    for (const String& E : Log)
        if (E.size() >= Suffix.size() && E.compare(E.size() - Suffix.size(), Suffix.size(), Suffix) == 0)
            Result.push_back(E);
    return Result;
}
