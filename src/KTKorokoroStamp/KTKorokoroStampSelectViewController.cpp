/*
 * Fills one page's grid with stamp pictures and spreads the user's choice. A click goes from the
 * grid to collectionViewDidSelectItem(), which reports it, tells the delegate and posts a
 * notification. The controllers of the same window's other pages receive that notification and
 * clear their grids, so the pages share one selection without knowing each other. A second
 * notification, on page changes, decides which grid must keep a selection.
 */
#include "KTKorokoroStamp/KTKorokoroStampSelectViewController.h"

#include "KTKorokoroStamp/KTKorokoroStampCollectionView.h"
#include "KTKorokoroStamp/KTKorokoroStampNotifications.h"
#include "KTKorokoroStamp/KTKorokoroStampPreviewCollectionViewItem.h"
#include "KTKorokoroStamp/KTKorokoroStampResourceController.h"

#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTDateManager.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/UI/PageController.h"

#include <QVBoxLayout>

namespace {

QVariantMap windowInfo(const QWidget *window) { return {{kKTKorokoroStampWindowKey, quintptr(window)}}; }

// The window travels as a plain number and is compared by address, without being dereferenced.
bool isOfWindow(const vp::Notification &n, const QWidget *window)
{
    return n.userInfo.value(kKTKorokoroStampWindowKey).value<quintptr>() == quintptr(window);
}

} // namespace

KTKorokoroStampSelectViewController::KTKorokoroStampSelectViewController(int page, QWidget *window)
    : m_page(page), m_window(window)
{
}

KTKorokoroStampSelectViewController::~KTKorokoroStampSelectViewController() = default;

// The remainder wraps the last of the twelve animals round to the first: index 11 gives (11 + 1) %
// 12 = 0.
int KTKorokoroStampSelectViewController::initialSelectionIndex() { return (KTCalendar::currentEtoIndex() + 1) % 12; }

QWidget *KTKorokoroStampSelectViewController::view()
{
    if (m_view)
        return m_view;
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("KTKorokoroStampSelectView%1").arg(m_page));
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stampCollectionView = new KTKorokoroStampCollectionView(m_view);
    layout->addWidget(m_stampCollectionView, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The set-up works on m_stampCollectionView, so the grid has to be made first. The delegate
    // should be set before view() is first called, or page 1's first choice goes unreported.
    setupCollectionView();
    return m_view;
}

void KTKorokoroStampSelectViewController::setupCollectionView()
{
    const KTKorokoroStampResourceController *resources = KTKorokoroStampResourceController::sharedInstance();
    m_stampCollectionView->setGrid(resources->stampCountPerOnePage(), resources->stampRowsPerOnePage(),
                                   resources->stampColumnsPerOnePage());
    for (int i = 0; i < m_stampCollectionView->numberOfItems(); ++i) {
        const QString name = resources->stampNameAtIndexPath(i, m_page);
        // Cells beyond the page's names get no picture.
        if (!name.isEmpty())
            m_stampCollectionView->itemAtIndex(i)->setImage(resources->stampImageNamed(name));
    }
    QObject::connect(m_stampCollectionView, &KTKorokoroStampCollectionView::didSelectItemAtIndex, m_view,
                     [this](int index) { collectionViewDidSelectItem(index); });

    vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
    // The notification's object is the grid that was clicked; comparing it with this one keeps the
    // new choice from being cleared by its own announcement.
    m_selectObserver = center.observe(kKTKorokoroStampDidSelectChange, nullptr, [this](const vp::Notification &n) {
        if (isOfWindow(n, m_window) && m_stampCollectionView && n.object != m_stampCollectionView.data())
            m_stampCollectionView->deselectAll();
    });
    m_pageObserver = center.observe(kKTKorokoroStampDidChangePage, nullptr, [this](const vp::Notification &n) {
        if (!isOfWindow(n, m_window) || !m_stampCollectionView)
            return;
        // Only the page shown keeps its selection; the others may lose theirs.
        const auto *pageController = static_cast<const vp::PageController *>(n.object);
        // The entry at the index is the page number as text, so the copies at both ends of the
        // list also give the right page. An index outside the list gives an empty text and so 0,
        // which matches no page.
        const int shown = pageController->arrangedObjects().value(pageController->selectedIndex()).toInt();
        m_stampCollectionView->setAllowsEmptySelection(shown != m_page);
    });

    // Page 1 starts with the stamp of next year's animal, quietly.
    if (m_page == 1 && m_stampCollectionView->numberOfItems() > 0) {
        // This start does not wait for a page-change notification to make page 1 keep a selection.
        m_stampCollectionView->setAllowsEmptySelection(false);
        const int index = initialSelectionIndex();
        m_stampCollectionView->selectItemAtIndex(index);
        // The delegate is told directly, without collectionViewDidSelectItem(), so the starting
        // stamp is neither counted as a click in the usage report nor announced to the other
        // pages.
        if (m_delegate)
            m_delegate->didSelectItemChange(resources->stampNameAtIndexPath(index, m_page));
    }
}

void KTKorokoroStampSelectViewController::collectionViewDidSelectItem(int index)
{
    // The usage report is sent in the normal edition alone. Its option counts page and cell from
    // 1: index 0 on page 2 is sent as "2-1".
    if (KTCommonConfig::sharedKTCommonConfig()->isNormalEdition())
        if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
            caller->callOperationAPIWithFunctionIDActionIDOption1Option2(
                kKorokoroMaterialFunctionNo, kClickActionID, QStringLiteral("%1-%2").arg(m_page).arg(index + 1));
    if (m_delegate)
        m_delegate->didSelectItemChange(
            KTKorokoroStampResourceController::sharedInstance()->stampNameAtIndexPath(index, m_page));
    vp::NotificationCenter::defaultCenter().postNotification(kKTKorokoroStampDidSelectChange,
                                                             m_stampCollectionView.data(), windowInfo(m_window));
}
