// Steps run on the modal windows a command opens, one step per window, and
// what the exchange window tests do in those windows.
#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// Runs the steps on the modal windows that open next, one step per window; a
// step that answers false is tried again on the window at the next tick.
// Steps for a window that may not come (a warning) wait until the
// application goes, which frees their timer.
inline void onModals(std::vector<std::function<bool(QWidget *)>> steps)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(5);
    auto remaining = std::make_shared<std::vector<std::function<bool(QWidget *)>>>(std::move(steps));
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, last] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == last->data() || remaining->empty())
            return;
        if (!remaining->front()(modal))
            return;
        *last = modal;
        remaining->erase(remaining->begin());
        if (remaining->empty()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// A step that presses the button of that title in a message box, as when the
// export panel asks before replacing a file (置き換える).
inline std::function<bool(QWidget *)> pressInMessageBox(const QString &title)
{
    return [title](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return false;
        for (QAbstractButton *b : box->buttons())
            if (b->text() == title)
                b->click();
        return true;
    };
}

// A step that picks the file in the open dialog.
inline std::function<bool(QWidget *)> chooseFile(const QString &path)
{
    return [path](QWidget *w) {
        auto *open = qobject_cast<QFileDialog *>(w);
        if (!open)
            return false;
        open->selectFile(path);
        // The panel leaves its name field alone while the field has the
        // focus: the name is typed there, as a user would.
        if (auto *name = open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); name && name->text().isEmpty())
            name->setText(QFileInfo(path).fileName());
        static_cast<QDialog *>(open)->accept(); // QFileDialog::accept checks the choice
        return true;
    };
}

// The names of the files (not folders) the open dialog lists in its current
// folder, sorted.
inline QStringList listedFiles(QFileDialog *dialog)
{
    QStringList names;
    auto *list = dialog ? dialog->findChild<QListView *>(QStringLiteral("listView")) : nullptr;
    if (!list || !list->model())
        return names;
    const QModelIndex root = list->rootIndex();
    for (int r = 0; r < list->model()->rowCount(root); ++r) {
        const QString name = list->model()->index(r, 0, root).data().toString();
        if (QFileInfo(dialog->directory().filePath(name)).isFile())
            names << name;
    }
    names.sort();
    return names;
}
