// Font-panel changes applied to the selected text items.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Font.h"

namespace {

QList<KTDETextArea *> selectedTexts(const QList<KTDEObject *> &selection)
{
    QList<KTDETextArea *> out;
    for (KTDEObject *g : selection)
        if (auto *t = dynamic_cast<KTDETextArea *>(g); t && t->contents() && t->contents()->length() > 0)
            out << t;
    return out;
}

} // namespace

void KTDEDesignView::changeFont(const std::function<vp::Font(const vp::Font &)> &convert)
{
    for (KTDETextArea *t : selectedTexts(selectedGraphics())) {
        vp::AttributedString copy = t->contents()->attributedString();
        vp::TextAttributes first = copy.attributesAt(0);
        const std::optional<vp::Font> from =
            first.font ? first.font : std::optional<vp::Font>(vp::Font::systemFont(12));
        if (!from)
            continue;
        first.font = convert(*from);
        copy.setAttributes(first, {0, copy.length()});
        t->setContents(copy);
    }
    if (m_document)
        m_document->undoManager()->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Set Font")));
    update();
}

void KTDEDesignView::changeAttributes(const std::function<vp::TextAttributes(const vp::TextAttributes &)> &convert)
{
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(FontAttributesWillChangeNotification), this);
    for (KTDETextArea *t : selectedTexts(selectedGraphics())) {
        vp::AttributedString copy = t->contents()->attributedString();
        for (qsizetype i = 0; i < copy.length(); ++i) {
            vp::TextAttributes a = convert(copy.attributesAt(i));
            // The outline follows the text colour.
            if (a.foregroundColor)
                a.strokeColor = a.foregroundColor;
            copy.setAttributes(a, {i, 1});
        }
        t->setContents(copy);
    }
    if (m_document)
        m_document->undoManager()->setActionName(
            KTDEDesignItemController::undoString(QStringLiteral("Set Font Attribute")));
    update();
}

void KTDEDesignView::changeDocumentBackgroundColor(const KTDEColorRef &color)
{
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(FontAttributesWillChangeNotification), this);
    for (KTDEObject *g : selectedGraphics())
        if (auto *t = dynamic_cast<KTDETextArea *>(g))
            t->setBackgroundColor(color);
    if (m_document)
        m_document->undoManager()->setActionName(
            KTDEDesignItemController::undoString(QStringLiteral("Set Fill Color")));
    update();
}
