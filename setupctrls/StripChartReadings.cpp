// The readings taken away from the strip chart: copied as text, saved as CSV, or saved as a
// picture; and the keys and context menu that do it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "setupctrls/StripChart.h"
#include "setupctrls/StripChartLabels.h"
#include "toolkit/Application.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Menus.h"

String TStripChart::ReadingsTable(char Separator, const char* LineEnd) const {
    String Text = ReadingsHeader(Separator, LineEnd);
    for (int64_t Age = FRun.Count() - 1; Age >= 0; --Age) Text += ReadingsRow(Age, Separator, LineEnd);
    return Text;
}

String TStripChart::ReadingsText() const { return ReadingsTable('\t', "\n"); }
String TStripChart::ReadingsCsv() const { return ReadingsTable(',', "\r\n"); }

void TStripChart::CopyReadings() { SetClipboardText(ReadingsText()); }

namespace {

// Writes a file whole, or says in a box why not.
// True when saved.
bool SaveOrSay(const String& FileName, const std::string& Bytes, const String& What) {
    try {
        SaveFileWhole(FileName, Bytes);
        return true;
    } catch (const EFileError& E) {
        Application->MessageBox(
            "The " + What + " could not be saved. " + E.Message() + " Any earlier file of that name is unchanged.",
            "Not saved", MB_OK | MB_ICONERROR);
        return false;
    }
}

// Asks for a file name; false when the user cancels or the chart died meanwhile.
bool AskFileName(TStripChart* Chart, String& FileName, const String& Title, const String& Filter,
                 const String& Extension) {
    TSaveDialog Dialog(nullptr);
    Dialog.Title = Title;
    Dialog.Filter = Filter;
    Dialog.DefaultExt = Extension;
    Dialog.FileName = FileName;
    Dialog.InitialDir = Chart->SaveFolder();
    TComponentWatch Alive(Chart);
    if (!Dialog.Execute() || !Alive.Alive()) return false;
    FileName = Dialog.FileName;
    return true;
}

// The folder of a save is the next one's: the handler, which may do anything, is called last.
void NoteFolder(TStripChart* Chart, const String& FileName) {
    const String Folder = std::filesystem::path(FileName).parent_path().string();
    if (Folder.empty() || Folder == Chart->SaveFolder()) return;
    Chart->SetSaveFolder(Folder);
    if (const TNotifyEvent Handler = Chart->OnSaveFolderChange) Handler(Chart);
}

}  // namespace

void TStripChart::SaveReadingsTo(const String& FileName) { SaveOrSay(FileName, ReadingsCsv(), "readings"); }

void TStripChart::SaveReadings() {
    // The readings as they stand when the user asks, not as they go on while the dialog is
    // open.
    const String Csv = ReadingsCsv();
    String FileName = "readings.csv";
    if (!AskFileName(this, FileName, "Save readings", "CSV files (*.csv);;All files (*)", "csv")) return;
    TComponentWatch Alive(this);
    if (SaveOrSay(FileName, Csv, "readings") && Alive.Alive()) NoteFolder(this, FileName);
}

void TStripChart::RecordReadings() {
    if (Recording()) return StopRecording();
    String FileName = "recording.csv";
    if (!AskFileName(this, FileName, "Record readings", "CSV files (*.csv);;All files (*)", "csv")) return;
    TComponentWatch Alive(this);
    if (RecordReadingsTo(FileName) && Alive.Alive()) NoteFolder(this, FileName);
}

// The chart as it is drawn now, at the device pixels of its screen, and below it what a
// picture taken away must say for itself: the card, the range and the time of the latest
// pass. The file's text chunks say the same, for programs that read them.
std::string TStripChart::Picture() {
    String Card = FSerial.empty() ? String() : "Card serial " + FSerial;
    const String Range = "Input range " + StripChartDetail::RangeLabel(FMinimum, FMaximum);
    const String Time = PassCount() > 0 ? LocalIsoTime(FWallOrigin + PassTime(0)) : String();
    String Note = Caption().empty() ? String() : Caption() + "\n";
    for (const String& Part : {Card, Range, Time.empty() ? Time : "Latest reading " + Time})
        if (!Part.empty()) Note += (Note.empty() || Note.back() == '\n' ? "" : ", ") + Part;

    TBitmap Bitmap;
    Bitmap.SetPixelRatio(FRatio > 0 ? FRatio : 1.0);
    TCanvas Measure;
    Measure.Font = Font();
    const int Pad = 4;
    const int NoteHeight = Measure.TextExtent(Note, tfWordBreak, Width() - 2 * Pad).Y + 2 * Pad;
    Bitmap.SetSize(Width(), Height() + NoteHeight);
    TFlagScope Drawing(this, FPicturing, true);
    TCanvas& Canvas = Bitmap.Canvas();
    Paint(Canvas);
    Canvas.Brush = {clWindow, bsSolid};
    Canvas.FillRect(Rect(0, Height(), Width(), Height() + NoteHeight));
    Canvas.Font = Font();
    Canvas.Font.Color = clWindowText;
    Canvas.TextRect(Rect(Pad, Height() + Pad, Width() - Pad, Height() + NoteHeight), Note, tfLeft | tfWordBreak);

    // Text chunks in Latin-1, which every reader takes: the minus sign as a hyphen.
    const auto Plain = [](String Text) {
        for (size_t At; (At = Text.find(StripChartDetail::Minus)) != String::npos;) Text.replace(At, 3, "-");
        return Text;
    };
    std::vector<std::pair<String, String>> Texts = {{"Title", Caption().empty() ? "Channel readings" : Caption()},
                                                    {"Description", Plain(Range)}};
    if (!Card.empty()) Texts.push_back({"Source", Card});
    if (!Time.empty()) Texts.push_back({"Creation Time", Time});
    return Bitmap.PngBytes(Texts);
}

void TStripChart::SavePictureTo(const String& FileName) { SaveOrSay(FileName, Picture(), "picture"); }

void TStripChart::SavePicture() {
    const std::string Png = Picture();
    String FileName = "readings.png";
    if (!AskFileName(this, FileName, "Save picture", "PNG pictures (*.png);;All files (*)", "png")) return;
    TComponentWatch Alive(this);
    if (SaveOrSay(FileName, Png, "picture") && Alive.Alive()) NoteFolder(this, FileName);
}

void TStripChart::OpenMenuByKeyboard() {
    // Under the plot's top left corner, where the keyboard's mark is.
    const TRect Plot = PlotRect();
    const TPoint At = ClientToScreen({Plot.Left + 4, Plot.Top + 4});
    FMenu->SetPopupComponent(this);
    FMenu->Popup(At.X, At.Y);
}

bool TStripChart::KeyDown(int Key, unsigned Shift) {
    const unsigned Mods = Shift & (ssShift | ssAlt | ssCtrl);
    if (Key == 'C' && Mods == ssCtrl) {
        CopyReadings();
        return true;
    }
    if (Key == VK_F10 && Mods == ssShift) {
        OpenMenuByKeyboard();
        return true;
    }
    if (Mods) return false;
    // The arrows step through the channels and past the last to none; Esc undoes a choice
    // (and otherwise goes on to the window).
    if (Key == VK_DOWN || Key == VK_RIGHT) {
        SetChosenChannel(FChosen + 1 < FChannels ? FChosen + 1 : -1);
        return true;
    }
    if (Key == VK_UP || Key == VK_LEFT) {
        SetChosenChannel(FChosen < 0 ? FChannels - 1 : FChosen - 1);
        return true;
    }
    if (Key == VK_ESCAPE && FChosen >= 0) {
        SetChosenChannel(-1);
        return true;
    }
    return false;
}

void TStripChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    const TRect Plot = PlotRect();
    if (Button != mbLeft || Plot.Width() <= 0 || X <= Plot.Right + 4) return;
    const TLabelRoom& Room = LabelRoom();
    const TLegendLayout Legend = LegendLayout();
    const int Row = (Y - Plot.Top) / Room.LegendLine, Column = (X - Plot.Right - 4) / Room.LegendColumn;
    const int Channel = Column * Legend.Rows + Row;
    if (Y < Plot.Top || Row >= Legend.Rows || Channel >= FChannels) return;
    SetChosenChannel(Channel == FChosen ? -1 : Channel);
}

void TStripChart::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_KEYDOWN:
            if (KeyDown(int(Message.WParam), unsigned(Message.LParam))) {
                Message.Result = 1;
                return;
            }
            break;
        // The keyboard's mark comes and goes with the frame.
        case WM_SETFOCUS:
        case WM_KILLFOCUS: Invalidate(); break;
        default: break;
    }
    TCustomControl::WndProc(Message);
}
