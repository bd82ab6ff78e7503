// Pop-ups of the print windows whose items stand for numbers: each item
// carries its value as its data, as the items' tags do.
#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <utility>

class QComboBox;
class QWidget;

namespace KTCMPrintControls {

QComboBox *popUpWithTags(QWidget *parent, const char *objectName,
                         std::initializer_list<std::pair<const char *, int>> items);
// Selects the item of the value (the first item for an unknown one) without
// a change signal.
void selectTag(QComboBox *popUp, qint64 tag);

} // namespace KTCMPrintControls
