// The text attributes of a text area as the inspectors read and set them:
// the font, size, colour, alignment, kerning and line spacing of its whole
// text, each applied to the typing attributes of its editor ("ForTextView")
// or to every character as one undoable change ("ForAllCharacters"). The
// item owns one (KTDETextArea::attributes()).
#pragma once
#include "Platform/Graphics/AttributedString.h"

#include <QString>
#include <functional>
#include <optional>

class KTDETextArea;
class KTDETextStorageHelper;

class KTDETextAreaAttributes {
public:
    explicit KTDETextAreaAttributes(KTDETextArea &item) : m_item(item) {}
    KTDETextAreaAttributes(const KTDETextAreaAttributes &) = delete;
    KTDETextAreaAttributes &operator=(const KTDETextAreaAttributes &) = delete;

    std::optional<QString> fontFamilyName() const;
    QString fontName() const;
    void applyFontNameForTextView(const QString &name);
    void applyFontNameForAllCharacters(const QString &name);
    std::optional<double> fontSize() const;
    void applyFontSizeForTextView(double size);
    void applyFontSizeForAllCharacters(double size);
    std::optional<vp::Color> fontColor() const;
    void applyFontColorForTextView(const std::optional<vp::Color> &color);
    void applyFontColorForAllCharacters(const std::optional<vp::Color> &color);
    int textAlingnment() const;
    void applyTextAlignmentFotTextView(vp::TextAlignment alignment);
    void applyTextAlignmentForAllCharacters(vp::TextAlignment alignment);
    double kern() const;
    void applyKernForTextView(double kern);
    void applyKernForAllCharacters(double kern);
    double lineMargin() const;

private:
    void applyTypingChange(const std::function<void(vp::TextAttributes &)> &change);
    void applyToCopy(const std::function<void(KTDETextStorageHelper &)> &change);

    KTDETextArea &m_item;
};
