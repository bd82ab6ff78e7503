// The text view of the contact card: a grey placeholder while empty, Tab and
// Back-tab move the focus, focus changes redraw at once and tell the window
// that editing began, and wheel turns it cannot use go to the outer list.
#pragma once

#include <QPlainTextEdit>

class KTTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit KTTextView(QWidget *parent = nullptr);

    // Ignored for no text and for the text already shown.
    void setPlaceholderString(const QString &text);
    QString placeholderString() const { return placeholderText(); }
    // Commits text the input method has not committed yet.
    void submitMarkedText();

signals:
    // Editing began in this view (the window passes it on to switch the input method).
    void enteredTextEditing(KTTextView *view);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
