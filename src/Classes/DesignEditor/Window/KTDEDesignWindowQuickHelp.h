// A design window's quick help: the overlay page replaces the editing page
// and the window runs modally until the overlay's hide button (or closing
// the window).
#pragma once
#include <QObject>
#include <QPointer>

class KTDEDesignWindowController;
class KTDEQuickHelpViewController;
class QMainWindow;
class QStackedWidget;
class QWidget;
namespace vp {
class ModalSession;
}

class KTDEDesignWindowQuickHelp : public QObject {
    Q_OBJECT
public:
    explicit KTDEDesignWindowQuickHelp(KTDEDesignWindowController &window);
    ~KTDEDesignWindowQuickHelp() override;

    // The window's two pages, editView and the overlay, as its central widget.
    void buildPages(QMainWindow *window, QWidget *editView);
    void showQuickHelp();
    void hideQuickHelp();
    bool isInQuickHelp() const;
    KTDEQuickHelpViewController *quickHelpViewController() const;

private:
    void runModalForQuickHelp();
    void revalidateToolbar();

    KTDEDesignWindowController &m_window;
    // Children of the window, which a close deletes before this helper.
    QPointer<QStackedWidget> m_tabView;
    QPointer<KTDEQuickHelpViewController> m_quickHelp;
    QPointer<vp::ModalSession> m_quickHelpSession;
};
