/*
 * Hands resizing and Escape to callbacks, which may still be unset when an event arrives.
 */
#include "KTKorokoroStamp/KTKorokoroStampSettingView.h"

#include "KTKorokoroStamp/KTKorokoroStampPageControl.h"

#include <QKeyEvent>

KTKorokoroStampSettingView::KTKorokoroStampSettingView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTKorokoroStampSettingView"));
}

void KTKorokoroStampSettingView::addPageControl(KTKorokoroStampPageControl *control)
{
    m_pageControls.append(control);
    // A child added after its parent is on screen stays hidden until it is shown.
    control->show();
}

void KTKorokoroStampSettingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_layoutPageControls)
        m_layoutPageControls();
}

void KTKorokoroStampSettingView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_cancelOperation) {
        // The event is settled before the callback runs and not touched after it.
        event->accept();
        return m_cancelOperation();
    }
    QWidget::keyPressEvent(event);
}
