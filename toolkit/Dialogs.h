#pragma once
// The common dialogs: a save dialog that asks where to write a file.

#include <functional>

#include "toolkit/Classes.h"

// Asks for the name of a file to write, in a modal dialog over the active window. It offers
// the files that Filter names ("CSV files (*.csv)"), adds DefaultExt to a name typed
// without one, and asks before a name that exists is replaced.
class TSaveDialog : public TComponent {
public:
    explicit TSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}
    String ClassName() const override { return "TSaveDialog"; }

    String Title;
    String Filter;
    String DefaultExt;  // without the dot
    // The name proposed, and after Execute the name chosen.
    String FileName;
    // The folder asked for; empty: the user's documents folder.
    String InitialDir;
    // The folder it opens in: InitialDir, else the documents folder, else the home folder,
    // the first that exists; never the program's working folder, which nobody chose.
    String OpeningFolder() const;

    // True when the user chose a name (in FileName); false when the dialog was cancelled.
    bool Execute();

    // Tests answer in place of the user: the dialog is then not shown.
    static std::function<bool(TSaveDialog& Dialog)> Answerer;
};
