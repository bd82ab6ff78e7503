/*
 * Builds the stamp panel and links its controls, pages and dots to one delegate. view() makes the
 * widgets once, and viewDidLoad() then fills the page controller, which asks back for each page's
 * widget by identifier. Endless paging rests on a list with a copy of the last page in front and
 * of the first page behind; landing on a copy is turned into a jump to the real entry. Once the
 * index is settled, a notification updates the dots and the pages' grids. The delegate should be
 * set before the first view() call, since the starting values are reported from there.
 */
#include "KTKorokoroStamp/KTKorokoroStampSettingViewController.h"

#include "KTKorokoroStamp/KTKorokoroStampNotifications.h"
#include "KTKorokoroStamp/KTKorokoroStampPageControl.h"
#include "KTKorokoroStamp/KTKorokoroStampResourceController.h"
#include "KTKorokoroStamp/KTKorokoroStampSettingView.h"
#include "KTKorokoroStampBundle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The row of dots sits this far above the pages.
constexpr int kDotsAbovePages = 26;
} // namespace

KTKorokoroStampSettingViewController::KTKorokoroStampSettingViewController(QWidget *window) : m_window(window) {}

KTKorokoroStampSettingViewController::~KTKorokoroStampSettingViewController()
{
    // The pages' controllers go first: they watch the views.
    KTKorokoroStampSettingView *view = m_view.data();
    // Deleting the view also ends the connections made with it as context, whose lambdas use this
    // object. If the view is already gone the pointer is null and the delete does nothing.
    m_pages.clear();
    delete view;
}

// Three pages give "3", "1", "2", "3", "1". Real pages sit at the index equal to their number,
// which the dots and viewDidLoad() rely on. No pages give an empty list, without copies.
QStringList KTKorokoroStampSettingViewController::pageArray(int pages)
{
    if (pages < 1)
        return {};
    QStringList list{QString::number(pages)};
    for (int i = 1; i <= pages; ++i)
        list.append(QString::number(i));
    list.append(QStringLiteral("1"));
    return list;
}

// The pages' controllers and the page-change notification must use the same key, or the grids
// would ignore the notification. With no design window the key is the panel, so m_view has to be
// set before it is asked for.
QWidget *KTKorokoroStampSettingViewController::windowKey() const
{
    // Without a design window the panel itself tells its pages from others'.
    return m_window ? m_window.data() : static_cast<QWidget *>(m_view.data());
}

QAbstractButton *KTKorokoroStampSettingViewController::leftArrowButton() const { return m_leftArrow; }
QAbstractButton *KTKorokoroStampSettingViewController::rightArrowButton() const { return m_rightArrow; }

KTKorokoroStampSelectViewController *KTKorokoroStampSettingViewController::selectViewControllerForPage(int page) const
{
    // Unlike the indexing in pageControllerViewControllerForIdentifier(), find() adds nothing: a
    // page that has not been asked for yet gives null.
    auto it = m_pages.find(QString::number(page));
    return it == m_pages.end() ? nullptr : it->second.get();
}

KTKorokoroStampSettingView *KTKorokoroStampSettingViewController::view()
{
    if (m_view)
        return m_view;
    auto text = [](const char *key) { return KTKorokoroStampBundle::localizedString(key); };
    // Assigned before anything else is built, because the arrow lambda below and windowKey() both
    // read m_view.
    m_view = new KTKorokoroStampSettingView;
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *title = new QLabel(text("KTKorokoroStampTitle"), m_view);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *guide = new QLabel(text("KTKorokoroStampGuide"), m_view);
    guide->setWordWrap(true);
    layout->addWidget(guide);
    // The arrows share the row of the dots, right above the pages, so the
    // grid has the panel's whole width.
    auto arrow = [this](Qt::ArrowType type, const QString &tip, const char *name) {
        auto *b = new QToolButton(m_view);
        b->setArrowType(type);
        b->setAutoRaise(true);
        b->setToolTip(tip);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_leftArrow = arrow(Qt::LeftArrow, text("KTKorokoroStampPreviousPage"), "leftArrowButton");
    m_rightArrow = arrow(Qt::RightArrow, text("KTKorokoroStampNextPage"), "rightArrowButton");
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(m_leftArrow);
    // The stretch pushes the arrows to the two edges. The dots between them are not in this
    // layout; layoutPageControls() places them by hand.
    navigation->addStretch();
    navigation->addWidget(m_rightArrow);
    layout->addLayout(navigation);
    m_stampPreviewPageController = new vp::PageController(m_view);
    m_stampPreviewPageController->setObjectName(QStringLiteral("stampPreviewPageController"));
    layout->addWidget(m_stampPreviewPageController);

    auto *size = new QHBoxLayout;
    size->addWidget(new QLabel(text("KTKorokoroStampSize"), m_view));
    m_stampSizeSlider = new QSlider(Qt::Horizontal, m_view);
    m_stampSizeSlider->setObjectName(QStringLiteral("stampSizeSlider"));
    // The range comes before the value, since a slider clamps its value to the range it has at
    // that moment.
    m_stampSizeSlider->setRange(kMinimumStampSize, kMaximumStampSize);
    m_stampSizeSlider->setValue(kDefaultStampSize);
    size->addWidget(m_stampSizeSlider, 1);
    layout->addLayout(size);
    m_stampSizeRandomCheckButton = new QCheckBox(text("KTKorokoroStampSizeRandom"), m_view);
    m_stampSizeRandomCheckButton->setObjectName(QStringLiteral("stampSizeRandomCheckButton"));
    layout->addWidget(m_stampSizeRandomCheckButton);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancelButton = new QPushButton(text("KTKorokoroStampCancel"), m_view);
    m_cancelButton->setObjectName(QStringLiteral("stampCancelButton"));
    m_closeButton = new QPushButton(text("KTKorokoroStampClose"), m_view);
    m_closeButton->setObjectName(QStringLiteral("stampCloseButton"));
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    layout->addStretch();

    // Connected after the default value is set, so building the panel sends no change from here;
    // viewDidLoad() reports the starting value once.
    QObject::connect(m_stampSizeSlider, &QSlider::valueChanged, m_view, [this](int value) {
        if (m_delegate)
            m_delegate->didChangeStampSizeSliderValue(value);
    });
    QObject::connect(m_stampSizeRandomCheckButton, &QCheckBox::toggled, m_view, [this](bool on) {
        if (m_delegate)
            m_delegate->didChangeStampSizeRandom(on);
    });
    // No check for the first or last page is needed: stepping past it lands on a copy, which
    // pageControllerDidTransitionToObject() resolves.
    QObject::connect(m_leftArrow, &QToolButton::clicked, m_view, [this] { m_stampPreviewPageController->navigateBack(); });
    QObject::connect(m_rightArrow, &QToolButton::clicked, m_view,
                     [this] { m_stampPreviewPageController->navigateForward(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_view, [this] {
        if (m_delegate)
            m_delegate->cancelStamp();
    });
    QObject::connect(m_closeButton, &QPushButton::clicked, m_view, [this] {
        if (m_delegate)
            m_delegate->closeStamp();
    });
    // Escape in the panel takes the same way out as the cancel button.
    m_view->setCancelOperation([this] {
        if (m_delegate)
            m_delegate->cancelStamp();
    });
    // Has to come last, as it reads the slider, the check box and the page controller made above.
    viewDidLoad();
    return m_view;
}

void KTKorokoroStampSettingViewController::viewDidLoad()
{
    // The delegate goes in before the entries, because the page controller gets identifiers and
    // page widgets from it.
    m_stampPreviewPageController->setDelegate(this);
    m_stampPreviewPageController->setArrangedObjects(pageArray(KTKorokoroStampResourceController::sharedInstance()->stampPage()));
    // Index 1 is page 1; index 0 holds the copy of the last page. The dots start out with page 1
    // selected to match.
    m_stampPreviewPageController->setSelectedIndex(1);
    setupPageControls();
    if (m_delegate) {
        // Brings the delegate in line with the controls, which have sent no signal yet.
        m_delegate->didChangeStampSizeSliderValue(m_stampSizeSlider->value());
        m_delegate->didChangeStampSizeRandom(m_stampSizeRandomCheckButton->isChecked());
    }
}

void KTKorokoroStampSettingViewController::setupPageControls()
{
    const QStringList entries = m_stampPreviewPageController->arrangedObjects();
    // A list with pages has at least three entries: a single page gives "1", "1", "1" and so one
    // dot. An empty list gets no dots and no layout callback.
    if (entries.size() <= 2)
        return;
    // The two copies get no dot: five entries make dots 1 to 3.
    for (int i = 1; i <= int(entries.size()) - 2; ++i)
        m_view->addPageControl(new KTKorokoroStampPageControl(m_stampPreviewPageController, i, QPoint(), m_view));
    m_view->setLayoutPageControls([this] { layoutPageControls(); });
    // The dots are created at the origin, so they are placed once here and not left for the next
    // size change.
    layoutPageControls();
}

void KTKorokoroStampSettingViewController::layoutPageControls()
{
    if (!m_view || !m_stampPreviewPageController)
        return;
    const QList<KTKorokoroStampPageControl *> &dots = m_view->pageControls();
    const float first = KTKorokoroStampPageControl::calcFirstPageControlX(m_view->width(), int(dots.size()));
    // The page controller's top edge is converted to panel coordinates first, as the dots are
    // children of the panel: a top at 120 puts the dots at 94.
    const int y = m_stampPreviewPageController->mapTo(m_view.data(), QPoint(0, 0)).y() - kDotsAbovePages;
    for (KTKorokoroStampPageControl *dot : dots) {
        const int i = dot->page();
        // Dots are 7 + 5 = 12 apart. With a first edge of 84.5 three dots start at 84.5, 96.5 and
        // 108.5, rounded to 85, 97 and 109.
        const float x = first + float((i - 1) * KTKorokoroStampPageControl::kSide) +
                        float((i - 1) * KTKorokoroStampPageControl::kSpacing);
        dot->move(qRound(x), y);
    }
}

QString KTKorokoroStampSettingViewController::pageControllerIdentifierForObject(vp::PageController *,
                                                                                const QString &object)
{
    // The page number serves as identifier, so a copy and its real page share one controller, one
    // widget and one selection.
    return object;
}

QWidget *KTKorokoroStampSettingViewController::pageControllerViewControllerForIdentifier(vp::PageController *,
                                                                                         const QString &identifier)
{
    // Indexing adds an empty entry for a new page, which is filled just below; later requests find
    // the controller and get the same view back.
    auto &page = m_pages[identifier];
    if (!page) {
        page = std::make_unique<KTKorokoroStampSelectViewController>(identifier.toInt(), windowKey());
        // Must precede view(), because making page 1's view already reports its first stamp.
        page->setDelegate(this);
    }
    return page->view();
}

void KTKorokoroStampSettingViewController::pageControllerDidTransitionToObject(vp::PageController *pageController,
                                                                               const QString &)
{
    // The extra entries at both ends stand for the last and the first page.
    const int count = int(pageController->arrangedObjects().size());
    // With five entries, index 0 goes to 3 and index 4 goes to 1. The index is read once, so the
    // target of the first jump is not tested again as a possible copy.
    const int index = pageController->selectedIndex();
    if (index == 0)
        pageController->setSelectedIndex(count - 2);
    else if (index == count - 1)
        pageController->setSelectedIndex(1);
    // Posted after the jump, so that observers read the index of a real page; at index 0 or 4 no
    // dot would match and all would look unselected.
    vp::NotificationCenter::defaultCenter().postNotification(
        kKTKorokoroStampDidChangePage, pageController, {{kKTKorokoroStampWindowKey, quintptr(windowKey())}});
}

void KTKorokoroStampSettingViewController::didSelectItemChange(const QString &stampName)
{
    // Passes on both the user's choices and the stamp page 1 starts with.
    if (m_delegate)
        m_delegate->didSelectItemChange(stampName);
}
