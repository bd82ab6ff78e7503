// The address-book window: toolbar, the group sidebar, the contact-list pane
// and the card slot in split views, the search field, the layout kept in the
// book, the commands of the window and the view state the undo manager
// restores after undo and redo.
#pragma once

#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/ContactManager/Document/KTCMWindowStatus.h"

#include "Platform/UI/WindowController.h"

#include "KTCMGroupSidebar.h"
#include "KTCMMainWindow.h"

#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QToolBar>

class KTCMAddressBook;
#include "KTCMViewSelectorBarController.h"

class KTCMMainWindowController : public vp::WindowController, public KTCMViewStateProvider {
    Q_OBJECT
public:
    explicit KTCMMainWindowController(KTCMMainWindow *document);
    ~KTCMMainWindowController() override;

    KTCMAddressBook *addressBook() const;
    KTCMGroupSidebar *groupList() const { return m_sidebar; }
    QWidget *contactListPane() const { return m_listPane; }
    QWidget *cardPane() const { return m_cardPane; }
    QLineEdit *searchField() const { return m_search; }
    QToolBar *toolbar() const { return m_toolbar; }
    KTCMViewSelectorBarController *viewSelector() const { return m_viewSelector; }

    bool isCardPanelActive() const;
    bool isGroupViewCollapsed() const;
    void setGroupViewCollapsed(bool collapsed);
    void setCardViewVisible(bool visible);

    // The layout written into the book at every save.
    KTCMWindowState currentWindowState() const;
    void applyLayout();
    void commitEditing() override;

    // KTCMViewStateProvider
    QVariantMap captureViewState() override;
    void restoreViewState(const QVariantMap &state) override;

protected:
    QMainWindow *makeWindow() override;
    bool windowShouldClose() override;
    // Tells the program when the window becomes main, is miniaturised or closes
    // ("changeKTCMWindow" with "Type"; "KTCMDocumentWillClose").
    bool eventFilter(QObject *watched, QEvent *event) override;
    void windowDidLoad() override;

private:
    void buildToolbar();
    void registerCommands();
    void searchTextChanged(const QString &text);
    void deleteSelectedContacts();
    void updateOldAddress();

    QPointer<KTCMMainWindow> m_document;
    QPointer<KTCMGroupSidebar> m_sidebar;
    QPointer<QWidget> m_listPane;
    QPointer<QWidget> m_cardPane;
    QPointer<QSplitter> m_mainSplit;
    QPointer<QSplitter> m_listCardSplit;
    QPointer<QLineEdit> m_search;
    QPointer<QToolBar> m_toolbar;
    QPointer<KTCMViewSelectorBarController> m_viewSelector;
    int m_sidebarWidthBeforeCollapse = 215;
};
