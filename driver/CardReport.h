#pragma once

// What the loader and the driver library say about the cards, in words: where the library
// was looked for, what became of it, and each card it reports. "Why is my card not found?"
// is the question it answers, on the command line and in a utility's windows alike.
// Plain text only, each piece printable and on one line.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

enum TDriverState {
    dsNotFound,     // no file of the library's name where the loader looked
    dsNotLoadable,  // a file is there, but the loader refused it
    dsIncomplete,   // loaded, but some entry points are missing
    dsBound,        // loaded with every entry point
};

struct TDriverReport {
    TDriverState State = dsNotFound;
    // The folders the loader searches for the library, in its order ("." for the working
    // folder, which an empty element of LD_LIBRARY_PATH names).
    std::vector<std::string> Searched;
    // The library loaded, or the file found that would not load.
    std::string Path;
    // The loader's own reason, when it did not load the library.
    std::string LoaderError;
    std::vector<std::string> MissingEntries;
    // Whether GetNumCards could be asked, and its answer.
    bool Counted = false;
    int32_t CardCount = 0;
};

// Binds the library (BindDriverLibrary) and looks at what came of it.
TDriverReport ExamineDriverLibrary();

// Cards are numbered from 1 wherever a person reads them; the driver's indices (Card here)
// stay 0-based.

// One line describing a card, as the card list shows it, or "" when the driver cannot say.
std::string CardDescription(int32_t Card);

// The card's serial number, or 0 when the driver cannot say.
uint32_t CardSerial(int32_t Card);

// Exit statuses of ListCards.
inline constexpr int ListCardsFound = 0;     // at least one card
inline constexpr int ListCardsNone = 3;      // the driver is there and reports no card
inline constexpr int ListCardsNoDriver = 4;  // the library is missing, not loadable or incomplete

// Writes the report, one fact a line ("name: value"), then the cards; returns the status.
int ListCards(std::ostream& Out);

// The text of a box that tells why card number Card (from 0) is not there: the driver
// (missing, unloadable or lacking GetNumCards, and where it was looked for) or the card.
std::string MissingCardText(const std::string& CardName, int32_t Card);
