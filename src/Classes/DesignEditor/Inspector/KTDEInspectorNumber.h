// Numbers typed into inspector fields. Full-width digits, signs and points
// typed through the input method are folded to ASCII first (NFKC); anything
// that is then not one finite number inside the field's range is refused.
#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

namespace KTDEInspectorNumber {

struct Range {
    double minimum;
    double maximum;
};
// What the size, position and angle fields of the placement pane and the
// format bar take (millimetres and degrees).
constexpr Range kSizeRange{0, 2000};
constexpr Range kPositionRange{-2000, 2000};
constexpr Range kAngleRange{-360, 360};

// The text with full-width digits, signs and points folded to ASCII, trimmed.
QString folded(const QString &text);
// The number of the text, or nothing for an empty, non-numeric or
// out-of-range text.
std::optional<double> parse(const QString &text, Range range);
// What a field's edit gives the items: the number, or nothing for an empty
// text (the field then shows the items' value again) and for a text the
// range refuses (with a beep).
std::optional<double> typedNumber(const QString &text, Range range);
// The whole number a text begins with (after folding: an optional sign and
// digits, at most nine), 0 for a text that begins with none.
qint64 leadingInteger(const QString &text);
// True when the text is empty after folding and trimming.
bool isBlank(const QString &text);
// The shown form of a value: up to two decimals, without trailing zeros.
QString format(double value);

} // namespace KTDEInspectorNumber
