// The formatter contract of text fields and table cells.
#include "Classes/Util/KTFormatter.h"

#include <QLineEdit>

KTAttributedText KTFormatter::attributedStringForObjectValue(const QVariant &value,
                                                             const QTextCharFormat &defaultAttributes)
{
    return KTAttributedText(stringForObjectValue(value), defaultAttributes);
}

bool KTFormatter::isPartialStringValid(const QString &, QString *, QString *)
{
    return true;
}

void KTFormatter::attachTo(QLineEdit *field)
{
    if (!field)
        return;
    // A field has one formatter at a time. The earlier one goes when control returns to the event
    // loop, so its connection can still fire until then.
    if (KTFormatter *old = formatterOf(field); old && old != this)
        old->deleteLater();
    setParent(field);
    field->setProperty("ktFormatter", QVariant::fromValue<QObject *>(this));
    // With this object as the context, the connection ends when the formatter is deleted.
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
        // A formatter that has been replaced but not yet deleted must not rewrite the text.
        if (formatterOf(field) != this)
            return;
        QVariant value;
        // Text that cannot be read stays as the user typed it.
        if (getObjectValue(&value, field->text(), nullptr))
            field->setText(stringForObjectValue(value));
    });
}

KTFormatter *KTFormatter::formatterOf(const QLineEdit *field)
{
    if (!field)
        return nullptr;
    return qobject_cast<KTFormatter *>(field->property("ktFormatter").value<QObject *>());
}
