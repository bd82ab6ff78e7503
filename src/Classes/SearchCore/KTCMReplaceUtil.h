// What find-and-replace needs besides the search itself: the loose forms in
// which texts are compared (company-type words taken to one written form;
// kana, case and width folded), with a map from every position of the loose
// form back to the stored text, the longest text each replaceable field may
// hold (which is also the list of fields a replacement may write), and
// reading a field's text from an object.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vp {
class ManagedObject;
}

// A text in its loose form, each unit of which knows the piece of the stored
// text it came from. A piece (one grapheme, or one whole company-type word)
// folds as a unit, so a match counts only when it begins and ends between pieces.
struct KTCMFoldedText {
    QString text;
    QList<qsizetype> pieceStart; // per unit of text: where its piece begins in the stored text
    QList<qsizetype> pieceEnd;   // and where it ends
    qsizetype storedLength = 0;

    // Whether a match may begin or end at this position of text.
    bool isPieceBoundary(qsizetype position) const;
    // The stored-text start of the unit at position (the stored length at the end).
    qsizetype storedPosition(qsizetype position) const;
};

class KTCMReplaceUtil {
public:
    KTCMReplaceUtil() = delete;

    // The text of an attribute of the object; none when it has no such attribute.
    static QVariant valueFromEntityWithPropertyStr(const vp::ManagedObject *entity, const QString &propertyStr);
    // "set" + the name with its first letter upper-cased + ":".
    static QString createSetSelectorFromPropertyStr(const QString &propertyStr);

    // Company types: the written forms of each type, the first being the one
    // the others fold to (resource "KTCMCompanyTitles", read once).
    static const QList<QStringList> &firmNamesArray();
    static bool hasFirmName(const QString &text);
    static QString convertStrForInsensitiveSearchToFirmName(const QString &text);
    // Canonical decomposition, hiragana to katakana, upper case, half width.
    static QString convertStrForInsensitiveSearchToCharType(const QString &text);
    // The loose form of a text with its map; with both switches off the text itself.
    static KTCMFoldedText foldedText(const QString &text, bool foldFirmNames, bool foldCharTypes);

    // Longest text (UTF-16 units) of a replaceable field. The key of a
    // contact field is its name, of a related object's field
    // "<relationship>_<property>"; a key not in the table is looked up with
    // its digits removed. -1 when neither is there: such a field is not
    // replaceable.
    static const QHash<QString, int> &replaceTargetMaxLengthDictionary();
    static int replaceTargetMaxLength(const QString &key);
    static QString maxLengthKey(const QString &propertyNameInContact, const QString &propertyName);
    // The text cut to maxLength units (no cut for a negative limit); a
    // surrogate pair is never split. *cut tells whether anything was dropped.
    static QString cutToMaxLength(const QString &text, int maxLength, bool *cut = nullptr);
};
