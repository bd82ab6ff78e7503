// The card's combo boxes with pick lists.
#include "KTCMPickListComboBox.h"

#include "KTCMTextField.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>

namespace KTCMPickListComboBox {

QComboBox *make(QWidget *parent, const QString &name, KTCMTextField *field)
{
    auto *box = new QComboBox(parent);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (!field)
        field = new KTCMTextField(box);
    field->setObjectName(name);
    // Giving the box its field makes it editable: the default field (and
    // completer) that setEditable would make first is never built, which
    // a card of many such boxes felt when its window was made.
    box->setLineEdit(field);
    box->setObjectName(name + QStringLiteral("ComboBox"));
    QObject::connect(box, &QComboBox::activated, field, [field] { field->markEdited(); });
    return box;
}

KTCMTextField *field(QComboBox *box)
{
    return qobject_cast<KTCMTextField *>(box->lineEdit());
}

void fill(QComboBox *box, const QString &listKey)
{
    const QVariantMap lists = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputLists"));
    const QString text = box->lineEdit() ? box->lineEdit()->text() : QString();
    box->clear();
    for (const QVariant &v : lists.value(listKey).toList())
        box->addItem(v.toString());
    if (box->lineEdit())
        box->lineEdit()->setText(text);
}

} // namespace KTCMPickListComboBox
