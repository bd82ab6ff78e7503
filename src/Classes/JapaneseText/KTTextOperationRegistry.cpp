// Name table of the text conversions.
#include "Classes/JapaneseText/KTTextOperationRegistry.h"

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Platform/Foundation/CodeUnitMap.h"

#include <QVariantList>

namespace {

using K = KTTextConversion;

// Looks a conversion up in one constant table and runs it on a dynamic value. find() serves the
// look-ups; the public methods hand out a column of the row it finds, or call the row's value
// function. The value functions call themselves for lists, so nested lists keep their shape, and
// give an invalid value for what is not text. applyChain() feeds the result of one conversion to
// the next, so a number or boolean made in the middle turns invalid in the step after it.
bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

template <QString (*F)(const QString &)>
QVariant textOperation(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QVariantList || value.metaType().id() == QMetaType::QStringList) {
        QVariantList out;
        // An element that cannot be converted still adds an invalid entry, so result i belongs to
        // element i: a text, a number and a text give a text, an invalid value and a text.
        for (const QVariant &element : value.toList())
            out.append(textOperation<F>(element));
        return out;
    }
    if (!isText(value))
        return {};
    const QString s = value.toString();
    // A null text counts as absent and does not reach F; an empty but non-null text does.
    if (s.isNull())
        return {};
    const QString r = F(s);
    return r.isNull() ? QVariant() : QVariant(r);
}

QVariant lengthOfZenkaku(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QVariantList || value.metaType().id() == QMetaType::QStringList) {
        QVariantList out;
        for (const QVariant &element : value.toList())
            out.append(lengthOfZenkaku(element));
        return out;
    }
    if (!isText(value) || value.toString().isNull())
        return {};
    // Stored as a 64-bit integer, so the variant's type does not depend on the return type of
    // ktLengthOfZenkaku.
    return QVariant::fromValue<qlonglong>(K::ktLengthOfZenkaku(value.toString()));
}

QVariant compositeKabushikiGaisha(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QVariantList || value.metaType().id() == QMetaType::QStringList) {
        QVariantList out;
        for (const QVariant &element : value.toList())
            out.append(compositeKabushikiGaisha(element));
        return out;
    }
    if (!isText(value) || value.toString().isNull())
        return {};
    return QVariant(K::hasCompositeKabushikiGaisha(value.toString()));
}

// The code-unit map of a conversion that works unit by unit, except on the
// half-width katakana from First on, which the width transform joins with the
// voicing marks after them.
template <QString (*F)(const QString &), char16_t First = 0>
const vp::CodeUnitMap &unitMapOf()
{
    // One static map for each pair of F and First, built on the first call and kept. With First =
    // 0xFF65 the units U+FF65 to U+FF9F are left out of the map; with First = 0 no range is left
    // out.
    static const vp::CodeUnitMap map = First ? vp::CodeUnitMap(F, {{First, 0xFF9F}}) : vp::CodeUnitMap(F);
    return map;
}

struct Entry {
    const char16_t *name;
    KTTextOperationRegistry::ValueFunction value;
    KTTextOperationRegistry::StringFunction text;
    KTTextOperationRegistry::UnitMapFunction units = nullptr;
};

// The operation is written once and gives both the name and the function, so the two cannot drift
// apart.
#define KT_TEXT_OP(op) {u"" #op, &textOperation<&K::op>, &K::op}
#define KT_UNIT_OP(op, first) {u"" #op, &textOperation<&K::op>, &K::op, &unitMapOf<&K::op, first>}

const Entry kEntries[] = {
    // ktZenkakuValue and ktZenkakuValueEx1 widen every half-width katakana,
    // ktZenkakuValueEx2 each run of U+FF65 to U+FF9F.
    KT_UNIT_OP(ktZenkakuValue, 0xFF61),
    KT_UNIT_OP(ktZenkakuValueEx1, 0xFF61),
    KT_UNIT_OP(ktZenkakuValueEx2, 0xFF65),
    {u"ktLengthOfZenkaku", &lengthOfZenkaku, nullptr},
    KT_UNIT_OP(ktHiraganaToKatakana, 0xFF61),
    KT_TEXT_OP(ktKatakanaToHiragana),
    KT_UNIT_OP(ktOogakiValue, 0),
    KT_UNIT_OP(ktSeionValue, 0),
    KT_TEXT_OP(ktTrimWhiteSpaces),
    KT_TEXT_OP(ktTrimCompanyTitleKana),
    KT_TEXT_OP(ktCompanyTitle),
    KT_TEXT_OP(ktDecomposedValue),
    KT_TEXT_OP(ktExpandParenthesisValue),
    {u"hasCompositeKabushikiGaisha", &compositeKabushikiGaisha, nullptr},
    KT_TEXT_OP(ktFilterItemValue),
    KT_TEXT_OP(ktFilterItemCompanyTitleValue),
    KT_TEXT_OP(ktNumberHankakuValue),
    KT_TEXT_OP(ktAlphabetHankakuValue),
    KT_TEXT_OP(ktSymbolHankakuValue),
    KT_TEXT_OP(ktKatakanaZenkakuValue),
};

#undef KT_TEXT_OP
#undef KT_UNIT_OP

// Compares exactly, with case, row after row. The pointer goes into the static table, so it stays
// valid.
const Entry *find(QStringView name)
{
    for (const Entry &e : kEntries)
        if (name == QStringView(e.name))
            return &e;
    return nullptr;
}

} // namespace

QStringList KTTextOperationRegistry::names()
{
    QStringList out;
    for (const Entry &e : kEntries)
        out << QString::fromUtf16(e.name);
    return out;
}

bool KTTextOperationRegistry::contains(QStringView name)
{
    return find(name) != nullptr;
}

KTTextOperationRegistry::ValueFunction KTTextOperationRegistry::valueFunction(QStringView name)
{
    const Entry *e = find(name);
    return e ? e->value : nullptr;
}

KTTextOperationRegistry::StringFunction KTTextOperationRegistry::stringFunction(QStringView name)
{
    const Entry *e = find(name);
    return e ? e->text : nullptr;
}

KTTextOperationRegistry::UnitMapFunction KTTextOperationRegistry::unitMap(QStringView name)
{
    const Entry *e = find(name);
    return e ? e->units : nullptr;
}

QVariant KTTextOperationRegistry::apply(QStringView name, const QVariant &value, bool *known)
{
    const Entry *e = find(name);
    if (known)
        *known = e != nullptr;
    return e ? e->value(value) : QVariant();
}

QVariant KTTextOperationRegistry::applyChain(const QStringList &names, const QVariant &value, bool *known)
{
    QVariant current = value;
    if (known)
        *known = true;
    // Without names the value comes back unchanged and known stays true. The chain goes on after
    // an invalid value, so that a later unknown name is still reported.
    for (const QString &name : names) {
        const Entry *e = find(name);
        if (!e) {
            // The results of the steps before the unknown name are dropped.
            if (known)
                *known = false;
            return {};
        }
        current = e->value(current);
    }
    return current;
}
