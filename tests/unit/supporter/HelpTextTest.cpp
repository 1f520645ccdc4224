// The texts of the help and technical-support dialogs, byte for byte, and the help document
// as the reader takes it.

#include <gtest/gtest.h>

#include "setupctrls/HelpForm.h"
#include "setupctrls/TechForm.h"
#include "toolkit/private/RtfReader.h"

namespace {

// The pieces of the help document, written out here once more, independently of the builder.
const String Opening =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
    "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
    "\\red255\\green64\\blue64;}"
    "\\viewkind4\\uc1\\pard\\f0\\cf0\r\n\\fs32 {\\b ";
// The leading space and the first closing brace finish the bold headline that Opening leaves open,
// with the product name put between the two. The colour table in Opening has no empty first entry,
// so \cf0 is the dark grey and \cf1, \cf2 and \cf3 are yellow, blue and red.
const String Body =
    " Settings Program}\\fs24\r\n"
    "\\par\\par This program will help you configure the option jumpers and settings associated with this product. "
    "You should have the product in-hand when first using this program.\r\n"
    "\\par\\par {\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\r\n"
    "\\par\\par {\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and "
    "optional features of the product family.\r\n"
    "\\par\\par {\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually "
    "controlling the hardware device. Run this settings program again once the card is installed. "
    "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then perform the "
    "{\\cf3 calibration circles}.\r\n"
    "\\par\\par Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
    "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. "
    "You can have all or as many of these popups onscreen at the same time as you desire.";
// Two spaces follow \emdash because the first only ends the control word; the second is the one
// the reader sees.
const String Note =
    "\r\n\\par\\par {\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
    "configuration options for each port are handled identically; this program only shows the setup once, but "
    "you need to perform this setup for each group of options on your device.";
// Like Note, this piece begins with its own paragraph breaks and doesn't close the document, so
// either can be left out without touching its neighbours.
const String CardList =
    "\r\n\\par\\par To see a list of Kestrel-16A cards installed, click \"Display Kestrel-16A Cards Installed\" "
    "under the File menu.";

struct THelpCase {
    const char* Name;
    // Each flag adds one piece of text: " Series" in the headline, Note, or CardList. Inside the
    // struct the name CardList means the flag; in the tests the bare name is the string above.
    bool bSeries, MultiPort, CardList;
};

void PrintTo(const THelpCase& C, std::ostream* Os) { *Os << C.Name; }

class HelpDocument : public ::testing::TestWithParam<THelpCase> {};

TEST_P(HelpDocument, IsBuiltPieceByPiece) {
    const THelpCase& C = GetParam();
    // The order is fixed: Note comes before CardList, and the brace that closes the document
    // follows whichever piece is last.
    String Expected = Opening + "ORDAN Kestrel-16A" + (C.bSeries ? " Series" : "") + Body + (C.MultiPort ? Note : "") +
                      (C.CardList ? CardList : "") + "}";
    // Compared as raw RTF, so even a changed line end or space in the source fails, although the
    // reader would show the same text.
    EXPECT_EQ(HelpText({"ORDAN", "Kestrel-16A", C.bSeries, C.MultiPort, C.CardList}), Expected);
}

// The eight rows are all the combinations of the three flags, so a piece that depended on another
// one's flag would be caught.
INSTANTIATE_TEST_SUITE_P(
    Combinations, HelpDocument,
    ::testing::Values(THelpCase{"Plain", false, false, false}, THelpCase{"Series", true, false, false},
                      THelpCase{"MultiPort", false, true, false}, THelpCase{"SeriesMultiPort", true, true, false},
                      THelpCase{"CardList", false, false, true}, THelpCase{"SeriesCardList", true, false, true},
                      THelpCase{"MultiPortCardList", false, true, true}, THelpCase{"Everything", true, true, true}),
    [](const auto& Info) { return String(Info.param.Name); });

// Shares the suite name with the parameterised test but runs once, without a parameter.
TEST(HelpDocument, EndsAfterTheLastSentenceWithoutOptions) {
    String Text = HelpText({"ORDAN", "Kestrel-16A", true, false, false});
    // With both optional pieces off, the closing brace comes straight after the last sentence,
    // with no stray paragraph break between them.
    EXPECT_TRUE(Text.ends_with("at the same time as you desire.}"));
}

TEST(HelpDocument, ReadsAsABoldHeadlineAndColouredLeadWords) {
    TRtfDocument Doc = ReadRtf(HelpText({"ORDAN", "Kestrel-16A", true, true, true}));
    // Each \par\par ends one paragraph and adds an empty one, so text stands at even indexes:
    // headline 0, introduction 2, circles 4, 6 and 8, mouse hint 10, Note 12, card list 14. The
    // assertion protects the unchecked access to index 12 below.
    ASSERT_GE(Doc.Paragraphs.size(), 13u);
    const TRtfRun& Headline = Doc.Paragraphs[0].Runs.at(0);
    EXPECT_EQ(Headline.Text, "ORDAN Kestrel-16A Series Settings Program");
    EXPECT_TRUE(Headline.Bold);
    EXPECT_EQ(Headline.FontSize, 32) << "16 points";
    // The headline has no colour of its own inside its group; it inherits \cf0, which is a real
    // entry of this table and not the default text colour.
    EXPECT_EQ(Headline.Color, RGB(64, 64, 64));
    EXPECT_EQ(Headline.FontName, "Verdana");
    EXPECT_EQ(Doc.Paragraphs[1].Text(), "") << "every paragraph is preceded by an empty line";

    struct TLead {
        size_t Paragraph;
        const char* Words;
        TColor Color;
    };
    for (TLead L : {TLead{4, "Yellow circles", RGB(255, 255, 64)}, TLead{6, "Blue circles", RGB(64, 64, 255)},
                    TLead{8, "Red circles", RGB(255, 64, 64)}}) {
        // The lead words sit in a group of their own, which makes them run 0. at() throws on a
        // missing paragraph or run, so a wrong structure fails the test and doesn't read out of
        // bounds.
        const TRtfRun& Run = Doc.Paragraphs.at(L.Paragraph).Runs.at(0);
        EXPECT_EQ(Run.Text, L.Words);
        EXPECT_TRUE(Run.Bold) << L.Words;
        EXPECT_EQ(Run.FontSize, 24) << L.Words;
        EXPECT_EQ(Run.Color, L.Color) << L.Words;
        // Run 1 begins where the group closes and the earlier format returns, so it must exist and
        // must not be bold.
        EXPECT_FALSE(Doc.Paragraphs.at(L.Paragraph).Runs.at(1).Bold) << "only the lead words are bold";
    }
    // Text() joins the runs, so the large bold "Note:" and the sentence after it are compared as
    // one string.
    EXPECT_EQ(Doc.Paragraphs[12].Text(),
              "Note: Make sure to set the jumpers for each option group \u2014 the configuration options for each port "
              "are handled identically; this program only shows the setup once, but you need to perform this setup "
              "for each group of options on your device.");
    // Addressed from the end because the card list text must be the last paragraph, with no empty
    // one after it.
    EXPECT_EQ(Doc.Paragraphs.back().Text(),
              "To see a list of Kestrel-16A cards installed, click \"Display Kestrel-16A Cards Installed\" under the "
              "File menu.");
}

TEST(TechSupportText, NamesTheMakerTheWebSiteAndHowToCall) {
    // The second argument is placed word for word between "call us" and "for any", so it must read
    // as the middle of that sentence. The maker's name is used again in the closing paragraph.
    EXPECT_EQ(TechText("ORDAN", "between 8 am and 5 pm Pacific Time at (800) 555-0142"),
              "There are several ways to get technical support. First and fastest is to skim the relevant sections "
              "of the manual. However, some questions require personal assistance, and ORDAN stands ready to provide "
              "that help. Go to www.ordan.example and chat online, or you can call us between 8 am and 5 pm Pacific "
              "Time at (800) 555-0142 for any of your product questions.\r\n\r\n"
              "In order to provide the best and fastest support possible, we ask that you be at your computer when "
              "you call, and have the ORDAN product manual and Software Master CD at hand.");
}

TEST(TechSupportText, EmptyCallHowLeavesTwoSpaces) {
    // The sentence has a fixed space on either side of the inserted text, and with nothing
    // inserted both remain. The search string therefore has two spaces after "us".
    EXPECT_NE(TechText("ORDAN", "").find("or you can call us  for any of your product questions."), String::npos);
}

}  // namespace
