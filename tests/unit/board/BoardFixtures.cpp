/*
 * Builds the scene for the board tests and waits for its paints: a white form of known outer size,
 * a counting board holding the photograph, and two waits that watch the board's Paints counter.
 */
#include "tests/unit/board/BoardFixtures.h"

#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/Resources.h"

std::vector<uint8_t> PhotoBytes() {
    auto Data = FindResource("board.jpg");
    return {Data.begin(), Data.end()};
}

std::unique_ptr<TForm> ShownForm(int Width, int Height) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetColor(clWhite);
    Form->Show();
    EXPECT_TRUE(WaitUntil([&] { return Form->PaintedOnce(); })) << "a shown form is painted";
    // Once shown, the frame is known, so the outer size can be set exactly.
    Form->SetBounds(40, 40, Width, Height);
    EXPECT_TRUE(WaitUntil([&] { return Form->Width() == Width && Form->Height() == Height; }))
        << "the form takes an outer size of " << Width << " x " << Height;
    return Form;
}

TCountingBoard* NewBoard(TWinControl* Parent, int Left, int Top) {
    auto* Board = new TCountingBoard(Parent);
    Board->SetParent(Parent);
    Board->Picture()->LoadFromBytes(PhotoBytes());
    // Width and Height are read after the photograph is loaded, so only the position is changed
    // here.
    Board->SetBounds(Left, Top, Board->Width(), Board->Height());
    return Board;
}

bool WaitForPaint(TCountingBoard* Board, int Before) {
    return WaitUntil([&] { return Board->Paints > Before; });
}

void Settle(TCountingBoard* Board) {
    // One round without a new paint counts as rest; twenty rounds that all paint fail the test
    // instead of looping for ever.
    for (int Round = 0; Round < 20; ++Round) {
        int Before = Board->Paints;
        ProcessEvents();
        if (Board->Paints == Before) return;
    }
    ADD_FAILURE() << "the board image keeps painting by itself";
}
