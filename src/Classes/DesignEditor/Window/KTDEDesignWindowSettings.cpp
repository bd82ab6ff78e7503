// The design window's right column: the control view with the paper and
// print controls, the settings area, and the quick-help button; the window's
// size limits and its fatal-error alert.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Inspector/KTDEAbstractInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAbstractSettingViewController.h"
#include "Classes/DesignEditor/Inspector/KTDEFormatViewController.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewControllerFactory.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "KTCMContactXMLItemList.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 582;
constexpr int kMinimumWidth = 714;
constexpr int kMaximumSize = 2560;
} // namespace

KTDESegmentedControl *KTDEDesignWindowController::newSegmentedControl(QWidget *parent, const QStringList &titles,
                                                                      const char *name)
{
    auto *control = new KTDESegmentedControl(parent);
    control->setObjectName(QString::fromLatin1(name));
    QWidget buttons;
    int x = 0;
    for (const QString &title : titles) {
        auto *b = new QPushButton(title, &buttons);
        b->setGeometry(x, 0, b->sizeHint().width(), b->sizeHint().height());
        x += b->width();
    }
    control->setSubview(&buttons);
    control->awakeFromNib(); // momentary: the tag is not 1
    int width = 0, height = 0;
    for (int i = 0; i < control->segmentCount(); ++i) {
        width += int(control->widthForSegment(i)) - 1;
        height = std::max(height, control->segment(i)->height());
    }
    control->setFixedSize(width + 1, height);
    return control;
}

void KTDEDesignWindowController::buildSettingsColumn(QWidget *parent)
{
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("settingsColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    m_controllView = new QWidget(column);
    m_controllView->setObjectName(QStringLiteral("controllView"));
    auto *controls = new QVBoxLayout(m_controllView);
    controls->setContentsMargins(0, 0, 0, 0);
    const QStringList printTitles{QStringLiteral("一枚印刷"), QStringLiteral("印刷"), QStringLiteral("印刷注文")};
    m_paperSelectSegmentedControll = newSegmentedControl(
        m_controllView, {QStringLiteral("用紙設定"), QStringLiteral("ページ設定")}, "paperSelectSegmentedControll");
    m_paperPrintSelectSegmentedControll = newSegmentedControl(m_controllView, printTitles, "paperPrintSelectSegmentedControll");
    m_labelSelectSegmentedControll = newSegmentedControl(
        m_controllView, {QStringLiteral("ラベル設定"), QStringLiteral("ページ設定")}, "labelSelectSegmentedControll");
    m_labelPrintSelectSegmentedControll = newSegmentedControl(m_controllView, printTitles, "labelPrintSelectSegmentedControll");
    for (KTDESegmentedControl *c : {m_paperSelectSegmentedControll.data(), m_labelSelectSegmentedControll.data()}) {
        controls->addWidget(c, 0, Qt::AlignHCenter);
        connect(c, &KTDESegmentedControl::activated, this, [this](KTDESegmentedControl *s) { controllViewButtonClicked(s); });
    }
    for (KTDESegmentedControl *c : {m_paperPrintSelectSegmentedControll.data(), m_labelPrintSelectSegmentedControll.data()}) {
        controls->addWidget(c, 0, Qt::AlignHCenter);
        connect(c, &KTDESegmentedControl::activated, this,
                [this](KTDESegmentedControl *s) { controllViewButtonPrintClicked(s->selectedSegment()); });
    }
    // A card design shows the paper variant, a label-sheet design the label variant.
    const KTDEDocument *d = designDocument();
    const bool label = d && d->isLabelDesign();
    m_paperSelectSegmentedControll->setVisible(!label);
    m_paperPrintSelectSegmentedControll->setVisible(!label);
    m_labelSelectSegmentedControll->setVisible(label);
    m_labelPrintSelectSegmentedControll->setVisible(label);
    layout->addWidget(m_controllView);

    m_settingScrollView = new QScrollArea(column);
    m_settingScrollView->setObjectName(QStringLiteral("settingScrollView"));
    m_settingScrollView->setWidgetResizable(true);
    m_settingScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_settingScrollView->setMinimumWidth(240);
    layout->addWidget(m_settingScrollView, 1);

    auto *help = new QToolButton(column);
    help->setObjectName(QStringLiteral("quickHelpButton"));
    help->setText(QStringLiteral("?"));
    help->setToolTip(QStringLiteral("クイックヘルプ"));
    connect(help, &QToolButton::clicked, this, [this] { showQuickHelp(); });
    m_quickHelpButton = help;
    layout->addWidget(help, 0, Qt::AlignRight);

    if (auto *row = qobject_cast<QHBoxLayout *>(parent->layout()))
        row->addWidget(column);
    m_settingViewControllerFactory = std::make_unique<KTDESettingViewControllerFactory>(this);
    // A path the pen tool is about to draw shows the shape inspector, without items yet.
    if (KTDEDesignView *c = canvas())
        connect(c, &KTDEDesignView::penToolModeDidStart, this, [this] {
            if (m_settingViewControllerFactory)
                prv_setSettingView(m_settingViewControllerFactory->viewControllerForPenTool(designDocument()));
        });
    if (label)
        prv_changeSettingViewWithDocument(designDocument());
    else
        prv_changeSettingViewWithDocument(nullptr);
}

QWidget *KTDEDesignWindowController::buildFormatBar(QWidget *parent)
{
    auto *bar = new KTDEFormatViewController(parent);
    m_formatViewController = bar;
    bar->initViews();
    bar->setDocument(designDocument());
    bar->setContactProvider([this]() -> std::optional<QList<ContactXMLItem *>> {
        if (!m_accessor.hasContactList())
            return std::nullopt;
        return m_accessor.selectedObjects();
    });
    if (KTDEDesignView *c = canvas()) {
        bar->addObservedDesignView(c, c);
        connect(c, &QObject::destroyed, bar, [bar, c] { bar->removeObservedDesignView(c); });
    }
    // A size or position typed in the bar may move items past the sheet.
    m_formatValueObserver = vp::ScopedObserver(QString::fromLatin1(KTDEFormatViewController::ValueDidChangeNotification), bar,
                                               [this](const vp::Notification &) { resizeLayoutViewWithScrollObject(nullptr); });
    return bar->view();
}

KTDEFormatViewController *KTDEDesignWindowController::formatViewController() const { return m_formatViewController; }

void KTDEDesignWindowController::updateFormatBar()
{
    // The bound contacts changed: the sender box and the shown inspector follow.
    if (m_formatViewController)
        m_formatViewController->update();
    if (auto *inspector = qobject_cast<KTDEAbstractInspectorController *>(m_settingViewController.data()))
        inspector->updateView();
}

QScrollArea *KTDEDesignWindowController::settingScrollView() const { return m_settingScrollView; }
QAbstractButton *KTDEDesignWindowController::quickHelpButton() const { return m_quickHelpButton; }

KTDESegmentedControl *KTDEDesignWindowController::paperControl() const
{
    const KTDEDocument *d = designDocument();
    return d && d->isLabelDesign() ? m_labelSelectSegmentedControll : m_paperSelectSegmentedControll;
}

KTDESegmentedControl *KTDEDesignWindowController::printControl() const
{
    const KTDEDocument *d = designDocument();
    return d && d->isLabelDesign() ? m_labelPrintSelectSegmentedControll : m_paperPrintSelectSegmentedControll;
}

void KTDEDesignWindowController::removeSettingViewIfNeed()
{
    if (!m_settingScrollView)
        return;
    // A detached inspector lets go of its items and stops observing them.
    if (auto *inspector = qobject_cast<KTDEAbstractInspectorController *>(m_settingViewController.data()))
        inspector->setItems(std::nullopt);
    // The factory keeps its views: take the view out without deleting it.
    if (QWidget *view = m_settingScrollView->takeWidget()) {
        view->hide();
        view->setParent(nullptr);
    }
    m_settingViewController = nullptr;
}

void KTDEDesignWindowController::prv_setSettingView(QWidget *view)
{
    if (!m_settingScrollView || (view && view == m_settingScrollView->widget()))
        return; // shown already (and refreshed by the factory)
    removeSettingViewIfNeed();
    m_settingScrollView->setVerticalScrollBarPolicy(view ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (view) {
        m_settingScrollView->setWidget(view);
        view->show();
        m_settingViewController = view;
    }
}

void KTDEDesignWindowController::prv_changeSettingViewWithDocument(KTDEDocument *document)
{
    if (m_settingViewControllerFactory)
        prv_setSettingView(document ? m_settingViewControllerFactory->viewControllerForLayout(document) : nullptr);
}

void KTDEDesignWindowController::prv_changeSettingViewWithItems(const QList<KTDEObject *> &items)
{
    if (!m_settingViewControllerFactory)
        return;
    removeSettingViewIfNeed();
    prv_setSettingView(items.isEmpty() ? nullptr
                                       : m_settingViewControllerFactory->viewControllerForItems(items, designDocument()));
}

void KTDEDesignWindowController::setDoScroll(bool on)
{
    if (KTDEDesignView *c = canvas())
        c->setDoScroll(on);
}

bool KTDEDesignWindowController::validateDesignCommand(const QString &command, int tag)
{
    KTDEDesignView *c = canvas();
    return c && c->validateAction(command, tag);
}

void KTDEDesignWindowController::performDesignCommand(const QString &command, int tag)
{
    if (KTDEDesignView *c = canvas())
        c->performAction(command, tag);
}

std::shared_ptr<KTCMContactXMLItemList> KTDEDesignWindowController::selectedContactList()
{
    QPointer<KTDEDesignWindowController> guard(this);
    return KTCMContactXMLItemList::contactXMLItemList(
        [guard] { return guard ? guard->contactListAccessor().selectedObjects() : QList<ContactXMLItem *>(); });
}

void KTDEDesignWindowController::createMask(int toolbarItemIdentifier)
{
    const QString shape = itemClassFromToolbarItemID(toolbarItemIdentifier);
    if (!shape.isEmpty() && canvas())
        canvas()->addMaskGraphicOfClass(shape);
}

void KTDEDesignWindowController::removeMask()
{
    if (canvas())
        canvas()->removeMask();
}

void KTDEDesignWindowController::selectMaskTabInInspector(bool)
{
    // The selection change has already put the pane of the new selection
    // (the mask inspector for new mask groups, the picture inspector for
    // pictures taken out of theirs) in the settings area.
    if (auto *pictures = qobject_cast<KTDEImageInspectorController *>(m_settingViewController.data()))
        pictures->selectMaskTab();
}

void KTDEDesignWindowController::resizeImageForReplaceMask(KTDEImage &picture, const QRectF &oldImageRect)
{
    KTDEDesignView::resizeImageForReplaceMask(picture, oldImageRect);
}

void KTDEDesignWindowController::controllViewButtonClicked(KTDESegmentedControl *control)
{
    switch (control->selectedSegment()) {
    case 0:
        endStampMode();
        forceEndHandPenMode();
        prv_changeSettingViewWithDocument(designDocument());
        break;
    case 1: runPageLayout(); break;
    default: break;
    }
}

void KTDEDesignWindowController::updateEnablePrintSegmentedControl()
{
    for (KTDESegmentedControl *c : {m_paperPrintSelectSegmentedControll.data(), m_labelPrintSelectSegmentedControll.data()}) {
        if (!c)
            continue;
        c->setEnabled(!isInVersionBrowse() && !isHandPenMode());
        // Online print orders need the print-order window, a later part of the program.
        c->setEnabled(false, 2);
        if (QAbstractButton *order = c->segment(2))
            order->setToolTip(vp::localizedString(QStringLiteral("KTDEToolbarNoNetPrint")));
    }
}

void KTDEDesignWindowController::updateQuickBtnEnableForVersionBrowser()
{
    if (m_quickHelpButton)
        m_quickHelpButton->setEnabled(!isInVersionBrowse());
}

int KTDEDesignWindowController::prv_toolbarHeightForWindow() const
{
    const auto *w = const_cast<KTDEDesignWindowController *>(this)->window();
    const KTDEToolbar *bar = w ? w->findChild<KTDEToolbar *>() : nullptr;
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void KTDEDesignWindowController::prv_setWindowSizeToDefault()
{
    window()->resize(kDefaultWidth, kDefaultHeight);
}

void KTDEDesignWindowController::prv_setMinimumWindowSize()
{
    window()->setMinimumSize(kMinimumWidth, kDefaultHeight - prv_toolbarHeightForWindow());
    window()->setMaximumSize(kMaximumSize, kMaximumSize);
}

void KTDEDesignWindowController::prv_FatalErrorNotification(const vp::Notification &notification)
{
    if (m_fatalErrorClosingFlag)
        return;
    m_fatalErrorClosingFlag = true;
    const QString message = notification.userInfo.value(QStringLiteral("Message1")).toString();
    const QString information = notification.userInfo.value(QStringLiteral("Message2")).toString();
    // The alert runs after the drawing that posted it has finished.
    QTimer::singleShot(0, this, [this, message, information] {
        if (m_fatalErrorAlertRunner) {
            m_fatalErrorAlertRunner(message, information);
        } else {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("VarnoPellik"), message, QMessageBox::Ok, window());
            box.setInformativeText(information);
            box.setWindowModality(Qt::WindowModal);
            box.exec();
        }
        if (QMainWindow *w = window())
            w->close();
    });
}
