// The address-book window's commands on the whole book and on the selected
// contacts: their registration, deleting, old-address updates and sharing.
#include "KTCMMainWindowBookCommands.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMOldAddressProgress.h"
#include "KTCMPaneFactory.h"
#include "KTCMProgressPanelController.h"
#include "KTCMSharedPanels.h"
#include "KTCMUpdateAddressPanelController.h"
#include "KTCMUpdateAddressVerificationController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Util/KTSharing.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Commands.h"

#include <QCursor>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

#include <memory>

void KTCMMainWindowBookCommands::registerCommands(vp::CommandHandlers &c)
{
    KTCMAddressBook *book = m_window.addressBook();
    c.add(QStringLiteral("deleteAction:"), [this] { deleteSelectedContacts(); },
          [book] { return !book->selectedContacts().isEmpty(); });
    c.add(QStringLiteral("updateOldAddress:"), [this] { updateOldAddress(); },
          [book] { return !book->contacts().isEmpty(); });
    c.add(QStringLiteral("replaceInDocument:"), [this] { replaceInDocument(); },
          [book] { return !book->contacts().isEmpty(); });
    // Sharing the selected contacts: a new mail with the vCard file, or the
    // file opened in the user's program for vCards. Message, AirDrop and
    // Notes are services this desktop does not have.
    auto canShare = [book] { return !book->selectedContacts().isEmpty(); };
    c.add(QStringLiteral("shareByMail:"), [this] {
        vp::Error error;
        if (!performShareService(QStringLiteral("mail"), &error))
            KTCMMainWindow::confirm(vp::presentableDescription(error));
    }, [canShare] { return canShare() && KTSharing::designSharingServiceNames().contains(QStringLiteral("mail")); });
    c.add(QStringLiteral("chooseFromSharingServicePicker:"), [this] {
        QMenu picker(m_window.window());
        for (const QString &service : KTSharing::designSharingServiceNames())
            picker.addAction(service == QLatin1String("mail") ? QStringLiteral("メールで送る")
                                                              : QStringLiteral("ほかのアプリケーションで開く"))
                ->setData(service);
        if (QAction *chosen = picker.exec(QCursor::pos())) {
            vp::Error error;
            if (!performShareService(chosen->data().toString(), &error))
                KTCMMainWindow::confirm(vp::presentableDescription(error));
        }
    }, canShare);
    c.add(QStringLiteral("exportDocument:"), [this] { exportDocument(); });
    c.add(QStringLiteral("importDocument:"), [this] { importDocument(); });
}

void KTCMMainWindowBookCommands::updateOldAddress()
{
    KTCMAddressBook *book = m_window.addressBook();
    const std::optional<bool> addPrefecture =
        KTCMUpdateAddressPanelController::runForDisplayName(m_window.window(), m_window.document()->displayName());
    if (!addPrefecture)
        return;
    // The application's dialog when it keeps one, else one for this run.
    KTCMUpdateAddressVerificationController own(m_window.window());
    KTCMUpdateAddressVerificationController *chooser = KTCMSharedPanels::updateAddressVerificationController();
    if (chooser)
        chooser->setParentWindow(m_window.window());
    else
        chooser = &own;
    // The application's progress panel shows the run and can cancel it.
    std::unique_ptr<KTCMProgressPanelController> ownPanel;
    KTCMProgressPanelController *panel = KTCMSharedPanels::progressPanelController();
    if (!panel) {
        ownPanel = std::make_unique<KTCMProgressPanelController>(m_window.window());
        panel = ownPanel.get();
    }
    KTCMOldAddressUpdater::Result result;
    vp::Error error;
    const QString dictionary = KTCMDictionaryDownloader::dictionaryFilePathWithKey(QStringLiteral("pmconv"));
    bool ran = false;
    {
        KTCMOldAddressProgress progress(chooser, panel);
        ran = KTCMOldAddressUpdater::run(book, dictionary, *addPrefecture, &progress, &result, &error);
    }
    if (!ran) {
        KTCMMainWindow::confirm(vp::localizedString(QStringLiteral("pmconv dic not found1")) + QLatin1Char('\n') +
                                vp::localizedString(QStringLiteral("pmconv dic not found2")));
        return;
    }
    if (result.written > 0)
        KTCMMainWindow::confirm(vp::localizedString(QStringLiteral("pmconv update ok")));
    else if (!result.cancelled)
        KTCMMainWindow::confirm(vp::localizedString(QStringLiteral("pmconv not update")));
}

QString KTCMMainWindowBookCommands::shareItemsForSharingService(vp::Error *error)
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!book || book->selectedContacts().isEmpty())
        return {};
    QList<const ContactXMLItem *> contacts;
    for (ContactXMLItem *contact : book->selectedContacts())
        contacts << contact;
    QString text = KTVCardConverter::textFromContacts(contacts);
    // Every line ends in CR LF, however the converter ended it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QString name = m_window.document() ? QFileInfo(m_window.document()->displayName()).completeBaseName() : QString();
    if (m_window.document() && name.isEmpty())
        name = m_window.document()->displayName();
    if (name.isEmpty())
        name = QStringLiteral("名称未設定");
    return KTSharing::saveVCard(text, name, error);
}

bool KTCMMainWindowBookCommands::performShareService(const QString &serviceName, vp::Error *error)
{
    if (!KTSharing::designSharingServiceNames().contains(serviceName)) {
        qWarning("%s: Failed to init Sharing Service %s", "performShareService", qUtf8Printable(serviceName));
        return true; // nothing to share with: no error to show
    }
    const QString path = shareItemsForSharingService(error);
    return !path.isEmpty() && KTSharing::shareFile(serviceName, path, error);
}

void KTCMMainWindowBookCommands::deleteSelectedContacts()
{
    if (KTCMPaneFactory *f = KTCMPaneFactory::shared(); f && f->deleteSelectedContacts(m_window.contactListPane()))
        return;
    KTCMAddressBook *book = m_window.addressBook();
    book->deleteContacts(book->selectedContacts());
    book->setSelectedContacts({});
}

