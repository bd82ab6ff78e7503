// The address-book window's bottom bar: its fields, the status line that
// follows the selection and the searches, and the column-set pop-up.
#include "KTCMMainWindowBottomBar.h"

#include "KTCMGroupPopUp.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowLayout.h"
#include "KTCMMainWindowListModes.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMPaneFactory.h"
#include "KTCMToolBarController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QSet>
#include <QStatusBar>

KTCMMainWindowBottomBar::KTCMMainWindowBottomBar(KTCMMainWindowController &window) : m_window(window) {}

KTCMMainWindowBottomBar::~KTCMMainWindowBottomBar() = default;

void KTCMMainWindowBottomBar::build()
{
    QMainWindow *w = m_window.window();
    m_groupPopUp = new KTCMGroupPopUp(m_window.addressBook(), m_window.groupList(), w);
    w->statusBar()->addWidget(m_groupPopUp);
    m_statusField = new QLabel(w);
    m_statusField->setObjectName(QStringLiteral("statusField"));
    w->statusBar()->addWidget(m_statusField, 1);
    m_subStatusField = new QLabel(w);
    m_subStatusField->setObjectName(QStringLiteral("subStatusField"));
    w->statusBar()->addWidget(m_subStatusField);
    // The column sets of the full list: the view's display items, or the
    // address, home or office set.
    m_columnSetPopUp = new QComboBox(w);
    m_columnSetPopUp->setObjectName(QStringLiteral("SelectTemplete"));
    m_columnSetPopUp->addItems({QStringLiteral("表示項目"), QStringLiteral("宛名"), QStringLiteral("自宅"),
                                QStringLiteral("会社")});
    m_columnSetPopUp->setToolTip(QStringLiteral("リストに表示する項目の組み合わせ"));
    QObject::connect(m_columnSetPopUp, &QComboBox::activated, &m_window,
                     [this](int index) { m_window.listModes().selectColumnSet(index); });
    w->statusBar()->addPermanentWidget(m_columnSetPopUp);
    m_asyncIndicator = new QProgressBar(w);
    m_asyncIndicator->setObjectName(QStringLiteral("asyncIndicator"));
    m_asyncIndicator->setRange(0, 0); // busy, with no known end
    m_asyncIndicator->setMaximumWidth(80);
    m_asyncIndicator->hide();
    w->statusBar()->addPermanentWidget(m_asyncIndicator);

    // While a search runs in this window (the main one), the status line says so.
    auto &center = vp::NotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(QString::fromLatin1(KTCMStartSearchNotification), nullptr,
                                         [this](const vp::Notification &) { searchDidStart(); }));
    m_observers.push_back(center.observe(QString::fromLatin1(KTCMEndSearchNotification), nullptr,
                                         [this](const vp::Notification &) { searchDidEnd(); }));
}

void KTCMMainWindowBottomBar::searchDidStart()
{
    QMainWindow *w = m_window.window();
    if (!m_statusField || !w || !w->isActiveWindow() || m_searchShown)
        return;
    m_searchShown = true;
    if (m_asyncIndicator)
        m_asyncIndicator->show();
    if (KTCMToolBarController *toolbar = m_window.toolBarController())
        toolbar->setIsNowSearching(true);
    m_lastStatusFieldText = m_statusField->text();
    m_statusField->setText(vp::localizedString(QStringLiteral("isSearching")));
    m_statusField->repaint();
}

void KTCMMainWindowBottomBar::searchDidEnd()
{
    if (!m_searchShown || !m_statusField)
        return; // this window did not show the search
    m_searchShown = false;
    if (m_asyncIndicator)
        m_asyncIndicator->hide();
    if (KTCMToolBarController *toolbar = m_window.toolBarController())
        toolbar->setIsNowSearching(false);
    // The line shows the selection as the search left it.
    m_lastStatusFieldText.clear();
    m_window.updateViews();
}

QString KTCMMainWindowBottomBar::statusText() const
{
    return m_statusField ? m_statusField->text() : QString();
}

QString KTCMMainWindowBottomBar::subStatusText() const
{
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    const int type = m_window.viewTypes().cardViewType();
    QWidget *list = m_window.contactListPane();
    const qint64 sum = m_window.isCardPanelActive() ? m_window.viewTypes().cardHistorySum()
                       : factory && list          ? factory->historySum(list, type)
                                                  : -1;
    if (sum < 0)
        return {};
    const QString amount = QLocale(QLocale::Japanese, QLocale::Japan).toString(sum);
    return type == 2 ? QStringLiteral(" 金額合計: %1 円").arg(amount) : QStringLiteral(" 数量合計: %1").arg(amount);
}

void KTCMMainWindowBottomBar::updateStatusFields()
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!m_statusField || !book || m_searchShown)
        return;
    // Of the contacts shown, those selected: a contact the group does not
    // show is not counted.
    const QList<ContactXMLItem *> shown = book->arrangedContacts();
    const QSet<ContactXMLItem *> shownSet(shown.begin(), shown.end());
    qsizetype selected = 0;
    for (ContactXMLItem *c : book->selectedContacts())
        selected += shownSet.contains(c);
    m_statusField->setText(selected == 0 ? QString()
                                         : QStringLiteral("%1 件中の %2 件を選択").arg(shown.size()).arg(selected));
    if (m_subStatusField)
        m_subStatusField->setText(subStatusText());
}

void KTCMMainWindowBottomBar::updateGroupPopUpButton()
{
    if (!m_groupPopUp)
        return;
    const bool shown = m_window.layout().isGroupViewCollapsed();
    m_groupPopUp->setVisible(shown);
    if (shown)
        m_groupPopUp->updateGroupPopUpMenu();
}

QComboBox *KTCMMainWindowBottomBar::columnSetPopUp() const
{
    return m_columnSetPopUp;
}

void KTCMMainWindowBottomBar::setColumnSetPopUpVisible(bool visible)
{
    if (m_columnSetPopUp)
        m_columnSetPopUp->setVisible(visible);
}
