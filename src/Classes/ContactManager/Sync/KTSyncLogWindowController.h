// The modal window that shows a sync run's log (the fields that were
// shortened), with a button that copies the text and an OK button.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class KTSyncLogWindowController : public QDialog {
    Q_OBJECT
public:
    explicit KTSyncLogWindowController(QWidget *parent = nullptr);

    void setLogText(const QString &text);
    QString logText() const;
    // Copies the whole text as plain text; an empty log leaves the clipboard alone.
    void copyClipBoard();
    void ok() { accept(); }

    QPlainTextEdit *logView() const { return m_logView; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *okButton() const { return m_ok; }

private:
    QLabel *m_logTitle = nullptr;
    QPlainTextEdit *m_logView = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_ok = nullptr;
};
