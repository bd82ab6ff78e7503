// Window-modal sheets over QDialog::open().
#include "KTNetPrint/KTNPSheet.h"

#include "KTCommon/KTAlert.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QVariant>

namespace {
// Runs a dialog as a sheet of one window and finds it again by a property set on the dialog. An
// alert goes through the dialog path, with its button code kept aside; closing from code marks the
// sheet first, so that its handler stays silent.
constexpr const char *kSheetProperty = "KTNPSheet";
} // namespace

QDialog *KTNPAttachedSheet(QWidget *window)
{
    if (!window)
        return nullptr;
    for (QDialog *d : window->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
        if (d->property(kSheetProperty).toBool() && d->isVisible())
            return d;
    return nullptr;
}

void KTNPBeginDialogSheet(QDialog *sheet, QWidget *window, std::function<void(int)> done)
{
    sheet->setParent(window, sheet->windowFlags() | Qt::Dialog);
    sheet->setProperty(kSheetProperty, true);
    sheet->setWindowModality(Qt::WindowModal);
    // The mark is cleared before the handler runs: deleteLater() keeps the dialog for a while, and
    // a handler that opens the next sheet must not find this one.
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, done](int code) {
        sheet->setProperty(kSheetProperty, false);
        sheet->deleteLater();
        if (!sheet->property("KTNPSheetDismissed").toBool() && done)
            done(code);
    });
    sheet->open();
}

void KTNPBeginAlertSheet(std::unique_ptr<QMessageBox> alert, QWidget *window, std::function<void(int)> done)
{
    QMessageBox *box = alert.release();
    // The pressed button's code, read before the box goes.
    auto code = std::make_shared<int>(0);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [box, code](QAbstractButton *) {
        *code = KTAlert::returnCode(*box);
    });
    KTNPBeginDialogSheet(box, window, [code, done](int) {
        if (done)
            done(*code);
    });
}

void KTNPCloseAttachedSheet(QWidget *window)
{
    if (QDialog *sheet = KTNPAttachedSheet(window)) {
        // Set before reject(), which emits finished() at once, where the mark is read.
        sheet->setProperty("KTNPSheetDismissed", true);
        sheet->reject();
    }
}
