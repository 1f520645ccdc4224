#pragma once
// Top-level windows (TForm), the screen (TScreen) and the pointer (TMouse).

#include <map>
#include <optional>
#include <vector>

#include "toolkit/Controls.h"

class TMainMenu;
class TButton;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poScreenCenter, poMainFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    String ClassName() const override { return "TForm"; }

    // Left, Top, Width and Height are the outer frame on the screen (frame, caption and
    // menu bar included); the client area is what lies inside.
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    void SetClientSize(int W, int H);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // What frame, caption and menu bar add to the client size.
    TPoint FrameExtra() const;
    // The width the menu bar needs to show every entry of the main menu (0 without one):
    // a narrower bar folds the last entries away.
    int MenuBarWidth() const;

    void SetCaption(const String& Value) override;
    void SetVisible(bool Value) override;
    void SetColor(TColor Value) override;
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    // A place on the screen that the window leaves uncovered when it must move to fit the
    // work area (the spot that a popup explains): it then goes to the nearest place that fits
    // and leaves this clear, where there is one. Empty: none.
    void SetKeepClear(const TRect& ScreenRect) { FKeepClear = ScreenRect; }
    const TRect& KeepClear() const { return FKeepClear; }
    // Outer minimum size; 0 means none.
    void SetMinSize(int MinWidth, int MinHeight);
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    TMainMenu* Menu() const { return FMenu.Get(); }
    void SetMenu(TMainMenu* Value);

    void Show();
    void Hide();
    void BringToFront();
    // The close sequence: OnCloseQuery, then OnClose with the action (hide by default).
    // Closing the main form ends the message loop.
    void Close();
    bool Active() const;
    bool Showing() const override;
    // Activates the window and gives the keyboard to the control that last had it in this
    // window, or else to the first in tab order; never to the frame itself, where keys
    // reach no control.
    void SetFocus() override;
    // The pointer left the client area but is still over the frame, which belongs to the
    // window manager and reports nothing: watch it until it leaves the outer rectangle
    // too, then send CM_MOUSELEAVE once more. Ends early when the pointer comes back in
    // or the window hides.
    void WatchPointerLeavingFrame();
    TWinControl* ActiveControl() const;
    enum TButtonRole { btDefault, btCancel };
    // The first visible, enabled button with that role.
    TButton* FindButton(TButtonRole Role) const;
    // What Enter presses when the keyboard is on no button: the default button.
    virtual TButton* EnterButton() const { return FindButton(btDefault); }
    // Grows or shrinks the client area to just hold the visible child controls.
    void FitToControls(int Margin = 0);
    // Places the window centred on another form, or on the screen when there is none.
    void CenterOn(TForm* Other);
    // Some part of the window was painted at least once since it was shown.
    bool PaintedOnce() const { return FPaintedOnce; }
    // Toolkit use: a paint of this window or of a control in it happened. The form's own
    // paint is not enough: an opaque child covering the whole client area takes its place.
    void NotePainted() override { FPaintedOnce = true; }

    void Paint(TCanvas& Canvas) override;
    TAccessibleInfo DescribeAccessible() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

    // Reads the stored layout resource into this form, then runs OnCreate.
    void LoadLayout(const String& ResourceName);
    void LoadLayoutText(std::string_view Text);
    // Handlers named in a stored layout: those published below, then those of the base.
    TNotifyEvent FindMethod(const String& MethodName) override;
    std::any FindEventHandler(const String& MethodName) override;

    // Toolkit use.
    // The keyboard moved to Control, inside this form: the controls it left hear OnExit
    // (innermost first), those it entered OnEnter (outermost first). Moving to and from
    // other windows changes nothing, as the form keeps its focused control meanwhile.
    void ControlFocused(TWinControl* Control) override;
    void NativeActivated(bool Active);
    void NativeClosed();
    void NativeGeometryChanged();
    void NativeShown(bool Shown);

protected:
    // A method that the form's stored layout may name as a handler, under Name. Publish
    // before LoadLayout, which binds the handlers it names.
    template <class TSelf>
    void PublishMethod(const String& Name, void (TSelf::*Method)(TObject* Sender)) {
        TSelf* Self = static_cast<TSelf*>(this);
        PublishHandler(Name, TNotifyEvent([Self, Method](TObject* Sender) { (Self->*Method)(Sender); }));
    }
    // A handler of any event type, as that event's std::function (a TMouseEvent, ...).
    void PublishHandler(const String& Name, std::any Handler);
    // Points Field at the component of the loaded layout called Name. Raises ELayoutError
    // when the layout lacks it or it is of a class that does not fit.
    template <class T>
    void BindComponent(T*& Field, const String& Name) const {
        Field = dynamic_cast<T*>(FindComponent(Name));
        if (!Field) FailBinding(Name);
    }

    void BoundsChanged(const TRect& Old) override;
    void DoCreate();
    void UpdateFlags();
    void ApplyMinSize();

private:
    // Before a showing, above the standard text size: the client area grows so that the text
    // of labels that span it, and of controls kept centred in it, shows whole, within the
    // screen's work area (a window whose text already fits does not change); then the window is moved onto the work area
    // (to the nearest place that fits, leaving KeepClear uncovered where it can), and made
    // smaller only where it cannot fit, its client area keeping its size and scrolling.
    void GrowToFitText();
    // From: the window's outer top left to fit, where it is not where the window stands.
    void KeepOnScreen(std::optional<TPoint> From = std::nullopt);
    // Shows the bar of Menu, or none, keeping the client area's size.
    void ShowMenuBar();
    // The main menu need not be the form's own: when it dies the form shows none (a form
    // that is going itself has nothing more to show).
    TComponentRef<TMainMenu> FMenu{[this] {
        if (!IsDestroying()) ShowMenuBar();
    }};
    TWindowState FWindowState = wsNormal;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    bool FAutoScroll = true;
    int FMinWidth = 0, FMinHeight = 0;
    // The client size a window had when it was made smaller to fit the screen: its
    // controls stay laid out for it, and the client area scrolls.
    int FKeptClientWidth = 0, FKeptClientHeight = 0;
    TRect FKeepClear{};
    // Fitted to the work area before the window manager framed the window, at this place
    // and outer size.
    bool FFitOnFrame = false;
    TRect FFittedAt{};
    bool FPaintedOnce = false;
    bool FPlaced = false;
    bool FSyncing = false;
    // A tool window hands the keyboard back, when it hides, to the window that had it when
    // the tool window was shown.
    TComponentRef<TForm> FReturnFocusTo;
    // The control that last took the keyboard in this form, watched as it may die.
    TComponentWatch FEntered;
    // Published handlers by name.
    std::map<String, std::any> FHandlers;
    [[noreturn]] void FailBinding(const String& Name) const;
    friend class TFormWidget;
};

// Where a window the size of Window, asked for at Window's corner, stands in the work area
// Area: there when it fits; else the nearest place that fits, and of those that leave
// KeepClear uncovered (where it is not empty and there is one), the nearest.
TPoint FittedPlace(const TRect& Area, const TRect& Window, const TRect& KeepClear);

class TScreen {
public:
    // The primary display's size in pixels.
    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    // How many times larger than the standard size the desktop draws text, and windows with
    // it: 1 at 96 dots per inch with no scale factor.
    double TextScale() const;
    // The application's top-level windows, in the order they were created.
    int FormCount() const { return int(FForms.size()); }
    TForm* Forms(int Index) const { return FForms.at(Index); }
    // The program's main window, as the application marked it: closing it ends the
    // program, dialogs may centre on it and tool windows stay with it. None once it dies.
    TForm* MainForm() const { return FMainForm; }

    // Toolkit use.
    void AddForm(TForm* Form) { FForms.push_back(Form); }
    void RemoveForm(TForm* Form);
    // The application marks its main form and says what closing it does; the forms
    // themselves know no application.
    void SetMainForm(TForm* Form, std::function<void()> Closed);
    // The main form has closed and hidden: what the application asked for.
    void MainFormClosed();

private:
    std::vector<TForm*> FForms;
    TForm* FMainForm = nullptr;
    std::function<void()> FMainFormClosed;
};

class TMouse {
public:
    // The pointer's position in screen pixels.
    TPoint CursorPos() const;
};

extern TScreen* Screen;
extern TMouse* Mouse;
