// The flat column header of the contact lists.
#include "Classes/ContactManager/Common/KTCMFlatTableHeaderCell.h"

#include <QHeaderView>

void KTCMFlatTableHeaderCell::prepareWithColumn(QHeaderView *header)
{
    header->setFixedHeight(cellHeight);
    QFont font = header->font();
    font.setPointSize(11);
    header->setFont(font);
    header->setStyleSheet(QStringLiteral("QHeaderView::section { color: rgb(118,130,145); padding-left: 4px; }"));
}
