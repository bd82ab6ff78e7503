// A whole-number setting as slider, text field and stepper.
#include "Classes/DesignEditor/Inspector/KTDEInspectorValueRow.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Platform/UI/Stepper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

// Lets a user set one whole number through any of three controls that show the same value. Slider
// and stepper changes go straight to choose(), and typed text passes through fieldEntered() first,
// which parses it and then calls choose() or puts the old value back. choose() brings all three
// controls to the new value before it emits valueChosen. m_setting mutes the controls' own signals
// while showValue() fills them, and m_shown remembers the value on show, with none standing for a
// mixed selection.
KTDEInspectorValueRow::KTDEInspectorValueRow(QWidget *parent, const QString &name, int minimum, int maximum)
    : QObject(parent), m_minimum(minimum), m_maximum(maximum)
{
    m_row = new QWidget(parent);
    m_row->setObjectName(name + QStringLiteral("Row"));
    auto *h = new QHBoxLayout(m_row);
    h->setContentsMargins(0, 0, 0, 0);
    m_slider = new QSlider(Qt::Horizontal, m_row);
    m_slider->setObjectName(name + QStringLiteral("Slider"));
    m_slider->setRange(minimum, maximum);
    m_textBox = new QLineEdit(m_row);
    m_textBox->setObjectName(name + QStringLiteral("TextBox"));
    KTDEInspectorNumberBox::handUndoKeysToWindow(m_textBox);
    m_textBox->setMaximumWidth(48);
    m_stepper = new QSpinBox(m_row);
    m_stepper->setObjectName(name + QStringLiteral("Stepper"));
    m_stepper->setRange(minimum, maximum);
    vp::makeArrowsStepper(*m_stepper);
    h->addWidget(m_slider, 1);
    h->addWidget(m_textBox);
    h->addWidget(m_stepper);
    // Dragging the slider sets the value once, when it is let go; the keys
    // and clicks on the track set it at once.
    m_slider->setTracking(false);
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { choose(v); });
    connect(m_stepper, &QSpinBox::valueChanged, this, [this](int v) { choose(v); });
    connect(m_textBox, &QLineEdit::editingFinished, this, [this] { fieldEntered(); });
}

void KTDEInspectorValueRow::showValue(std::optional<int> value, int mixedPosition)
{
    // Setting the slider and stepper fires their valueChanged, which ends in choose(). The flag
    // makes choose() drop these calls, otherwise showing a selection would be reported as the
    // user's choice.
    m_setting = true;
    m_shown = value;
    const int position = value ? *value : mixedPosition;
    m_slider->setValue(position);
    m_stepper->setValue(position);
    const QString text = value ? QString::number(*value) : QString();
    // Text that already matches is left alone, since setText() would move the cursor to the end.
    if (m_textBox->text() != text)
        m_textBox->setText(text);
    m_setting = false;
}

void KTDEInspectorValueRow::setEnabled(bool on)
{
    m_slider->setEnabled(on);
    m_textBox->setEnabled(on);
    m_stepper->setEnabled(on);
}

void KTDEInspectorValueRow::fieldEntered()
{
    if (m_setting)
        return;
    const QString text = m_textBox->text();
    const std::optional<double> v = KTDEInspectorNumber::parse(text, {double(m_minimum), double(m_maximum)});
    // A fraction is refused like any other bad text: 12.5 has the floor 12, so the two differ.
    if (!v || *v != std::floor(*v)) {
        // Nothing typed into a mixed field leaves the items alone quietly.
        if (!KTDEInspectorNumber::isBlank(text) || m_shown)
            QApplication::beep();
        showValue(m_shown, m_slider->value());
        return;
    }
    // editingFinished also comes when the field merely loses focus, so a value equal to the shown
    // one is not emitted again.
    if (m_shown && *m_shown == int(*v)) {
        showValue(m_shown, m_slider->value()); // "０１０" shows as "10"
        return;
    }
    choose(int(*v));
}

void KTDEInspectorValueRow::choose(int value)
{
    if (m_setting)
        return;
    showValue(value, value);
    emit valueChosen(value);
}
