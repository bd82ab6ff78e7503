/*
 * Stops arrow keys held with Shift before QListView's key handling sees them, so they change
 * neither the selection nor the current item. Other keys, plain arrows included, go on to
 * QListView.
 */
#include "KTCommon/KTNotMultipleSelectKeyDownCollectionView.h"

#include <QKeyEvent>

KTNotMultipleSelectKeyDownCollectionView::KTNotMultipleSelectKeyDownCollectionView(QWidget *parent) : QListView(parent)
{
}

void KTNotMultipleSelectKeyDownCollectionView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Tests Shift alone, so Ctrl+Shift+Right is dropped as well.
        if (event->modifiers().testFlag(Qt::ShiftModifier)) {
            // Taken here, so that no parent extends a selection either.
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}
