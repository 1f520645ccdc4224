/*
 * Turns Rich Text Format into paragraphs made of uniformly formatted runs, in one forward pass
 * that steps over what it can't read. Parse sends braces to OpenGroup and CloseGroup, which save
 * and restore FState, and backslashes to ReadControl, which works out a control word, a symbol or
 * a hex byte. Characters end up in Char, where the current destination decides whether they become
 * text, part of a font name, the end of a colour entry or nothing. Fonts and colours are looked up
 * as each character is stored, so their tables have to come before the text that uses them.
 */
#include "toolkit/private/RtfReader.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "toolkit/private/TextCodes.h"

String TRtfParagraph::Text() const {
    String S;
    for (const TRtfRun& R : Runs) S += R.Text;
    return S;
}

String TRtfDocument::PlainText() const {
    String S;
    for (size_t I = 0; I < Paragraphs.size(); ++I) {
        if (I) S += '\n';
        S += Paragraphs[I].Text();
    }
    return S;
}

namespace {

constexpr uint32_t ReplacementChar = 0xFFFD;

// Code page 1252 differs from Latin-1 only in 0x80 to 0x9F; five of those are unassigned.
constexpr uint16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Byte 0x93 reads entry 0x13 of the table and gives 0x201C, a left double quote; bytes outside
// 0x80 to 0x9F are their own code point.
uint32_t FromCp1252(uint8_t Byte) { return Byte >= 0x80 && Byte < 0xA0 ? Cp1252High[Byte - 0x80] : Byte; }

bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

// Destinations whose text is never shown.
bool IsSkippedDestination(std::string_view Word) {
    // Compared as whole words, case included. "fldinst" hides a field's instruction, while
    // "fldrslt" is absent, so the field's result still shows; "pict" keeps a picture's hex digits
    // out of the text.
    static constexpr std::string_view Names[] = {
        "author",
        "bkmkend",
        "bkmkstart",
        "buptim",
        "colorschememapping",
        "comment",
        "company",
        "creatim",
        "datastore",
        "doccomm",
        "filetbl",
        "fldinst",
        "footer",
        "footerf",
        "footerl",
        "footerr",
        "footnote",
        "generator",
        "header",
        "headerf",
        "headerl",
        "headerr",
        "info",
        "keywords",
        "latentstyles",
        "listoverridetable",
        "listtable",
        "nonshppict",
        "object",
        "operator",
        "pict",
        "pn",
        "printim",
        "revtbl",
        "revtim",
        "rsidtbl",
        "stylesheet",
        "subject",
        "tc",
        "themedata",
        "title",
        "txe",
        "xe",
        "xmlnstbl",
    };
    return std::find(std::begin(Names), std::end(Names), Word) != std::end(Names);
}

// Where characters go at present. Skip lasts until its group closes, because ControlWord does
// nothing while it is set.
enum class TDestination { Text, FontTable, ColorTable, Skip };

// Everything a group restores when it closes.
struct TState {
    TDestination Destination = TDestination::Text;
    bool Bold = false;
    // In half-points, so 12 points; \plain and an \fs without a usable number return to the same
    // value.
    int FontSize = 24;
    int ColorIndex = -1;  // none: the default text colour
    int Font = -1;        // none: the document's default font
    int UnicodeSkip = 1;  // bytes of fallback text after each \uN
    TRtfAlignment Alignment = raLeft;
};

class TRtfParser {
public:
    explicit TRtfParser(std::string_view Text) : FIn(Text) {}
    TRtfDocument Parse();

private:
    void OpenGroup();
    void CloseGroup();
    void ReadControl();
    void ControlWord(std::string_view Word, bool HasParam, int Param);
    void ControlSymbol(char C);
    void TextByte(uint8_t Byte);
    void Char(uint32_t C);
    void Unicode(int Param);
    void FlushSurrogate();
    void EndParagraph();
    void CommitFont();
    // Fallback bytes after \uN are consumed one item at a time; a brace ends them.
    bool ConsumeSkipped() {
        if (FSkip <= 0) return false;
        --FSkip;
        return true;
    }

    std::string_view FIn;
    size_t FPos = 0;
    TState FState;
    // The states of the enclosing groups, outermost first; its size is the nesting depth.
    std::vector<TState> FStack;
    // Groups open beyond RtfMaxDepth, which have no entry on the stack.
    int FExcessDepth = 0;
    bool FRootClosed = false;
    int FSkip = 0;
    // The first half of a surrogate pair waiting for its second; 0 when there is none.
    uint32_t FHighSurrogate = 0;

    // At -1 the lookup finds no font, since CommitFont stores only numbers from 0 up.
    int FDefaultFont = -1;
    std::map<int, String> FFonts;
    int FFontNumber = -1;
    String FFontName;
    // Indexed by the number in \cf; each semicolon in the colour table adds one entry.
    std::vector<TColor> FColors;
    int FRed = 0, FGreen = 0, FBlue = 0;
    // Whether the current entry named a component, which tells an explicit black from an empty
    // entry.
    bool FColorGiven = false;

    TRtfDocument FDoc;
    TRtfParagraph FParagraph;
};

TRtfDocument TRtfParser::Parse() {
    while (FPos < FIn.size() && !FRootClosed) {
        char C = FIn[FPos];
        if (C == '{') {
            ++FPos;
            FSkip = 0;
            OpenGroup();
        } else if (C == '}') {
            ++FPos;
            FSkip = 0;
            CloseGroup();
        } else if (C == '\\') {
            ReadControl();
        } else {
            ++FPos;
            // Line ends in the source only format the file.
            if (C == '\r' || C == '\n') continue;
            if (ConsumeSkipped()) continue;
            TextByte(uint8_t(C));
        }
    }
    FlushSurrogate();
    // Text after the last \par still makes a paragraph, and input without text gives one empty
    // paragraph. A \par at the very end adds no blank one.
    if (!FParagraph.Runs.empty() || FDoc.Paragraphs.empty()) EndParagraph();
    // A member is not moved out implicitly; the move saves copying the document and leaves the
    // parser fit for this one use.
    return std::move(FDoc);
}

void TRtfParser::OpenGroup() {
    // Groups that are too deep are only counted, so that each closing brace still pairs with its
    // own opening one and the stack stays bounded.
    if (FExcessDepth > 0 || int(FStack.size()) >= RtfMaxDepth) {
        ++FExcessDepth;
        return;
    }
    FStack.push_back(FState);
}

void TRtfParser::CloseGroup() {
    if (FExcessDepth > 0) {
        --FExcessDepth;
        return;
    }
    // A waiting half pair belongs to the closing group, so it is written while that group's
    // destination and format still hold.
    FlushSurrogate();
    if (FStack.empty()) return;  // a brace that closes nothing
    // Stores a last font name that has no semicolon. This has to precede the restore, which may
    // change the destination.
    if (FState.Destination == TDestination::FontTable) CommitFont();
    FState = FStack.back();
    FStack.pop_back();
    // What follows the document's closing brace is not part of it.
    if (FStack.empty()) FRootClosed = true;
}

// Starts with FPos on the backslash and leaves it after the whole control. For "\fs28 x" the word
// is "fs", the parameter 28, the space is swallowed and FPos stands on the x.
void TRtfParser::ReadControl() {
    ++FPos;  // the backslash
    if (FPos >= FIn.size()) return;
    char C = FIn[FPos];
    if (IsLetter(C)) {
        size_t Start = FPos;
        while (FPos < FIn.size() && IsLetter(FIn[FPos])) ++FPos;
        // Only the first 32 letters are compared, but FPos has already passed all of them, so the
        // rest doesn't leak into the text.
        std::string_view Word = FIn.substr(Start, std::min<size_t>(FPos - Start, 32));
        bool Negative = false, HasParam = false;
        // A minus sign counts only before a digit: in "\b-x" the dash stays in the input and is
        // read as text.
        if (FPos + 1 < FIn.size() && FIn[FPos] == '-' && IsDigit(FIn[FPos + 1])) {
            Negative = true;
            ++FPos;
        }
        int64_t Value = 0;
        while (FPos < FIn.size() && IsDigit(FIn[FPos])) {
            HasParam = true;
            // Capped at each digit, so a long row of digits overflows neither the 64-bit value nor
            // the int it becomes, negated or not.
            Value = std::min<int64_t>(Value * 10 + (FIn[FPos] - '0'), 1000000000);
            ++FPos;
        }
        // One space delimits the word and belongs to it.
        if (FPos < FIn.size() && FIn[FPos] == ' ') ++FPos;
        int Param = int(Negative ? -Value : Value);
        // Handled here because the raw bytes may contain braces and backslashes that must not be
        // parsed. The length is cut to what is left of the input.
        if (Word == "bin") {
            // Binary data is never text, whatever the destination.
            if (HasParam && Param > 0) FPos += std::min<size_t>(size_t(Param), FIn.size() - FPos);
            return;
        }
        // A control word with its parameter and its space counts as one fallback item.
        if (ConsumeSkipped()) return;
        ControlWord(Word, HasParam, Param);
    } else if (C == '\'') {
        ++FPos;
        int Hi = FPos < FIn.size() ? HexDigitValue(FIn[FPos]) : -1;
        int Lo = FPos + 1 < FIn.size() ? HexDigitValue(FIn[FPos + 1]) : -1;
        if (Hi < 0 || Lo < 0) return;  // not an escape: drop the marker, keep what follows
        FPos += 2;
        if (ConsumeSkipped()) return;
        // "\'93" gives 9 * 16 + 3 = 147, byte 0x93, which TextByte then maps through the code
        // page.
        TextByte(uint8_t(Hi * 16 + Lo));
    } else {
        ++FPos;
        if (ConsumeSkipped()) return;
        ControlSymbol(C);
    }
}

void TRtfParser::ControlSymbol(char C) {
    switch (C) {
        case '\\':
        case '{':
        case '}': Char(uint8_t(C)); break;
        case '~': Char(0x00A0); break;
        case '_': Char(0x2011); break;
        // Marks a destination that readers may ignore. The whole group is dropped, even when its
        // word is one ControlWord knows.
        case '*': FState.Destination = TDestination::Skip; break;
        case '\r':
        case '\n':
            // A backslash before a line end means \par. With CR LF only the CR is taken here;
            // Parse drops the LF.
            if (FState.Destination == TDestination::Text) EndParagraph();
            break;
        default: break;  // optional hyphens, index marks and the like show nothing
    }
}

// The order of the tests matters: destinations come first, then the words of the two tables, then
// formatting. So \f within the font table numbers an entry, while in the text it selects a font.
void TRtfParser::ControlWord(std::string_view W, bool HasParam, int Param) {
    TDestination D = FState.Destination;
    if (D == TDestination::Skip) return;
    if (W == "fonttbl") {
        FState.Destination = TDestination::FontTable;
        FFontNumber = -1;
        FFontName.clear();
        return;
    }
    if (W == "colortbl") {
        FState.Destination = TDestination::ColorTable;
        FColorGiven = false;
        FRed = FGreen = FBlue = 0;
        return;
    }
    if (IsSkippedDestination(W)) {
        FState.Destination = TDestination::Skip;
        return;
    }
    if (W == "u") {
        if (HasParam) Unicode(Param);
        return;
    }
    if (W == "uc") {
        FState.UnicodeSkip = HasParam ? std::clamp(Param, 0, 1000) : 1;
        return;
    }
    if (D == TDestination::FontTable) {
        if (W == "f" && HasParam) {
            // A new number ends the name before it, even one without a semicolon; otherwise both
            // names would run together under the new number.
            CommitFont();
            FFontNumber = Param;
        }
        return;
    }
    if (D == TDestination::ColorTable) {
        int* Component = W == "red" ? &FRed : W == "green" ? &FGreen : W == "blue" ? &FBlue : nullptr;
        if (Component) {
            *Component = std::clamp(HasParam ? Param : 0, 0, 255);
            FColorGiven = true;
        }
        return;
    }
    if (W == "par") EndParagraph();
    else if (W == "line") Char('\n');
    else if (W == "tab") Char('\t');
    else if (W == "emdash") Char(0x2014);
    else if (W == "endash") Char(0x2013);
    else if (W == "emspace") Char(0x2003);
    else if (W == "enspace") Char(0x2002);
    else if (W == "bullet") Char(0x2022);
    else if (W == "lquote") Char(0x2018);
    else if (W == "rquote") Char(0x2019);
    else if (W == "ldblquote") Char(0x201C);
    else if (W == "rdblquote") Char(0x201D);
    else if (W == "b") FState.Bold = !HasParam || Param != 0;
    else if (W == "fs") FState.FontSize = HasParam && Param > 0 ? std::clamp(Param, 2, 1000) : 24;
    else if (W == "cf") FState.ColorIndex = HasParam ? Param : 0;
    else if (W == "f") FState.Font = HasParam ? Param : -1;
    else if (W == "deff") FDefaultFont = HasParam ? Param : -1;
    else if (W == "plain") {
        FState.Bold = false;
        FState.FontSize = 24;
        FState.ColorIndex = -1;
        FState.Font = -1;
    } else if (W == "pard") FState.Alignment = raLeft;
    else if (W == "ql") FState.Alignment = raLeft;
    else if (W == "qc") FState.Alignment = raCenter;
    else if (W == "qr") FState.Alignment = raRight;
    else if (W == "qj") FState.Alignment = raJustify;
    // Every other word changes something this model does not keep.
}

void TRtfParser::TextByte(uint8_t Byte) {
    if (Byte == '\t') return Char('\t');
    // Other control characters have no visible form and are dropped.
    if (Byte < 0x20 || Byte == 0x7F) return;
    // Text outside 7 bits is in the document's code page.
    Char(FromCp1252(Byte));
}

void TRtfParser::Unicode(int Param) {
    uint32_t C = Param < 0 ? uint32_t(Param + 65536) : uint32_t(Param);
    if (Param < -32768 || C > 0xFFFF) C = ReplacementChar;
    if (C >= 0xD800 && C <= 0xDBFF) {
        FlushSurrogate();
        // Held back until the next character. Fallback items between the two halves are dropped
        // before they reach Char, so they don't split the pair.
        FHighSurrogate = C;
    } else if (C >= 0xDC00 && C <= 0xDFFF && FHighSurrogate) {
        uint32_t Full = 0x10000 + ((FHighSurrogate - 0xD800) << 10) + (C - 0xDC00);
        // Cleared before the call, or Char would first write a replacement character for the half
        // just used.
        FHighSurrogate = 0;
        Char(Full);
    } else {
        Char(C);
    }
    FSkip = FState.UnicodeSkip;
}

void TRtfParser::FlushSurrogate() {
    if (!FHighSurrogate) return;
    // Cleared first: Char calls this method while a half is waiting, and the two would call each
    // other without end.
    FHighSurrogate = 0;
    Char(ReplacementChar);
}

void TRtfParser::Char(uint32_t C) {
    if (FHighSurrogate) FlushSurrogate();
    switch (FState.Destination) {
        case TDestination::Skip: return;
        case TDestination::FontTable:
            if (C == ';') CommitFont();
            else AppendUtf8(FFontName, C);
            return;
        case TDestination::ColorTable:
            if (C == ';') {
                // In "{\colortbl;\red255\green0\blue0;}" the first semicolon closes an empty
                // entry, so index 0 is the window text colour and index 1 is RGB(255, 0, 0).
                FColors.push_back(FColorGiven ? RGB(FRed, FGreen, FBlue) : clWindowText);
                FColorGiven = false;
                FRed = FGreen = FBlue = 0;
            }
            return;
        case TDestination::Text: break;
    }
    TRtfRun Format;
    Format.Bold = FState.Bold;
    Format.FontSize = FState.FontSize;
    // An index outside the table leaves the colour that a new run starts with.
    if (FState.ColorIndex >= 0 && size_t(FState.ColorIndex) < FColors.size()) Format.Color = FColors[FState.ColorIndex];
    int Font = FState.Font >= 0 ? FState.Font : FDefaultFont;
    if (auto It = FFonts.find(Font); It != FFonts.end()) Format.FontName = It->second;
    // Recorded with each character for a last paragraph without \par: the closing root brace
    // restores the outer alignment before that paragraph is ended.
    FParagraph.Alignment = FState.Alignment;
    // A character joins the last run while the format is equal, so controls that change nothing in
    // effect don't split the text.
    if (FParagraph.Runs.empty() || !FParagraph.Runs.back().SameFormat(Format))
        FParagraph.Runs.push_back(std::move(Format));
    AppendUtf8(FParagraph.Runs.back().Text, C);
}

void TRtfParser::EndParagraph() {
    FlushSurrogate();
    // A paragraph takes the alignment in force at its end; the last one, ended by the end
    // of the input, keeps the one of its text.
    if (!FRootClosed) FParagraph.Alignment = FState.Alignment;
    FDoc.Paragraphs.push_back(std::move(FParagraph));
    // A moved-from paragraph has unspecified content, so a new one is assigned.
    FParagraph = TRtfParagraph{};
}

void TRtfParser::CommitFont() {
    // A name runs up to its semicolon; the space after the last control word is not part of it.
    size_t First = FFontName.find_first_not_of(' ');
    String Name = First == String::npos ? String() : FFontName.substr(First);
    while (!Name.empty() && Name.back() == ' ') Name.pop_back();
    // A number given twice keeps its later name; a name without a number, or a blank one, is
    // dropped.
    if (FFontNumber >= 0 && !Name.empty()) FFonts[FFontNumber] = Name;
    FFontName.clear();
}

}  // namespace

TRtfDocument ReadRtf(std::string_view Text) { return TRtfParser(Text).Parse(); }
