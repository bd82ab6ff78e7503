// A value in points (size, kerning, line spacing) as the inspectors show it:
// a text field with a stepper beside it, in a row of their own. Both hand
// the new value as text to one action (the stepper its value), except while
// the pane sets its controls.
#pragma once
#include <QString>

#include <functional>

class QDoubleSpinBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

// The field and the stepper of one value.
struct KTDEPointField {
    QLineEdit *field = nullptr;
    QDoubleSpinBox *stepper = nullptr;
};

namespace KTDEPointFieldRow {
// A row with the title in front, added to the page's layout; its layout is
// a QHBoxLayout for the controls that follow.
QWidget *newTitledRow(QWidget *page, const QString &title);
struct Names {
    const char *field;
    const char *stepper;
};
// The row, to be put into the parent's layout. changed gets the stepper as
// runKey for a click on its arrows (a run of clicks is one undo step), and
// nullptr for a value entered in the field.
QHBoxLayout *newRow(QWidget *parent, Names names, double low, double high, QLineEdit **field,
                    QDoubleSpinBox **stepper, const std::function<bool()> &isSettingControls,
                    const std::function<void(const QString &, const void *runKey)> &changed);
} // namespace KTDEPointFieldRow
