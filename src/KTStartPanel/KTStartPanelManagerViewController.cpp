/*
 * Builds one list page, for address books or designs, and fills it from a background search. A
 * search copies what it needs, finds files and builds rows on a worker pool, then queues the
 * result back to the application's thread, where the model is updated. A generation number shared
 * with the workers tells the latest search from older ones. Opening a row goes through the handler
 * set by the owner, while the command buttons go through the shared command router.
 */
#include "KTStartPanel/KTStartPanelManagerViewController.h"

#include "KTStartPanel/KTStartPanelFileTableModel.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "KTStartPanel/KTStartPanelDocumentSearch.h"
#include "Platform/Foundation/Background.h"
#include "Platform/UI/Commands.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &title, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(title, parent);
    b->setObjectName(name);
    return b;
}

QPushButton *commandButton(const QString &title, const QString &command, QWidget *parent)
{
    // The command string doubles as the button's object name.
    QPushButton *b = button(title, command, parent);
    QObject::connect(b, &QPushButton::clicked, b, [command] { vp::CommandRouter::shared().perform(command); });
    return b;
}

} // namespace

// Pairs of a button's object name and the category handed to the template selector. The list order
// is the order of the buttons in the grid.
const QList<QPair<QString, QString>> &KTStartPanelManagerViewController::buttonIdentifierNameCategoryMap()
{
    static const QList<QPair<QString, QString>> map{
        {QStringLiteral("Nengazyo_Varno"), QStringLiteral("年賀状宛名面")},
        {QStringLiteral("Nengazyo_Rimen"), QStringLiteral("年賀状裏面")},
        {QStringLiteral("Futo_Hagaki"), QStringLiteral("封筒:はがき")},
        {QStringLiteral("Aisatsuzyo"), QStringLiteral("挨拶状")},
        {QStringLiteral("Meishi"), QStringLiteral("名刺")},
        {QStringLiteral("Label"), QStringLiteral("ラベル")},
        {QStringLiteral("CD_DVD"), QStringLiteral("CD:DVDラベル")},
        {QStringLiteral("Other"), QStringLiteral("その他")}};
    return map;
}

// The counter is held by shared pointer because a search still running may outlive the page and
// must be able to read it.
KTStartPanelManagerViewController::KTStartPanelManagerViewController(Kind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_generation(std::make_shared<int>(0))
{
    const bool books = kind == Kind::AddressBook;
    setObjectName(books ? QStringLiteral("KTAddressManagerViewController") : QStringLiteral("KTDesignManagerViewController"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    QPushButton *back = button(QStringLiteral("戻る"), QStringLiteral("backButton"), this);
    connect(back, &QPushButton::clicked, this, &KTStartPanelManagerViewController::backRequested);
    top->addWidget(back);
    top->addWidget(new QLabel(books ? QStringLiteral("住所録") : QStringLiteral("デザイン"), this), 1);
    layout->addLayout(top);

    if (!books) {
        // Each category button opens the template selector on its category; the
        // new-design command runs it, and a design opened there closes the panel.
        auto *categories = new QGridLayout;
        int i = 0;
        for (const auto &[identifier, category] : buttonIdentifierNameCategoryMap()) {
            QPushButton *b = button(category, identifier, this);
            // The init-capture copies the category: a structured binding cannot be captured
            // directly in C++17, and the string has to outlast the loop.
            connect(b, &QPushButton::clicked, this, [category = category] {
                // The category is set before the command runs, so that the selector opens on it.
                KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController()->setCategoryType(category);
                vp::CommandRouter::shared().perform(QStringLiteral("newDesignDocument:"));
            });
            // Four buttons to a line: index 5 lands in row 1, column 1.
            categories->addWidget(b, i / 4, i % 4);
            ++i;
        }
        layout->addLayout(categories);
    }

    m_model = new KTStartPanelFileTableModel(this);
    m_table = new QListView(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new KTStartPanelFileTableCellView(m_table));
    m_table->setObjectName(books ? QStringLiteral("addressFilesTableView") : QStringLiteral("designFilesTableView"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one item instead of all; it holds because the delegate's size hint is
    // constant.
    m_table->setUniformItemSizes(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click on a row or Return on the selected row opens it.
    connect(m_table, &QListView::activated, this, [this](const QModelIndex &index) { selectTableCellProc(index.row()); });
    layout->addWidget(m_table, 1);
    m_notFound = new QLabel(books ? QStringLiteral("住所録ファイルが見つかりません")
                                  : QStringLiteral("デザインファイルが見つかりません"),
                            this);
    m_notFound->setObjectName(books ? QStringLiteral("notFoundAddressFileLabel") : QStringLiteral("notFoundDesignFileLabel"));
    m_notFound->setAlignment(Qt::AlignCenter);
    m_notFound->hide();
    layout->addWidget(m_notFound);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    // An equal minimum and maximum give a busy indicator, as the number of files is not known in
    // advance.
    m_progress->setRange(0, 0);
    m_progress->hide();
    layout->addWidget(m_progress);

    auto *bottom = new QHBoxLayout;
    if (books) {
        bottom->addWidget(commandButton(QStringLiteral("新規住所録"), QStringLiteral("newDocument:"), this));
        bottom->addWidget(commandButton(QStringLiteral("住所録を開く…"), QStringLiteral("openAddressDocument:"), this));
    } else {
        bottom->addWidget(commandButton(QStringLiteral("新規デザイン…"), QStringLiteral("newDesignDocument:"), this));
        bottom->addWidget(commandButton(QStringLiteral("デザインを開く…"), QStringLiteral("openDesignDocument:"), this));
    }
    bottom->addStretch(1);
    layout->addLayout(bottom);
}

// Outdates the searches still running, whose answers then no longer match.
KTStartPanelManagerViewController::~KTStartPanelManagerViewController() { ++*m_generation; }

void KTStartPanelManagerViewController::startSearchQuery()
{
    m_searching = true;
    m_notFound->hide();
    m_progress->show();
    // Each start takes a new number. If a second search starts during the first, the counter reads
    // 2, and the first answer, carrying 1, is dropped without emitting searchFinished.
    const int generation = ++*m_generation;
    const std::shared_ptr<int> current = m_generation;
    QPointer<KTStartPanelManagerViewController> self(this);
    const Kind kind = m_kind;
    // Read here rather than in the worker, so the search uses the roots in force when it was
    // requested.
    const QStringList roots = KTStartPanelDocumentSearch::roots();
    // The lambda uses local copies and not the page's members, since the page may be deleted while
    // it runs. It must not touch widgets either, as it runs on a pool thread.
    vp::startOnPool(vp::workerPool(), [=] {
        const QString extension =
            QLatin1String(kind == Kind::AddressBook ? kAddressFileExtension : kDesignFileExtension);
        std::vector<KTStartPanelFileData> rows =
            KTStartPanelBuildRows(kind, KTStartPanelDocumentSearch::findFiles(roots, extension));
        // Queued to the application object, which exists independently of the page, so that self
        // is tested and publish runs on the application's thread. The lambda is mutable because it
        // moves the rows out.
        QMetaObject::invokeMethod(qApp, [self, current, generation, rows = std::move(rows)]() mutable {
            // A page that went away, or a newer search, drops this answer.
            if (self && *current == generation)
                self->publish(std::move(rows));
        }, Qt::QueuedConnection);
    });
}

// Runs for the latest search alone. The flag, paths and rows are all updated before searchFinished
// is emitted, so a slot connected to it sees the finished state.
void KTStartPanelManagerViewController::publish(std::vector<KTStartPanelFileData> rows)
{
    m_searching = false;
    m_progress->hide();
    m_paths.clear();
    // The paths are copied out before the rows are moved into the model. Both keep the same order,
    // which selectTableCellProc relies on.
    for (const KTStartPanelFileData &row : rows)
        m_paths << row.filePath;
    m_model->setRows(std::move(rows));
    if (m_paths.isEmpty()) {
        m_notFound->show();
    } else {
        m_table->setFocus();
        // Selects the first row, so that with the focus on the list Return opens it at once.
        m_table->setCurrentIndex(m_model->index(0));
    }
    emit searchFinished();
}

void KTStartPanelManagerViewController::selectTableCellProc(int row)
{
    // An invalid model index has row -1 and ends here, as does a row opened before a handler is
    // set.
    if (row < 0 || row >= m_paths.size() || !m_open)
        return;
    m_open(m_paths.at(row));
}
