// The address-book window's commands on the card beside the list.
#include "KTCMMainWindowCardCommands.h"

#include "KTCMMainWindowController.h"
#include "KTCMMainWindowViewModes.h"
#include "KTCMSelectCardWindowDisplayWindowController.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Card/KTCMNameInfoViewController.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>

namespace {

KTCMMainWindowCardCommands::CardDisplayChooser g_cardDisplayChooser;

} // namespace

void KTCMMainWindowCardCommands::registerCommands(vp::CommandHandlers &c)
{
    c.add(QStringLiteral("showCardWindow:"), [this](QAction *) { cardPanelOpen(); },
          [this](QAction *action) {
              if (action) {
                  action->setCheckable(true);
                  action->setChecked(m_window.isCardPanelActive());
              }
              return true;
          });
    c.add(QStringLiteral("CardPanelOpen:"), [this](QAction *) { cardPanelOpen(); }, [this](QAction *action) {
        if (action)
            action->setText(m_window.isCardPanelActive() ? QStringLiteral("カードを隠す") : QStringLiteral("カードを表示"));
        return true;
    });
    // The card's name editor shows or hides the middle-name row.
    c.add(QStringLiteral("addMiddleName:"), [this](QAction *) {
        if (auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane()))
            card->addMiddleName();
    }, [this](QAction *item) {
        auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane());
        return card && card->validateAddMiddleName(item);
    });
    // The previous and next contact of the shown list, as the card's arrows.
    for (const bool down : {false, true}) {
        c.add(down ? QStringLiteral("MoveDownRecord:") : QStringLiteral("MoveUpRecord:"), [this, down] {
            moveRecord(down);
        }, [this, down] {
            auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane());
            return card && card->canShiftSelection(down);
        });
    }
    auto cardShown = [this] { return m_window.isCardPanelActive(); };
    c.add(QStringLiteral("displayOptionActionForCardPanel:"), [this] { displayOptionActionForCardPanel(); }, cardShown);
}

void KTCMMainWindowCardCommands::cardPanelOpen()
{
    if (m_window.isCardPanelActive()) {
        // The focus leaves the card for the list before the card goes.
        if (m_window.cardPane() && m_window.cardPane()->isAncestorOf(m_window.window()->focusWidget()) &&
            m_window.contactListPane())
            m_window.contactListPane()->setFocus(Qt::OtherFocusReason);
        m_window.setCardViewVisible(false);
        return;
    }
    m_window.setCardViewVisible(true);
    if (auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane()))
        if (QWidget *first = card->nameInfoViewController() ? card->nameInfoViewController()->getInitActiveField() : nullptr)
            first->setFocus(Qt::OtherFocusReason);
}

void KTCMMainWindowCardCommands::moveRecord(bool down)
{
    auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane());
    if (!card || !card->canShiftSelection(down))
        return;
    // Marked as a swipe: the card skips its automatic postal look-up meanwhile.
    card->setSwipe(true);
    down ? card->MoveDownRecord() : card->MoveUpRecord();
    card->setSwipe(false);
}

void KTCMMainWindowCardCommands::swipeWithDelta(double delta)
{
    const KTCMAddressBook *book = m_window.addressBook();
    if (!book || book->selectedContacts().size() != 1 || delta == 0)
        return;
    moveRecord(delta < 0);
}

void KTCMMainWindowCardCommands::pageSwipedInView(double amount)
{
    if (m_window.viewModes().viewMode() != 0 || amount == 0)
        return;
    moveRecord(amount < 0);
}

void KTCMMainWindowCardCommands::setCardDisplayChooser(CardDisplayChooser chooser)
{
    g_cardDisplayChooser = std::move(chooser);
}

void KTCMMainWindowCardCommands::displayOptionActionForCardPanel()
{
    auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane());
    if (!card)
        return;
    m_window.commitEditing();
    const int current = card->isSimpleCardWindowDisplay() ? 0 : 1;
    std::optional<int> chosen;
    if (g_cardDisplayChooser) {
        chosen = g_cardDisplayChooser(current);
    } else {
        KTCMSelectCardWindowDisplayWindowController sheet(current, m_window.window());
        if (sheet.exec() == QDialog::Accepted)
            chosen = sheet.selectedDisplayType();
    }
    if (chosen)
        changeCardPanelDisplayType(*chosen);
}

void KTCMMainWindowCardCommands::changeCardPanelDisplayType(int displayType)
{
    auto *card = qobject_cast<KTCMCardPanelController *>(m_window.cardPane());
    KTCMAddressBook *book = m_window.addressBook();
    if (!card || !book)
        return;
    const int previous = card->isSimpleCardWindowDisplay() ? 0 : 1;
    if (previous == (displayType == 0 ? 0 : 1))
        return;
    KTCMUndoManager *undo = book->undoManager();
    const bool replaying = undo->isUndoing() || undo->isRedoing();
    if (!replaying)
        undo->beginUndoGrouping();
    card->setDisplayType(displayType);
    // The step calls back only while this window is there.
    QPointer<KTCMMainWindowController> self(&m_window);
    undo->registerUndo(&m_window, [self, previous] {
        if (self)
            self->cardCommands().changeCardPanelDisplayType(previous);
    });
    if (!replaying)
        undo->endUndoGrouping();
}

void KTCMMainWindowCardCommands::contactListWasDoubleClicked()
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    const bool option = QApplication::keyboardModifiers() & Qt::AltModifier;
    // A setting's action is 1 for a double click with Alt, anything else for one without.
    auto matches = [&](const QString &key) { return option == (etc.value(key).toULongLong() == 1); };
    if (etc.value(QStringLiteral("showCardPanel"), true).toBool() && matches(QStringLiteral("showCardPanelAction"))) {
        cardPanelOpen();
        return;
    }
    if (!etc.value(QStringLiteral("showDesignDocument")).toBool() || !matches(QStringLiteral("showDesignDocumentAction")))
        return;
    // The front design window, or the design the user keeps for everyday use.
    for (QWidget *w : vp::Application::instance()->orderedWindows()) {
        vp::WindowController *controller = vp::WindowController::forWindow(w);
        if (w->isVisible() && controller && controller->document() &&
            controller->document()->className() == QLatin1String("KTDEDesignDocument")) {
            w->raise();
            w->activateWindow();
            return;
        }
    }
    const QString path = etc.value(QStringLiteral("usuallyUsedDesignFileAtPath")).toString();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return; // nothing to open: the double click does nothing
    vp::DocumentController::shared().openDocument(path, true, [](vp::Document *, bool, const vp::Error &) {});
}

