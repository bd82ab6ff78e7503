// Pop-ups of values.
#include "KTCMPrintControls.h"

#include <QComboBox>

namespace KTCMPrintControls {

// Builds pop-ups whose items carry an int as their data and selects an item by that number.
QComboBox *popUpWithTags(QWidget *parent, const char *objectName,
                         std::initializer_list<std::pair<const char *, int>> items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    for (const auto &[title, tag] : items)
        box->addItem(QString::fromUtf8(title), tag);
    return box;
}

void selectTag(QComboBox *popUp, qint64 tag)
{
    const QSignalBlocker block(popUp);
    // Compares as int, the type popUpWithTags() stores; findData() gives -1 for an unknown value.
    const int i = popUp->findData(int(tag));
    popUp->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace KTCMPrintControls
