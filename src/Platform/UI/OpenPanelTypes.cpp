// Open panels filtered by extensions and by type codes found in the files.
#include "Platform/UI/OpenPanelTypes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>

namespace vp::OpenPanelTypes {

namespace {

// Sits between the panel's file model and its views. The file model lets
// every file through (its name filter holds "*"); this proxy keeps folders,
// files of an allowed extension and files of an allowed type code.
class TypeFilterProxy : public QSortFilterProxyModel {
public:
    explicit TypeFilterProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

    void setTypes(const QSet<QString> &extensions, const QSet<QString> &codes, const TypeCodeOfFile &typeCodeOf)
    {
        m_extensions = extensions;
        m_codes = codes;
        m_typeCodeOf = typeCodeOf;
        m_known.clear();
        invalidateFilter();
    }
    void setActive(bool active)
    {
        if (active == m_active)
            return;
        m_active = active;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (!m_active)
            return true;
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index))
            return true;
        const QFileInfo info = files->fileInfo(index);
        if (m_extensions.contains(info.suffix().toLower()))
            return true;
        // Only plain files are opened to learn their code: a pipe or device
        // would block the panel or change by being read.
        if (m_codes.isEmpty() || !m_typeCodeOf || !info.isFile())
            return false;
        const QString path = info.absoluteFilePath();
        const QString stamp = QString::number(info.size()) + QLatin1Char('@') +
                              QString::number(info.lastModified().toMSecsSinceEpoch());
        auto it = m_known.constFind(path);
        if (it == m_known.constEnd() || it->first != stamp)
            it = m_known.insert(path, {stamp, m_typeCodeOf(path)});
        return m_codes.contains(it->second);
    }

private:
    QSet<QString> m_extensions, m_codes;
    TypeCodeOfFile m_typeCodeOf;
    bool m_active = true;
    // The code found per file, with the size and time it was found for.
    mutable QHash<QString, std::pair<QString, QString>> m_known;
};

} // namespace

bool isTypeCode(const QString &type)
{
    return type.size() == 6 && type.startsWith(QLatin1Char('\'')) && type.endsWith(QLatin1Char('\''));
}

void setAllowedFileTypes(QFileDialog &panel, const QStringList &types, const TypeCodeOfFile &typeCodeOf,
                         const QString &title, const QStringList &moreFilters)
{
    QSet<QString> extensions, codes;
    QStringList patterns;
    for (const QString &type : types) {
        if (isTypeCode(type)) {
            codes.insert(type);
        } else if (!type.isEmpty()) {
            extensions.insert(type.toLower());
            patterns << QStringLiteral("*.") + type;
        }
    }
    const bool byCode = !codes.isEmpty() && typeCodeOf;
    // Files known by their code pass the file model through "*"; the proxy
    // then keeps what the types allow.
    if (patterns.isEmpty() || byCode)
        patterns << QStringLiteral("*");
    const QString allowed = title.isEmpty() ? patterns.join(QLatin1Char(' '))
                                            : title + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + u')';
    auto *proxy = dynamic_cast<TypeFilterProxy *>(panel.proxyModel());
    if (byCode && !proxy) {
        proxy = new TypeFilterProxy(&panel);
        panel.setProxyModel(proxy);
        QObject::connect(&panel, &QFileDialog::filterSelected, proxy,
                         [proxy, &panel](const QString &filter) { proxy->setActive(filter == panel.nameFilters().value(0)); });
    }
    if (proxy) {
        proxy->setTypes(extensions, byCode ? codes : QSet<QString>{}, typeCodeOf);
        proxy->setActive(byCode);
    }
    panel.setNameFilters(QStringList{allowed} + moreFilters);
    if (proxy && byCode)
        proxy->setActive(true);
}

} // namespace vp::OpenPanelTypes
