// The start panel's first page: the buttons that slide in the address-book
// list, the design list and the print-order page (each button disabled while
// its page is shown), the update button, the open command and the recent
// documents.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QListWidget;
class QPushButton;

class KTStartPanelViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTStartPanelViewController(QWidget *parent = nullptr);

    static constexpr const char *kAddressSegueIdentifierName = "AddressViewSegue";
    static constexpr const char *kDesignSegueIdentifierName = "DesignViewSegue";
    static constexpr const char *kNetPrintViewSegueIdentifierName = "NetPrintViewSegue";

    // Slides in the page of the identifier. A button as sender sends its usage report.
    void performSegue(const QString &identifier, QObject *sender);
    // The page on top, or null on the first page.
    QWidget *presentedPage() const { return m_presented; }
    QListWidget *recentList() const { return m_recent; }
    QPushButton *updateButton() const { return m_update; }

    // Called with the path of a listed file the user opens.
    std::function<void(const QString &)> openFile;
    // Called when a slide-in ended (the window comes to the front).
    std::function<void()> pageShown;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sendOperationAPILogIfButtonSegueWithSender(QObject *sender);
    void updateButtonAction();
    QWidget *makePage(const QString &identifier);

    QPushButton *m_addressButton = nullptr;
    QPushButton *m_designButton = nullptr;
    QPushButton *m_printorderButton = nullptr;
    QPushButton *m_update = nullptr;
    QListWidget *m_recent = nullptr;
    QPointer<QWidget> m_presented;
};
