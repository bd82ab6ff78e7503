#include "Classes/Exchange/UI/KTCMImportErrorReport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QString KTCMImportErrorReport::text(const KTCSVImportResult &result)
{
    QStringList lines;
    if (result.unterminatedRecord > 0)
        lines << QStringLiteral("%1 件目: 閉じていない \" があります。ファイルの終わりまでを 1 つの項目として読み込みました。")
                     .arg(result.unterminatedRecord);
    for (const KTCSVLengthReport &r : result.lengthReports)
        lines << QStringLiteral("%1 件目: 長すぎる項目を切り詰めました（%2）").arg(r.record).arg(r.fields);
    return lines.join(u'\n');
}

void KTCMImportErrorReport::showIfNeeded(QWidget *parent, const KTCSVImportResult &result)
{
    const QString report = text(result);
    if (report.isEmpty())
        return;
    auto *window = new QDialog(parent);
    window->setObjectName(QStringLiteral("KTCMImportErrorWindow"));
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
