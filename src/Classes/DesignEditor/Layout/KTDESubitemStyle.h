// How a single-field item draws its text: font, colour, the size rule, the
// direction, the extra advance after each character, the extra space
// between lines and the paragraph alignment, and their form as the text
// attributes the design file keeps. A plain value; the item keeps one and
// makes its changes undoable.
#pragma once
#include "Platform/Graphics/Color.h"

#include <QString>

namespace vp {
struct TextAttributes;
}

struct KTDESubitemStyle {
    // Values outside the limits are held at the nearer one (points).
    static constexpr double kKernLimit = 100;
    static constexpr double kLineSpacingLimit = 500;

    QString fontName;
    vp::Color fontColor = vp::Color::black();
    // 0 fixed size with wrapping, 1 fixed size shrunk to fit, 2 from the box and the text length.
    qint64 fontSizeType = 0;
    double fontSize = 12;
    bool isVertical = false;
    double kern = 0;
    double lineSpacing = 0;
    // 0 left, 1 right, 2 centre, 3 justified, 4 natural (drawn as left).
    qint64 alignment = 0;

    // Font (at 12 points), colour, kerning and paragraph style.
    vp::TextAttributes textAttributes() const;
    // Takes what stored attributes hold; a missing kerning or paragraph
    // style (designs of earlier versions) means none.
    void applyTextAttributes(const vp::TextAttributes &a);
};
