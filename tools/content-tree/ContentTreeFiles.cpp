// The file work of make_content_tree.
#include "ContentTreeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include "Platform/Foundation/PropertyList.h"

namespace content_tree {

namespace {

// Reads, writes, hashes and draws files for the content tree, and keeps one message for the whole
// process. Functions that record a failure pass it to fail(), whose false travels up through the
// callers' && chains. renderSvg and sha256Of record nothing and signal failure by an empty result.
// The message is never cleared, and access to it is not synchronised.
QString g_error;

} // namespace

bool fail(const QString &message)
{
    // A failing helper records its message before its caller adds one, so the most specific cause
    // is kept.
    if (g_error.isEmpty())
        g_error = message;
    return false;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // QFile buffers writes, so without the flush a full disk could go unnoticed here.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

QByteArray readBytes(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    // ok must point to a bool; it tells an empty file from an unreadable one, as both return empty
    // bytes.
    if (!*ok)
        fail(QStringLiteral("cannot read %1").arg(path));
    return *ok ? f.readAll() : QByteArray();
}

bool writePlist(const QString &path, const QVariantMap &map)
{
    const auto bytes = vp::PropertyList::write(map);
    return bytes ? writeBytes(path, *bytes) : fail(QStringLiteral("cannot encode %1").arg(path));
}

QString sha256Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads from the open file itself, so a large file need not be held in memory as a whole.
    hash.addData(&f);
    return QString::fromLatin1(hash.result().toHex());
}

QImage renderSvg(const QString &svgPath, int side)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return {};
    QImage image(side, side, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Filling it also makes the transparent parts of the SVG
    // white.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    return image;
}

bool savePng(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    // Takes the result of renderSvg unchecked: a null image fails here and is recorded.
    return (!image.isNull() && image.save(path, "PNG")) || fail(QStringLiteral("cannot write %1").arg(path));
}


QString firstError() { return g_error; }

QString stampSvg(const QString &resources, const char *file, int colouring)
{
    // For example, Ox with colouring 2 gives KTKorokoroStamp/Ox_2.svg.
    return resources + QStringLiteral("/KTKorokoroStamp/%1_%2.svg").arg(QLatin1String(file)).arg(colouring);
}

QByteArray field(const QString &text)
{
    QString t = text;
    // A comma inside a value would shift the columns after it, so "a,b" is written as "a、b".
    t.replace(QLatin1Char(','), QStringLiteral("、"));
    return t.toUtf8();
}

} // namespace content_tree
