// The design window's binding to an open address book: it follows the
// front-most visible address-book window, rebinds when one comes to the
// front, closes or is miniaturised, refreshes the design when the bound book
// changes, and steps through the book's contacts.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/DocumentController.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

namespace {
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

KTDEContactListSource *KTDEDesignWindowController::acquireCurrentContactListWindowController(
    const KTDEContactListSource *exclude)
{
    const QList<KTDEContactListSource *> open = KTDEContactListSource::openSources();
    for (QWidget *w : windowsFrontToBack()) {
        if (!w->isVisible() || w->isMinimized())
            continue;
        for (KTDEContactListSource *s : open)
            if (s != exclude && s->window() == w)
                return s;
    }
    // Books shown without a window (the command-line renderer, tests): the
    // one opened last.
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (*it != exclude && !(*it)->window())
            return *it;
    return nullptr;
}

void KTDEDesignWindowController::bindToContactListSource(KTDEContactListSource *source)
{
    for (auto &c : m_sourceConnections)
        disconnect(c);
    m_accessor = KTDEContactListAccessor(source);
    m_printPanel.setContactListAccessor(source ? std::optional(m_accessor) : std::nullopt);
    if (source) {
        auto changed = [this] { prv_contactInfDidUpdate(); };
        m_sourceConnections[0] = connect(source, &KTDEContactListSource::contactsChanged, this, changed);
        m_sourceConnections[1] = connect(source, &KTDEContactListSource::selectionChanged, this, changed);
        m_sourceConnections[2] = connect(source, &KTDEContactListSource::groupSelectionChanged, this, changed);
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
    prv_contactInfDidUpdate();
}

void KTDEDesignWindowController::prv_changeKTCMWindow(const vp::Notification &notification)
{
    if (notification.userInfo.isEmpty())
        return;
    auto *object = static_cast<KTDEContactListSource *>(const_cast<void *>(notification.object));
    if (!KTDEContactListSource::openSources().contains(object))
        return; // not an address book
    const QString type = notification.userInfo.value(QStringLiteral("Type")).toString();
    if (type == QLatin1String("closeKTCMWindow")) {
        bindToContactListSource(nullptr);
        bindToContactListSource(acquireCurrentContactListWindowController(object));
    } else if (type == QLatin1String("miniaturizeKTCMWindow")) {
        bindToContactListSource(acquireCurrentContactListWindowController(nullptr));
    } else if (type == QLatin1String("becomeKTCMWindow")) {
        if (object != m_accessor.source())
            bindToContactListSource(object);
    }
}

void KTDEDesignWindowController::prv_contactInfDidUpdate()
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ContactInfDidUpdateNotification), this);
    if (KTDEDesignView *c = canvas())
        c->update();
    updateBottomBar();
}

ContactXMLItem *KTDEDesignWindowController::currentContact() const
{
    const QList<ContactXMLItem *> selected = m_accessor.selectedObjects();
    return selected.isEmpty() ? nullptr : selected.first();
}

void KTDEDesignWindowController::moveRecord(int segment)
{
    m_accessor.moveRecord(segment);
    updateBottomBar();
}

void KTDEDesignWindowController::pageSwiped(double amount)
{
    // A swipe to the left (negative) steps to the next contact.
    if (amount < 0)
        prv_moveRecord(1);
    else if (amount > 0)
        prv_moveRecord(-1);
}

void KTDEDesignWindowController::prv_updateBottomBarIfNeed()
{
    if (!m_bottomBar)
        return;
    const bool needed = hasKTDEItemOnDesign();
    m_bottomBar->setHidden(!needed);
    if (needed)
        updateBottomBar();
}

void KTDEDesignWindowController::updateBottomBar()
{
    if (!m_bottomBar)
        return;
    m_bottomBar->update(m_accessor);
    prv_updateBottomPopUp();
    updateFormatBar();
}

void KTDEDesignWindowController::prv_updateBottomPopUp()
{
    if (m_bottomBar)
        m_bottomBar->updatePopUp(KTDEContactListSource::openSources());
}

void KTDEDesignWindowController::selectPrintTargetAddressBook(KTDEContactListSource *source)
{
    if (!source || source == m_accessor.source())
        return;
    QWidget *book = source->window();
    if (!book) {
        bindToContactListSource(source); // a book without a window binds at once
        return;
    }
    QMainWindow *design = window();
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

void KTDEDesignWindowController::openAddressBookFile(const QString &path)
{
    QPointer<QMainWindow> design = window();
    vp::Error error;
    vp::Document *opened = vp::DocumentController::shared().openDocument(path, true, &error);
    if (!opened) {
        qWarning("Error File Open: %s", qPrintable(error.localizedDescription()));
        if (!m_openErrorRunner)
            QMessageBox::warning(design, QStringLiteral("VarnoPellik"), error.localizedDescription());
        else
            m_openErrorRunner(error);
        return;
    }
    if (design) {
        design->raise();
        design->activateWindow();
    }
}

void KTDEDesignWindowController::openRecentAddressBook(const QString &path) { openAddressBookFile(path); }

void KTDEDesignWindowController::openOtherAddressBook()
{
    const QString path =
        m_openPanelRunner ? m_openPanelRunner()
                          : QFileDialog::getOpenFileName(window(), vp::localizedString(QStringLiteral("Open Others Contacts…")),
                                                         QString(), vp::localizedString(QStringLiteral("KTDEAddressBookFileFilter")));
    if (!path.isEmpty())
        openAddressBookFile(path);
    prv_updateBottomPopUp();
}

void KTDEDesignWindowController::bringContactWindowFront()
{
    if (KTDEContactListSource *s = m_accessor.source())
        if (QWidget *book = s->window()) {
            book->raise();
            book->activateWindow();
        }
}

QMainWindow *KTDEDesignWindowController::foregroundDesignWindow()
{
    for (QWidget *w : windowsFrontToBack())
        if (w->isVisible() && qobject_cast<KTDEDesignWindowController *>(vp::WindowController::forWindow(w)))
            return qobject_cast<QMainWindow *>(w);
    return nullptr;
}

void KTDEDesignWindowController::prv_selectedItemDidChanged()
{
    KTDEDesignView *c = canvas();
    if (!c)
        return;
    const QList<KTDEObject *> selection = c->selectedGraphics();
    if (!selection.isEmpty() && isStampMode())
        endStampMode();
    prv_changeSettingViewWithItems(selection);
}
