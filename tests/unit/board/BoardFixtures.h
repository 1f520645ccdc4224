#pragma once
// What the board image tests share: a board that counts its paints, on a shown form.

#include <memory>
#include <vector>

#include "setupctrls/BoardImage.h"
#include "toolkit/Forms.h"
#include "tests/unit/common/TestSupport.h"

class TCountingBoard : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    void Paint(TCanvas& Canvas) override {
        ++Paints;
        TBoardImage::Paint(Canvas);
    }
    int Paints = 0;
};

std::vector<uint8_t> PhotoBytes();

// A white form shown at 40, 40 whose outer size is Width x Height.
std::unique_ptr<TForm> ShownForm(int Width, int Height);

// A board image on Parent at Left, Top, not painted yet.
TCountingBoard* NewBoard(TWinControl* Parent, int Left, int Top);

// Handles events until the board has painted at least once more than Before.
bool WaitForPaint(TCountingBoard* Board, int Before);

// Handles events until no more paints come (the first paint moves the board, which paints again).
void Settle(TCountingBoard* Board);
