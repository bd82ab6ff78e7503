// One whole-number setting of an inspector shown three ways: a slider, a
// text field and a stepper, kept in step. A typed value is read through
// KTDEInspectorNumber (full-width digits folded; empty, non-numeric or
// out-of-range text refused and the shown value restored). When the
// selected items disagree the field is empty and the slider and stepper
// stand at a chosen position.
#pragma once
#include <QObject>
#include <QString>

#include <optional>

class QHBoxLayout;
class QLineEdit;
class QSlider;
class QSpinBox;
class QWidget;

class KTDEInspectorValueRow : public QObject {
    Q_OBJECT
public:
    KTDEInspectorValueRow(QWidget *parent, const QString &name, int minimum, int maximum);

    QWidget *widget() const { return m_row; }
    QSlider *slider() const { return m_slider; }
    QLineEdit *textBox() const { return m_textBox; }
    QSpinBox *stepper() const { return m_stepper; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // Shows the common value, or for none an empty field with the slider
    // and stepper at mixedPosition.
    void showValue(std::optional<int> value, int mixedPosition);
    void setEnabled(bool on);

signals:
    // The user set a value (slider, field or stepper).
    void valueChosen(int value);

private:
    void fieldEntered();
    void choose(int value);

    QWidget *m_row;
    QSlider *m_slider;
    QLineEdit *m_textBox;
    QSpinBox *m_stepper;
    int m_minimum, m_maximum;
    std::optional<int> m_shown;
    bool m_setting = false;
};
