// Rich text of the text-bearing items and the helper that reads and changes
// its attributes over character ranges.
//
// KTDETextStorage is the editable text an item owns: an attributed string that
// is only ever edited in place (the in-place editor works on the same object)
// and that posts "NSTextStorageDidProcessEditingNotification" (object: the
// storage) after every edit, or once after a batch of edits.
//
// KTDETextStorageHelper reads one common value over a range (or a marker for
// mixed values: "" for a font name, no value for a font, size or colour, -999
// for kerning and line spacing) and applies attributes character by
// character, paragraph attributes paragraph by paragraph.
//
// KTDEFonts holds the font look-ups the text items share (system font,
// installed-font checks, fonts by display name).
#pragma once

#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"

#include <QString>
#include <memory>
#include <optional>

class KTDETextStorage {
public:
    static constexpr const char *DidProcessEditingNotification = "NSTextStorageDidProcessEditingNotification";

    KTDETextStorage();
    explicit KTDETextStorage(const vp::AttributedString &text);
    explicit KTDETextStorage(const QString &plainText);
    ~KTDETextStorage();
    KTDETextStorage(const KTDETextStorage &) = delete;
    KTDETextStorage &operator=(const KTDETextStorage &) = delete;

    const vp::AttributedString &attributedString() const { return m_text; }
    const QString &string() const { return m_text.string(); }
    qsizetype length() const { return m_text.length(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    vp::TextRange wholeRange() const { return {0, m_text.length()}; }
    // Empty attributes outside the text.
    vp::TextAttributes attributesAt(qsizetype index) const { return m_text.attributesAt(index); }

    // Edits (each posts the notice unless inside beginEditing/endEditing).
    void setAttributes(const vp::TextAttributes &attributes, vp::TextRange range);
    void replaceCharacters(vp::TextRange range, const QString &text);
    void replaceCharacters(vp::TextRange range, const vp::AttributedString &text);
    void setAttributedString(const vp::AttributedString &text);
    void setVerticalGlyphForm(int form, vp::TextRange range);

    // Batches edits into one notice (nested calls allowed).
    void beginEditing();
    void endEditing();

    // Makes sure the keyed-archive coders of rich text, fonts and paragraph
    // styles are registered (those of vp::AttributedString: text is written as
    // "NSTextStorage" and read also as "NSMutableAttributedString" and
    // "NSAttributedString"). Calling it again is harmless.
    static void registerArchiveCoders();
    // A keyed archive of the text; empty (and an error logged) on failure.
    static QByteArray archivedData(const vp::AttributedString &text);
    // The text of an archive (rich text or a plain string). Unreadable data
    // gives no value and a logged error. Fonts keep their stored names even
    // when not installed; the items' font checks then fall back to the
    // system font.
    static std::optional<vp::AttributedString> textFromArchivedData(const QByteArray &data, vp::Error *error = nullptr);

private:
    void edited();
    vp::AttributedString m_text;
    int m_editDepth = 0;
    bool m_pendingNotice = false;
};

using KTDETextStorageRef = std::shared_ptr<KTDETextStorage>;

// Font look-ups shared by the text items.
struct KTDEFonts {
    // The program's system font at a size; never invalid while any font exists.
    static vp::Font systemFontOfSize(double size);
    // The font of a PostScript (or other resolvable) name, or none.
    static std::optional<vp::Font> fontWithName(const QString &name, double size);
    // The font whose display name is the name; else the family of that
    // localised name; else the system font of the size. Never absent.
    static vp::Font fontFromLocalizedFontName(const QString &displayName, double size);
    // True when the PostScript name is installed or one of the program's own (mapped) fonts.
    static bool isInstalledFont(const QString &postScriptName);
    // True when the font's family is among the installed families (or is a mapped name).
    static bool isContainedAvailableFontFamiliesFont(const vp::Font &font);
};

// The range widened to whole lines: a line runs up to and including its line
// feed; an empty range at a line feed belongs to the line it ends.
vp::TextRange expandRangeToLines(const KTDETextStorage &storage, qsizetype location, qsizetype length);

class KTDETextStorageHelper {
public:
    static constexpr double MixedValue = -999;

    KTDETextStorageHelper() = default;
    explicit KTDETextStorageHelper(KTDETextStorageRef storage) : m_storage(std::move(storage)) {}
    static std::shared_ptr<KTDETextStorageHelper> helperWithStorage(KTDETextStorageRef storage)
    {
        return std::make_shared<KTDETextStorageHelper>(std::move(storage));
    }

    const KTDETextStorageRef &storage() const { return m_storage; }
    void setStorage(KTDETextStorageRef storage) { m_storage = std::move(storage); }

    // Keeps the outline colour of the characters equal to their text colour:
    // the range is cut to the text, then every run with a text colour gets it
    // as its stroke colour; runs without one stay as they are.
    static void syncStrokeColorInRange(vp::TextRange range, vp::AttributedString &target);
    vp::TextRange wholeRange() const;
    bool isValid() const;

    bool hasMultiTextAglignmentInRange(vp::TextRange range) const;

    // Appliers. An empty range means the whole line around its location
    // (colour, name, size, kern); paragraph attributes always change whole
    // paragraphs.
    void applyFontColor(const vp::Color &color, vp::TextRange range);
    void applyFontName(const QString &postScriptName, vp::TextRange range);
    void applyFontSize(double size, vp::TextRange range);
    void applyKern(double kern, vp::TextRange range);
    void applyLineMargin(double lineSpacing, vp::TextRange range);
    void applyTextAlignment(vp::TextAlignment alignment, vp::TextRange range);
    // Replace the range, in the attributes of its first character / of the
    // character before it.
    void replaceText(const QString &text, vp::TextRange range);
    void appendText(const QString &text, vp::TextRange range);

    // Readers.
    std::optional<vp::Font> fontAt(qsizetype index) const;
    std::optional<vp::Color> fontColor() const;
    vp::Color fontColorAt(qsizetype index, const vp::Color &defaultColor) const;
    QString fontNameInRange(vp::TextRange range) const;
    std::optional<double> fontSizeInRange(vp::TextRange range) const;
    double kernInRange(vp::TextRange range) const;
    double lineSpacingInRange(vp::TextRange range) const;
    // The platform alignment value (0 left when outside the text or without a style).
    int textAlignment(vp::TextRange range) const;
    std::optional<vp::Font> fontInRange(vp::TextRange range) const;

    static double prv_kernValue(const KTDETextStorage &storage, qsizetype index);
    static double prv_lineSpacingValue(const KTDETextStorage &storage, qsizetype index);

private:
    template <typename F>
    void applyPerCharacter(vp::TextRange range, F change);
    KTDETextStorageRef m_storage;
};
