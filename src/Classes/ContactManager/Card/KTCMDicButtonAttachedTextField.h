// A name field with the dictionary button: while the field has the focus it
// gives up room at its right end and shows the button there, vertically
// centred; when the focus leaves it takes its full width back and hides the
// button. The layout hands the field its full rectangle through
// setIntrinsicFrame (KTCMDicButtonFieldLayoutItem does so for a Qt layout), so
// a layout pass while the field is focused keeps the button beside it.
#pragma once

#include "KTCMTextField.h"

#include <QPointer>
#include <QWidgetItem>

class QAbstractButton;

class KTCMDicButtonAttachedTextField : public KTCMAutoRubyTextField {
    Q_OBJECT
public:
    // The gap between field and button, and the margin after the button.
    static constexpr int ButtonGap = 4;
    static constexpr int ButtonMargin = 2;

    explicit KTCMDicButtonAttachedTextField(QWidget *parent = nullptr);

    // The button to show; a sibling of the field. May be none.
    void setDictionaryButton(QAbstractButton *button);
    QAbstractButton *dictionaryButton() const { return m_button; }
    bool isFocused() const { return m_isFocused; }
    // The full size, without the button.
    QSize intrinsicSize() const { return m_intrinsicSize; }

    // The layout's entry point: the full rectangle of the field.
    void setIntrinsicFrame(const QRect &rect);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int loss() const;
    void adjustFrameWithRect(const QRect &rect);
    void showDictionaryButton();
    void hideDictionaryButton();

    QPointer<QAbstractButton> m_button;
    QSize m_intrinsicSize;
    bool m_isFocused = false;
};

// Lays a dictionary-button field out through setIntrinsicFrame.
class KTCMDicButtonFieldLayoutItem : public QWidgetItem {
public:
    explicit KTCMDicButtonFieldLayoutItem(KTCMDicButtonAttachedTextField *field);
    void setGeometry(const QRect &rect) override;
    QRect geometry() const override { return m_rect; }

private:
    KTCMDicButtonAttachedTextField *m_field;
    QRect m_rect;
};
