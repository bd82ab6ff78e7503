// The card's combo boxes: an editable box whose text field is a card text
// field (so it behaves like every other card field), and its pick list from
// the user's input lists ("KTInputLists").
#pragma once

#include <QString>

class KTCMTextField;
class QComboBox;
class QWidget;

namespace KTCMPickListComboBox {

// An editable combo box over a new card text field; a pick from the list
// counts as an edit of the field.
QComboBox *make(QWidget *parent, const QString &name, KTCMTextField *field = nullptr);
// The box's text field.
KTCMTextField *field(QComboBox *box);
// Replaces the box's items with the strings under listKey, keeping its text.
void fill(QComboBox *box, const QString &listKey);

} // namespace KTCMPickListComboBox
