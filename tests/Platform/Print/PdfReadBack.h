// Reads the words of a PDF back per page with pdftotext -bbox (poppler-utils).
#pragma once
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

namespace pdfreadback {

struct Word {
    QString text;
    QRectF box;
};
using Page = QList<Word>;

// Every page of the file with its words; empty when pdftotext fails.
inline QList<Page> readPages(const QString &pdf)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    QList<Page> pages;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.append(Page());
            continue;
        }
        if (pages.isEmpty())
            continue;
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        pages.last().append({m.captured(5), box});
    }
    return pages;
}

inline QString pageText(const Page &page)
{
    QString s;
    for (const Word &w : page)
        s += w.text;
    return s;
}

} // namespace pdfreadback
