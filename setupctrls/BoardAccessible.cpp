// How the board view appears to assistive technology: the photograph, its highlights and
// the jumpers of a radio panel. A radio panel is the toolkit's panel as it is.

#include <climits>

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"
#include "setupctrls/TwoJumper.h"
#include "toolkit/StdCtrls.h"

TAccessibleInfo TBoardImage::DescribeAccessible() {
    TAccessibleInfo Info = TPanel::DescribeAccessible();
    Info.Role = arImage;
    return Info;
}

bool TBoardHighlight::Pinned() {
    auto Shows = [](const TBoardHighlight* H) {
        return H->FPopupDialog && H->FPopupPermanent && H->FPopupDialog->Visible();
    };
    // Linked highlights share the popup of the one that built it.
    bool Any = Shows(this);
    WalkLinked([&](TBoardHighlight* H) { Any = Any || Shows(H); });
    return Any;
}

void TBoardHighlight::AnnouncePinned() {
    AccessibleStateChanged(this, asChecked);
    WalkLinked([this](TBoardHighlight* H) {
        if (H != this) AccessibleStateChanged(H, asChecked);
    });
}

TAccessibleInfo TBoardHighlight::DescribeAccessible() {
    TAccessibleInfo Info = TGraphicControl::DescribeAccessible();
    Info.Role = arButton;
    Info.Name = FCaption;
    // What the popup's text box says, or will say once the popup is built.
    if (FRadioPanel) {
        if (TMemo* Memo = FRadioPanel->GetLinkedMemo()) Info.Description = Memo->Text();
        else {
            // As the text box will show it: lines apart, no break after the last.
            Info.Description = FRadioPanel->Lines().Text();
            if (!Info.Description.empty()) Info.Description.pop_back();
        }
    }
    if (Pinned()) Info.States |= asChecked;
    Info.Actions.push_back({aaPress, [this] { Click(); }, ""});
    return Info;
}

namespace {

// The visible label on Control's parent whose centre lies nearest to Control's centre.
const TLabel* NearestLabel(const TControl* Control) {
    const TWinControl* Parent = Control->Parent();
    if (!Parent) return nullptr;
    const TRect B = Control->BoundsRect();
    const int CX = B.Left + B.Right, CY = B.Top + B.Bottom;  // doubled, to stay in integers
    const TLabel* Best = nullptr;
    long long BestDistance = LLONG_MAX;
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        auto* Label = dynamic_cast<const TLabel*>(Parent->Controls(I));
        if (!Label || !Label->Visible()) continue;
        const TRect L = Label->BoundsRect();
        const long long DX = L.Left + L.Right - CX, DY = L.Top + L.Bottom - CY;
        if (DX * DX + DY * DY < BestDistance) {
            BestDistance = DX * DX + DY * DY;
            Best = Label;
        }
    }
    return Best;
}

}  // namespace

TAccessibleInfo TTwoJumper::DescribeAccessible() {
    TAccessibleInfo Info = TGraphicControl::DescribeAccessible();
    Info.Role = arToggleButton;
    if (Hint().empty())
        if (const TLabel* Label = NearestLabel(this)) Info.Name = StripAccelerators(Label->Caption());
    if (FClosed) Info.States |= asChecked;
    // Any kind of radio panel gives its jumpers the keyboard.
    if (auto* Panel = dynamic_cast<TRadioPanel*>(Parent())) {
        Info.States |= asFocusable;
        if (Panel->Focused() && Panel->MarkedJumper() == this) Info.States |= asFocused;
    }
    Info.Actions.push_back({aaToggle, [this] { Click(); }, ""});
    return Info;
}
