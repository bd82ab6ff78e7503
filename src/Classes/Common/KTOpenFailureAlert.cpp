#include "Classes/Common/KTOpenFailureAlert.h"

#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QFontMetrics>

namespace KTOpenFailureAlert {

namespace {

// The width an alert's text takes: a long name never makes it wider.
constexpr int AlertTextWidth = 420;

// The last part of the path as given (a path longer than the system takes
// is still named by its file).
QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString reasonOf(const vp::Error &error)
{
    return error.localizedDescription().isEmpty()
        ? vp::localizedString(QStringLiteral("May be corrupted or choped, invaild formatted."))
        : error.localizedDescription();
}

// Each line of text elided in its middle to width: a long name or reason
// keeps its start and its end.
QString elidedLines(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideMiddle, width);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

Texts texts(const QList<std::pair<QString, vp::Error>> &failures, const QFontMetrics &metrics, int width)
{
    if (failures.isEmpty())
        return {};
    if (failures.size() == 1) {
        const auto &[path, error] = failures.first();
        return {elidedLines(QStringLiteral("書類“%1”を開けませんでした。").arg(nameOf(path)), metrics, width),
                elidedLines(reasonOf(error), metrics, width)};
    }
    QStringList lines;
    for (qsizetype i = 0; i < failures.size() && i < MaximumListed; ++i) {
        const auto &[path, error] = failures.at(i);
        lines << metrics.elidedText(QStringLiteral("“%1”: %2").arg(nameOf(path), reasonOf(error)),
                                    Qt::ElideMiddle, width);
    }
    if (failures.size() > MaximumListed)
        lines << QStringLiteral("ほか %1 件").arg(failures.size() - MaximumListed);
    return {QStringLiteral("%1 個の書類を開けませんでした。").arg(failures.size()), lines.join(QLatin1Char('\n'))};
}

void show(const QList<std::pair<QString, vp::Error>> &failures)
{
    if (failures.isEmpty())
        return;
    const Texts t = texts(failures, QFontMetrics(QApplication::font()), AlertTextWidth);
    KTPanel::showAlert(0 /* warning */, t.title, t.message, QStringLiteral("OK"), {}, {});
}

} // namespace KTOpenFailureAlert
