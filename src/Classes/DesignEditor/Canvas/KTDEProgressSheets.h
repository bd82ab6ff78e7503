// The two small progress sheets the canvas shows: while dropped photos are
// being written, and while a temporary image downloads. Each shows an
// indeterminate progress indicator that runs once the sheet is shown.
#pragma once

#include <QWidget>

class QProgressBar;

class KTDEProgressSheet : public QWidget {
    Q_OBJECT
public:
    KTDEProgressSheet(const QString &objectName, const QString &message, QWidget *parent);
    void windowDidLoad();
    QProgressBar *progress() const { return m_progress; }
    void setProgress(QProgressBar *bar) { m_progress = bar; }

protected:
    // A sheet comes up over its window, near the window's top.
    void showEvent(QShowEvent *event) override;

private:
    QProgressBar *m_progress;
};

class KTPhotoDragDrop : public KTDEProgressSheet {
public:
    explicit KTPhotoDragDrop(QWidget *parent = nullptr);
    QProgressBar *dragDropProgress() const { return progress(); }
    void setDragDropProgress(QProgressBar *bar) { setProgress(bar); }
};

class KTTempImageDownloadWindowController : public KTDEProgressSheet {
public:
    explicit KTTempImageDownloadWindowController(QWidget *parent = nullptr);
    QProgressBar *downloadProgress() const { return progress(); }
    void setDownloadProgress(QProgressBar *bar) { setProgress(bar); }
};
