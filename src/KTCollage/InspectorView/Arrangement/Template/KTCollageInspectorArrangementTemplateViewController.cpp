// The template panel.
#include "KTCollage/InspectorView/Arrangement/Template/KTCollageInspectorArrangementTemplateViewController.h"

#include "KTCollage/Common/KTCollageAssets.h"
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageUndoManager.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shows the templates of one frame-count group as small drawings and reports the one the user
// clicks. showGroup copies a group of m_list into m_display and builds one row per entry, so row i
// of the list widget stands for m_display[i]. m_selectedTemplate is kept apart from the rows and
// survives a filter that hides it. Code that changes rows or selection blocks the widget's signals
// and then has the colours redrawn by hand.
constexpr int kPreviewWidth = 72;
constexpr int kPreviewHeight = 72;

// The outlines of a template scaled into a preview.
QPixmap preview(const KTCollageTemplate &t, bool selected)
{
    QPixmap pixmap(kPreviewWidth, kPreviewHeight);
    // A new QPixmap has undefined content, so even the plain preview is filled, with transparency.
    pixmap.fill(selected ? KTCollageAssetsColor::collageInspectorArrangementTemplateSelectedBackgroundColor()
                         : QColor(Qt::transparent));
    const QColor colour = selected ? KTCollageAssetsColor::collageInspectorArrangementTemplateSelectedFrameColor()
                                   : KTCollageAssetsColor::collageInspectorArrangementTemplateFrameColor();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1));
    // A margin of 4 on each side leaves 64 by 64 of the 72 by 72 pixels for the paper.
    const QRectF bounds(4, 4, kPreviewWidth - 8, kPreviewHeight - 8);
    for (const auto &frame : t) {
        // The template is const but its frames are shared pointers, so this changes the draw
        // bounds of the list's own frames, not of copies.
        frame->setDrawViewBoundsNoUndoAndNotification(bounds);
        if (!frame->beforeRoundPath().isEmpty())
            KTCollageEditAreaCollageFrameGeometry::strokeCollageFrameInside(p, frame->beforeRoundPath(), 2);
    }
    // The paper's edge comes last and lies over the frame outlines that touch it.
    QPainterPath paper;
    paper.addRect(bounds);
    KTCollageEditAreaCollageFrameGeometry::strokeCollageFrameInside(p, paper, 4);
    return pixmap;
}

} // namespace

KTCollageInspectorArrangementTemplateViewController::KTCollageInspectorArrangementTemplateViewController(
    Delegate didSelectTemplate)
    : m_view(new QWidget), m_list(KTCollageTemplateList::read()), m_delegate(std::move(didSelectTemplate))
{
    m_view->setObjectName(QStringLiteral("KTCollageInspectorArrangementTemplateView"));
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frameCount = new QComboBox(m_view);
    m_frameCount->setObjectName(QStringLiteral("frameCountPopUpButton"));
    // The item data is the filter tag: -1 for all, otherwise the group key as a number. 10 covers
    // every larger count, because the reader files a template of 13 frames under "10".
    m_frameCount->addItem(QStringLiteral("すべて"), -1);
    for (int n = 2; n <= 10; ++n)
        m_frameCount->addItem(n == 10 ? QStringLiteral("10枚以上") : QStringLiteral("%1枚").arg(n), n);
    layout->addWidget(m_frameCount);
    m_collection = new QListWidget(m_view);
    m_collection->setObjectName(QStringLiteral("templateCollectionView"));
    m_collection->setViewMode(QListView::IconMode);
    m_collection->setIconSize(QSize(kPreviewWidth, kPreviewHeight));
    m_collection->setGridSize(QSize(kPreviewWidth + 10, kPreviewHeight + 10));
    m_collection->setResizeMode(QListView::Adjust);
    m_collection->setMovement(QListView::Static);
    m_collection->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_collection, 1);
    // activated is sent for the user's choice and not for setCurrentIndex, so
    // resetControlToDefault has to refill the list itself.
    QObject::connect(m_frameCount, &QComboBox::activated, m_frameCount, [this] { frameCountPopUpButtonAction(); });
    QObject::connect(m_collection, &QListWidget::itemClicked, m_collection,
                     [this](QListWidgetItem *item) { didSelectItemAtRow(m_collection->row(item)); });
    // The chosen preview shows in the selected colours.
    QObject::connect(m_collection, &QListWidget::currentRowChanged, m_collection, [this] { showSelectedColours(); });
    // The first template is selected without a call to the delegate; the owner can read it from
    // selectedTemplate().
    showGroup(QStringLiteral("ALL"));
    selectFirstIndexOfTempleteCollectionView();
}

KTCollageInspectorArrangementTemplateViewController::~KTCollageInspectorArrangementTemplateViewController()
{
    // Undo steps capture this, so they go before the object does.
    KTCollageUndoManager::shared().removeAllActionsWithTarget(this);
    delete m_view.data();
}

// Leaves no row selected; each caller chooses one afterwards.
void KTCollageInspectorArrangementTemplateViewController::showGroup(const QString &key)
{
    m_display = m_list.group(key);
    // clear() can change the current row, which would redraw the colours while the rows and
    // m_display do not match.
    const QSignalBlocker block(m_collection);
    m_collection->clear();
    for (const KTCollageTemplate &t : std::as_const(m_display)) {
        auto *item = new QListWidgetItem(m_collection);
        item->setIcon(QIcon(preview(t, false)));
        item->setSizeHint(QSize(kPreviewWidth + 6, kPreviewHeight + 6));
        item->setToolTip(QStringLiteral("%1枚").arg(t.size()));
    }
}

void KTCollageInspectorArrangementTemplateViewController::showSelectedColours()
{
    // clearSelection leaves the current row where it was, so currentRow alone would still colour a
    // template that is no longer selected.
    const int row = m_collection->selectedItems().isEmpty() ? -1 : m_collection->currentRow();
    for (int i = 0; i < m_collection->count() && i < m_display.size(); ++i)
        m_collection->item(i)->setIcon(QIcon(preview(m_display[i], i == row)));
}

// Neither registers undo nor calls the delegate. With an empty group the former selection stays.
void KTCollageInspectorArrangementTemplateViewController::selectFirstIndexOfTempleteCollectionView()
{
    if (m_display.isEmpty())
        return;
    m_selectedTemplate = m_display.first();
    {
        const QSignalBlocker block(m_collection);
        m_collection->setCurrentRow(0);
        m_collection->scrollToTop();
    }
    showSelectedColours();
}

// Unlike the constructor this reports the selection, so the layout follows the panel.
void KTCollageInspectorArrangementTemplateViewController::resetControlToDefault()
{
    m_frameCount->setCurrentIndex(0);
    showGroup(QStringLiteral("ALL"));
    selectFirstIndexOfTempleteCollectionView();
    if (m_delegate)
        m_delegate(m_selectedTemplate);
}

void KTCollageInspectorArrangementTemplateViewController::didSelectItemAtRow(int row)
{
    if (row < 0 || row >= m_display.size())
        return;
    // Holds the panel's step and whatever the delegate registers while laying out, so one undo
    // takes back both.
    KTCollageUndoGroup group;
    // Copied before the member changes, since the undo step needs the old template.
    const KTCollageTemplate previous = m_selectedTemplate;
    KTCollageUndoManager::shared().registerUndo(this, [this, previous] { selectTemplate(previous); });
    m_selectedTemplate = m_display.at(row);
    if (m_delegate)
        m_delegate(m_selectedTemplate);
}

// The undo side of a pick: it moves the panel's selection and does not call the delegate. Each
// call registers the template it replaces, so the two can be swapped back and forth.
void KTCollageInspectorArrangementTemplateViewController::selectTemplate(const KTCollageTemplate &t)
{
    const KTCollageTemplate current = m_selectedTemplate;
    KTCollageUndoManager::shared().registerUndo(this, [this, current] { selectTemplate(current); });
    {
        const QSignalBlocker block(m_collection);
        m_collection->clearSelection();
    }
    m_selectedTemplate = t;
    selectTemplateIfExistsInCollectionView();
}

// If the current group lacks the template, no row is selected and all previews turn plain, while
// m_selectedTemplate stays. With a 3-frame template chosen, the filter for 5 shows no selection
// and the filter for all shows it again.
void KTCollageInspectorArrangementTemplateViewController::selectTemplateIfExistsInCollectionView()
{
    {
        const QSignalBlocker block(m_collection);
        m_collection->clearSelection();
        for (int i = 0; i < m_display.size(); ++i) {
            if (m_display[i] == m_selectedTemplate) {
                m_collection->setCurrentRow(i);
                break;
            }
        }
    }
    // The blocked signals did not trigger the redraw.
    showSelectedColours();
}

// Changes what is listed, not the layout, so there is no undo step and no delegate call.
void KTCollageInspectorArrangementTemplateViewController::frameCountPopUpButtonAction()
{
    const int tag = m_frameCount->currentData().toInt();
    showGroup(tag == -1 ? QStringLiteral("ALL") : QString::number(tag));
    selectTemplateIfExistsInCollectionView();
}
