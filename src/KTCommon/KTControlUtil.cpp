// Control conveniences.
#include "KTCommon/KTControlUtil.h"

#include "KTCommon/KTTabSegmentedControl.h"

// Small helpers that accept a null control and then do nothing or return an empty result. The
// three select methods scan from index 0, stop at the first exact, case-sensitive match and leave
// the current selection alone when nothing matches.
void KTControlUtil::clearText(QLineEdit *field)
{
    if (field)
        field->setText(QStringLiteral(""));
}

void KTControlUtil::selectTabViewItemWithLabel(QTabWidget *tabView, const QString &label)
{
    if (!tabView)
        return;
    for (int i = 0; i < tabView->count(); ++i) {
        if (tabView->tabText(i) == label) {
            tabView->setCurrentIndex(i);
            return;
        }
    }
}

void KTControlUtil::selectItemWithIdentifir(QComboBox *popUpButton, const QString &identifier)
{
    if (!popUpButton)
        return;
    for (int i = 0; i < popUpButton->count(); ++i) {
        const QVariant id = popUpButton->itemData(i, IdentifierRole);
        // An item without an identifier yields an invalid variant, whose text is empty; the
        // validity test keeps it from matching an empty identifier.
        if (id.isValid() && id.toString() == identifier) {
            popUpButton->setCurrentIndex(i);
            return;
        }
    }
}

void KTControlUtil::selectSegmentWithLabel(KTTabSegmentedControl *control, const QString &label)
{
    if (!control)
        return;
    for (int i = 0; i < control->segmentCount(); ++i) {
        if (control->labelForSegment(i) == label) {
            control->setSelectedSegment(i);
            return;
        }
    }
}

QVariantMap KTControlUtil::fontAttributes(const QWidget *control)
{
    QVariantMap attributes;
    // A null control gives an empty map, without the "NSFont" key.
    if (control)
        attributes.insert(QStringLiteral("NSFont"), QVariant::fromValue(control->font()));
    return attributes;
}
