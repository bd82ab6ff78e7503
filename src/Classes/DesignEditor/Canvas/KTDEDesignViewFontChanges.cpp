// Font-panel changes applied to the selected text items, and the font and
// colour dialogs that make them.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Font.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPointer>

namespace {

// Texts without characters are left out, so callers may read the attributes at index 0 of each
// result. The order of the selection is kept.
QList<KTDETextArea *> selectedTexts(const QList<KTDEObject *> &selection)
{
    QList<KTDETextArea *> out;
    for (KTDEObject *g : selection)
        if (auto *t = dynamic_cast<KTDETextArea *>(g); t && t->contents() && t->contents()->length() > 0)
            out << t;
    return out;
}

} // namespace

// Outside an edit, each selected text is converted from the font of its first character alone, and
// the result covers the whole text. If the first letter is 12 pt and the rest 20 pt, convert sees
// 12 pt and all letters end up with the one font it answers.
void KTDEDesignView::changeFont(const std::function<vp::Font(const vp::Font &)> &convert)
{
    // While a text is edited the change goes to its selection or caret line.
    if (KTDETextAreaInPlaceEditor *editor = textEditor()) {
        editor->changeFont(convert);
        update();
        return;
    }
    for (KTDETextArea *t : selectedTexts(selectedGraphics())) {
        vp::AttributedString copy = t->contents()->attributedString();
        vp::TextAttributes first = copy.attributesAt(0);
        // A first character without a font counts as the 12 pt system font, so convert has
        // something to start from.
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

// Unlike changeFont(), this converts each character from its own attributes, so mixed formatting
// survives whatever convert leaves alone. The notification goes out first, before either the
// edited text or the selected texts change.
void KTDEDesignView::changeAttributes(const std::function<vp::TextAttributes(const vp::TextAttributes &)> &convert)
{
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(FontAttributesWillChangeNotification), this);
    if (KTDETextAreaInPlaceEditor *editor = textEditor()) {
        editor->changeAttributes(convert);
        update();
        return;
    }
    for (KTDETextArea *t : selectedTexts(selectedGraphics())) {
        vp::AttributedString copy = t->contents()->attributedString();
        // Ranges of length 1 keep neighbours apart: with "ab" in 12 pt and 20 pt, a convert that
        // only sets the colour leaves both sizes as they were.
        for (qsizetype i = 0; i < copy.length(); ++i)
            copy.setAttributes(convert(copy.attributesAt(i)), {i, 1});
        // The outline follows the text colour.
        KTDETextStorageHelper::syncStrokeColorInRange({0, copy.length()}, copy);
        t->setContents(copy);
    }
    if (m_document)
        m_document->undoManager()->setActionName(
            KTDEDesignItemController::undoString(QStringLiteral("Set Font Attribute")));
    update();
}

// The background belongs to the text item, not to its characters, so empty texts are coloured too
// and an open in-place editor is not consulted.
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

// False when the selected texts are all empty, whereas hasSelectedTextArea() is true for them; the
// font panel needs characters, the colour panel only a text item.
bool KTDEDesignView::hasSelectedText() const { return !selectedTexts(selectedGraphics()).isEmpty(); }

bool KTDEDesignView::hasSelectedTextArea() const
{
    const QList<KTDEObject *> sel = selectedGraphics();
    return std::any_of(sel.begin(), sel.end(), [](KTDEObject *g) { return dynamic_cast<KTDETextArea *>(g); });
}

namespace {

// The dialogs are sheets of the canvas's window, without an event loop of
// their own; the canvas may be gone when the user chooses.
template <typename Dialog>
Dialog *sheet(QWidget *window, const char *name)
{
    // The dialog deletes itself when closed, so callers must not keep the pointer beyond setting
    // it up and opening it.
    auto *d = new Dialog(window);
    d->setObjectName(QString::fromLatin1(name));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowModality(Qt::WindowModal);
    return d;
}

} // namespace

void KTDEDesignView::orderFrontFontPanel()
{
    const QList<KTDETextArea *> texts = selectedTexts(selectedGraphics());
    if (texts.isEmpty())
        return;
    // The dialog opens on the font of the first selected text's first character, the same
    // character changeFont() starts from.
    const std::optional<vp::Font> first = texts.first()->contents()->attributedString().attributesAt(0).font;
    auto *dialog = sheet<QFontDialog>(window(), "KTDEFontPanel");
    dialog->setCurrentFont((first ? *first : vp::Font::systemFont(12)).toQFont());
    QPointer<KTDEDesignView> self(this);
    connect(dialog, &QFontDialog::fontSelected, this, [self](const QFont &chosen) {
        if (!self)
            return;
        // The texts are looked up again when the user chooses, so the font goes to what is
        // selected or edited then, not to the list gathered above.
        self->changeFont([chosen](const vp::Font &from) {
            // Qt answers -1 as the point size of a font sized in pixels; each text then keeps its
            // own size, for example 14 pt stays 14 pt.
            const double size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : from.pointSize();
            // If no font can be made from the family name, the text keeps its present font and
            // takes only the size.
            return vp::Font::withName(chosen.family(), size).value_or(from.withSize(size));
        });
    });
    dialog->open();
}

// The flag chooses between the item's background and the characters' colour. Both are applied only
// once the user confirms, to the selection of that moment.
void KTDEDesignView::orderFrontColorPanel(bool background)
{
    if (!hasSelectedTextArea())
        return;
    auto *dialog = sheet<QColorDialog>(window(), background ? "KTDEBackgroundColorPanel" : "KTDEColorPanel");
    QPointer<KTDEDesignView> self(this);
    connect(dialog, &QColorDialog::colorSelected, this, [self, background](const QColor &chosen) {
        if (!self || !chosen.isValid())
            return;
        const vp::Color colour = vp::Color::fromQColor(chosen);
        if (background) {
            self->changeDocumentBackgroundColor(KTDEMakeColor(colour));
            return;
        }
        // Starting from a copy of the old attributes keeps font and other formatting;
        // changeAttributes() then brings the outline colour into line.
        self->changeAttributes([colour](const vp::TextAttributes &from) {
            vp::TextAttributes a = from;
            a.foregroundColor = colour;
            return a;
        });
    });
    dialog->open();
}
