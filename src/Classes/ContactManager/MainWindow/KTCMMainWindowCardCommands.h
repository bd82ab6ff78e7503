// What an address-book window does with the card beside its list: showing
// and hiding it from the menu ("showCardWindow:", "CardPanelOpen:"),
// stepping through the shown contacts ("MoveUpRecord:", "MoveDownRecord:",
// swipes), the card's display chosen in a sheet
// ("displayOptionActionForCardPanel:"), the middle-name row
// ("addMiddleName:") and a double click on a contact. The window controller
// owns it.
#pragma once

#include <functional>
#include <optional>

class KTCMMainWindowController;
namespace vp {
class CommandHandlers;
}

class KTCMMainWindowCardCommands {
public:
    explicit KTCMMainWindowCardCommands(KTCMMainWindowController &window) : m_window(window) {}

    void registerCommands(vp::CommandHandlers &commands);

    // The menu's toggle: a shown card is hidden (the list takes the focus), a
    // hidden one is shown with the focus in its first field.
    void cardPanelOpen();
    // The previous (false) or next contact of the shown list, as the card's
    // arrows and the menu's 前の連絡先/次の連絡先 step.
    void moveRecord(bool down);
    // A horizontal two-finger swipe: with exactly one contact selected, a
    // positive delta steps back, a negative one forward.
    void swipeWithDelta(double delta);
    // A page swipe over the list, in the edit mode only: a positive amount
    // steps back, a negative one forward.
    void pageSwipedInView(double amount);
    // A double click on a contact: the "KTEtcSettings" choices decide whether
    // it shows or hides the card or brings up a design window.
    void contactListWasDoubleClicked();

    // The card's display (0 simple, 1 detailed), chosen in a sheet; the
    // change is one undo step. The chooser is replaceable (tests answer it):
    // the chosen type, or none for Cancel.
    void displayOptionActionForCardPanel();
    void changeCardPanelDisplayType(int displayType);
    using CardDisplayChooser = std::function<std::optional<int>(int currentDisplayType)>;
    static void setCardDisplayChooser(CardDisplayChooser chooser);

private:
    KTCMMainWindowController &m_window;
};
