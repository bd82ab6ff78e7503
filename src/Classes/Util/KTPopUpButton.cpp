// A pop-up button that can hide its arrow, and a label that acts like a link.
#include "Classes/Util/KTPopUpButton.h"

#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

void KTPopUpButton::paintEvent(QPaintEvent *event)
{
    if (drawsArrow()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

KTClickableLabelField::KTClickableLabelField(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void KTClickableLabelField::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit clicked();
}
