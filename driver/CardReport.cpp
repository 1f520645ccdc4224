/*
 * Finds out whether the driver library can be loaded and which cards it reports, then puts the
 * result into words. ExamineDriverLibrary does the work: it asks the loader for its search
 * folders, binds the library, and sorts the outcome into one of four states. ListCards prints that
 * report with a line for each card, and MissingCardText turns it into one message. The card
 * queries go through entry variables shared by the whole process, which stay null until a binding
 * fills them, so bind before calling CardDescription or CardSerial.
 */
#include "driver/CardReport.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string_view>

#include "driver/LLHWLINK.h"

namespace {

// Paths, the loader's messages and the driver's card names may hold any byte; a control
// byte would break the one line a fact stands on.
std::string Printable(std::string_view Text) {
    std::string Out;
    for (const char C : Text) {
        // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative,
        // fall below 0x20 and be escaped.
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte >= 0x20 && Byte != 0x7F) {
            Out += C;
            continue;
        }
        // Room for the backslash, the x, two hex digits and the terminator: a line feed becomes
        // \x0A.
        char Escape[5];
        std::snprintf(Escape, sizeof Escape, "\\x%02X", unsigned(Byte));
        Out += Escape;
    }
    return Out;
}

// The loader's own list of the folders that a library opened by this program is looked
// for in, in its order: what it will do, rather than our guess at it. (Its flags, which
// would tell where each folder comes from, are not filled in.)
std::vector<std::string> SearchFolders() {
    std::vector<std::string> Folders;
    void* Program = dlopen(nullptr, RTLD_NOW);
    if (!Program) return Folders;
    Dl_serinfo Size{};
    if (dlinfo(Program, RTLD_DI_SERINFOSIZE, &Size) == 0 && Size.dls_size >= sizeof(Dl_serinfo)) {
        // The folder array and its strings extend past the struct, so the block must have the size
        // that the loader reported.
        std::unique_ptr<Dl_serinfo, decltype(&std::free)> Info(static_cast<Dl_serinfo*>(std::malloc(Size.dls_size)),
                                                               &std::free);
        // The new block needs its own size and count filled in before RTLD_DI_SERINFO may write
        // the folders into it.
        if (Info && dlinfo(Program, RTLD_DI_SERINFOSIZE, Info.get()) == 0 &&
            dlinfo(Program, RTLD_DI_SERINFO, Info.get()) == 0) {
            for (unsigned Index = 0; Index < Info->dls_cnt; ++Index) {
                std::string Name = Info->dls_serpath[Index].dls_name ? Info->dls_serpath[Index].dls_name : "";
                while (Name.size() > 1 && Name.back() == '/') Name.pop_back();
                // An empty element of LD_LIBRARY_PATH: the working folder.
                if (Name.empty()) Name = ".";
                Folders.push_back(Name);
            }
        }
    }
    // The names were copied out above, so nothing refers to the handle any more; dlerror then
    // drops any pending message, lest a later reader take it for its own.
    dlclose(Program);
    dlerror();
    return Folders;
}

// stat follows links, so a dangling link counts as absent, and so does a folder that bears the
// library's name.
bool FileThere(const std::string& Path) {
    struct stat Status {};
    return stat(Path.c_str(), &Status) == 0 && !S_ISDIR(Status.st_mode);
}

// The file that the loader took for the library, when it is loaded.
std::string LoadedPath() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking never
    // loads it. The dlclose below gives back just this extra reference.
    void* Library = dlopen(DriverLibraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!Library) {
        dlerror();
        return "";
    }
    std::string Path;
    link_map* Map = nullptr;
    if (dlinfo(Library, RTLD_DI_LINKMAP, &Map) == 0 && Map && Map->l_name) Path = Map->l_name;
    dlclose(Library);
    dlerror();
    return Path;
}

// One item stands alone, two give "a and b", three give "a, b and c"; an empty list gives an empty
// text.
std::string Joined(const std::vector<std::string>& Items) {
    std::string Text;
    for (std::size_t Index = 0; Index < Items.size(); ++Index)
        Text += (Index == 0 ? "" : Index + 1 == Items.size() ? " and " : ", ") + Items[Index];
    return Text;
}

}  // namespace

TDriverReport ExamineDriverLibrary() {
    TDriverReport Report;
    const std::vector<std::string> Folders = SearchFolders();
    // The report gets the printable form, while Folders keeps the raw bytes that the file check
    // below needs.
    for (const std::string& Folder : Folders) Report.Searched.push_back(Printable(Folder));
    BindDriverLibrary();
    Report.Path = LoadedPath();
    if (Report.Path.empty()) {
        // The binding keeps no reason; ask the loader once more, in its own words.
        void* Library = dlopen(DriverLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (Library) {
            // It arrived in between: bind it as the program would.
            BindDriverLibrary();
            Report.Path = LoadedPath();
        } else {
            // Must directly follow the failed dlopen: reading the message clears it, and
            // BindDriverLibrary has already discarded the one from its own attempt.
            const char* Reason = dlerror();
            Report.LoaderError = Printable(Reason ? Reason : "no reason given");
            Report.State = dsNotFound;
            for (const std::string& Folder : Folders) {
                // The root folder is the one name that still ends in a slash; emptying it gives
                // "/HWLINK.dll" instead of a doubled slash.
                const std::string Candidate = (Folder == "/" ? "" : Folder) + "/" + DriverLibraryName;
                if (!FileThere(Candidate)) continue;
                Report.State = dsNotLoadable;
                Report.Path = Printable(Candidate);
                // The first folder in search order that holds such a file decides which path is
                // reported.
                break;
            }
            return Report;
        }
    }
    Report.Path = Printable(Report.Path);
    for (const TDriverEntry& Entry : DriverEntries)
        if (!Entry.Load()) Report.MissingEntries.push_back(Entry.Name);
    Report.State = Report.MissingEntries.empty() ? dsBound : dsIncomplete;
    // An incomplete library may still have this entry, so the count is asked for in either loaded
    // state. It is stored as answered, even if negative or too large.
    if (GetNumCards) {
        Report.Counted = true;
        Report.CardCount = GetNumCards();
    }
    return Report;
}

namespace {

// What the driver tells of one card; false when it cannot say.
struct TCardInfo {
    uint16_t Vendor = 0, Device = 0;
    uint32_t Serial = 0;
    int32_t Bus = 0, Slot = 0;
    char Name[64] = {};
};

bool QueryCard(int32_t Card, TCardInfo& Info) {
    if (!QueryCardInfo) return false;
    if (QueryCardInfo(Card, &Info.Vendor, &Info.Device, &Info.Serial, &Info.Bus, &Info.Slot, Info.Name,
                      int32_t(sizeof Info.Name)) != HW_OK)
        return false;
    // Ends the text even if the driver filled all 64 bytes, since the formatting below reads up to
    // a terminator.
    Info.Name[sizeof Info.Name - 1] = '\0';
    return true;
}

}  // namespace

std::string CardDescription(int32_t Card) {
    TCardInfo Info;
    if (!QueryCard(Card, Info)) return "";
    uint32_t Base = 0;
    // A failed call may have left something in Base, so it is zeroed again; an unknown base
    // therefore shows as 0000h.
    if (QueryBARBase && QueryBARBase(Card, 0, &Base) != HW_OK) Base = 0;
    // The longest line, with a 63-character name and every number at full width, takes 150
    // characters and a terminator.
    char Line[160];
    std::snprintf(Line, sizeof Line, "Card %d: %s, serial %u, bus %d slot %d, base %04Xh", int(Card) + 1, Info.Name,
                  unsigned(Info.Serial), int(Info.Bus), int(Info.Slot), unsigned(Base));
    return Line;
}

uint32_t CardSerial(int32_t Card) {
    TCardInfo Info;
    // A card whose real serial number is 0 cannot be told from a failed query.
    return QueryCard(Card, Info) ? Info.Serial : 0;
}

int ListCards(std::ostream& Out) {
    const TDriverReport Report = ExamineDriverLibrary();
    Out << "driver library: " << DriverLibraryName << ", looked for through the dynamic loader's normal search\n";
    const char* LibraryPath = std::getenv("LD_LIBRARY_PATH");
    Out << "LD_LIBRARY_PATH: " << (LibraryPath ? Printable(LibraryPath) : "not set") << '\n';
    for (const std::string& Folder : Report.Searched)
        Out << "searched: " << Folder << (Folder == "." ? " (the working folder)" : "") << '\n';
    switch (Report.State) {
        case dsNotFound: Out << "driver: not found\n"; break;
        case dsNotLoadable: Out << "driver: found at " << Report.Path << ", but the loader cannot load it\n"; break;
        case dsIncomplete:
        case dsBound: Out << "driver: loaded from " << Report.Path << '\n'; break;
    }
    if (!Report.LoaderError.empty()) Out << "loader: " << Report.LoaderError << '\n';
    if (Report.State == dsIncomplete || Report.State == dsBound) {
        // With two entries missing this gives 31 of 33.
        const std::size_t Found = DriverEntryCount - Report.MissingEntries.size();
        if (Report.MissingEntries.empty()) Out << "entry points: all " << DriverEntryCount << " found\n";
        else Out << "entry points: " << Found << " of " << DriverEntryCount << " found\n";
        for (const std::string& Name : Report.MissingEntries) Out << "missing entry point: " << Name << '\n';
    }
    if (!Report.Counted) {
        Out << "cards: unknown, " << (Report.State == dsIncomplete ? "the driver lacks GetNumCards" : "no driver")
            << '\n';
        return ListCardsNoDriver;
    }
    // A machine holds at most HW_MAX_CARDS; a driver that claims more is not believed past them.
    const int32_t Listed = Report.CardCount < 0 ? 0 : Report.CardCount > HW_MAX_CARDS ? HW_MAX_CARDS : Report.CardCount;
    // An answer of -1 prints "cards: 0 (the driver answered -1)"; 20 prints "cards: 16 listed of
    // the 20 the driver claims".
    Out << "cards: " << Listed;
    if (Report.CardCount < 0) Out << " (the driver answered " << Report.CardCount << ')';
    if (Report.CardCount > HW_MAX_CARDS) Out << " listed of the " << Report.CardCount << " the driver claims";
    Out << '\n';
    for (int32_t Card = 0; Card < Listed; ++Card) {
        const std::string Line = CardDescription(Card);
        if (Line.empty()) Out << "Card " << Card + 1 << ": the driver gives no description\n";
        else Out << Printable(Line) << '\n';
    }
    // An incomplete driver that can count still has its cards listed above, but the status reports
    // the driver's fault first.
    if (Report.State != dsBound) return ListCardsNoDriver;
    return Listed > 0 ? ListCardsFound : ListCardsNone;
}

std::string MissingCardText(const std::string& CardName, int32_t Card) {
    const TDriverReport Report = ExamineDriverLibrary();
    const std::string Lead = "No " + CardName + " card was found: ";
    const std::string Library = std::string("the driver library ") + DriverLibraryName;
    const std::vector<std::string>& Folders = Report.Searched;
    switch (Report.State) {
        case dsNotFound:
            return Lead + Library + " is not installed. The loader looked for it in " +
                   (Folders.empty() ? std::string("its usual folders") : Joined(Folders)) +
                   ". Install the card's driver, then start the program again.";
        case dsNotLoadable:
            return Lead + Library + " at " + Report.Path + " cannot be loaded (" + Report.LoaderError +
                   "). Install the card's driver again, then start the program again.";
        // An incomplete library goes on as well: only a missing GetNumCards keeps the count from
        // being used below.
        case dsIncomplete:
        case dsBound: break;
    }
    if (!Report.Counted)
        return Lead + Library + " at " + Report.Path +
               " lacks GetNumCards, so it cannot count the cards. Install the card's driver again, then start the "
               "program again.";
    const std::string Loaded = Library + ", loaded from " + Report.Path + ", ";
    if (Report.CardCount <= 0) return Lead + Loaded + "reports none. Install a card, then start the program again.";
    // That the card is absent is taken from the caller, not checked against the count. Index 2
    // with two cards reads "reports 2, and card 3 is not among them"; widening first keeps the + 1
    // from overflowing at the largest index.
    return Lead + Loaded + "reports " + std::to_string(Report.CardCount) + ", and card " +
           std::to_string(int64_t(Card) + 1) + " is not among them.";
}
