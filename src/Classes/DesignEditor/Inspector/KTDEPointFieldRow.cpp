// Point-value rows of the inspectors.
#include "Classes/DesignEditor/Inspector/KTDEPointFieldRow.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Platform/UI/Stepper.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace KTDEPointFieldRow {

// Builds the rows for values in points. newTitledRow puts a labelled row on a page, and its layout
// takes the controls of newRow, whose field and stepper both end in the one changed callback. The
// isSettingControls check guards both paths, so values the pane sets itself don't come back as
// edits.
QWidget *newTitledRow(QWidget *page, const QString &title)
{
    auto *row = new QWidget(page);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, row));
    page->layout()->addWidget(row);
    return row;
}

QHBoxLayout *newRow(QWidget *parent, Names names, double low, double high, QLineEdit **field,
                    QDoubleSpinBox **stepper, const std::function<bool()> &isSettingControls,
                    const std::function<void(const QString &, const void *runKey)> &changed)
{
    auto *f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(names.field));
    KTDEInspectorNumberBox::handUndoKeysToWindow(f);
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(names.stepper));
    // The range is set before connecting: with low at 1 the initial 0 moves to 1 and emits
    // valueChanged, which must not reach changed.
    s->setRange(low, high);
    vp::makeArrowsStepper(*s);
    auto *row = new QHBoxLayout;
    row->addWidget(f);
    row->addWidget(s);
    // The callbacks are captured by copy because the lambdas outlive this call; parent as the
    // context ends the connection when it is destroyed.
    QObject::connect(f, &QLineEdit::editingFinished, parent, [f, isSettingControls, changed] {
        if (!isSettingControls())
            changed(f->text(), nullptr);
    });
    QObject::connect(s, &QDoubleSpinBox::valueChanged, parent, [s, isSettingControls, changed](double v) {
        if (!isSettingControls())
            changed(QString::number(v), s);
    });
    *field = f;
    *stepper = s;
    return row;
}

} // namespace KTDEPointFieldRow
