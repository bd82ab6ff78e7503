// The address-book window: toolbar, the group sidebar, the contact-list pane
// and the card slot in split views, the search field, the layout kept in the
// book, the commands of the window and the view state the undo manager
// restores after undo and redo.
#pragma once

#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/ContactManager/Document/KTCMWindowStatus.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/WindowController.h"

#include "KTCMGroupSidebar.h"
#include "KTCMMainWindow.h"
#include "KTCMQuickHelpViewController.h"
#include "KTCMToolBarController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContactXMLItem;
class KTCMAddressBook;
class KTCMMainWindowBookCommands;
class KTCMMainWindowBottomBar;
class KTCMMainWindowCardCommands;
class KTCMMainWindowLayout;
class KTCMMainWindowListModes;
class KTCMMainWindowSearch;
class KTCMMainWindowViewState;
class KTCMMainWindowViewModes;
class KTCMMainWindowViewTypes;
#include "KTCMViewSelectorBarController.h"

class KTCMAbstractHistoryViewController;

class KTCMMainWindowController : public vp::WindowController {
    Q_OBJECT
public:
    explicit KTCMMainWindowController(KTCMMainWindow *document);
    ~KTCMMainWindowController() override;

    KTCMAddressBook *addressBook() const;
    KTCMGroupSidebar *groupList() const { return m_sidebar; }
    QWidget *contactListPane() const { return m_listPane; }
    QWidget *cardPane() const { return m_cardPane; }
    // The search field, its options and the search-rule dialog.
    KTCMMainWindowSearch &search() const { return *m_searchPart; }
    // The group chooser, the status line and the column sets.
    KTCMMainWindowBottomBar &bottomBar() const { return *m_bottomBar; }
    // Deleting, old addresses, find and replace, sharing, import and export.
    KTCMMainWindowBookCommands &bookCommands() const { return *m_bookCommands; }
    // The view selector bars, the card area's history views and the history filter.
    KTCMMainWindowViewTypes &viewTypes() const { return *m_viewTypes; }
    // Showing, hiding and stepping the card, and its display.
    KTCMMainWindowCardCommands &cardCommands() const { return *m_cardCommands; }
    // The card area: the card, the organization view or a history view.
    QStackedWidget *cardTabView() const { return m_cardTabs; }
    // The split view of the sidebar and the rest of the window.
    QSplitter *mainSplitView() const { return m_mainSplit; }
    // The layout kept in the book and the collapsed sidebar.
    KTCMMainWindowLayout &layout() const { return *m_layout; }
    // The edit mode and the quick help overlay.
    KTCMMainWindowViewModes &viewModes() const { return *m_viewModes; }
    // The lists' section and organization modes and the full list's column set.
    KTCMMainWindowListModes &listModes() const { return *m_listModes; }
    // The view selector bars, the column sets and the list follow the card's visibility.
    void syncListWithCardVisibility();
    QToolBar *toolbar() const { return m_toolbar; }
    KTCMToolBarController *toolBarController() const { return m_toolbarController; }

    bool isCardPanelActive() const;
    // Shows or hides the card beside the list; the list shows the detail
    // list beside the card and the full list without it.
    void setCardViewVisible(bool visible);
    // The card area shows the card (tab 0) or, in the contacts view with
    // only organizations selected in the detail list, the organization view (1).
    void updateCardView();
    // The pane's organization rows were chosen or left; undo and redo bring
    // back their own view state instead.
    Q_SLOT void organizationSelectionDidChange();
    int cardTabIndex() const;
    QWidget *organizationView() const { return m_organizationView; }

    // A new contact through the list's own add: numbered, in the group
    // shown, with greeting entries, selected, scrolled to and put into
    // editing (in the card's first field while the card is shown).
    ContactXMLItem *addRecord();
    // The first contact the list shows becomes the selection, which the card
    // and the status line follow (a book just read from another format).
    void selectFirstShownContact();

    // True while a field of the card or a cell of the list is being edited
    // (an autosave waits for the edit to end).
    bool isEditing() const;

    // The toolbar and the bottom bar's status fields again.
    void updateViews();
    // Switches the shown history view's filter off, undoably (a new contact
    // would be hidden by it); nothing while the card is shown or no condition is on.
    void disableEventFilter();
    // Outside the edit mode (viewModes()) the window's and the document's commands are off.
    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;

    // Ends the edit in progress in the card or the list.
    void commitEditing();


protected:
    QMainWindow *makeWindow() override;
    bool windowShouldClose() override;
    // Tells the program when the window becomes main, is miniaturised or closes
    // ("changeKTCMWindow" with "Type"; "KTCMDocumentWillClose").
    bool eventFilter(QObject *watched, QEvent *event) override;
    void windowDidLoad() override;

private:
    // The card and the organization view beside the list.
    void buildCardArea();
    void buildCardAreaLater();
    void registerCommands();
    void observeNotifications();
    void validateToolbar();

    QPointer<KTCMMainWindow> m_document;
    QPointer<KTCMGroupSidebar> m_sidebar;
    QPointer<QWidget> m_listPane;
    QPointer<QWidget> m_cardPane;
    QPointer<QStackedWidget> m_cardTabs;
    QPointer<QWidget> m_organizationView;
    class KTCMSwipeGestures *m_gestures = nullptr;
    QPointer<QSplitter> m_mainSplit;
    QPointer<QSplitter> m_listCardSplit;
    std::unique_ptr<KTCMMainWindowSearch> m_searchPart;
    std::unique_ptr<KTCMMainWindowBottomBar> m_bottomBar;
    std::unique_ptr<KTCMMainWindowBookCommands> m_bookCommands;
    std::unique_ptr<KTCMMainWindowViewTypes> m_viewTypes;
    std::unique_ptr<KTCMMainWindowCardCommands> m_cardCommands;
    std::unique_ptr<KTCMMainWindowViewState> m_viewState;
    std::unique_ptr<KTCMMainWindowLayout> m_layout;
    std::unique_ptr<KTCMMainWindowViewModes> m_viewModes;
    std::unique_ptr<KTCMMainWindowListModes> m_listModes;
    QPointer<QToolBar> m_toolbar;
    QPointer<KTCMToolBarController> m_toolbarController;
    // Registrations on the process-wide centre; they go with the controller.
    std::vector<vp::ScopedObserver> m_observers;
    // The window, also after close() let go of it: it goes before the book it shows.
    QPointer<QMainWindow> m_ownWindow;
};
