// The design window's binding to an open address book: it follows the
// front-most visible address-book window, rebinds when one comes to the
// front, closes or is miniaturised, refreshes the design when the bound book
// changes, and steps through the book's contacts.
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEContactListSourceWindow.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/DocumentController.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

namespace {
KTDEDesignWindowBinding::OtherAddressBookOpener &otherAddressBookOpener()
{
    static KTDEDesignWindowBinding::OtherAddressBookOpener opener;
    return opener;
}

// Top-level windows front to back, as far as the application knows the order.
QList<QWidget *> windowsFrontToBack()
{
    if (vp::Application *app = vp::Application::instance())
        return app->orderedWindows();
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.append(w);
    return out;
}
} // namespace

KTDEDesignWindowBinding::KTDEDesignWindowBinding(KTDEDesignWindowController &window) : m_window(window) {}

KTDEDesignWindowBinding::~KTDEDesignWindowBinding() { stopObservingContactEdits(); }

KTDEBottomBar *KTDEDesignWindowBinding::buildBottomBar(QWidget *parent)
{
    m_bottomBar = new KTDEBottomBar(parent);
    connect(m_bottomBar, &KTDEBottomBar::addressBookChosen, this,
            [this](KTDEContactListSource *s) { selectPrintTargetAddressBook(s); });
    connect(m_bottomBar, &KTDEBottomBar::moveRecord, this, [this](int segment) { moveRecord(segment); });
    connect(m_bottomBar, &KTDEBottomBar::recentFileChosen, this, [this](const QString &path) { openRecentAddressBook(path); });
    connect(m_bottomBar, &KTDEBottomBar::openOthersChosen, this, [this] { openOtherAddressBook(); });
    return m_bottomBar;
}

void KTDEDesignWindowBinding::startFollowingBooks()
{
    m_windowObserver = vp::ScopedObserver(QString::fromLatin1(KTDEContactListSource::ChangeWindowNotification), nullptr,
                                          [this](const vp::Notification &n) { prv_changeKTCMWindow(n); });
    m_recentObserver = vp::ScopedObserver(QStringLiteral("KTDocumentChangeRecentDoc"), nullptr,
                                          [this](const vp::Notification &) { prv_updateBottomPopUp(); });
    m_insertRemoveObserver = vp::ScopedObserver(QStringLiteral("KTDEObjectInsertOrRemove"), nullptr,
                                                [this](const vp::Notification &) { prv_updateBottomBarIfNeed(); });
    bindToContactListSource(acquireCurrentContactListWindowController(nullptr));
    prv_updateBottomBarIfNeed();
}

void KTDEDesignWindowBinding::windowDidBecomeMain()
{
    KTDEContactListSource *front = acquireCurrentContactListWindowController(nullptr);
    if (!front || front != m_accessor.source())
        bindToContactListSource(front);
}

KTDEContactListSource *KTDEDesignWindowBinding::acquireCurrentContactListWindowController(
    const KTDEContactListSource *exclude)
{
    const QList<KTDEContactListSource *> open = KTDEContactListSource::openSources();
    for (QWidget *w : windowsFrontToBack()) {
        if (!w->isVisible() || w->isMinimized())
            continue;
        for (KTDEContactListSource *s : open)
            if (s != exclude && KTDEContactListSourceWindow::windowOf(s) == w)
                return s;
    }
    // Books shown without a window (the command-line renderer, tests): the
    // one opened last.
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (*it != exclude && !KTDEContactListSourceWindow::windowOf(*it))
            return *it;
    return nullptr;
}

void KTDEDesignWindowBinding::bindToContactListSource(KTDEContactListSource *source)
{
    for (auto &c : m_sourceConnections)
        disconnect(c);
    m_accessor = KTDEContactListAccessor(source);
    m_window.printCoordinator().printPanelController().setContactListAccessor(source ? std::optional(m_accessor) : std::nullopt);
    if (source) {
        auto changed = [this] { prv_contactInfDidUpdate(); };
        m_sourceConnections[0] = connect(source, &KTDEContactListSource::contactsChanged, this, changed);
        m_sourceConnections[1] = connect(source, &KTDEContactListSource::selectionChanged, this, changed);
        m_sourceConnections[2] = connect(source, &KTDEContactListSource::groupSelectionChanged, this, changed);
        // A reverted book: the shown contact is taken from its new store.
        m_sourceConnections[5] = connect(source, &KTDEContactListSource::bookReplaced, this, [this] {
            observeContactEdits();
            prv_contactInfDidUpdate();
        });
        // A rename shows in the bottom bar only.
        m_sourceConnections[3] = connect(source, &KTDEContactListSource::displayNameChanged, this,
                                         [this] { updateBottomBar(); });
        m_sourceConnections[4] = connect(source, &QObject::destroyed, this, [this] {
            // The bound book went without a close notice: follow the one in front.
            QTimer::singleShot(0, this, [this] {
                if (!m_accessor.source())
                    bindToContactListSource(acquireCurrentContactListWindowController(nullptr));
            });
        });
    }
    observeContactEdits();
    prv_contactInfDidUpdate();
}

void KTDEDesignWindowBinding::stopObservingContactEdits()
{
    // The book's store is told only while it is still the one its book
    // holds; a replaced or closed one went with its observers.
    if (m_editContext && m_editSource && m_editSource->managedObjectContext() == m_editContext)
        m_editContext->removeKeyObserver(m_editToken);
    m_editContext = nullptr;
    m_editSource = nullptr;
    m_editToken = -1;
}

void KTDEDesignWindowBinding::observeContactEdits()
{
    stopObservingContactEdits();
    KTDEContactListSource *source = m_accessor.source();
    vp::ManagedObjectContext *context = source ? source->managedObjectContext() : nullptr;
    if (!context)
        return;
    // The items keep the layout of the contact they last drew. A contact
    // added and then named, or a field typed on its card, is laid out again
    // after the change, once per turn of the event loop however many fields
    // changed; the store's change notice leaves out contacts not saved yet.
    QPointer<KTDEDesignWindowBinding> self(this);
    m_editSource = source;
    m_editContext = context;
    m_editToken = context->addKeyObserver([self](vp::ManagedObject *changed, const QString &) {
        if (!self || self->m_editRefreshPending || !changed || changed != self->m_shownContact)
            return;
        self->m_editRefreshPending = true;
        QTimer::singleShot(0, self, [self] {
            self->m_editRefreshPending = false;
            self->prv_contactInfDidUpdate();
        });
    });
}

void KTDEDesignWindowBinding::prv_changeKTCMWindow(const vp::Notification &notification)
{
    if (notification.userInfo.isEmpty())
        return;
    auto *object = static_cast<KTDEContactListSource *>(const_cast<void *>(notification.object));
    if (!KTDEContactListSource::openSources().contains(object))
        return; // not an address book
    const QString type = notification.userInfo.value(QStringLiteral("Type")).toString();
    if (type == QLatin1String("closeKTCMWindow")) {
        m_closingSources.append(object);
        bindToContactListSource(nullptr);
        bindToContactListSource(acquireCurrentContactListWindowController(object));
    } else if (type == QLatin1String("miniaturizeKTCMWindow")) {
        bindToContactListSource(acquireCurrentContactListWindowController(nullptr));
    } else if (type == QLatin1String("becomeKTCMWindow")) {
        // A window in front again did not close after all.
        m_closingSources.removeAll(object);
        if (object != m_accessor.source())
            bindToContactListSource(object);
    }
}

void KTDEDesignWindowBinding::prv_contactInfDidUpdate()
{
    m_shownContact = currentContact();
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ContactInfDidUpdateNotification), &m_window);
    if (KTDEDesignView *c = m_window.canvas())
        c->update();
    updateBottomBar();
}

ContactXMLItem *KTDEDesignWindowBinding::currentContact() const
{
    const QList<ContactXMLItem *> selected = m_accessor.selectedObjects();
    return selected.isEmpty() ? nullptr : selected.first();
}

void KTDEDesignWindowBinding::moveRecord(int segment)
{
    m_accessor.moveRecord(segment);
    updateBottomBar();
}

void KTDEDesignWindowBinding::pageSwiped(double amount)
{
    // A swipe to the left (negative) steps to the next contact.
    if (amount < 0)
        prv_moveRecord(1);
    else if (amount > 0)
        prv_moveRecord(-1);
}

void KTDEDesignWindowBinding::prv_updateBottomBarIfNeed()
{
    if (!m_bottomBar)
        return;
    const bool needed = m_window.hasKTDEItemOnDesign();
    m_bottomBar->setHidden(!needed);
    if (needed)
        updateBottomBar();
}

void KTDEDesignWindowBinding::updateBottomBar()
{
    if (!m_bottomBar)
        return;
    m_bottomBar->update(m_accessor);
    prv_updateBottomPopUp();
    m_window.settingsArea().updateFormatBar();
}

void KTDEDesignWindowBinding::prv_updateBottomPopUp()
{
    if (m_bottomBar)
        m_bottomBar->updatePopUp(prv_openSources());
}

QList<KTDEContactListSource *> KTDEDesignWindowBinding::prv_openSources() const
{
    QList<KTDEContactListSource *> open = KTDEContactListSource::openSources();
    for (const QPointer<KTDEContactListSource> &s : m_closingSources)
        if (s)
            open.removeAll(s.data());
    return open;
}

void KTDEDesignWindowBinding::selectPrintTargetAddressBook(KTDEContactListSource *source)
{
    if (!source || source == m_accessor.source())
        return;
    QWidget *book = KTDEContactListSourceWindow::windowOf(source);
    if (!book) {
        bindToContactListSource(source); // a book without a window binds at once
        return;
    }
    QMainWindow *design = m_window.window();
    if (book->isFullScreen()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("VarnoPellik"),
                        vp::localizedString(QStringLiteral("Cancel the Full Screen as it Prints")), QMessageBox::Ok,
                        book);
        box.exec();
        book->showNormal();
    }
    // Bringing the book forward makes it post its activation, which binds it;
    // the design window then comes back to the front.
    book->raise();
    book->activateWindow();
    if (QApplication::activeWindow() != book)
        bindToContactListSource(source); // no window manager (offscreen): bind directly
    design->raise();
    design->activateWindow();
}

void KTDEDesignWindowBinding::setOtherAddressBookOpener(OtherAddressBookOpener opener)
{
    otherAddressBookOpener() = std::move(opener);
}

void KTDEDesignWindowBinding::prv_openEnded(QMainWindow *design, const vp::Error &error)
{
    if (!error.isNull()) {
        qWarning("Error File Open: %s", qPrintable(error.localizedDescription()));
        if (!m_openErrorRunner)
            QMessageBox::warning(design ? design : m_window.window(), QStringLiteral("VarnoPellik"),
                                 vp::presentableDescription(error));
        else
            m_openErrorRunner(error);
        return;
    }
    if (design) {
        design->raise();
        design->activateWindow();
    }
}

void KTDEDesignWindowBinding::openAddressBookFile(const QString &path)
{
    QPointer<QMainWindow> design = m_window.window();
    // The book opens once the program's fonts are in place: this window goes
    // on from the answer instead of waiting for it.
    QPointer<KTDEDesignWindowBinding> self(this);
    vp::DocumentController::shared().openDocument(
        path, true, [self, design](vp::Document *document, bool, const vp::Error &answer) {
            if (!self)
                return;
            vp::Error error = answer;
            if (!document && error.isNull())
                error = vp::Error(QStringLiteral("KTErrorDomain"), 0, vp::localizedString(QStringLiteral("can't read file")));
            self->prv_openEnded(design, document ? vp::Error() : error);
        });
}

void KTDEDesignWindowBinding::openRecentAddressBook(const QString &path) { openAddressBookFile(path); }

void KTDEDesignWindowBinding::openOtherAddressBook()
{
    if (m_openPanelRunner) {
        const QString path = m_openPanelRunner();
        if (!path.isEmpty())
            openAddressBookFile(path);
    } else if (const OtherAddressBookOpener &opener = otherAddressBookOpener()) {
        QPointer<QMainWindow> design = m_window.window();
        QPointer<KTDEDesignWindowBinding> self = this;
        opener([self, design](const vp::Error &error) {
            if (self)
                self->prv_openEnded(design, error);
        });
    }
    prv_updateBottomPopUp();
}

void KTDEDesignWindowBinding::bringContactWindowFront()
{
    if (KTDEContactListSource *s = m_accessor.source())
        if (QWidget *book = KTDEContactListSourceWindow::windowOf(s)) {
            book->raise();
            book->activateWindow();
        }
}

QMainWindow *KTDEDesignWindowBinding::foregroundDesignWindow()
{
    for (QWidget *w : windowsFrontToBack())
        if (w->isVisible() && qobject_cast<KTDEDesignWindowController *>(vp::WindowController::forWindow(w)))
            return qobject_cast<QMainWindow *>(w);
    return nullptr;
}

void KTDEDesignWindowBinding::prv_moveRecord(int offset)
{
    if (m_accessor.selectedObjects().size() != 1)
        return;
    if (offset < 1)
        m_accessor.moveToPreviousRecord();
    else
        m_accessor.moveToNextRecord();
}

bool KTDEDesignWindowBinding::prv_validateMoveRecordWithOffset(int offset) const
{
    if (m_accessor.selectedObjects().size() != 1)
        return false;
    return offset < 1 ? m_accessor.validateMovingToPreviousRecord() : m_accessor.validateMovingToNextRecord();
}
