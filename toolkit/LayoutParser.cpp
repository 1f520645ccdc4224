/*
 * Turns the text of a layout into a tree of objects with their properties, and stops with an
 * ELayoutError naming the line at the first thing it cannot accept. TLayoutLexer cuts the text
 * into tokens, one at a time, and TLayoutReader descends through them recursively, deciding by a
 * single token of lookahead what comes next. Line breaks count as blanks to the lexer, but each
 * token records whether it came first on its line, and the reader uses that to end headers and
 * values. QuoteLayoutString goes the other way and writes a string in the form the lexer reads.
 */
#include "toolkit/LayoutParser.h"

#include <charconv>
#include <limits>
#include <unordered_map>

#include "toolkit/private/TextCodes.h"

namespace {

enum class TTokenKind { EndOfFile, Name, Integer, Float, String, Symbol };

// Kind tells which of Text, Integer and Float holds the token's value; the others keep their
// defaults.
struct TToken {
    TTokenKind Kind = TTokenKind::EndOfFile;
    String Text;  // Name as written, String decoded, Symbol its one character
    int64_t Integer = 0;
    double Float = 0;
    int Line = 1;
    // Only blanks and comments precede it on its line. Values and object headers end their
    // line, which is what turns a missing quote or comma into an error on the right line.
    bool StartsLine = false;
};

[[noreturn]] void Fail(int Line, const String& What) { FailLayoutLine(Line, What); }

bool IsNameStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsNameChar(char C) { return IsNameStart(C) || IsDigit(C); }

// Folds the ASCII letters alone, whatever the locale, and leaves other bytes as they are. That
// suffices for names, which the lexer builds from ASCII letters, digits, '_' and '.'.
char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }

String LowerAscii(std::string_view S) {
    String Out(S);
    for (char& C : Out) C = LowerAscii(C);
    return Out;
}

// Reads one token ahead; errors inside a token (a string, a number) are raised here because
// the token alone says what is wrong with it.
class TLayoutLexer {
public:
    explicit TLayoutLexer(std::string_view Text) : FText(Text) {
        if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;  // editors may add a byte order mark
    }

    // The reference is to FPeeked itself, which Next moves from and a later scan overwrites. A
    // caller must take what it needs from the token before it reads on.
    const TToken& Peek() {
        if (!FHasPeeked) {
            FPeeked = Scan();
            FHasPeeked = true;
        }
        return FPeeked;
    }

    TToken Next() {
        Peek();
        FHasPeeked = false;
        return std::move(FPeeked);
    }

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    // Past the end this gives a zero byte, which is no digit, letter, quote or sign, so the
    // scanners can look ahead without checking the length first.
    char At(size_t Pos) const { return Pos < FText.size() ? FText[Pos] : '\0'; }

    TToken Scan();
    void SkipBlanks(bool& CrossedLine);
    void ScanName(TToken& T);
    void ScanNumber(TToken& T);
    void ScanString(TToken& T);

    std::string_view FText;
    size_t FPos = 0;
    int FLine = 1;
    TToken FPeeked;
    bool FHasPeeked = false;
};

void TLayoutLexer::SkipBlanks(bool& CrossedLine) {
    while (!AtEnd()) {
        const char C = FText[FPos];
        if (C == '\n') {
            ++FLine;
            CrossedLine = true;
            ++FPos;
        } else if (C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v') {
            ++FPos;
        } else if (C == '/' && At(FPos + 1) == '/') {
            while (!AtEnd() && FText[FPos] != '\n') ++FPos;
        } else {
            return;
        }
    }
}

TToken TLayoutLexer::Scan() {
    bool CrossedLine = false;
    SkipBlanks(CrossedLine);
    TToken T;
    T.Line = FLine;
    T.StartsLine = CrossedLine;
    if (AtEnd()) {
        // A final line break does not open another line worth naming in a message.
        if (FLine > 1 && !FText.empty() && FText.back() == '\n') T.Line = FLine - 1;
        // FPos stays at the end, so asking for more tokens gives EndOfFile again.
        return T;
    }
    const char C = FText[FPos];
    const char After = At(FPos + 1);
    if (IsNameStart(C)) {
        // The order of these tests matters for '+': before a digit or '$' it is the sign of a
        // number, otherwise it falls through to the symbols and joins strings. A '-' that starts
        // no number is an error, as it is not among the symbols.
        ScanName(T);
    } else if (IsDigit(C) || C == '$' || ((C == '-' || C == '+') && (IsDigit(After) || After == '$'))) {
        ScanNumber(T);
    } else if (C == '\'' || C == '#') {
        ScanString(T);
    } else if (std::string_view(":=[](),+").find(C) != std::string_view::npos) {
        T.Kind = TTokenKind::Symbol;
        T.Text = String(1, C);
        ++FPos;
    } else if (C >= 0x20 && C < 0x7F) {
        Fail(FLine, String("expected a name, number, string or one of := [ ] ( ) , + but found '") + C + "'");
    } else {
        Fail(FLine, "expected text outside strings to be ASCII, but found byte $" + HexByte(uint8_t(C)));
    }
    return T;
}

void TLayoutLexer::ScanName(TToken& T) {
    const size_t Start = FPos;
    for (;;) {
        while (!AtEnd() && IsNameChar(FText[FPos])) ++FPos;
        // A point belongs to the name only when another name part follows: "Font.Name" is one
        // token, while "Font." ends before the point, which the next scan then refuses.
        if (At(FPos) != '.' || !IsNameStart(At(FPos + 1))) break;
        ++FPos;
    }
    T.Kind = TTokenKind::Name;
    T.Text = String(FText.substr(Start, FPos - Start));
}

void TLayoutLexer::ScanNumber(TToken& T) {
    const size_t Start = FPos;
    const bool Negative = FText[FPos] == '-';
    if (FText[FPos] == '-' || FText[FPos] == '+') ++FPos;
    const size_t MagnitudeStart = FPos;
    uint64_t Magnitude = 0;
    bool Overflow = false;
    bool IsFloat = false;
    if (FText[FPos] == '$') {
        ++FPos;
        const size_t DigitsStart = FPos;
        for (int D; (D = HexDigitValue(At(FPos))) >= 0; ++FPos) {
            // Checked before multiplying: if any of the top four bits is already in use, another
            // hexadecimal digit would push it out. Leading zeros therefore do no harm, however
            // many there are.
            Overflow = Overflow || Magnitude > (std::numeric_limits<uint64_t>::max() >> 4);
            Magnitude = Magnitude * 16 + uint64_t(D);
        }
        if (FPos == DigitsStart) Fail(FLine, "expected hexadecimal digits after '$'");
    } else {
        for (; IsDigit(At(FPos)); ++FPos) {
            const auto D = uint64_t(FText[FPos] - '0');
            // The same check for decimals, rearranged so that it cannot itself overflow: Magnitude
            // * 10 + D fits just when Magnitude is at most (max - D) / 10.
            Overflow = Overflow || Magnitude > (std::numeric_limits<uint64_t>::max() - D) / 10;
            Magnitude = Magnitude * 10 + D;
        }
        // A fraction needs a digit on both sides of the point, and an exponent is taken only after
        // a fraction. So "1.5e3" is a number, while "1e3" and "1." stop early and are refused
        // below as having something glued on.
        if (At(FPos) == '.' && IsDigit(At(FPos + 1))) {
            IsFloat = true;
            for (++FPos; IsDigit(At(FPos)); ++FPos) {}
            size_t Exponent = FPos + 1;
            if (At(Exponent) == '+' || At(Exponent) == '-') ++Exponent;
            if ((At(FPos) == 'e' || At(FPos) == 'E') && IsDigit(At(Exponent))) {
                for (FPos = Exponent; IsDigit(At(FPos)); ++FPos) {}
            }
        }
    }
    // Whatever is glued on (a letter, a second point, a lone exponent) makes it no number.
    if (IsNameChar(At(FPos)) || At(FPos) == '.') {
        while (IsNameChar(At(FPos)) || At(FPos) == '.') ++FPos;
        Fail(FLine, "expected a number, found '" + String(FText.substr(Start, FPos - Start)) + "'");
    }
    const String Written(FText.substr(Start, FPos - Start));
    if (IsFloat) {
        double Value = 0;
        // from_chars accepts no leading '+', so it starts after the sign, which is applied to the
        // result. Overflow is not looked at for a float, since its whole part may well exceed 64
        // bits.
        const auto [End, Error] = std::from_chars(FText.data() + MagnitudeStart, FText.data() + FPos, Value);
        if (Error != std::errc() || End != FText.data() + FPos)
            Fail(FLine, "expected a number within the range of a double, found '" + Written + "'");
        T.Kind = TTokenKind::Float;
        T.Float = Negative ? -Value : Value;
        return;
    }
    // The negative side reaches one further: 9223372036854775808 is accepted with a minus sign and
    // refused without. Hexadecimal numbers obey the same limit, so $FFFFFFFFFFFFFFFF is too large
    // and does not mean -1.
    const uint64_t Limit = uint64_t(std::numeric_limits<int64_t>::max()) + (Negative ? 1 : 0);
    if (Overflow || Magnitude > Limit) Fail(FLine, "expected an integer that fits in 64 bits, found '" + Written + "'");
    T.Kind = TTokenKind::Integer;
    // The subtraction is done unsigned, where it wraps by definition; negating the magnitude of
    // the lowest value as an int64_t would overflow. For -5 it gives 2^64 - 5, which converts to
    // -5.
    T.Integer = static_cast<int64_t>(Negative ? 0 - Magnitude : Magnitude);
}

// Quoted pieces and #codes written without space between them form one string.
void TLayoutLexer::ScanString(TToken& T) {
    // Each round of the loop takes one quoted piece or one code, so 'a'#10'b' becomes three
    // characters: a, a line feed and b.
    const int StartLine = FLine;
    String Out;
    for (;;) {
        if (At(FPos) == '\'') {
            for (++FPos;; ++FPos) {
                if (AtEnd() || FText[FPos] == '\n' || FText[FPos] == '\r')
                    Fail(StartLine, "unterminated string, expected a closing quote on the same line");
                if (FText[FPos] != '\'') {
                    Out += FText[FPos];
                } else if (At(FPos + 1) == '\'') {
                    // A doubled quote stands for one quote. This step moves to the second of the
                    // pair and the loop's own step moves past it, so 'it''s' reads as it's.
                    Out += '\'';
                    ++FPos;
                } else {
                    ++FPos;
                    break;
                }
            }
        } else if (At(FPos) == '#') {
            const size_t DigitsStart = ++FPos;
            uint32_t Code = 0;
            // Digits are no longer added once Code has passed $10FFFF, so it never exceeds
            // 11141119. A very long code therefore cannot wrap round to a valid one, and its
            // digits are still consumed for the message.
            for (; IsDigit(At(FPos)); ++FPos)
                if (Code <= 0x10FFFF) Code = Code * 10 + uint32_t(FText[FPos] - '0');
            if (FPos == DigitsStart) Fail(FLine, "expected a decimal character code after '#'");
            if (Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
                Fail(FLine, "expected a Unicode code point after '#', found #" +
                                String(FText.substr(DigitsStart, FPos - DigitsStart)));
            AppendUtf8(Out, Code);
        } else {
            break;
        }
    }
    T.Kind = TTokenKind::String;
    T.Text = std::move(Out);
}

class TLayoutReader {
public:
    explicit TLayoutReader(std::string_view Text) : FLexer(Text) {}
    TLayoutObject ReadRoot();

private:
    void ReadObject(TLayoutObject& Object, int Depth);
    TLayoutValue ReadValue(const String& Property, int Line);
    String ReadStringSum(const String& Property);
    void ReadSet(TLayoutValue& Value, const String& Property);
    void ReadList(TLayoutValue& Value, const String& Property);
    // The end of the file also ends a line, so the last 'end' needs no line break after it.
    bool EndsLine() { return FLexer.Peek().Kind == TTokenKind::EndOfFile || FLexer.Peek().StartsLine; }

    TLayoutLexer FLexer;
};

// Keyword must be given in lower case, as only the token's side is folded: "Object" and "OBJECT"
// both match "object".
bool IsWord(const TToken& T, std::string_view Keyword) {
    if (T.Kind != TTokenKind::Name || T.Text.size() != Keyword.size()) return false;
    for (size_t I = 0; I < Keyword.size(); ++I)
        if (LowerAscii(T.Text[I]) != Keyword[I]) return false;
    return true;
}

bool IsSymbol(const TToken& T, char C) { return T.Kind == TTokenKind::Symbol && T.Text[0] == C; }

// A name that does not open or close an object.
bool IsPlainName(const TToken& T) { return T.Kind == TTokenKind::Name && !IsWord(T, "object") && !IsWord(T, "end"); }

// Object and class names must be simple; property names are not held to this, so "Font.Size" can
// be set.
bool IsSimpleName(const TToken& T) { return IsPlainName(T) && T.Text.find('.') == String::npos; }

TLayoutObject TLayoutReader::ReadRoot() {
    if (!IsWord(FLexer.Peek(), "object")) Fail(FLexer.Peek().Line, "expected 'object' at the start of the layout");
    TLayoutObject Root;
    ReadObject(Root, 1);
    if (FLexer.Peek().Kind != TTokenKind::EndOfFile)
        Fail(FLexer.Peek().Line, "expected end of file after the 'end' of root object '" + Root.Name + "'");
    return Root;
}

// Expects the word 'object' as the next token, which the caller has only peeked at, and consumes
// everything up to and including the matching 'end'. Properties and child objects may be mixed in
// any order.
void TLayoutReader::ReadObject(TLayoutObject& Object, int Depth) {
    Object.Line = FLexer.Next().Line;
    const int Line = Object.Line;
    // Each level of nesting is a recursive call, so this limit also bounds the stack that a deeply
    // nested text can use. The root counts as level 1.
    if (Depth > LayoutMaxDepth)
        Fail(Line, "expected objects nested at most " + std::to_string(LayoutMaxDepth) + " levels deep");
    // The header stays on one line so that a broken header is reported where it is.
    if (EndsLine() || !IsSimpleName(FLexer.Peek())) Fail(Line, "expected an object name after 'object'");
    Object.Name = FLexer.Next().Text;
    if (EndsLine() || !IsSymbol(FLexer.Peek(), ':')) Fail(Line, "expected ':' after object name '" + Object.Name + "'");
    FLexer.Next();
    if (EndsLine() || !IsSimpleName(FLexer.Peek()))
        Fail(Line, "expected a class name after ':' in object '" + Object.Name + "'");
    Object.ClassName = FLexer.Next().Text;
    if (!EndsLine()) Fail(Line, "expected end of line after class name '" + Object.ClassName + "'");

    // Names are compared as Pascal compares them, so "left" repeats "Left".
    std::unordered_map<String, int> FirstLineOf;
    for (;;) {
        const TToken& T = FLexer.Peek();
        if (T.Kind == TTokenKind::EndOfFile)
            Fail(Line, "expected 'end' to close object '" + Object.Name + "' before the end of the file");
        if (IsWord(T, "end")) {
            const int EndLine = FLexer.Next().Line;
            if (!EndsLine()) Fail(EndLine, "expected end of line after 'end' of object '" + Object.Name + "'");
            return;
        }
        if (IsWord(T, "object")) {
            Object.Children.emplace_back();
            // The child is filled in place. The reference stays valid because Object.Children does
            // not grow again until this call has returned.
            ReadObject(Object.Children.back(), Depth + 1);
            continue;
        }
        if (T.Kind != TTokenKind::Name)
            Fail(T.Line, "expected a property name, 'object' or 'end' in object '" + Object.Name + "'");
        TLayoutProperty Property;
        Property.Line = T.Line;
        Property.Name = FLexer.Next().Text;
        if (EndsLine() || !IsSymbol(FLexer.Peek(), '='))
            Fail(Property.Line, "expected '=' after property name '" + Property.Name + "'");
        FLexer.Next();
        Property.Value = ReadValue(Property.Name, Property.Line);
        if (!EndsLine())
            Fail(FLexer.Peek().Line, "expected end of line after the value of property '" + Property.Name + "'");
        const auto [First, Added] = FirstLineOf.emplace(LowerAscii(Property.Name), Property.Line);
        if (!Added)
            Fail(Property.Line, "expected each property once in object '" + Object.Name + "', but '" + Property.Name +
                                    "' was already set on line " + std::to_string(First->second));
        Object.Properties.push_back(std::move(Property));
    }
}

// A value may start on the line after '=' (long strings do); a missing one is reported on
// the line of the '='.
TLayoutValue TLayoutReader::ReadValue(const String& Property, int Line) {
    const TToken& T = FLexer.Peek();
    TLayoutValue Value;
    // The line of the value's own first token, which can be later than that of the property name.
    Value.Line = T.Line;
    switch (T.Kind) {
        case TTokenKind::Integer:
            Value.Kind = TLayoutValueKind::Integer;
            Value.Integer = FLexer.Next().Integer;
            return Value;
        case TTokenKind::Float:
            Value.Kind = TLayoutValueKind::Float;
            Value.Float = FLexer.Next().Float;
            return Value;
        case TTokenKind::String:
            Value.Kind = TLayoutValueKind::String;
            Value.Text = ReadStringSum(Property);
            return Value;
        case TTokenKind::Name:
            // Tested before plain names, so the bare word 'resource' cannot serve as an identifier
            // value: a string must follow it.
            if (IsWord(T, "resource")) {
                const int ResourceLine = FLexer.Next().Line;
                if (FLexer.Peek().Kind != TTokenKind::String)
                    Fail(ResourceLine,
                         "expected a resource name string after 'resource' for property '" + Property + "'");
                Value.Kind = TLayoutValueKind::Resource;
                Value.Text = ReadStringSum(Property);
                return Value;
            }
            // The words 'object' and 'end' are never values. Meeting one here means that the value
            // was left out, and leads to the error at the bottom.
            if (!IsPlainName(T)) break;
            Value.Kind = TLayoutValueKind::Identifier;
            Value.Text = FLexer.Next().Text;
            return Value;
        case TTokenKind::Symbol:
            if (IsSymbol(T, '[')) {
                ReadSet(Value, Property);
                return Value;
            }
            if (IsSymbol(T, '(')) {
                ReadList(Value, Property);
                return Value;
            }
            break;
        case TTokenKind::EndOfFile: break;
    }
    Fail(Line, "expected a value after '=' for property '" + Property + "'");
}

// Expects a string as the next token. Line breaks around '+' are not checked, so a long text can
// be split over several lines: 'ab' + 'cd' gives abcd wherever the breaks fall.
String TLayoutReader::ReadStringSum(const String& Property) {
    String Text = FLexer.Next().Text;
    while (IsSymbol(FLexer.Peek(), '+')) {
        const int PlusLine = FLexer.Next().Line;
        if (FLexer.Peek().Kind != TTokenKind::String)
            Fail(PlusLine, "expected a string after '+' in the value of property '" + Property + "'");
        Text += FLexer.Next().Text;
    }
    return Text;
}

void TLayoutReader::ReadSet(TLayoutValue& Value, const String& Property) {
    Value.Kind = TLayoutValueKind::Set;
    FLexer.Next();
    if (IsSymbol(FLexer.Peek(), ']')) {
        FLexer.Next();
        return;
    }
    for (;;) {
        // This runs again after each comma, so [a,] is refused; the empty set has already returned
        // above. Items keep their order and spelling, and repeated ones are kept.
        if (!IsPlainName(FLexer.Peek()))
            Fail(FLexer.Peek().Line, "expected an identifier in the set value of property '" + Property + "'");
        Value.Items.push_back(FLexer.Next().Text);
        const TToken Separator = FLexer.Next();
        if (IsSymbol(Separator, ']')) return;
        if (!IsSymbol(Separator, ','))
            Fail(Separator.Line, "expected ',' or ']' in the set value of property '" + Property + "'");
    }
}

void TLayoutReader::ReadList(TLayoutValue& Value, const String& Property) {
    Value.Kind = TLayoutValueKind::StringList;
    FLexer.Next();
    for (;;) {
        const TToken& T = FLexer.Peek();
        if (IsSymbol(T, ')')) {
            FLexer.Next();
            return;
        }
        if (T.Kind != TTokenKind::String)
            Fail(T.Line, "expected a string or ')' in the list value of property '" + Property + "'");
        // Items have no separator but the space between them: 'a' 'b' makes two items, while 'a' +
        // 'b' makes one.
        Value.Items.push_back(ReadStringSum(Property));
    }
}

}  // namespace

// Text is viewed, not copied, while parsing runs. The tree holds strings of its own, so the caller
// may let go of the text afterwards.
TLayoutObject ParseLayout(std::string_view Text) { return TLayoutReader(Text).ReadRoot(); }

void FailLayoutLine(int Line, const String& What) { throw ELayoutError("line " + std::to_string(Line) + ": " + What); }

// Control characters go outside the quotes as #codes, because a quoted piece may not contain a
// line break. Bytes from $80 up stay inside as they are, which keeps UTF-8 sequences whole.
String QuoteLayoutString(const String& Value) {
    String Out;
    bool InQuotes = false;
    for (const char C : Value) {
        const auto Byte = static_cast<unsigned char>(C);
        const bool Control = Byte < 0x20 || Byte == 0x7F;
        // Equal values mean that the character is on the wrong side of the quotes, so one is
        // written to switch. For a, line feed, b this opens before a, closes before #10 and opens
        // again before b, giving 'a'#10'b'.
        if (Control == InQuotes) {
            Out += '\'';
            InQuotes = !InQuotes;
        }
        if (Control) {
            Out += '#' + std::to_string(Byte);
        } else {
            Out += C;
            if (C == '\'') Out += '\'';
        }
    }
    if (InQuotes) Out += '\'';
    // An empty value never opened a quote. It still has to be written as a pair of them, or there
    // would be no token to read back.
    return Out.empty() ? "''" : Out;
}
