// The design document's item list and state.
#include "Classes/DesignEditor/KTDEDocument.h"

#include "Classes/DesignEditor/Document/KTDEDesignMigrationManager.h"
#include "Classes/DesignEditor/Document/KTDEDesignStoreWriter.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QFileInfo>

// Keeps the ordered item list and makes each change to it undoable by registering the opposite
// call. Insert and remove are each other's inverse, move and replace undo themselves through the
// same method, and setGraphics is built from insert and remove. Undo and redo therefore run the
// same code as a fresh command. Inserts, removals and moves ask the window controllers to redraw,
// and inserts and removals are also announced through the notification center.
KTDEDocument::KTDEDocument()
    : m_lifetime(std::make_shared<KTDEDocument *>(this)), m_sender(*this), m_printSettings(*this),
      m_closing(*this), m_store(*this), m_labelSheet(*this)
{
}

// The token goes first, so the weak links held by items have expired by the time clearing the undo
// steps releases the last references to removed items.
KTDEDocument::~KTDEDocument()
{
    // Undo steps hold items; drop them before the items' document goes away.
    m_lifetime.reset();
    m_undoManager.removeAllActions();
}

void KTDEDocument::addWindowController(KTDEDocumentWindowController *c)
{
    // A second entry for the same controller would make each redraw and resize call reach it
    // twice.
    if (c && !m_windowControllers.contains(c))
        m_windowControllers.append(c);
}

void KTDEDocument::removeWindowController(KTDEDocumentWindowController *c) { m_windowControllers.removeAll(c); }

KTDEDesignViewInterface *KTDEDocument::designView() const
{
    return m_windowControllers.isEmpty() ? nullptr : m_windowControllers.first()->designView();
}

void KTDEDocument::postInsertOrRemove()
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ObjectInsertOrRemoveNotification),
                                                             this);
}

qsizetype KTDEDocument::indexOfGraphic(const KTDEObject *item) const
{
    for (qsizetype i = 0; i < m_graphics.size(); ++i)
        if (m_graphics[i].get() == item)
            return i;
    return -1;
}

void KTDEDocument::insertGraphicAtIndex(const KTDEObjectRef &item, qsizetype index)
{
    // A caller's bad index is refused with a warning instead of corrupting the list.
    if (!item || index < 0 || index > m_graphics.size()) {
        qWarning("KTDEDocument: insert index %lld out of range", qlonglong(index));
        return;
    }
    // The step stores a position, not the item. This holds because undo runs backwards: later list
    // changes are reverted first, so the item is at this index again.
    m_undoManager.registerUndo(this, [this, index] { removeGraphicAtIndex(index); });
    m_graphics.insert(index, item);
    m_changes.contentDidChange();
    item->setDocument(this);
    invalidateGraphic(item.get());
    for (KTDEDocumentWindowController *c : m_windowControllers)
        c->resizeLayoutViewWithScrollObject(item.get());
    // An item returning through undo or redo ends any text editing in the last controller's view;
    // a fresh insert leaves the editing alone.
    if (m_undoManager.isUndoing() || m_undoManager.isRedoing()) {
        if (!m_windowControllers.isEmpty())
            if (KTDEDesignViewInterface *v = m_windowControllers.last()->designView())
                v->endEditing();
    }
    postInsertOrRemove();
}

void KTDEDocument::removeGraphicAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_graphics.size()) {
        qWarning("KTDEDocument: remove index %lld out of range", qlonglong(index));
        return;
    }
    // This copy of the reference keeps the item alive once it has left the list, for the redraw
    // below and for the undo step that captures it.
    const KTDEObjectRef item = m_graphics.at(index);
    if (item->state().isEditing())
        item->editing().endEditing();
    m_graphics.removeAt(index);
    m_changes.contentDidChange();
    invalidateGraphic(item.get());
    m_undoManager.registerUndo(this, [this, item, index] { insertGraphicAtIndex(item, index); });
    postInsertOrRemove();
    for (KTDEDocumentWindowController *c : m_windowControllers)
        c->resizeLayoutViewWithScrollObject(nullptr);
}

void KTDEDocument::removeGraphic(KTDEObject *item)
{
    const qsizetype i = indexOfGraphic(item);
    if (i >= 0)
        removeGraphicAtIndex(i);
}

void KTDEDocument::moveGraphicToIndex(KTDEObject *item, qsizetype n)
{
    const qsizetype c = indexOfGraphic(item);
    if (c < 0 || c == n)
        return;
    if (n < 0 || n > m_graphics.size()) {
        qWarning("KTDEDocument: move index %lld out of range", qlonglong(n));
        return;
    }
    // Position for the undo call, counted as moveGraphicToIndex counts it, with the item still in
    // the list. In A B C D, moving D from 3 to 1 gives A D B C and back = 4; the undo removes D
    // from 1 and inserts it at 4 - 1 = 3.
    const qsizetype back = c > n ? c + 1 : c;
    const KTDEObjectRef ref = m_graphics.at(c);
    m_undoManager.registerUndo(this, [this, ref, back] { moveGraphicToIndex(ref.get(), back); });
    m_graphics.removeAt(c);
    m_changes.contentDidChange();
    // The target index counts positions before the removal, so a move towards the end shifts by
    // one: moving B from 1 to 3 in A B C D inserts at 2 and gives A C B D.
    m_graphics.insert(c < n ? n - 1 : n, ref);
    invalidateGraphic(ref.get());
}

void KTDEDocument::replaceItemAtIndexWith(qsizetype i, const KTDEObjectRef &item)
{
    if (i < 0 || i >= m_graphics.size() || !item)
        return;
    const KTDEObjectRef old = m_graphics.at(i);
    // The step holds the replaced item, which keeps it alive while it is out of the list.
    m_undoManager.registerUndo(this, [this, i, old] { replaceItemAtIndexWith(i, old); });
    m_graphics[i] = item;
}

void KTDEDocument::setGraphics(const QList<KTDEObjectRef> &items)
{
    // Removing from the end keeps the remaining indexes valid. The insertions then go backwards at
    // index 0, so C, B, A builds up to A B C, and each removal and insertion registers its own
    // undo step.
    for (qsizetype i = m_graphics.size() - 1; i >= 0; --i)
        removeGraphicAtIndex(i);
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        insertGraphicAtIndex(items[i], 0);
}

void KTDEDocument::invalidateGraphic(KTDEObject *item)
{
    for (KTDEDocumentWindowController *c : m_windowControllers)
        c->invalidateGraphic(item);
}

void KTDEDocument::initAsTemplate()
{
    // The loop runs over a copy, so an item that changes the document's list while it sets itself
    // up does not disturb the iteration.
    const QList<KTDEObjectRef> items = m_graphics;
    for (const KTDEObjectRef &g : items)
        g->initAsTemplate();
}

void KTDEDocument::drawGraphics(QPainter &painter, KTDEDesignViewInterface *view) const
{
    for (qsizetype i = m_graphics.size() - 1; i >= 0; --i)
        m_graphics[i]->drawInView(painter, view, false);
}

void KTDEDocument::setLayoutSize(QSizeF mm)
{
    // The old size is taken before it is overwritten. Observers get it in the notification and can
    // read the new one from the document.
    QVariantMap info;
    info.insert(QStringLiteral("oldLayoutWidth"), m_layoutSize.width());
    info.insert(QStringLiteral("oldLayoutHeight"), m_layoutSize.height());
    m_layoutSize = mm;
    m_changes.contentDidChange();
    // The paper is updated before the printable area is checked, so the check does not run against
    // the paper of the old size.
    m_printSettings.updatePrintPaperForLayout();
    if (!m_windowControllers.isEmpty())
        m_windowControllers.first()->checkPrintableArea();
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(LayoutRectDidChangeNotification),
                                                             this, info);
}

bool KTDEDocument::validateMenuItem(const QString &action, bool defaultAnswer) const
{
    KTDEDocumentWindowController *first = m_windowControllers.isEmpty() ? nullptr : m_windowControllers.first();
    // Quick help in the first window disables every action, including those that would otherwise
    // get the default answer.
    if (first && first->isInQuickHelp())
        return false;
    if (action == QStringLiteral("printDocument:"))
        return first ? first->validatePrintDocument() : false;
    if (action == QStringLiteral("netPrintDocument:"))
        return first ? first->validateNetPrintDocument() : false;
    if (action == QStringLiteral("browseDocumentVersions:") || action == QStringLiteral("revertDocumentToSaved:")) {
        // Full screen is asked of the last controller, unlike the print checks, which ask the
        // first. Outside full screen these two actions fall through to the default answer.
        if (!m_windowControllers.isEmpty() && m_windowControllers.last()->isWindowFullScreen())
            return false;
    }
    if (action == QStringLiteral("saveDocument:"))
        return !m_flags.ignoresSaveDocumentAction();
    return defaultAnswer;
}

void KTDEDocument::didOpenFile(const QString &path, const QString &currentTypeName)
{
    m_file.didOpenFile(path, currentTypeName);
    m_flags.setShouldDiscardWindowPosition(false);
}
