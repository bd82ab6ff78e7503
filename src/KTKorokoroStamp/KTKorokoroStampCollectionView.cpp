/*
 * Builds the cells and keeps one index as the selection, with the cells' selected marks following
 * it. Clicks and arrow keys both end in userSelect, which emits the signal; selectItemAtIndex and
 * deselectAll change the selection without it. Filling the grid again drops the old cells and the
 * selection.
 */
#include "KTKorokoroStamp/KTKorokoroStampCollectionView.h"

#include "KTKorokoroStamp/KTKorokoroStampPreviewCollectionViewItem.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>

KTKorokoroStampCollectionView::KTKorokoroStampCollectionView(QWidget *parent)
    : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("stampCollectionView"));
    setFocusPolicy(Qt::StrongFocus);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // Four 50-point cells fit the narrowest settings area.
    m_grid->setHorizontalSpacing(kHorizontalSpacing);
    m_grid->setVerticalSpacing(10);
}

void KTKorokoroStampCollectionView::setGrid(int count, int rows, int columns)
{
    // Deleting a cell also takes it out of the layout, so pointers got from itemAtIndex end here.
    qDeleteAll(m_items);
    m_items.clear();
    m_selectedIndex = -1;
    // At least one column, since the loop below divides by it.
    m_columns = qMax(1, columns);
    // For 10 stamps in 2 rows of 4, 8 cells are made, and cell 5 lands in row 1, column 1.
    const int shown = rows > 0 ? qMin(count, rows * m_columns) : 0;
    for (int i = 0; i < shown; ++i) {
        auto *item = new KTKorokoroStampPreviewCollectionViewItem(this);
        m_grid->addWidget(item, i / m_columns, i % m_columns);
        m_items.append(item);
    }
}

KTKorokoroStampPreviewCollectionViewItem *KTKorokoroStampCollectionView::itemAtIndex(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void KTKorokoroStampCollectionView::selectItemAtIndex(int index)
{
    if (!itemAtIndex(index))
        return;
    if (auto *old = itemAtIndex(m_selectedIndex))
        old->setSelected(false);
    m_selectedIndex = index;
    m_items.at(index)->setSelected(true);
}

void KTKorokoroStampCollectionView::deselectAll()
{
    if (!m_allowsEmptySelection)
        return;
    if (auto *old = itemAtIndex(m_selectedIndex))
        old->setSelected(false);
    m_selectedIndex = -1;
}

void KTKorokoroStampCollectionView::userSelect(int index)
{
    // Choosing the selected cell again emits nothing.
    if (!itemAtIndex(index) || index == m_selectedIndex)
        return;
    selectItemAtIndex(index);
    Q_EMIT didSelectItemAtIndex(index);
}

void KTKorokoroStampCollectionView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (event->button() != Qt::LeftButton || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    // Cell geometry and event position are both in this widget's coordinates; a press between
    // cells changes nothing.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->geometry().contains(event->position().toPoint()))
            return userSelect(i);
}

void KTKorokoroStampCollectionView::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -m_columns; break;
    case Qt::Key_Down: step = m_columns; break;
    default: return QWidget::keyPressEvent(event);
    }
    event->accept();
    if (event->modifiers() & Qt::ShiftModifier)
        return;
    // With no selection any arrow takes the first cell. A step past either end is dropped by
    // userSelect, while Right at a row's end goes on to the next row.
    userSelect(m_selectedIndex < 0 ? 0 : m_selectedIndex + step);
}
