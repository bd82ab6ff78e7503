// Number boxes with up and down arrows for the inspectors and settings
// panes. What is typed goes through KTDEInspectorNumber: full-width digits
// from the input method are taken, an empty, non-numeric or out-of-range
// text is refused when editing ends and the box goes back to its previous
// value (onRefused is told, with the text, so that the pane can say why).
// Escape gives back the value the box had before the typing.
#pragma once
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <functional>

// Lengths and angles.
class KTDEInspectorLengthField : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit KTDEInspectorLengthField(QWidget *parent = nullptr);
    std::function<void(const QString &text)> onRefused;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Counts.
class KTDEInspectorCountField : public QSpinBox {
    Q_OBJECT
public:
    explicit KTDEInspectorCountField(QWidget *parent = nullptr);
    std::function<void(const QString &text)> onRefused;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
};
