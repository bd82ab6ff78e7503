#include "Classes/Common/KTOpenFailureAlert.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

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
    return vp::presentableDescription(error);
}

// The name elided in its middle so that the sentence it stands in keeps
// to width: a long name keeps its start and its end, the sentence is whole.
QString elidedName(const QString &name, const QString &sentence, const QFontMetrics &metrics, int width)
{
    const int room = std::max(width - metrics.horizontalAdvance(sentence.arg(QString())), width / 4);
    return metrics.elidedText(name, Qt::ElideMiddle, room);
}

// The text broken into lines no wider than width, each line it had kept
// whole: nothing of a reason is cut away.
QString wrapped(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString current;
        for (const QChar c : line) {
            // A character outside the basic plane is never split.
            if (!current.isEmpty() && !c.isLowSurrogate() && metrics.horizontalAdvance(current + c) > width) {
                out << current;
                current.clear();
            }
            current += c;
        }
        out << current;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

Texts texts(const QList<std::pair<QString, vp::Error>> &failures, const QFontMetrics &metrics, int width)
{
    if (failures.isEmpty())
        return {};
    if (failures.size() == 1) {
        const auto &[path, error] = failures.first();
        const QString title = QStringLiteral("書類“%1”を開けませんでした。");
        const QString name = nameOf(path);
        const QString shortName = elidedName(name, title, metrics, width);
        // The reason may name the file or its path too: there they are elided as well.
        QString reason = reasonOf(error);
        if (path.size() > name.size())
            reason.replace(path, metrics.elidedText(path, Qt::ElideMiddle, width));
        if (!name.isEmpty())
            reason.replace(name, shortName);
        return {title.arg(shortName), wrapped(reason, metrics, width)};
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
