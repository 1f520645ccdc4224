// What the card report says of each library it may meet: where it looked, what became of
// the library, the cards, and the exit status of the listing. Each suite is the scenario
// of the same name in CMakeLists.txt beside this file, run in a process of its own.

#include "DriverTestOptions.h"

#include "driver/CardReport.h"
#include "driver/LLHWLINK.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The one folder the scenario puts in LD_LIBRARY_PATH.
std::string ScenarioFolder() {
    // getenv gives null when the variable is not set, and a std::string must not be built from
    // null, so that case becomes an empty string.
    const char* Path = std::getenv("LD_LIBRARY_PATH");
    return Path ? Path : "";
}

// One run of the listing: the exit status it returned and everything it wrote. The two are kept
// together so a test can check that they agree.
struct TListing {
    int Status;
    std::string Text;
};

// Captures the listing in memory instead of on the console. The status is stored first because the
// text is complete only once ListCards has returned.
TListing List() {
    std::ostringstream Out;
    const int Status = ListCards(Out);
    return {Status, Out.str()};
}

// Checks both ends of the search order: the scenario's folder in front, a system folder somewhere
// in the list. Calling front() on an empty vector is undefined, so the ASSERT leaves first. It
// leaves only this helper, and the calling test goes on.
void ExpectSearchedFirst(const TDriverReport& Report, const std::string& Folder) {
    ASSERT_FALSE(Report.Searched.empty());
    EXPECT_EQ(Report.Searched.front(), Folder) << "LD_LIBRARY_PATH comes first in the loader's search";
    EXPECT_THAT(Report.Searched, testing::Contains("/usr/lib")) << "the system's folders follow";
}

TEST(FullLibrary, ReportNamesTheLibraryAndEveryCard) {
    const std::string Folder = ScenarioFolder();
    const TDriverReport Report = ExamineDriverLibrary();
    EXPECT_EQ(Report.State, dsBound);
    EXPECT_EQ(Report.Path, Folder + "/HWLINK.dll");
    ExpectSearchedFirst(Report, Folder);
    EXPECT_TRUE(Report.MissingEntries.empty());
    EXPECT_TRUE(Report.Counted);
    // The expected count is the one given with --cards. Without that option it is -1, so this test
    // needs a run that states its count.
    EXPECT_EQ(Report.CardCount, DriverTestOptions.Cards);

    const TListing Listing = List();
    // The tail of the listing, from the driver line to the last card. With two cards it ends in
    // "cards: 2" and two description lines. The lines before it are checked separately below with
    // StartsWith, so the text between the two parts stays free.
    std::string Expected = "driver: loaded from " + Folder + "/HWLINK.dll\nentry points: all 33 found\ncards: " +
                           std::to_string(DriverTestOptions.Cards) + "\n";
    // With no cards the loop adds nothing, and the listing must then end right after "cards: 0".
    for (int Card = 0; Card < DriverTestOptions.Cards; ++Card) Expected += CardDescription(Card) + "\n";
    EXPECT_THAT(Listing.Text, testing::EndsWith(Expected));
    // People count cards from 1, the driver from 0.
    if (DriverTestOptions.Cards > 0) {
        EXPECT_THAT(CardDescription(0), StartsWith("Card 1: Kestrel-16A, serial 1600101, "));
        // Serial numbers rise by one from 1600101, and indexes start at 0. With three cards the
        // last index is 2 and its serial is 1600100 + 3 = 1600103.
        EXPECT_EQ(CardSerial(DriverTestOptions.Cards - 1), 1600100u + uint32_t(DriverTestOptions.Cards));
    }
    // The count used as an index is one past the last card, the nearest index that has none.
    EXPECT_EQ(CardSerial(DriverTestOptions.Cards), 0u) << "no serial for a card that is not there";
    EXPECT_THAT(Listing.Text, StartsWith("driver library: HWLINK.dll, looked for through the dynamic loader's normal "
                                         "search\nLD_LIBRARY_PATH: " +
                                         Folder + "\nsearched: " + Folder + "\n"));
    // A library that binds but counts no cards has a status of its own, distinct from both success
    // and a missing driver.
    EXPECT_EQ(Listing.Status, DriverTestOptions.Cards > 0 ? ListCardsFound : ListCardsNone);

    // The opening shared by both messages below. They differ only in what follows "reports".
    const std::string Loaded =
        "No Kestrel-16A card was found: the driver library HWLINK.dll, loaded from " + Folder + "/HWLINK.dll, reports ";
    // The second argument is a card index from 0, while the message counts from 1. With no cards,
    // index 0 gives "none" and the advice to install one. With two cards, index 2 is the first
    // that is absent, so the text reads "reports 2, and card 3 is not among them."
    if (DriverTestOptions.Cards == 0)
        EXPECT_EQ(MissingCardText("Kestrel-16A", 0), Loaded + "none. Install a card, then start the program again.");
    else
        EXPECT_EQ(MissingCardText("Kestrel-16A", DriverTestOptions.Cards),
                  Loaded + std::to_string(DriverTestOptions.Cards) + ", and card " +
                      std::to_string(DriverTestOptions.Cards + 1) + " is not among them.");
}

TEST(NoLibrary, ReportSaysNotFoundAndWhereTheLoaderLooked) {
    const TDriverReport Report = ExamineDriverLibrary();
    EXPECT_EQ(Report.State, dsNotFound);
    // No file was found, so there is no path to report. UnloadableLibrary below is the contrasting
    // case, where a file exists and its path is given.
    EXPECT_EQ(Report.Path, "");
    // Only the stable part of the loader's message is matched, since the system's reason for the
    // failure follows it.
    EXPECT_THAT(Report.LoaderError, HasSubstr("HWLINK.dll: cannot open shared object file"));
    EXPECT_THAT(Report.Searched, testing::Contains("/usr/lib"));

    const TListing Listing = List();
    EXPECT_EQ(Listing.Status, ListCardsNoDriver);
    // This scenario runs without LD_LIBRARY_PATH, and the listing must say so in words instead of
    // printing an empty value.
    EXPECT_THAT(Listing.Text, HasSubstr("\nLD_LIBRARY_PATH: not set\nsearched: "));
    // The loader's text comes from the report taken above, so a second look by the listing has to
    // end in the same error.
    EXPECT_THAT(Listing.Text, testing::EndsWith("\ndriver: not found\nloader: " + Report.LoaderError +
                                                "\ncards: unknown, no driver\n"));

    std::string Folders;
    // Joins the folders as a sentence would: nothing before the first, " and " before the last, ",
    // " before the others. A, B and C become "A, B and C". The test for the first comes before the
    // test for the last, so a single folder gets no " and ".
    for (std::size_t I = 0; I < Report.Searched.size(); ++I)
        Folders += (I == 0 ? "" : I + 1 == Report.Searched.size() ? " and " : ", ") + Report.Searched[I];
    EXPECT_EQ(MissingCardText("Kestrel-16A", 0),
              "No Kestrel-16A card was found: the driver library HWLINK.dll is not installed. The loader looked for it "
              "in " +
                  Folders + ". Install the card's driver, then start the program again.");
}

TEST(LackingGetNumCards, ReportNamesTheMissingEntryPointAndCountsNothing) {
    const TDriverReport Report = ExamineDriverLibrary();
    EXPECT_EQ(Report.State, dsIncomplete);
    // Comparing the whole vector also proves that no other entry point is reported missing.
    EXPECT_EQ(Report.MissingEntries, std::vector<std::string>{"GetNumCards"});
    // The count comes from GetNumCards, the very entry this library lacks, so the report must mark
    // it as not taken instead of showing a number.
    EXPECT_FALSE(Report.Counted);
    const TListing Listing = List();
    EXPECT_EQ(Listing.Status, ListCardsNoDriver);
    // One of the 33 names is missing, hence 32. The cards line gives the reason for the unknown
    // count, and no card lines may follow it.
    EXPECT_THAT(Listing.Text, testing::EndsWith("\nentry points: 32 of 33 found\nmissing entry point: GetNumCards\n"
                                                "cards: unknown, the driver lacks GetNumCards\n"));
    EXPECT_THAT(MissingCardText("Kestrel-16A", 0), HasSubstr("/HWLINK.dll lacks GetNumCards, so it cannot count"));
}

// The cards are there to see, but a library that lacks an entry point is not one that can
// be used: the status says so.
TEST(LackingRelOutPortDWord, ReportListsTheCardsAndCallsTheLibraryIncomplete) {
    const TDriverReport Report = ExamineDriverLibrary();
    EXPECT_EQ(Report.State, dsIncomplete);
    EXPECT_EQ(Report.MissingEntries, std::vector<std::string>{"RelOutPortDWord"});
    EXPECT_EQ(Report.CardCount, DriverTestOptions.Cards);
    const TListing Listing = List();
    EXPECT_EQ(Listing.Status, ListCardsNoDriver);
    // The count of 2 is written out here, so this scenario has to be registered with exactly two
    // cards. GetNumCards is present, which is why they can be counted and described although the
    // status is ListCardsNoDriver.
    EXPECT_THAT(Listing.Text, HasSubstr("\nmissing entry point: RelOutPortDWord\ncards: 2\n" + CardDescription(0) +
                                        "\n" + CardDescription(1) + "\n"));
}

TEST(UnloadableLibrary, ReportGivesTheFileAndTheLoadersReason) {
    // The file is there under the right name, but the loader refuses it. That must give another
    // state than dsNotFound, with the path filled in.
    const std::string File = ScenarioFolder() + "/HWLINK.dll";
    const TDriverReport Report = ExamineDriverLibrary();
    EXPECT_EQ(Report.State, dsNotLoadable);
    EXPECT_EQ(Report.Path, File);
    EXPECT_THAT(Report.LoaderError, StartsWith(File + ": ")) << "the loader's own words, naming the file";
    // After a failed load the binding's entry variables must still be null, so that a caller can
    // tell there is nothing to call.
    EXPECT_EQ(GetNumCards, nullptr);
    const TListing Listing = List();
    EXPECT_EQ(Listing.Status, ListCardsNoDriver);
    EXPECT_THAT(Listing.Text, HasSubstr("\ndriver: found at " + File + ", but the loader cannot load it\nloader: " +
                                        Report.LoaderError + "\ncards: unknown, no driver\n"));
    EXPECT_EQ(MissingCardText("Kestrel-16A", 0),
              "No Kestrel-16A card was found: the driver library HWLINK.dll at " + File + " cannot be loaded (" +
                  Report.LoaderError + "). Install the card's driver again, then start the program again.");
}

}  // namespace
