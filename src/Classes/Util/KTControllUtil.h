// Enabling and disabling inspector controls together with their values, the
// colour of a button's title, a menu's height and text-field helpers.
#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QAbstractSlider;
class QAbstractSpinBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QWidget;

class KTControllUtil {
public:
    KTControllUtil() = delete;
    static void disableToCheckButton(QAbstractButton *button);
    static void disableToPopupButton(QComboBox *popup);
    static void disableToSlider(QAbstractSlider *slider);
    static void disableToStepper(QAbstractSpinBox *stepper);
    static void disableToTextField(QLineEdit *field);
    static void disableToColorWell(QWidget *well);
    static void enableToCheckButtonWithState(QAbstractButton *button, int state);
    static void enableToPopupButtonWithStringValue(QComboBox *popup, const QString &title);
    static void enableToSliderWithFloatValue(QAbstractSlider *slider, double value);
    static void enableToStepperWithFloatValue(QAbstractSpinBox *stepper, double value);
    // Empties the text, enables, then shows the number as the field formats it.
    static void enableToTextFieldWithFloatValue(QLineEdit *field, double value);
    static void enableToTextFieldWithStringValue(QLineEdit *field, const QString &text);
    // A colour well is any widget with a "color" property.
    static void enableToColorWellWithColor(QWidget *well, const QColor &color);
    static void enableToComboBoxWithFloatValue(QComboBox *combo, double value);
    static void setOnOffStateIsOn(QAbstractButton *button, bool on);
};

class KTButtonUtil {
public:
    KTButtonUtil() = delete;
    // The title's colour; other attributes stay.
    static void setButtonColorTitleColor(QAbstractButton *button, const QColor &color);
};

// Number of items x 15.
double KTMenuHeight(const QMenu *menu);
// The field's text is empty (blank) as the text layer counts it.
bool KTTextFieldIsEmpty(const QLineEdit *field);
// It holds half-width katakana (false when empty).
bool KTTextFieldHasHankakuKana(const QLineEdit *field);
// Sets the text; an absent text empties the field.
void KTTextFieldSetStringValueSafe(QLineEdit *field, const QString &text);

// The address-book and design windows' bottom bar: 32 points (the status bar of a main window).
void KTWindowSetupBottombar(QWidget *window);
