// Text with character formats over ranges of it (rich text of text fields,
// table cells and views), and helpers to take the plain text of a value.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QTextLayout>
#include <QVariant>

struct KTAttributedText {
    QString string;
    QList<QTextLayout::FormatRange> formats;

    KTAttributedText() = default;
    explicit KTAttributedText(const QString &s, const QTextCharFormat &format = {});
    // Appends text with its own format.
    void append(const QString &s, const QTextCharFormat &format = {});
    // The format at a position (empty outside every range).
    QTextCharFormat formatAt(qsizetype position) const;
    bool operator==(const KTAttributedText &o) const;
};
Q_DECLARE_METATYPE(KTAttributedText)

namespace KTText {
// True for a QString or a KTAttributedText value.
bool isText(const QVariant &value);
// The text of a QString, the plain text of a KTAttributedText, else the value's
// own text form when it has one; null when it has none.
QString plainText(const QVariant &value);
// Number of user-visible characters (a surrogate pair, or a letter with its
// combining marks, counts as one).
qsizetype numOfChars(const QString &text);
// The first n user-visible characters.
QString substringWithNumOfChars(const QString &text, qsizetype n);
} // namespace KTText
