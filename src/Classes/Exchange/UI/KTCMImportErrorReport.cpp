/*
 * Turns the outcome of an import into messages and shows them. Over-long fields go to the shared
 * import-error window, and an unclosed quote gets a small dialog of its own. Each show function
 * does nothing when its text is empty, so callers need not test first.
 */
#include "Classes/Exchange/UI/KTCMImportErrorReport.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "KTImportErrorWindowController.h"
#include "Platform/Foundation/Bundle.h"

#include <QFileInfo>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QString KTCMImportErrorReport::lengthMessage(const QString &path, const QString &report)
{
    if (report.isEmpty())
        return {};
    return KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("import max length error")),
                                      QFileInfo(path).fileName()) +
           vp::localizedString(QStringLiteral("sync error maxlength msg")) + report;
}

void KTCMImportErrorReport::showLengthReport(const QString &path, const QString &report, bool modal)
{
    if (report.isEmpty())
        return;
    KTImportErrorWindowController *window = KTImportErrorWindowController::shared();
    window->SetResInfo(lengthMessage(path, report));
    // exec returns once the window is closed, while show returns at once and raise brings a window
    // that was already open to the front.
    if (modal) {
        window->exec();
    } else {
        window->show();
        window->raise();
    }
}

QString KTCMImportErrorReport::text(const KTCSVImportResult &result)
{
    // Records count from 1, so zero or less means that no quote was left open; 3 gives a note that
    // begins with "3 件目".
    if (result.unterminatedRecord <= 0)
        return {};
    return QStringLiteral("%1 件目: 閉じていない \" があります。ファイルの終わりまでを 1 つの項目として読み込みました。")
        .arg(result.unterminatedRecord);
}

void KTCMImportErrorReport::showIfNeeded(QWidget *parent, const KTCSVImportResult &result)
{
    const QString report = text(result);
    if (report.isEmpty())
        return;
    auto *window = new QDialog(parent);
    window->setObjectName(QStringLiteral("KTCMImportErrorWindow"));
    // show below returns at once and nobody keeps the pointer, so the dialog deletes itself on
    // closing, or goes with its parent.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("読み込みエラー"));
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("読み込んだ連絡先の一部を変更しました。"), window));
    auto *list = new QPlainTextEdit(report, window);
    list->setReadOnly(true);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(buttons);
    window->show();
}
