/*
 * Fills one description record for a card utility: the caller's name and summary go in beside a
 * version, notices and a card-listing action that are the same for every caller.
 */
#include "setupctrls/ProgramCommandLine.h"

#include "driver/CardReport.h"

TProgramDescription CardUtilityProgram(const std::string& Name, const std::string& Summary) {
    TProgramDescription Description;
    Description.Name = Name;
    Description.Version = KESTREL_VERSION;
    Description.Summary = Summary;
    // The lambda passes the stream it is given straight to ListCards and returns that result
    // unchanged, so the outcome is decided there, not here.
    Description.Actions = {
        {"list-cards",
         {"print where the driver library HWLINK.dll was", "looked for, what became of it and each card",
          "it reports, one fact a line, and exit; needs", "no display"},
         [](std::ostream& Out) { return ListCards(Out); }}};
    // These lines are only text: a changed exit code needs its line here edited by hand.
    Description.ExitStatus = {
        "0  the window was closed; with --list-cards: a card was found",
        "1  no display could be reached, or the main window could not be made",
        "2  a mistake on the command line",
        "3  with --list-cards: the driver library is there but reports no card",
        "4  with --list-cards: the driver library is missing, unloadable or incomplete",
    };
    Description.VersionNotice = {
        "Copyright (C) 2026 ORDAN",
        "License MIT: <https://opensource.org/licenses/MIT>",
        "This is free software: you are free to change and redistribute it.",
        "There is NO WARRANTY, to the extent permitted by law.",
    };
    Description.Report = {
        "Report problems at <https://www.ordan.example/>, or call (800) 555-0142",
        "between 8 am and 5 pm Pacific Time.",
    };
    return Description;
}
