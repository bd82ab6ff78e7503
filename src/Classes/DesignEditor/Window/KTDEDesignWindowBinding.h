// A design window's binding to an open address book: it follows the
// front-most visible address-book window, rebinds when one comes to the
// front, closes or is miniaturised, refreshes the design and the bottom bar
// when the bound book changes, opens books from the bottom bar and steps
// through the book's contacts.
//
// The window follows the book without owning it: the accessor holds the
// book through a QPointer, so a book or window that goes away leaves the
// design unbound, never dangling.
#pragma once
#include "Classes/DesignEditor/Window/KTDEContactListAccessor.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <functional>

class ContactXMLItem;
class KTDEBottomBar;
class KTDEDesignWindowController;
class QMainWindow;
class QWidget;

class KTDEDesignWindowBinding : public QObject {
    Q_OBJECT
public:
    static constexpr const char *ContactInfDidUpdateNotification = "KTCMContactInfDidUpdate";

    explicit KTDEDesignWindowBinding(KTDEDesignWindowController &window);
    ~KTDEDesignWindowBinding() override;

    // Makes the bottom bar; its choices bind, open and step books.
    KTDEBottomBar *buildBottomBar(QWidget *parent);
    // Starts following the books' windows and binds the one in front; the
    // bottom bar shows only for designs with addressee items.
    void startFollowingBooks();
    KTDEBottomBar *bottomBar() const { return m_bottomBar; }

    void bindToContactListSource(KTDEContactListSource *source);
    // The book of the front-most visible (not miniaturised) address-book
    // window other than exclude; a book without a window when none has one.
    static KTDEContactListSource *acquireCurrentContactListWindowController(const KTDEContactListSource *exclude);
    // The design window became main: follow the book in front, if it changed.
    void windowDidBecomeMain();
    // "changeKTCMWindow": follows a book window that comes to the front,
    // closes ("closeKTCMWindow") or is miniaturised.
    void prv_changeKTCMWindow(const vp::Notification &notification);
    // Tells the automatic items to show the current contact again
    // ("KTCMContactInfDidUpdate") and refreshes the canvas and the bottom bar.
    void prv_contactInfDidUpdate();
    // Shows the bottom bar only for designs with addressee items.
    void prv_updateBottomBarIfNeed();
    void prv_updateBottomPopUp();
    // Brings the chosen book's window forward (which binds it), then this window.
    void selectPrintTargetAddressBook(KTDEContactListSource *source);
    void openRecentAddressBook(const QString &path);
    void openOtherAddressBook();
    void bringContactWindowFront();
    // A horizontal swipe: negative steps to the next contact, positive back.
    void pageSwiped(double amount);
    // The front-most visible design window, or none.
    static QMainWindow *foregroundDesignWindow();
    // How "Open Others Contacts…" asks for and opens an address book: the
    // program installs the document controller's bottom-bar open panel,
    // which calls back with the outcome only when a file was chosen.
    using OpenResult = std::function<void(const vp::Error &error)>;
    using OtherAddressBookOpener = std::function<void(const OpenResult &done)>;
    static void setOtherAddressBookOpener(OtherAddressBookOpener opener);
    // Test hooks: a file chooser standing in for that panel and how an
    // open error shows (a message box by default).
    void setOpenPanelRunner(std::function<QString()> runner) { m_openPanelRunner = std::move(runner); }
    void setOpenErrorRunner(std::function<void(const vp::Error &)> runner) { m_openErrorRunner = std::move(runner); }
    KTDEContactListAccessor &contactListAccessor() { return m_accessor; }
    const KTDEContactListAccessor &contactListAccessor() const { return m_accessor; }
    // The contact the canvas shows: the first selected one of the bound book.
    ContactXMLItem *currentContact() const;
    // A segment of the bottom bar's record stepper.
    void moveRecord(int segment);
    // Steps the bound address book by one contact (offset below 1: back),
    // only while exactly one contact is selected.
    void prv_moveRecord(int offset);
    bool prv_validateMoveRecordWithOffset(int offset) const;

private:
    void updateBottomBar();
    void openAddressBookFile(const QString &path);
    // After an open from the pop-up: the design window in front again, or the error shown.
    void prv_openEnded(QMainWindow *design, const vp::Error &error);
    // The open books, less those whose window said it closes (they stay
    // open until their window has gone).
    QList<KTDEContactListSource *> prv_openSources() const;
    // Follows the field edits of the bound book: the shown contact's items
    // lay it out anew once its fields change.
    void observeContactEdits();
    void stopObservingContactEdits();

    KTDEDesignWindowController &m_window;
    KTDEBottomBar *m_bottomBar = nullptr;
    KTDEContactListAccessor m_accessor;
    QMetaObject::Connection m_sourceConnections[6];
    vp::ScopedObserver m_windowObserver;
    vp::ScopedObserver m_recentObserver;
    vp::ScopedObserver m_insertRemoveObserver;
    std::function<QString()> m_openPanelRunner;
    std::function<void(const vp::Error &)> m_openErrorRunner;
    QList<QPointer<KTDEContactListSource>> m_closingSources;
    // The contact the items were last told about (compared, never read) and
    // the book whose edits are followed.
    const ContactXMLItem *m_shownContact = nullptr;
    QPointer<KTDEContactListSource> m_editSource;
    vp::ManagedObjectContext *m_editContext = nullptr; // that book's store
    int m_editToken = -1;
    bool m_editRefreshPending = false;
};
