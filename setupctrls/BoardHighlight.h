#pragma once
// TBoardHighlight: a soft glowing elliptical ring over one spot of the card's photograph,
// coloured by its type. Hovering lights it and opens its popup, a click pins the popup,
// and its entry in the main menu opens and closes the popup too. Highlights on one board
// image with the same Title and type are linked: they act as one spot.
//
// The implementation is split by concern: BoardHighlight.cpp (construction, looks and the
// glow), HighlightPopup.cpp (hover, pin, popup), HighlightMenu.cpp (title and menu entry),
// HighlightRadio.cpp (the radio-panel link); BoardAccessible.cpp tells assistive technology
// what it is, beside the other controls of the board view.

#include <functional>
#include <memory>

#include "toolkit/Controls.h"
#include "toolkit/Graphics.h"
#include "toolkit/Forms.h"

class TMainMenu;
class TMenuItem;
class TPopupForm;
class TRadioPanel;

enum THighlightType { htOptions, htSettings, htCalibration };
// Which parents a walk over a highlight's neighbours looks at.
enum TWalkScope { wsBoardImageOnly, wsAnyParent };

// Blends the ring into a 32-bit bitmap whose last column and row indexes are LastX and
// LastY. Sizes below 2 pixels either way leave the bitmap as it is.
void DrawGlow(TBitmap* Bitmap, int LastX, int LastY, float Alpha, TColor Color, bool WhiteCrest);

class TBoardHighlight : public TGraphicControl {
public:
    explicit TBoardHighlight(TComponent* AOwner);
    ~TBoardHighlight() override;
    String ClassName() const override { return "TBoardHighlight"; }

    bool CreatePopup() const { return FCreatePopup; }
    void SetCreatePopup(bool Value) { FCreatePopup = Value; }
    THighlightType HighlightType() const { return FType; }
    void SetHighlightType(THighlightType Value);
    TRadioPanel* RadioPanel() const { return FRadioPanel.Get(); }
    // Refuses a panel that a highlight on the same parent, not linked to this one, holds.
    void SetRadioPanel(TRadioPanel* Value);
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value);

    // Sets the look of this highlight and its linked ones for "popup window active" and
    // raises them above the other highlights, also when the look stays: each activation
    // of a popup puts its spot on top.
    void SetFill(bool Value);
    // Pins this highlight's own popup, if it has one.
    void RemoteClick();
    void RemoteSetRadioPanel(TRadioPanel* NewControl);
    // The click event of the highlight's menu entry; Previous and Next call it too.
    void MenuItemClick(TObject* Sender);

    // What the first paint does for the menu, done by a board image about to paint it:
    // takes the board's menu and adds the highlight's entry. Nothing once it has been painted.
    void TakeMenuEntry();

    void Click() override;
    void Paint(TCanvas& Canvas) override;
    // A button named by the title without "&", described by the text its popup explains,
    // checked while that popup is pinned; its press action is the click.
    TAccessibleInfo DescribeAccessible() override;
    void WndProc(TMessage& Message) override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

    // Read by tests and the popup.
    // Caption() is the title without its "&": the popup's caption.
    const String& MenuName() const { return FMenuName; }
    // The menu entry this highlight made (or took over from a linked one), or none.
    TMenuItem* MenuItem() const { return FMenuItem.Get(); }
    TPopupForm* PopupDialog() const { return FPopupDialog.Get(); }
    TMainMenu* Menu() const { return FMenu.Get(); }
    bool MouseInControl() const { return FMouseInControl; }
    bool Fill() const { return FFill; }
    bool PopupPermanent() const { return FPopupPermanent; }
    float NormalAlpha() const { return FNormalAlpha; }
    float ActiveAlpha() const { return FActiveAlpha; }
    float HighlightAlpha() const { return FHighlightAlpha; }
    TColor GlowColor() const { return FGlowColor; }

    static String RemoveAmpersands(const String& Text);
    static String MakeMenuName(const String& Text);
    // The caption of a type's top-level menu.
    static String TypeMenuCaption(THighlightType Type);

private:
    // Linked: same Title and same type (this one included).
    bool IsLinkedTo(const TBoardHighlight* Other) const;
    // Runs Action on each highlight on this one's parent (this one included), in child
    // order as the walk starts. An action may reorder the children (showing a popup raises
    // highlights) or free some: each is visited once, and none after it has died.
    void WalkHighlights(TWalkScope Scope, const std::function<void(TBoardHighlight*)>& Action);
    // The same over the linked highlights on a board image (this one included).
    void WalkLinked(const std::function<void(TBoardHighlight*)>& Action);

    void Initialize(TCanvas& Surface);
    void BuildBuffers(TCanvas& Surface);
    // Sets this highlight's own look for "popup window active" and raises it.
    void ApplyFill(bool Value);

    void MouseEntered(intptr_t Mark);
    void MouseLeft(intptr_t Mark);
    void PinPopup();
    void ShowPopup();
    void PopupClose(TObject* Sender, TCloseAction& Action);
    void ClearMouseInControl();
    void PreviousButtonClick(TObject* Sender);
    void NextButtonClick(TObject* Sender);
    void DoneButtonClick(TObject* Sender);
    void StepThroughMenu(int Direction);

    // The entry captioned with the title in the first of the type's top-level menus that
    // has one; none without a menu or such an entry.
    TMenuItem* FindMenuEntry() const;
    void AddMenuItem();
    void SetMenuChecked(bool Value);
    // The entry is this highlight's to answer for: its click event is bound to it.
    void TakeMenuItem(TMenuItem* Item);
    // On the way out: a linked highlight on the same board takes the entry over, or it goes.
    void ReleaseMenuItem();
    void SetMenu(TMainMenu* Value);
    // Stores the panel and asks to be told when it dies.
    void LinkRadioPanel(TRadioPanel* Value);
    void SetPopupDialog(TPopupForm* Value);

private:
    // The popup of this spot (this highlight's or a linked one's) is on screen and pinned.
    bool Pinned();
    // Tells assistive technology that this spot may have been pinned or unpinned.
    void AnnouncePinned();

    std::unique_ptr<TBitmap> FNormalBuffer;
    std::unique_ptr<TBitmap> FHighlightBuffer;
    std::unique_ptr<TBitmap> FActiveBuffer;
    float FNormalAlpha = 0;
    float FHighlightAlpha = 0;
    float FActiveAlpha = 0;
    TColor FGlowColor = clBlack;
    THighlightType FType = htOptions;
    bool FMouseInControl = false;
    // References that do not own their targets (the radio panel, the menu, the menu entry)
    // clear themselves when the target dies; so does the popup, which someone may free,
    // and which then is pinned no more.
    TComponentRef<TPopupForm> FPopupDialog{[this] { FPopupPermanent = false; }};
    String FTitle;
    String FMenuName;
    TComponentRef<TMainMenu> FMenu;
    bool FInitialized = false;
    bool FCreatePopup = true;
    bool FPopupPermanent = false;
    TComponentRef<TRadioPanel> FRadioPanel;
    bool FFill = false;
    TComponentRef<TMenuItem> FMenuItem;
};
