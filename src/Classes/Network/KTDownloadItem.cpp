#include "Classes/Network/KTDownloadItem.h"

#include "Classes/Network/KTDownloadUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileNames.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QVariantList>

namespace {

// The server's list itself is refused: the error says what in it was wrong
// (the user info's refusal key marks it for the alert's message).
vp::Error refusedList(const char *reasonKey, const QString &what)
{
    const QString reason = vp::localizedString(QString::fromLatin1(reasonKey)).replace(QStringLiteral("%@"), what);
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4, reason,
                     {{QString::fromLatin1(KTDownloadItem::RefusedListKey), true}});
}

// A list whose shape is not that of a content tree.
vp::Error refused(const QString &what) { return refusedList("KTIBDownloadRefusedBrokenList", what); }

// A child's name that would leave its folder, or that no file may have.
vp::Error refusedName(const QString &name)
{
    const bool leaves = name == QLatin1String("..") || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
    return refusedList(leaves ? "KTIBDownloadRefusedNameOutsideFolder" : "KTIBDownloadRefusedUnusableName", name);
}

// Most nodes one tree may have. A list whose nodes share children (the
// binary form allows one node to be referenced many times) expands
// exponentially when walked as a tree; this bounds the walk and the memory.
constexpr int kMaxNodes = 20000;

bool build(KTDownloadItem &item, const QVariantMap &node, int depth, int &budget, vp::Error *error)
{
    // Content trees are a few folders deep; a deeper one is no tree of ours.
    if (depth > 16 || --budget < 0)
        return vp::setError(error, refused(item.name));
    const QVariant children = node.value(QStringLiteral("children"));
    if (!children.isValid()) {
        item.isFolder = false;
        item.sha256 = node.value(QStringLiteral("sha256")).toString().trimmed().toLower();
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
        if (!hex.match(item.sha256).hasMatch())
            return vp::setError(error, refused(item.name));
        return true;
    }
    if (children.typeId() != QMetaType::QVariantList)
        return vp::setError(error, refused(item.name));
    item.isFolder = true;
    for (const QVariant &c : children.toList()) {
        if (c.typeId() != QMetaType::QVariantMap)
            return vp::setError(error, refused(item.name));
        const QVariantMap child = c.toMap();
        const QString name = child.value(QStringLiteral("name")).toString();
        if (!vp::isSafeFileName(name))
            return vp::setError(error, refusedName(name));
        KTDownloadItem sub;
        sub.name = name;
        sub.serverPath = KTDownloadUtil::urlString(item.serverPath, QString::fromLatin1(QUrl::toPercentEncoding(name)));
        sub.localPath = item.localPath + QLatin1Char('/') + name;
        if (!build(sub, child, depth + 1, budget, error))
            return false;
        item.children << sub;
    }
    return true;
}

void collect(const KTDownloadItem &item, QList<KTDownloadItem> &out)
{
    if (!item.isFolder) {
        out << item;
        return;
    }
    for (const KTDownloadItem &c : item.children)
        collect(c, out);
}

} // namespace

std::optional<KTDownloadItem> KTDownloadItem::downloadItemWithServerPath(const QString &serverPath, const QString &localPath,
                                                                         const QVariantMap &structure, vp::Error *error)
{
    if (structure.isEmpty())
        return std::nullopt;
    KTDownloadItem root;
    root.name = structure.value(QStringLiteral("name")).toString();
    root.serverPath = serverPath;
    root.localPath = QDir::cleanPath(localPath);
    int budget = kMaxNodes;
    if (!build(root, structure, 0, budget, error))
        return std::nullopt;
    // The list's top stands for the target folder itself: a file there would
    // be written over the folder.
    if (!root.isFolder) {
        vp::setError(error, refused(root.name));
        return std::nullopt;
    }
    return root;
}

QList<KTDownloadItem> KTDownloadItem::fileItems() const
{
    QList<KTDownloadItem> out;
    collect(*this, out);
    return out;
}
