// The text conversions by name. Search predicates, collection operators and
// sort keys name the conversions as key-path components ("ktZenkakuValue",
// "ktLengthOfZenkaku", ...); this registry maps each name to its function.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

namespace vp {
class CodeUnitMap;
}

class KTTextOperationRegistry {
public:
    // A conversion over a dynamic value: a text gives the operation's result
    // (a text, an integer for "ktLengthOfZenkaku", a boolean for
    // "hasCompositeKabushikiGaisha"); a list gives the list of the results of
    // its elements; an absent value, or anything else, gives an absent
    // (invalid) value.
    using ValueFunction = QVariant (*)(const QVariant &);
    // A conversion whose result is a text; a null text is the absent value.
    using StringFunction = QString (*)(const QString &);

    // Every registered name.
    static QStringList names();
    static bool contains(QStringView name);

    // The function of that name, or null for an unknown name.
    static ValueFunction valueFunction(QStringView name);
    // The text function of that name, or null for an unknown name and for the
    // operations whose result is not a text.
    static StringFunction stringFunction(QStringView name);
    // For the text functions that map a text of the units a code-unit map
    // covers unit by unit (the width, small-kana, voicing and kana-script
    // conversions), the map, made on first use; null for the others.
    using UnitMapFunction = const vp::CodeUnitMap &(*)();
    static UnitMapFunction unitMap(QStringView name);

    // Applies the named operation; an unknown name gives an absent value and,
    // when asked, known = false.
    static QVariant apply(QStringView name, const QVariant &value, bool *known = nullptr);
    // Applies the operations in order, as the components of a key path do.
    static QVariant applyChain(const QStringList &names, const QVariant &value, bool *known = nullptr);
};
