// The canvas's text formatting: font-panel changes applied to the selected
// text items, and the font and colour dialogs that make them.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Font.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPointer>

namespace {

// Changes the font, colours and background of selected text items. The dialogs turn the user's
// choice into a conversion function, which goes to the in-place editor if a text is being edited,
// or else to an edited copy of each selected text that is then set back whole. The background
// takes neither way: it is written to the item's style. The selection is read when a change is
// applied, not when its dialog opens.
QList<KTDETextArea *> selectedTexts(const QList<KTDEObject *> &selection)
{
    QList<KTDETextArea *> out;
    for (KTDEObject *g : selection)
        if (auto *t = dynamic_cast<KTDETextArea *>(g); t && t->contents() && t->contents()->length() > 0)
            out << t;
    return out;
}

} // namespace

void KTDEDesignViewTextFormat::changeFont(const std::function<vp::Font(const vp::Font &)> &convert)
{
    // While a text is edited the change goes to its selection or caret line.
    if (KTDETextAreaInPlaceEditor *editor = m_view.editing().textEditor()) {
        editor->commands().changeFont(convert);
        m_view.update();
        return;
    }
    for (KTDETextArea *t : selectedTexts(m_view.designItemController()->selectedGraphics())) {
        // The work is done on a copy; the item changes only when setContents receives the finished
        // text.
        vp::AttributedString copy = t->contents()->attributedString();
        // Index 0 exists because selectedTexts leaves out items without contents or with empty
        // contents.
        vp::TextAttributes first = copy.attributesAt(0);
        // Text without a font of its own is converted from the 12-point system font. If there is
        // none either, this item is skipped and the others still change.
        const std::optional<vp::Font> from =
            first.font ? first.font : std::optional<vp::Font>(vp::Font::systemFont(12));
        if (!from)
            continue;
        first.font = convert(*from);
        // The whole attribute set is spread, not just the font: a red first letter followed by
        // blue ones leaves all of the text red.
        copy.setAttributes(first, {0, copy.length()});
        t->setContents(copy);
    }
    if (KTDEDocument *document = m_view.drawDocument())
        document->undoManager()->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Set Font")));
    m_view.update();
}

void KTDEDesignViewTextFormat::changeAttributes(const std::function<vp::TextAttributes(const vp::TextAttributes &)> &convert)
{
    // Posted before the branch, so observers hear of the change while the old attributes are still
    // in place, whether an editor or the selection receives it.
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(FontAttributesWillChangeNotification), &m_view.itemHost());
    if (KTDETextAreaInPlaceEditor *editor = m_view.editing().textEditor()) {
        editor->commands().changeAttributes(convert);
        m_view.update();
        return;
    }
    for (KTDETextArea *t : selectedTexts(m_view.designItemController()->selectedGraphics())) {
        vp::AttributedString copy = t->contents()->attributedString();
        // Each character is converted from its own attributes, so a bold word stays bold when only
        // the colour changes. The length does not change, so the indexes stay valid.
        for (qsizetype i = 0; i < copy.length(); ++i)
            copy.setAttributes(convert(copy.attributesAt(i)), {i, 1});
        // The outline follows the text colour.
        KTDETextStorageHelper::syncStrokeColorInRange({0, copy.length()}, copy);
        // Set back last, so that the item receives the new colours and the matching outline in one
        // change.
        t->setContents(copy);
    }
    if (KTDEDocument *document = m_view.drawDocument())
        document->undoManager()->setActionName(
            KTDEDesignItemController::undoString(QStringLiteral("Set Font Attribute")));
    m_view.update();
}

void KTDEDesignViewTextFormat::changeDocumentBackgroundColor(const KTDEColorRef &color)
{
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(FontAttributesWillChangeNotification), &m_view.itemHost());
    // Empty text areas are included, unlike in the font and attribute changes, because the
    // background belongs to the item and not to its characters.
    for (KTDEObject *g : m_view.designItemController()->selectedGraphics())
        if (auto *t = dynamic_cast<KTDETextArea *>(g))
            t->style().setBackgroundColor(color);
    if (KTDEDocument *document = m_view.drawDocument())
        document->undoManager()->setActionName(
            KTDEDesignItemController::undoString(QStringLiteral("Set Fill Color")));
    m_view.update();
}

bool KTDEDesignViewTextFormat::hasSelectedText() const
{
    return !selectedTexts(m_view.designItemController()->selectedGraphics()).isEmpty();
}

// Weaker than hasSelectedText: an empty text area counts here, but not there.
bool KTDEDesignViewTextFormat::hasSelectedTextArea() const
{
    const QList<KTDEObject *> sel = m_view.designItemController()->selectedGraphics();
    return std::any_of(sel.begin(), sel.end(), [](KTDEObject *g) { return dynamic_cast<KTDETextArea *>(g); });
}

namespace {

// The dialogs are sheets of the canvas's window, without an event loop of
// their own; the canvas may be gone when the user chooses.
template <typename Dialog>
Dialog *sheet(QWidget *window, const char *name)
{
    // The dialog deletes itself when closed, so callers must not keep the pointer beyond that. The
    // window is its parent and would delete it too.
    auto *d = new Dialog(window);
    d->setObjectName(QString::fromLatin1(name));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowModality(Qt::WindowModal);
    return d;
}

} // namespace

void KTDEDesignViewTextFormat::orderFrontFontPanel()
{
    const QList<KTDETextArea *> texts = selectedTexts(m_view.designItemController()->selectedGraphics());
    if (texts.isEmpty())
        return;
    // The dialog starts from the first character of the first selected text, even if the others
    // use different fonts.
    const std::optional<vp::Font> first = texts.first()->contents()->attributedString().attributesAt(0).font;
    auto *dialog = sheet<QFontDialog>(m_view.window(), "KTDEFontPanel");
    dialog->setCurrentFont((first ? *first : vp::Font::systemFont(12)).toQFont());
    QPointer<KTDEDesignView> self(&m_view);
    // The canvas is the connection's context, so Qt drops the connection when it is destroyed.
    QObject::connect(dialog, &QFontDialog::fontSelected, &m_view, [self](const QFont &chosen) {
        if (!self)
            return;
        self->textFormat().changeFont([chosen](const vp::Font &from) {
            // Qt gives -1 as the point size of a font set in pixels; the old size is then kept.
            // Choosing 14 points gives 14, while -1 leaves 12-point text at 12.
            const double size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : from.pointSize();
            // If the family cannot be made into a font, the text keeps its present font and takes
            // only the size.
            return vp::Font::withName(chosen.family(), size).value_or(from.withSize(size));
        });
    });
    dialog->open();
}

void KTDEDesignViewTextFormat::orderFrontColorPanel(bool background)
{
    // Asks only for a text area, since a background can be set on an empty one. A text colour
    // chosen with only empty ones selected changes no characters.
    if (!hasSelectedTextArea())
        return;
    auto *dialog = sheet<QColorDialog>(m_view.window(), background ? "KTDEBackgroundColorPanel" : "KTDEColorPanel");
    QPointer<KTDEDesignView> self(&m_view);
    QObject::connect(dialog, &QColorDialog::colorSelected, &m_view, [self, background](const QColor &chosen) {
        if (!self || !chosen.isValid())
            return;
        const vp::Color colour = vp::Color::fromQColor(chosen);
        if (background) {
            self->textFormat().changeDocumentBackgroundColor(KTDEMakeColor(colour));
            return;
        }
        self->textFormat().changeAttributes([colour](const vp::TextAttributes &from) {
            // Starting from the character's own attributes keeps its font and the rest; only the
            // foreground is replaced.
            vp::TextAttributes a = from;
            a.foregroundColor = colour;
            return a;
        });
    });
    // open() returns at once; the choice arrives later through the connection above.
    dialog->open();
}
