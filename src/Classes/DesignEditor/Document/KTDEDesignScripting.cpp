// The scripting collections of a design.
#include "Classes/DesignEditor/Document/KTDEDesignScripting.h"

#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"

#include <algorithm>

namespace {
// Shows the design's one list of graphics to scripts as several collections: the whole list and
// views filtered by item class. A view is rebuilt on each request and its indices count only its
// own items, so edits translate them through indexOfGraphic into places in the whole list. Edits
// report failure as false with an optional message. The index queries return nullopt for a request
// that makes no sense and an empty list for one that matches nothing.
const QStringList &keys()
{
    static const QStringList k{QStringLiteral("graphics"),  QStringLiteral("rectangles"), QStringLiteral("circles"),
                               QStringLiteral("lines"),     QStringLiteral("textAreas"),  QStringLiteral("images")};
    return k;
}
} // namespace

bool KTDEDesignScripting::isCollectionKey(const QString &key) { return keys().contains(key); }

// The casts also accept classes derived from the named one. A null item belongs to no filtered
// view.
bool KTDEDesignScripting::belongs(const QString &key, const KTDEObject *item) const
{
    if (key == QLatin1String("graphics"))
        return true;
    if (key == QLatin1String("rectangles"))
        return dynamic_cast<const KTDERectangle *>(item);
    if (key == QLatin1String("circles"))
        return dynamic_cast<const KTDECircle *>(item);
    if (key == QLatin1String("lines"))
        return dynamic_cast<const KTDELine *>(item);
    if (key == QLatin1String("textAreas"))
        return dynamic_cast<const KTDETextArea *>(item);
    if (key == QLatin1String("images"))
        return dynamic_cast<const KTDEImage *>(item);
    return false;
}

QString KTDEDesignScripting::notFoundMessage(const QString &key) const
{
    static const QHash<QString, QString> names{{QStringLiteral("rectangles"), QStringLiteral("rectangle")},
                                               {QStringLiteral("circles"), QStringLiteral("circle")},
                                               {QStringLiteral("lines"), QStringLiteral("line")},
                                               {QStringLiteral("textAreas"), QStringLiteral("text area")},
                                               {QStringLiteral("images"), QStringLiteral("image")}};
    return QStringLiteral("Could not find the given %1 in the graphics.").arg(names.value(key));
}

QList<KTDEObjectRef> KTDEDesignScripting::collection(const QString &key) const
{
    QList<KTDEObjectRef> out;
    if (!isCollectionKey(key))
        return out;
    for (const KTDEObjectRef &g : m_document.graphics())
        if (belongs(key, g.get()))
            out << g;
    return out;
}

bool KTDEDesignScripting::setCollection(const QString &key, const QList<KTDEObjectRef> &items, QString *message)
{
    if (key == QLatin1String("graphics")) {
        m_document.setGraphics(items);
        return true;
    }
    if (message)
        *message = QStringLiteral("Setting '%1' key is not supported.").arg(key);
    return false;
}

bool KTDEDesignScripting::addIn(const QString &key, const KTDEObjectRef &item, QString *message)
{
    if (!isCollectionKey(key) || !item) {
        if (message)
            *message = QStringLiteral("The collection '%1' does not take this item.").arg(key);
        return false;
    }
    // The end of the whole list is also the end of whichever view the item falls in.
    m_document.insertGraphicAtIndex(item, m_document.graphics().size());
    return true;
}

bool KTDEDesignScripting::insertIn(const QString &key, const KTDEObjectRef &item, qsizetype i, QString *message)
{
    if (key == QLatin1String("graphics")) {
        // The return below gives false in both cases: a null message short-circuits, and otherwise
        // the comma operator yields false after the text is assigned.
        if (i < 0 || i > m_document.graphics().size() || !item)
            return message && (*message = QStringLiteral("The index is out of range."), false);
        m_document.insertGraphicAtIndex(item, i);
        return true;
    }
    const QList<KTDEObjectRef> f = collection(key);
    if (i < 0 || i > f.size() || !item)
        return message && (*message = QStringLiteral("The index is out of range."), false);
    // The end of a view has no item to insert before, so the new one goes to the end of the whole
    // list. An unknown key has an empty view and also arrives here with index 0, where addIn
    // refuses it.
    if (i == f.size())
        return addIn(key, item, message);
    // The new item goes directly before the one now at i. With graphics rectangle, circle,
    // rectangle, index 1 of "rectangles" is place 2 in the whole list.
    const qsizetype at = m_document.indexOfGraphic(f[i].get());
    if (at < 0)
        return message && (*message = notFoundMessage(key), false);
    m_document.insertGraphicAtIndex(item, at);
    return true;
}

bool KTDEDesignScripting::removeFrom(const QString &key, qsizetype i, QString *message)
{
    const QList<KTDEObjectRef> f = collection(key);
    // Unlike insertIn, an index equal to the size is refused, as no item is there; an unknown key
    // fails here too, its view being empty.
    if (i < 0 || i >= f.size())
        return message && (*message = QStringLiteral("The index is out of range."), false);
    const qsizetype at = m_document.indexOfGraphic(f[i].get());
    if (at < 0)
        return message && (*message = notFoundMessage(key), false);
    m_document.removeGraphicAtIndex(at);
    return true;
}

bool KTDEDesignScripting::replaceIn(const QString &key, const KTDEObjectRef &item, qsizetype i, QString *message)
{
    const QList<KTDEObjectRef> f = collection(key);
    if (i < 0 || i >= f.size() || !item)
        return message && (*message = QStringLiteral("The index is out of range."), false);
    const qsizetype at = m_document.indexOfGraphic(f[i].get());
    if (at < 0)
        return message && (*message = notFoundMessage(key), false);
    // Removal moves the later items down one place and the insertion moves them back, so the new
    // item takes exactly the old place.
    m_document.removeGraphicAtIndex(at);
    m_document.insertGraphicAtIndex(item, at);
    return true;
}

std::optional<QList<qsizetype>> KTDEDesignScripting::rangeIndices(const QString &key, const std::optional<End> &start,
                                                                  const std::optional<End> &end) const
{
    if (!isCollectionKey(key) || (!start && !end))
        return std::nullopt;
    const QList<KTDEObjectRef> &g = m_document.graphics();
    // An empty design answers with an empty list before the ends are looked at, so even an end
    // with an unknown key is accepted here.
    if (g.isEmpty())
        return QList<qsizetype>();
    if ((start && !isCollectionKey(start->key)) || (end && !isCollectionKey(end->key)))
        return std::nullopt;
    // A missing start means the first graphic and a missing end the last.
    qsizetype s = 0, e = g.size() - 1;
    if (start) {
        if (!start->object || (s = m_document.indexOfGraphic(start->object)) < 0)
            return std::nullopt;
    }
    if (end) {
        if (!end->object || (e = m_document.indexOfGraphic(end->object)) < 0)
            return std::nullopt;
    }
    const QList<KTDEObjectRef> f = collection(key);
    QList<qsizetype> out;
    // The ends may come in either order and may belong to other collections than key. With
    // graphics rectangle, circle, rectangle, circle, the "rectangles" from the first circle to the
    // second cover places 1 to 3 and give index 1, the second rectangle's place in its own view.
    for (qsizetype i = std::min(s, e); i <= std::max(s, e); ++i) {
        if (key == QLatin1String("graphics")) {
            out << i;
            continue;
        }
        for (qsizetype j = 0; j < f.size(); ++j)
            if (f[j] == g[i])
                out << j;
    }
    return out;
}

std::optional<QList<qsizetype>> KTDEDesignScripting::relativeIndices(const QString &key, const std::optional<End> &base,
                                                                     bool after) const
{
    if (!isCollectionKey(key) || !base)
        return std::nullopt;
    const QList<KTDEObjectRef> &g = m_document.graphics();
    if (g.isEmpty())
        return QList<qsizetype>();
    if (!isCollectionKey(base->key) || !base->object)
        return std::nullopt;
    const qsizetype b = m_document.indexOfGraphic(base->object);
    if (b < 0)
        return std::nullopt;
    const qsizetype d = after ? 1 : -1;
    // A base at the edge of the list is a valid request with no neighbour, hence empty and not
    // nullopt.
    if (b + d < 0 || b + d >= g.size())
        return QList<qsizetype>();
    if (key == QLatin1String("graphics"))
        return QList<qsizetype>{b + d};
    const QList<KTDEObjectRef> f = collection(key);
    // Walks away from the base to the nearest item of the wanted kind. With rectangle, circle,
    // rectangle, asking for "rectangles" before the last one passes the circle at 1, stops at 0
    // and returns index 0 of that view.
    for (qsizetype i = b + d; i >= 0 && i < g.size(); i += d)
        if (belongs(key, g[i].get()))
            return QList<qsizetype>{f.indexOf(g[i])};
    return QList<qsizetype>();
}
