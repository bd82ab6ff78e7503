// Enabling and disabling inspector controls with their values.
#include "Classes/Util/KTControllUtil.h"

#include "Classes/JapaneseText/KTStringUtil.h"
#include "Classes/Util/KTFormatter.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QSpinBox>

#include <cmath>

namespace {
// Numbers are written the same way in every user locale: the C locale without group separators
// gives "1234.5" for 1234.5, and 15 significant digits hide binary noise, so 0.1 + 0.2 shows as
// "0.3".
QString numberText(double value)
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(value, 'g', 15);
}
} // namespace

void KTControllUtil::disableToCheckButton(QAbstractButton *button)
{
    if (!button)
        return;
    button->setChecked(false);
    button->setEnabled(false);
}

// The chosen entry stays visible in the disabled box, whereas the slider, check button and text
// field are also reset.
void KTControllUtil::disableToPopupButton(QComboBox *popup)
{
    if (popup)
        popup->setEnabled(false);
}

void KTControllUtil::disableToSlider(QAbstractSlider *slider)
{
    if (!slider)
        return;
    // The slider clamps this to its own range, so one whose minimum is 10 ends at 10.
    slider->setValue(0);
    slider->setEnabled(false);
}

void KTControllUtil::disableToStepper(QAbstractSpinBox *stepper)
{
    if (stepper)
        stepper->setEnabled(false);
}

void KTControllUtil::disableToTextField(QLineEdit *field)
{
    if (!field)
        return;
    field->clear();
    field->setEnabled(false);
}

void KTControllUtil::disableToColorWell(QWidget *well)
{
    if (well)
        well->setEnabled(false);
}

void KTControllUtil::enableToCheckButtonWithState(QAbstractButton *button, int state)
{
    if (!button)
        return;
    button->setEnabled(true);
    // Any nonzero state counts as checked, negative values included.
    button->setChecked(state != 0);
}

void KTControllUtil::enableToPopupButtonWithStringValue(QComboBox *popup, const QString &title)
{
    if (!popup)
        return;
    popup->setEnabled(true);
    // findText() wants the exact title, case included; without a match it gives -1, which leaves
    // the box with no selection.
    popup->setCurrentIndex(popup->findText(title));
}

void KTControllUtil::enableToSliderWithFloatValue(QAbstractSlider *slider, double value)
{
    if (!slider)
        return;
    slider->setEnabled(true);
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    slider->setValue(int(std::lround(value)));
}

void KTControllUtil::enableToStepperWithFloatValue(QAbstractSpinBox *stepper, double value)
{
    if (!stepper)
        return;
    stepper->setEnabled(true);
    // The common base class has no value setter, so the concrete type decides: 2.6 goes to a
    // double spin box as it is and to an integer one as 3. Another kind of stepper is only
    // enabled.
    if (auto *d = qobject_cast<QDoubleSpinBox *>(stepper))
        d->setValue(value);
    else if (auto *i = qobject_cast<QSpinBox *>(stepper))
        i->setValue(int(std::lround(value)));
}

void KTControllUtil::enableToTextFieldWithFloatValue(QLineEdit *field, double value)
{
    if (!field)
        return;
    field->clear();
    field->setEnabled(true);
    // A formatter attached to the field decides the text; numberText() serves fields without one.
    KTFormatter *f = KTFormatter::formatterOf(field);
    field->setText(f ? f->stringForObjectValue(value) : numberText(value));
}

void KTControllUtil::enableToTextFieldWithStringValue(QLineEdit *field, const QString &text)
{
    if (!field)
        return;
    field->setEnabled(true);
    field->setText(text);
}

void KTControllUtil::enableToColorWellWithColor(QWidget *well, const QColor &color)
{
    if (!well)
        return;
    well->setEnabled(true);
    // Setting the colour by property name spares this code from knowing the widget's class.
    well->setProperty("color", color);
}

void KTControllUtil::enableToComboBoxWithFloatValue(QComboBox *combo, double value)
{
    if (!combo)
        return;
    combo->setEnabled(true);
    // An editable box takes any number, while a fixed list can only select an item with the
    // identical text: 12.0 finds "12" but not "12.0".
    if (combo->isEditable())
        combo->setEditText(numberText(value));
    else
        combo->setCurrentIndex(combo->findText(numberText(value)));
}

void KTControllUtil::setOnOffStateIsOn(QAbstractButton *button, bool on)
{
    if (button)
        button->setChecked(on);
}

void KTButtonUtil::setButtonColorTitleColor(QAbstractButton *button, const QColor &color)
{
    if (!button || button->text().isEmpty())
        return;
    QPalette p = button->palette();
    // Push buttons draw their title with ButtonText, check boxes and radio buttons usually with
    // WindowText, so both roles are set.
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::WindowText, color);
    button->setPalette(p);
}

// Separators are actions too and count in full: two commands and a separator give 45. No menu
// gives 0.
double KTMenuHeight(const QMenu *menu)
{
    return menu ? menu->actions().size() * 15.0 : 0.0;
}

bool KTTextFieldIsEmpty(const QLineEdit *field)
{
    return !field || KTStringUtil::isEmpty(field->text());
}

bool KTTextFieldHasHankakuKana(const QLineEdit *field)
{
    // This test also covers a null field, so the text can be read below.
    if (KTTextFieldIsEmpty(field))
        return false;
    return KTStringUtil::containsHankakuKatakana(field->text());
}

void KTTextFieldSetStringValueSafe(QLineEdit *field, const QString &text)
{
    if (field)
        field->setText(text.isNull() ? QString() : text);
}

void KTWindowSetupBottombar(QWidget *window)
{
    auto *main = qobject_cast<QMainWindow *>(window);
    if (!main)
        return;
    // statusBar() creates the bar when the window has none yet.
    main->statusBar()->setFixedHeight(32);
}
