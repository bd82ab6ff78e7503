// A list page of the start panel: the address books or the designs found on
// the user's disks, each row with its preview (or icon), name, folder and
// date. The search runs off the main thread when the page has slid in; a
// double click or Return opens the row's file through the panel.
#pragma once

#include "KTStartPanel/KTStartPanelFileList.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class KTStartPanelFileTableModel;
class QListView;
class QProgressBar;
class QPushButton;

class KTStartPanelManagerViewController : public QWidget {
    Q_OBJECT
public:
    using Kind = KTStartPanelFileList::Kind;
    KTStartPanelManagerViewController(Kind kind, QWidget *parent = nullptr);
    ~KTStartPanelManagerViewController() override;

    // Called with the path of the row the user opens.
    void setOpenHandler(std::function<void(const QString &)> handler) { m_open = std::move(handler); }
    // Starts the search; the rows replace the list when it ends.
    void startSearchQuery();
    // Opens the row's file; nothing for an index outside the list.
    void selectTableCellProc(int row);

    QListView *tableView() const { return m_table; }
    QLabel *notFoundLabel() const { return m_notFound; }
    QProgressBar *progressIndicator() const { return m_progress; }
    bool isSearching() const { return m_searching; }
    QStringList filePaths() const { return m_paths; }

    // The template category of each of the design page's category buttons.
    static const QList<QPair<QString, QString>> &buttonIdentifierNameCategoryMap();

signals:
    void backRequested();
    void searchFinished();

private:
    void publish(std::vector<KTStartPanelFileData> rows);

    Kind m_kind;
    KTStartPanelFileTableModel *m_model = nullptr;
    QListView *m_table = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_notFound = nullptr;
    QStringList m_paths;
    bool m_searching = false;
    std::shared_ptr<int> m_generation;
    std::function<void(const QString &)> m_open;
};
