// Print-type buttons of postal codes.
#include "Classes/DesignEditor/Inspector/KTDEPostCodePrintTypeControls.h"

#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"

#include <QLayout>
#include <QRadioButton>

namespace KTDEPostCodePrintTypeControls {

// Makes the three print-type radio buttons and reads the type back from an item, the two halves an
// inspector needs to show and change it.
std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> newPrintTypeGroup(QWidget *page, const char *const names[3],
                                                                           std::function<void(qint64)> onValue)
{
    auto group = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(page);
    const char *const titles[3] = {"数字のみ（枠は印刷しない）", "数字と枠を印刷", "ハイフン付き1行"};
    // The loop index is at once the print type and the place in names and titles: 2 gives names[2]
    // and the hyphen button.
    for (int value = 0; value < 3; ++value) {
        auto *b = new QRadioButton(QString::fromUtf8(titles[value]), page);
        b->setObjectName(QString::fromLatin1(names[value]));
        page->layout()->addWidget(b);
        group->add(b, value);
    }
    group->setOnValue(std::move(onValue));
    return group;
}

qint64 printTypeFromItem(const KTDEObject *item)
{
    // A null item fails the cast as well and also counts as mixed.
    const auto *code = dynamic_cast<const KTDEPostalCodeItemBase *>(item);
    return code ? code->postCodePrintType() : KTDEPostCodePrintTypeMix;
}

} // namespace KTDEPostCodePrintTypeControls
