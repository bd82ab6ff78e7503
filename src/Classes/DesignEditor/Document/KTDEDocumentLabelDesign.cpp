// Label designs: a new design from a label-layout file, and the default
// content of a new label design (the addressee's postal code, address and
// name with a 5 mm margin on every side).
#include "Classes/DesignEditor/KTDEDocument.h"

#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <algorithm>

// Fills a label design's layout size from a sheet dictionary and lays three address items on it.
// The size has to be set first, since readFromLabelLayoutXML() stores it and this method places
// items by it. Both keep undo registration off around part of their work and raise the content
// generation.
void KTDEDocument::initAsEmptyLabelDesign()
{
    if (!isLabelDesign())
        return;
    m_undoManager.disableUndoRegistration();
    m_graphics.clear();
    ++m_contentGeneration;
    // Compared in the layout's own units, before convertPoint(). A smaller label, say 30 x 19,
    // ends up with no items.
    if (m_layoutSize.width() >= 30 && m_layoutSize.height() >= 20) {
        const double m = KTDEUtil::convertPoint(5);
        const double W = KTDEUtil::convertPoint(m_layoutSize.width()) - 2 * m;
        const double H = KTDEUtil::convertPoint(m_layoutSize.height()) - 2 * m;
        auto postal = std::make_shared<KTDEAutoPostalCode>();
        // Five times as wide as high, but never wider than the space between the margins.
        postal->setBounds(QRectF(m, m, std::min(W, 5 * 0.15 * H), 0.15 * H));
        postal->setPostCodePrintType(2);
        insertGraphicAtIndex(postal, m_graphics.size());
        auto address = std::make_shared<KTDEAutoAddress>();
        address->setBounds(QRectF(m, m + 0.15 * H, W, 0.4 * H));
        insertGraphicAtIndex(address, m_graphics.size());
        auto name = std::make_shared<KTDEAutoName>();
        name->setBounds(QRectF(m, m + 0.55 * H, W, 0.45 * H));
        insertGraphicAtIndex(name, m_graphics.size());
    }
    m_undoManager.enableUndoRegistration();
}

void KTDEDocument::readFromLabelLayoutXML(const QVariantMap &sheet)
{
    const bool registering = m_undoManager.isUndoRegistrationEnabled();
    // Registration is switched back on below only if it was on here, so a caller that had it off
    // keeps it off.
    if (registering)
        m_undoManager.disableUndoRegistration();
    m_labelLayoutInfoDict = sheet;
    m_printSettings.setUserDefaultsPrintInfo();
    if (registering)
        m_undoManager.enableUndoRegistration();
    const bool landscape = sheet.value(QStringLiteral("printOrientation")).toLongLong() == 1;
    m_printSettings.setLabelOrientation(landscape);
    const double w = sheet.value(QStringLiteral("labelWidth")).toDouble();
    const double h = sheet.value(QStringLiteral("labelHeight")).toDouble();
    // A landscape sheet swaps the sides: 90 x 50 becomes 50 x 90.
    setLayoutSizeNoNotification(landscape ? QSizeF(h, w) : QSizeF(w, h));
    ++m_contentGeneration;
}
