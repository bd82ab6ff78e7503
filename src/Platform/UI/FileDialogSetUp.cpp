// Sizing of the file panels' detail view to its Japanese headers and values.
#include "Platform/UI/FileDialogSetUp.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QVariant>

#include <algorithm>

namespace vp {

namespace {

// Room for the sort arrow and a little air beside each header's text.
constexpr int kHeaderSlack = 24;

class FitOnShow : public QObject {
public:
    explicit FitOnShow(QFileDialog *dialog) : QObject(dialog), m_dialog(dialog)
    {
        // One fit after a burst of changes, once the dialog has handled them.
        m_fit.setSingleShot(true);
        m_fit.setInterval(0);
        connect(&m_fit, &QTimer::timeout, this, [this] {
            if (m_dialog && m_dialog->isVisible())
                fitFileDialogColumns(*m_dialog);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared as the plain object it is: events reach the filter while
        // the dialog is taken down too, when it is no dialog any more.
        if (event->type() == QEvent::Show && watched == parent()) {
            watchModel();
            m_fit.start();
        }
        return false;
    }

private:
    // The dialog makes its model with its widgets, at the latest when shown;
    // a folder's entries arrive after that, a few at a time.
    void watchModel()
    {
        auto *model = m_dialog ? m_dialog->findChild<QFileSystemModel *>() : nullptr;
        if (!model || model == m_model)
            return;
        m_model = model;
        auto fitSoon = [this] { m_fit.start(); };
        connect(model, &QFileSystemModel::directoryLoaded, this, fitSoon);
        connect(model, &QAbstractItemModel::rowsInserted, this, fitSoon);
        connect(model, &QAbstractItemModel::dataChanged, this, fitSoon);
        connect(model, &QAbstractItemModel::layoutChanged, this, fitSoon);
    }

    QPointer<QFileDialog> m_dialog;
    QPointer<QFileSystemModel> m_model;
    QTimer m_fit;
};

} // namespace

void prepareFileDialog(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    static const char *const kPrepared = "vpFileDialogFitted";
    if (dialog.property(kPrepared).toBool())
        return;
    dialog.setProperty(kPrepared, true);
    dialog.installEventFilter(new FitOnShow(&dialog));
}

void fitFileDialogColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return;
    QHeaderView *header = view->header();
    header->setMinimumSectionSize(std::max(header->minimumSectionSize(), 40));
    int total = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int wanted = std::max(header->sectionSizeHint(column) + kHeaderSlack,
                                    static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column) + 8);
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
        total += header->sectionSize(column);
    }
    // The panel grows by what the columns need beyond the view's width.
    const int missing = total + view->frameWidth() * 2 + 4 - view->viewport()->width();
    if (missing <= 0)
        return;
    int width = dialog.width() + missing;
    if (QScreen *screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width());
    if (width > dialog.width())
        dialog.resize(width, dialog.height());
}

} // namespace vp
