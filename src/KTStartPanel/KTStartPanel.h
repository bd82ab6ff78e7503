// The start panel the application shows after launch and on reopen. Its
// first page has three buttons that slide in the address-book list, the
// design list (both list the files found on the user's disks, newest format
// first, and open one with a double click or Return) and the print-order
// page; below them the open command and the recent documents. The update
// button shows while the user default "NewVersionRelease" is set.
#pragma once

#include <QObject>
#include <QPointer>

class QListWidget;
class QMainWindow;
class QWidget;

class KTStartPanel : public QObject {
    Q_OBJECT
public:
    // The pages showStartPanel can open on.
    enum DisplayType { FirstPage = 0, DesignPage = 1, PrintOrderPage = 2 };
    explicit KTStartPanel(QObject *parent = nullptr);
    ~KTStartPanel() override;

    // Builds the panel when none exists: type 1 slides in the design list,
    // type 2 the print-order page. A panel already shown is not navigated;
    // type 0 brings it to the front.
    void showStartPanel(int displayType);
    // Closes the window when there is one.
    void closeStartPanel();
    QMainWindow *window() const;
    bool isVisible() const;

    // A list row was opened: passes its path on as fileSelected.
    void didSelectFromTableCell(const QString &path);

signals:
    // The user chose a file (a listed or recent document).
    void fileSelected(const QString &path);
    // The panel's window closed, whichever way.
    void windowClosed();

private:
    void reloadRecent();
    QPointer<QMainWindow> m_window;
    QPointer<QListWidget> m_recent;
};
