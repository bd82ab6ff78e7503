// The settings window. Return and Enter in a text field move the keyboard
// focus to the next field (with Shift to the previous one) unless the input
// method still holds unconverted text, which then receives the key;
// Option-Return (Alt) does nothing.
#pragma once

#include <QWidget>

class KTCMSettingWindow : public QWidget {
    Q_OBJECT
public:
    explicit KTCMSettingWindow(QWidget *parent = nullptr);
    ~KTCMSettingWindow() override;

    // What the window does with a key press aimed at one of its widgets;
    // answers whether it was taken (not dispatched).
    bool sendKeyEvent(QWidget *target, QKeyEvent *event);

signals:
    void windowWillClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
