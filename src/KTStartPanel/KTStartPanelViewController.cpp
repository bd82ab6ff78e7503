/*
 * Builds the start panel's first page and slides one further page over it at a time. A click on a
 * page button runs performSegue, which reports the click, builds the page, hands it to an animator
 * and remembers it in m_presented until the page asks to go back. While m_presented is set,
 * further segues are ignored and resizes are passed on to that page. Files chosen in the recent
 * list or on a list page leave through the openFile callback, while the open buttons go through
 * the command router.
 */
#include "KTStartPanel/KTStartPanelViewController.h"

#include "KTCommon/KTCommonConfig.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTStartPanel/KTPushTransition.h"
#include "KTStartPanel/KTStartPanelManagerViewController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QPushButton *pageButton(const QString &title, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(title, parent);
    b->setObjectName(name);
    b->setMinimumHeight(48);
    return b;
}

// The print-order page: what it offers and the way back.
QWidget *makePrintOrderPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("KTNetPrintViewController"));
    // A plain child widget paints no background of its own, so without this the first page would
    // show through.
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    auto *backButton = new QPushButton(QStringLiteral("戻る"), page);
    // performSegue looks this button up by its object name to connect the way back, so the two
    // strings must stay equal.
    backButton->setObjectName(QStringLiteral("backButton"));
    top->addWidget(backButton);
    top->addWidget(new QLabel(QStringLiteral("印刷注文"), page), 1);
    layout->addLayout(top);
    // How an order is placed: from a postcard design's print command.
    auto *text = new QLabel(QStringLiteral("はがきの印刷を印刷サービスに注文できます。\n\n"
                                           "1. 注文するはがきサイズのデザインを開きます。\n"
                                           "2. ［ファイル］メニューの［印刷注文…］、またはツールバーの［プリント］から［印刷注文］を選びます。\n"
                                           "3. 宛名面を印刷するときは宛先を選び、デザイン面・用紙を選んで注文します。"),
                            page);
    text->setObjectName(QStringLiteral("printOrderDescription"));
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    auto *open = new QPushButton(QStringLiteral("デザインを開く…"), page);
    open->setObjectName(QStringLiteral("openDesignForOrder"));
    // The page is the context object, so the connection ends when the page is deleted.
    QObject::connect(open, &QPushButton::clicked, page,
                     [] { vp::CommandRouter::shared().perform(QStringLiteral("openDocument:")); });
    layout->addWidget(open, 0, Qt::AlignRight);
    return page;
}

} // namespace

KTStartPanelViewController::KTStartPanelViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTStartPanelViewController"));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    m_addressButton = pageButton(QStringLiteral("住所録"), QStringLiteral("addressButton"), this);
    m_designButton = pageButton(QStringLiteral("デザインと印刷"), QStringLiteral("designButton"), this);
    m_printorderButton = pageButton(QStringLiteral("印刷注文"), QStringLiteral("printorderButton"), this);
    // Ties each button to its identifier. performSegue and makePage compare the same constants and
    // treat an identifier they do not know as the address book, so a new button needs a branch in
    // both.
    const std::pair<QPushButton *, const char *> segues[] = {{m_addressButton, kAddressSegueIdentifierName},
                                                             {m_designButton, kDesignSegueIdentifierName},
                                                             {m_printorderButton, kNetPrintViewSegueIdentifierName}};
    for (const auto &[b, identifier] : segues) {
        const QString id = QString::fromLatin1(identifier);
        // The button and the identifier are copied into the handler because the loop variables are
        // gone by the time of a click. The button is passed as sender, which is what makes the
        // click count for the usage report.
        connect(b, &QPushButton::clicked, this, [this, b = b, id] { performSegue(id, b); });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    auto *openAny = new QPushButton(QStringLiteral("開く…"), this);
    openAny->setObjectName(QStringLiteral("openDocument:"));
    connect(openAny, &QPushButton::clicked, this, [] { vp::CommandRouter::shared().perform(QStringLiteral("openDocument:")); });
    layout->addWidget(openAny);
    layout->addWidget(new QLabel(QStringLiteral("最近使ったファイル"), this));
    m_recent = new QListWidget(this);
    m_recent->setObjectName(QStringLiteral("recentDocuments"));
    // This class adds no items itself: whoever fills the list through recentList() has to store
    // the path under Qt::UserRole, or openFile receives an empty string.
    connect(m_recent, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (openFile)
            openFile(item->data(Qt::UserRole).toString());
    });
    layout->addWidget(m_recent, 1);
    m_update = new QPushButton(QStringLiteral("アップデート"), this);
    m_update->setObjectName(QStringLiteral("updateButton"));
    m_update->setVisible(vp::UserDefaults::standard().boolForKey(QStringLiteral("NewVersionRelease")));
    connect(m_update, &QPushButton::clicked, this, &KTStartPanelViewController::updateButtonAction);
    layout->addWidget(m_update, 0, Qt::AlignRight);
}

void KTStartPanelViewController::paintEvent(QPaintEvent *event)
{
    // The update button follows the flag at every redraw.
    const bool show = vp::UserDefaults::standard().boolForKey(QStringLiteral("NewVersionRelease"));
    // isVisibleTo asks whether the button would show if the panel did, so the test also holds
    // while the panel is hidden. Acting only on a difference keeps paints from causing more
    // paints: the next one finds both sides equal.
    if (m_update->isVisibleTo(this) != show)
        m_update->setVisible(show);
    QWidget::paintEvent(event);
}

void KTStartPanelViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page lies over the first page and is not part of its layout, so it has to be given the
    // full rectangle by hand. The QPointer reads as null once the page is deleted.
    if (m_presented)
        m_presented->setGeometry(rect());
}

void KTStartPanelViewController::updateButtonAction()
{
    // Without a configuration or a valid address the click does nothing.
    if (KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig(); config && config->updatePageURL().isValid())
        QDesktopServices::openUrl(config->updatePageURL());
}

// Matches the sender by address against the three buttons. A null sender or some other object
// matches none, so a segue started from code is not reported; editions other than the normal one
// report nothing either.
void KTStartPanelViewController::sendOperationAPILogIfButtonSegueWithSender(QObject *sender)
{
    const std::pair<QObject *, const QString &> reports[] = {{m_designButton, kStartPanelPrintFunctionNo},
                                                             {m_addressButton, kStartPanelAddressBookFunctionNo},
                                                             {m_printorderButton, kStartPanelPrintOrderFunctionNo}};
    KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
    if (!config || !config->isNormalEdition())
        return;
    for (const auto &[button, function] : reports)
        if (sender == button) {
            if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
                caller->callOperationAPIWithFunctionIDActionIDOption1Option2(function, kClickActionID, QString(), QString());
            return;
        }
}

// Builds the page without a parent; performSegue passes it on to the animator together with the
// panel.
QWidget *KTStartPanelViewController::makePage(const QString &identifier)
{
    if (identifier == QLatin1String(kNetPrintViewSegueIdentifierName))
        return makePrintOrderPage();
    auto *list = new KTStartPanelManagerViewController(identifier == QLatin1String(kDesignSegueIdentifierName)
                                                           ? KTStartPanelFileList::Kind::Design
                                                           : KTStartPanelFileList::Kind::AddressBook);
    // openFile is tested when a file is opened, not when the page is built, so the callback may be
    // set or replaced while the page is up.
    list->setOpenHandler([this](const QString &path) {
        if (openFile)
            openFile(path);
    });
    return list;
}

void KTStartPanelViewController::performSegue(const QString &identifier, QObject *sender)
{
    // Returning before the report means that a click made while a page is up, or still sliding in,
    // is not counted.
    if (m_presented)
        return;
    // The animator's button follows from the identifier, not from the sender, so a call with a
    // null sender still uses the matching button.
    QPushButton *button = m_addressButton;
    if (identifier == QLatin1String(kDesignSegueIdentifierName))
        button = m_designButton;
    else if (identifier == QLatin1String(kNetPrintViewSegueIdentifierName))
        button = m_printorderButton;
    sendOperationAPILogIfButtonSegueWithSender(sender);

    // Shared by the presentation and the way back: the handler connected below holds a copy, which
    // keeps the animator alive after this method returns.
    auto animator = std::make_shared<KTPushAnimator>(button);
    QWidget *page = makePage(identifier);
    // Set before the slide starts, so that a resize or a second segue during the animation already
    // finds the page.
    m_presented = page;
    auto back = [this, animator, page] {
        // Only the page still on record clears the pointer, so a late signal from an earlier page
        // cannot unregister a newer one. From here on performSegue accepts the next page.
        if (m_presented == page)
            m_presented = nullptr;
        animator->animateDismissal(page, this);
    };
    // List pages announce the way back with a signal of their own; the print-order page only has
    // its named button.
    if (auto *list = qobject_cast<KTStartPanelManagerViewController *>(page))
        connect(list, &KTStartPanelManagerViewController::backRequested, this, back);
    else if (auto *backButton = page->findChild<QPushButton *>(QStringLiteral("backButton")))
        connect(backButton, &QPushButton::clicked, this, back);
    // The page may be deleted before the slide ends. The guard then reads null, and neither
    // pageShown nor the search is run.
    QPointer<QWidget> guard(page);
    animator->animatePresentation(page, this, [this, guard] {
        if (!guard)
            return;
        if (pageShown)
            pageShown();
        // The search of a list page begins once the slide has ended and pageShown has run. The
        // print-order page fails the cast and has nothing to start.
        if (auto *list = qobject_cast<KTStartPanelManagerViewController *>(guard.data()))
            list->startSearchQuery();
    });
}
