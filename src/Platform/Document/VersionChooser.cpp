// The chooser of an earlier version: a modal list over the document's window.
#include "VersionChooser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

// Blocks in exec() until the dialog closes. The dialog is a local that owns its widgets, so the
// chosen path is copied out of the list before both go.
QString VersionChooser::choose(QWidget *parent, const QString &windowTitle, const QList<VersionChoice> &choices)
{
    QDialog dialog(parent);
    dialog.setObjectName(QString::fromLatin1(DialogName));
    dialog.setWindowTitle(windowTitle);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("戻す版を選んでください。"), &dialog));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QString::fromLatin1(ListName));
    for (const VersionChoice &choice : choices) {
        auto *item = new QListWidgetItem(choice.title, list);
        // The path travels with its row, so two versions with the same title still answer their
        // own files.
        item->setData(Qt::UserRole, choice.path);
    }
    // With no choices this selects nothing; OK then falls to the currentItem() test below and
    // answers an empty string.
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("この版に戻す"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The first click of the pair has already made the row current, and the current row is what
    // gets read after exec().
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return {};
    return list->currentItem()->data(Qt::UserRole).toString();
}

} // namespace vp
