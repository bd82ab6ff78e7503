// Plain and rich text of the in-place editor's clipboard; the underline
// travels with the fonts and colours (HTML has no outlined text).
#include "Classes/DesignEditor/Items/KTDETextClipboard.h"

#include "Platform/Graphics/Font.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// Rich text larger than this is read as plain text only.
constexpr qsizetype kMaxRichTextBytes = 8 * 1024 * 1024;

// Attributes that are not set stay unset in the format, so the HTML does not claim a font or
// colour the text never had.
QTextCharFormat formatOf(const vp::TextAttributes &a)
{
    QTextCharFormat f;
    if (a.font) {
        f.setFontFamilies({a.font->familyName()});
        if (a.font->pointSize() > 0)
            f.setFontPointSize(a.font->pointSize());
    }
    if (a.foregroundColor)
        f.setForeground(a.foregroundColor->toQColor());
    if (a.underlineStyle.value_or(0) != 0)
        f.setFontUnderline(true);
    return f;
}

// The way back from formatOf, for HTML from other programs too.
vp::TextAttributes attributesOf(const QTextCharFormat &f)
{
    vp::TextAttributes a;
    const QStringList families = f.fontFamilies().toStringList();
    // A format without a point size reports 0, so such text is read at 12 points.
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : 12;
    if (!families.isEmpty())
        a.font = vp::Font::withName(families.first(), size).value_or(vp::Font::named(families.first(), size));
    // An unset foreground still yields a black colour from its brush; testing the property and the
    // style keeps such text without a colour of its own.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        a.foregroundColor = vp::Color::fromQColor(f.foreground().color());
    if (f.fontUnderline())
        a.underlineStyle = 1;
    return a;
}

} // namespace

namespace KTDETextClipboard {

// Carries both forms, so a target that takes no rich text can still paste the characters.
QMimeData *mimeDataForText(const vp::AttributedString &text)
{
    auto *md = new QMimeData;
    md->setText(text.string());
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // Runs are appended in text order at the cursor, each with its own format, and together
    // rebuild the whole text.
    for (const vp::AttributedString::Run &run : text.runs())
        cursor.insertText(text.string().mid(run.range.location, run.range.length), formatOf(run.attributes));
    md->setHtml(doc.toHtml());
    return md;
}

std::optional<vp::AttributedString> richText(const QMimeData *data)
{
    if (!data || !data->hasHtml())
        return std::nullopt;
    const QString html = data->html();
    // QString holds two bytes per unit, so the limit allows 4194304 units. Checking here spares
    // parsing an oversized document.
    if (html.size() * 2 > kMaxRichTextBytes)
        return std::nullopt;
    QTextDocument doc;
    doc.setHtml(html);
    vp::AttributedString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Fragments do not contain the break between blocks, so it is put back before each block
        // but the first: blocks "a" and "b" give "a\nb".
        if (block != doc.begin())
            out.replaceCharacters({out.length(), 0}, vp::AttributedString(QStringLiteral("\n")));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.isValid())
                out.replaceCharacters({out.length(), 0}, vp::AttributedString(frag.text(), attributesOf(frag.charFormat())));
        }
    }
    // The pasted text keeps its fonts and colours, not its paragraphs or spacing.
    for (const vp::AttributedString::Run &run : out.runs()) {
        // Changes a copy of the run's attributes, so font, colour and underline go back unchanged.
        vp::TextAttributes a = run.attributes;
        a.paragraphStyle.reset();
        a.kern.reset();
        out.setAttributes(a, run.range);
    }
    return out;
}

// None means there is no text entry at all; an entry that is present but empty gives an empty
// string.
std::optional<QString> plainText(const QMimeData *data)
{
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

} // namespace KTDETextClipboard
