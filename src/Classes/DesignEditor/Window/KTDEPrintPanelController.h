// What the user decides about a print beyond the print dialog: whether the
// bound address book's contacts are used (one page per addressee), the
// print mode (a normal print, or a quick print of the contacts selected in
// the book), the print target, and the page count of a run.
#pragma once
#include "Classes/DesignEditor/Window/KTDEContactListAccessor.h"

#include <memory>
#include <optional>

class KTDEDocument;

class KTDEPrintPanelController {
public:
    void setDocument(KTDEDocument *document);
    KTDEDocument *document() const;
    void setContactListAccessor(const std::optional<KTDEContactListAccessor> &accessor) { m_accessor = accessor; }
    const std::optional<KTDEContactListAccessor> &contactListAccessor() const { return m_accessor; }

    bool hasContactList() const { return m_accessor && m_accessor->hasContactList(); }
    bool hasLabelLayoutInfo() const;
    // The stored flag, but never while no address book is bound.
    bool isUsingContactsInPrinting() const { return m_isUsingContactsInPrinting && hasContactList(); }
    void setIsUsingContactsInPrinting(bool on) { m_isUsingContactsInPrinting = on; }
    // 0 a normal print, 1 a quick print of the selected contacts.
    qint64 printMode() const { return m_printMode; }
    void setPrintMode(qint64 mode) { m_printMode = mode; }
    qint64 selectedPrintingTarget() const { return m_printMode == 1 ? 2 : m_selectedPrintingTarget; }
    void setSelectedPrintingTarget(qint64 target)
    {
        if (m_printMode != 1)
            m_selectedPrintingTarget = target;
    }
    bool isPrintTargetSelectable() const { return isUsingContactsInPrinting() && m_printMode != 1; }
    bool isNumberOfLabelCopiesEnabled() const { return hasLabelLayoutInfo() && m_printMode != 1; }
    // n when contacts are used outside a quick print, else 1.
    qint64 numOfPrintPages(qint64 addressees) const
    {
        return hasContactList() && m_printMode != 1 && isUsingContactsInPrinting() ? addressees : 1;
    }

private:
    std::weak_ptr<KTDEDocument *> m_document;
    std::optional<KTDEContactListAccessor> m_accessor;
    bool m_isUsingContactsInPrinting = false;
    qint64 m_printMode = 0;
    qint64 m_selectedPrintingTarget = 0;
};
