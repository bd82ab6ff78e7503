// The link of a design item to the document it stands on: the document (held
// weakly, so the link goes quiet when the document is destroyed while the item
// lives on, as a copy or on the clipboard does), its undo manager and canvas,
// the canvas scale, change notices and taking the item off its document.
// Every design item owns one, reached as item.link().
#pragma once

#include <memory>

class KTDEObject;
class KTDEDocument;
class KTDEDesignViewInterface;
namespace vp {
class UndoManager;
}

class KTDEItemLink {
public:
    explicit KTDEItemLink(KTDEObject &item) : m_item(item) {}
    KTDEItemLink(const KTDEItemLink &) = delete;
    KTDEItemLink &operator=(const KTDEItemLink &) = delete;

    // Links the item to document (none unlinks it).
    void setDocument(KTDEDocument *document);
    KTDEDocument *document() const;
    vp::UndoManager *undoManager() const;
    // The canvas showing the document (through its window), or none.
    KTDEDesignViewInterface *designView() const;
    // The canvas scale the item is drawn at (1 without a canvas).
    double drawingScale() const;
    // Marks the item for redrawing and posts "KTDEObjectDidChange".
    void didChange() const;
    // Takes the item off its document as an undoable step (its editing ends first).
    void removeSelf() const;

private:
    KTDEObject &m_item;
    std::weak_ptr<KTDEDocument *> m_document;
};
