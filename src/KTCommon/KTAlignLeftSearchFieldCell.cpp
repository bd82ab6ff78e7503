#include "KTCommon/KTAlignLeftSearchFieldCell.h"

KTAlignLeftSearchFieldCell::KTAlignLeftSearchFieldCell(QWidget *parent) : QLineEdit(parent)
{
    setClearButtonEnabled(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void KTAlignLeftSearchFieldCell::paintEvent(QPaintEvent *event)
{
    // Whoever set another alignment since, the field draws from the left.
    if (alignment() != (Qt::AlignLeft | Qt::AlignVCenter))
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit::paintEvent(event);
}
