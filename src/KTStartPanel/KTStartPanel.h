// The start panel the application shows after launch and on reopen: a
// window with the commands of its address-book list (new, open an address
// book) and its design list (a new blank design, open a design), the open
// command for every kind and the recent documents. The template browser and
// print-order pages belong to the template subsystem; until it is built
// display types 1 and 2 show the same page.
#pragma once

#include <QObject>
#include <QPointer>

class QListWidget;
class QWidget;

class KTStartPanel : public QObject {
    Q_OBJECT
public:
    explicit KTStartPanel(QObject *parent = nullptr);
    ~KTStartPanel() override;

    void showStartPanel(int displayType);
    void closeStartPanel();
    QWidget *window() const;
    bool isVisible() const;

signals:
    // The user chose a file (a recent document or one from the open panel).
    void fileSelected(const QString &path);
    void windowClosed();

private:
    void reloadRecent();
    QPointer<QWidget> m_window;
    QListWidget *m_recent = nullptr;
};
