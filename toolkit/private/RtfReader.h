#pragma once
// A reader of Rich Text Format into a small document model: paragraphs of runs, each run
// with its text and character format. Enough of the format for documents that a program
// writes itself (bold, size, colour, font, paragraphs, line breaks, typographic symbols);
// everything else is skipped. Any input is accepted: what cannot be understood is dropped,
// and the rest is kept.

#include <string_view>
#include <vector>

#include "toolkit/Types.h"

enum TRtfAlignment { raLeft, raCenter, raRight, raJustify };

struct TRtfRun {
    String Text;  // UTF-8; "\n" is a line break inside the paragraph, "\t" a tab
    bool Bold = false;
    int FontSize = 24;            // in half-points, as the format counts them
    TColor Color = clWindowText;  // clWindowText where the document names no colour
    String FontName;              // empty where the document names no font
    bool SameFormat(const TRtfRun& Other) const {
        return Bold == Other.Bold && FontSize == Other.FontSize && Color == Other.Color && FontName == Other.FontName;
    }
};

struct TRtfParagraph {
    std::vector<TRtfRun> Runs;
    TRtfAlignment Alignment = raLeft;
    String Text() const;
};

struct TRtfDocument {
    std::vector<TRtfParagraph> Paragraphs;  // at least one
    // The paragraphs' text joined with "\n".
    String PlainText() const;
};

// Groups nested deeper than this are read as if they were not groups at all.
constexpr int RtfMaxDepth = 256;

TRtfDocument ReadRtf(std::string_view Text);
