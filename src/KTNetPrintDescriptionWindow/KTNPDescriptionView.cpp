// The description page's root view: a palette change is the appearance change.
#include "KTNetPrintDescriptionWindow/KTNPDescriptionView.h"

#include <QEvent>

KTNPDescriptionView::KTNPDescriptionView(QWidget *parent) : QWidget(parent) {}

void KTNPDescriptionView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_delegate)
        m_delegate->didChangeEffectiveAppearance(this);
}
