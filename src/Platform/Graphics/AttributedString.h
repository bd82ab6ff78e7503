// Rich text: a string with attributes by range (font, colours, kerning,
// paragraph alignment and line spacing, vertical glyph forms, underline and
// outline), counted in
// UTF-16 code units as the rest of the program counts ranges.
#pragma once

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vp {

struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    qsizetype end() const { return location + length; }
    bool contains(qsizetype i) const { return i >= location && i < location + length; }
    bool operator==(const TextRange &o) const { return location == o.location && length == o.length; }
};

// The platform's alignment values.
enum class TextAlignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    // Extra space between the lines of a paragraph, in points.
    double lineSpacing = 0;
    bool operator==(const ParagraphStyle &o) const { return alignment == o.alignment && lineSpacing == o.lineSpacing; }
};

// Attributes of one character. An absent value means the platform default
// (the layout's default font, black, no kerning, the default paragraph style,
// vertical forms in vertical text).
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> strokeColor;
    std::optional<double> kern;                 // extra advance after each character, points
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<int> verticalGlyphForm;       // 1 vertical forms, 0 horizontal forms
    std::optional<int> underlineStyle;          // the platform's styles: 0 none, 1 single
    // Outline width in percent of the font size: positive draws the outline
    // only (hollow characters), negative fills and outlines, 0 fills only.
    std::optional<double> strokeWidth;
    bool operator==(const TextAttributes &o) const
    {
        return font == o.font && foregroundColor == o.foregroundColor && strokeColor == o.strokeColor && kern == o.kern
            && paragraphStyle == o.paragraphStyle && verticalGlyphForm == o.verticalGlyphForm
            && underlineStyle == o.underlineStyle && strokeWidth == o.strokeWidth;
    }
    bool operator!=(const TextAttributes &o) const { return !(*this == o); }
};

class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        bool operator==(const Run &o) const { return range == o.range && attributes == o.attributes; }
    };

    AttributedString() = default;
    explicit AttributedString(const QString &text, const TextAttributes &attributes = {});

    const QString &string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The attributes of the character at index (empty ones outside the text)
    // and, optionally, the run of equal attributes around it.
    TextAttributes attributesAt(qsizetype index, TextRange *effectiveRange = nullptr) const;
    // Runs of equal attributes covering the whole text, in order.
    QList<Run> runs() const;

    // Attribute changes; ranges are clipped to the text.
    void setAttributes(const TextAttributes &attributes, TextRange range);
    // Calls change on the attributes of each run inside the range.
    void modifyAttributes(TextRange range, const std::function<void(TextAttributes &)> &change);
    void setFont(const Font &font, TextRange range);
    void setForegroundColor(const Color &color, TextRange range);
    void setKern(double kern, TextRange range);
    void setParagraphStyle(const ParagraphStyle &style, TextRange range);
    void setVerticalGlyphForm(int form, TextRange range);

    // Text changes. A plain string takes the attributes of the first replaced
    // character, or of the character before an empty range (after it at 0).
    void replaceCharacters(TextRange range, const QString &text);
    void replaceCharacters(TextRange range, const AttributedString &text);
    void append(const AttributedString &text);
    void append(const QString &text, const TextAttributes &attributes);
    AttributedString attributedSubstring(TextRange range) const;

    bool operator==(const AttributedString &o) const { return m_text == o.m_text && runs() == o.runs(); }

    // Keyed-archive coders of the platform's text classes: "NSTextStorage"
    // (written; "NSAttributedString" and "NSMutableAttributedString" are read
    // too) with "NSString", "NSAttributes" and the run table "NSAttributeInfo";
    // "NSFont" ("NSName", "NSSize", "NSfFlags"); "NSMutableParagraphStyle"
    // (read also as "NSParagraphStyle": "NSAlignment", "NSLineSpacing").
    // Attribute dictionaries use the keys "NSFont", "NSColor", "NSStrokeColor",
    // "NSKern", "NSParagraphStyle", "NSVerticalGlyphForm", "NSUnderline" and
    // "NSStrokeWidth"; other keys are
    // dropped when read. Reading refuses (failWithReason) runs that do not
    // cover the text exactly, known keys holding the wrong kind of value,
    // underline styles outside 0...0xFFFF, outline widths beyond 100, font
    // names over 512 characters, font sizes outside 0...10000, kerning and line
    // spacing beyond 10000, alignments outside 0...4 and texts over 2^20
    // characters. A font keeps its stored name even when it is not installed
    // (an invalid Font); size 0 reads as 12. Registered when the library
    // loads; calling it again registers the same coders.
    static void registerArchiveCoders();
    // The attribute dictionary of one character's attributes, as archived.
    static QVariantMap attributeDictionary(const TextAttributes &attributes);
    static TextAttributes attributesFromDictionary(const QVariantMap &dictionary);
    bool operator!=(const AttributedString &o) const { return !(*this == o); }

private:
    struct Stored {
        qsizetype length;
        TextAttributes attributes;
    };
    TextRange clip(TextRange r) const;
    void splitAt(qsizetype index);
    void merge();
    QString m_text;
    QList<Stored> m_runs; // lengths add up to m_text.size()
};

} // namespace vp

Q_DECLARE_METATYPE(vp::AttributedString)
Q_DECLARE_METATYPE(vp::ParagraphStyle)
