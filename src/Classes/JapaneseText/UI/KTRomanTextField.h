// A text field for roman-only input (numbers, mail addresses, codes): when it
// takes focus it switches the keyboard to a roman input source, and when its
// editing ends it switches back, both after a short delay and only while the
// setting "AutoIME" is on.
#pragma once

#include <QLineEdit>

class KTRomanTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit KTRomanTextField(QWidget *parent = nullptr);

    // The setting "AutoIME" of the card window ("KTInputSettings" /
    // "CardWindowSettings"); absent counts as off.
    bool isAutoControlIME() const;

    // The delay before switching, 100 ms unless set (tests set 0).
    static int switchDelay();
    static void setSwitchDelay(int milliseconds);

public Q_SLOTS:
    void changeKeyScriptToRoman();
    void restoreKeyScript();

protected:
    // Taking focus stores the current source at once and switches to roman
    // after the delay (so the field finishes taking focus first).
    void focusInEvent(QFocusEvent *event) override;
    // Losing focus (leaving the field or its window) ends the editing and
    // restores the stored source after the delay.
    void focusOutEvent(QFocusEvent *event) override;
};
