#include "Classes/Common/KTOpenPanel.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

QString versions(const char *prefix)
{
    QStringList patterns;
    for (int v = 29; v >= 15; --v)
        patterns << QStringLiteral("*.%1%2").arg(QLatin1String(prefix)).arg(v);
    return patterns.join(QLatin1Char(' '));
}

} // namespace

QStringList KTOpenPanel::nameFilters(int mode)
{
    const QString books = QStringLiteral("住所録 (%1)").arg(versions("vrb"));
    const QString imports = QStringLiteral("読み込み (*.csv *.txt *.vcf *.xml)");
    const QString designs = QStringLiteral("デザイン (%1)").arg(versions("vrd"));
    switch (mode) {
    case 1:
        return {books, imports};
    case 2:
        return {designs};
    case 3:
        return {QStringLiteral("デザイン (*.vrd29)")};
    default:
        return {QStringLiteral("すべての書類 (%1 %2 *.csv *.txt *.vcf *.xml)").arg(versions("vrb"), versions("vrd")), books,
                designs, imports};
    }
}

QString KTOpenPanel::runModalOpenPanel(int mode, QWidget *parent)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    QString folder = defaults.stringForKey(QStringLiteral("OPENPANEL_CURDIR"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = vp::Paths::documentsDirectory();
    QFileDialog panel(parent, QStringLiteral("開く"), folder);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = nameFilters(mode);
    panel.setNameFilters(filters);
    const qint64 last = defaults.integerForKey(QStringLiteral("OPENPANEL_OPENTYPE"));
    if (mode == 0 && last >= 0 && last < filters.size())
        panel.selectNameFilter(filters.at(int(last)));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return {};
    const QString chosen = panel.selectedFiles().first();
    defaults.setString(QFileInfo(chosen).absolutePath(), QStringLiteral("OPENPANEL_CURDIR"));
    if (mode == 0)
        defaults.setInteger(filters.indexOf(panel.selectedNameFilter()), QStringLiteral("OPENPANEL_OPENTYPE"));
    return chosen;
}
