// Label designs: the sheet, a new design from a label-layout file, the
// default content of a new label design (the addressee's postal code,
// address and name with a 5 mm margin on every side) and the card-size checks.
#include "Classes/DesignEditor/Document/KTDEDocumentLabelSheet.h"

#include "Classes/DesignEditor/KTDEDocument.h"

#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <algorithm>

// Keeps the label sheet of a design and derives the layout size and starting items from it.
// Reading a sheet sets the size that the default items are then placed by, so it comes first. The
// document's undo manager, graphics and change state are used throughout, and the size checks at
// the end work on whichever document is passed in.
void KTDEDocumentLabelSheet::initAsEmptyLabelDesign()
{
    if (!isLabelDesign())
        return;
    KTDEDocument &d = m_document;
    d.m_undoManager.disableUndoRegistration();
    d.m_graphics.clear();
    d.m_changes.contentDidChange();
    if (d.m_layoutSize.width() >= 30 && d.m_layoutSize.height() >= 20) {
        const double m = KTDEUtil::convertPoint(5);
        const double W = KTDEUtil::convertPoint(d.m_layoutSize.width()) - 2 * m;
        const double H = KTDEUtil::convertPoint(d.m_layoutSize.height()) - 2 * m;
        auto postal = std::make_shared<KTDEAutoPostalCode>();
        // The heights 0.15, 0.4 and 0.45 of H add up to the whole space. With 90 x 50, W is 80 and
        // H is 40: postal code 30 x 6 at 5, address 16 high from 11, name 18 high from 27, ending
        // at 45.
        postal->setBounds(QRectF(m, m, std::min(W, 5 * 0.15 * H), 0.15 * H));
        postal->setPostCodePrintType(2);
        d.insertGraphicAtIndex(postal, d.m_graphics.size());
        auto address = std::make_shared<KTDEAutoAddress>();
        address->setBounds(QRectF(m, m + 0.15 * H, W, 0.4 * H));
        d.insertGraphicAtIndex(address, d.m_graphics.size());
        auto name = std::make_shared<KTDEAutoName>();
        name->setBounds(QRectF(m, m + 0.55 * H, W, 0.45 * H));
        d.insertGraphicAtIndex(name, d.m_graphics.size());
    }
    d.m_undoManager.enableUndoRegistration();
}

void KTDEDocumentLabelSheet::readFromLabelLayoutXML(const QVariantMap &sheet)
{
    vp::UndoManager &undo = *m_document.undoManager();
    const bool registering = undo.isUndoRegistrationEnabled();
    if (registering)
        undo.disableUndoRegistration();
    // Assigned directly rather than through setLabelLayoutInfoDict(), so no undo step is made for
    // the sheet.
    m_labelLayoutInfoDict = sheet;
    m_document.printSettings().setUserDefaultsPrintInfo();
    if (registering)
        undo.enableUndoRegistration();
    const bool landscape = sheet.value(QStringLiteral("printOrientation")).toLongLong() == 1;
    m_document.printSettings().setLabelOrientation(landscape);
    // A missing key reads as 0, which leaves the label below the minimum for default items.
    const double w = sheet.value(QStringLiteral("labelWidth")).toDouble();
    const double h = sheet.value(QStringLiteral("labelHeight")).toDouble();
    m_document.setLayoutSizeNoNotification(landscape ? QSizeF(h, w) : QSizeF(w, h));
    m_document.changes().contentDidChange();
}

void KTDEDocumentLabelSheet::setLabelLayoutInfoDict(const std::optional<QVariantMap> &dict)
{
    if (dict == m_labelLayoutInfoDict)
        return;
    const std::optional<QVariantMap> old = m_labelLayoutInfoDict;
    // Undoing calls this setter again, which registers the opposite change and so gives redo. The
    // action holds a plain pointer to this object and must not outlive it.
    m_document.undoManager()->registerUndo(&m_document, [this, old] { setLabelLayoutInfoDict(old); });
    m_labelLayoutInfoDict = dict;
}

bool KTDEDocumentLabelSheet::isPostCardSizeWithDoc(const KTDEDocument *d)
{
    if (!d)
        return false;
    const QSizeF s = d->layoutSize();
    // Exact comparison, in either orientation: 148 x 100.5 does not count.
    return (s.width() == 148 && s.height() == 100) || (s.width() == 100 && s.height() == 148);
}

bool KTDEDocumentLabelSheet::isNotPostCardOrLabelLayout(const KTDEDocument *document) const
{
    // True for a null document too, as that has no postcard size.
    return !isPostCardSizeWithDoc(document) || isLabelDesign();
}
