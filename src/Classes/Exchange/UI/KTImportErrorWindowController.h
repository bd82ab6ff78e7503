// The import-error window: shows the report of the fields cut after an
// import, lets the user copy it, and runs modally until OK or its close box.
// One window serves the whole application.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;

class KTImportErrorWindowController : public QDialog {
public:
    explicit KTImportErrorWindowController(QWidget *parent = nullptr);
    // The application's window, made on first use.
    static KTImportErrorWindowController *shared();

    // Shows the text from its top and keeps it for copying.
    void SetResInfo(const QString &text);
    const QString &showingString() const { return m_showingString; }
    // The Copy button: the text on the clipboard as plain text.
    void CopyButtonClick();
    // The OK button: drops the text and closes the window.
    void OKButtonClick();

    QPlainTextEdit *resTextView() const { return m_resTextView; }
    QLabel *explanationField() const { return m_explanationField; }

private:
    QPlainTextEdit *m_resTextView = nullptr;
    QLabel *m_explanationField = nullptr;
    QString m_showingString;
};
