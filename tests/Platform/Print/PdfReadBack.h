// Reads a PDF back per page with poppler-utils: its words with pdftotext
// -bbox, its pixels with pdftoppm; and its compressed streams, inflated.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <QStandardPaths>

namespace pdfreadback {

// The bytes of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether poppler-utils' readers are on the path.
inline bool popplerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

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

// Every page at 100 dpi, or none when poppler cannot read the file.
inline QList<QImage> pageImages(const QString &pdf, const QString &prefix)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QImage> images;
    for (int n = 1;; ++n) {
        const QImage image(prefix + QStringLiteral("-%1.png").arg(n));
        if (image.isNull())
            return images;
        images.append(image);
    }
}

// Every compressed stream of a PDF, inflated, one after another.
inline QByteArray inflatedStreams(const QByteArray &pdf)
{
    QByteArray all;
    static const QRegularExpression stream(QStringLiteral("/FlateDecode[^>]*>>\\s*stream\\r?\\n"));
    for (auto it = stream.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        const qsizetype from = m.capturedEnd(), to = pdf.indexOf("endstream", from);
        // qUncompress takes the length to expect first; it grows past it.
        QByteArray data("\x00\x01\x00\x00", 4);
        data += pdf.mid(from, to - from);
        all += qUncompress(data) + '\n';
    }
    return all;
}

} // namespace pdfreadback
