// The keystrokes typed during one composition, in runs tagged by the input
// mode they were typed in, and their reading: runs typed in a romaji mode are
// turned into kana, the others stay as typed.
#pragma once

#include <QList>
#include <QString>

class KTTaggedString {
public:
    // Tags of the input modes (KTCMAutoRubyTextView::tagTypeForInputSourceShift).
    enum TagType { Default = 0, Romaji = 1, RomajiShift = 2, AlphaRoman = 3, Katakana = 4 };

    KTTaggedString(int tagType, const QString &string) : m_tagType(tagType), m_string(string) {}

    int tagType() const { return m_tagType; }
    void setTagType(int tagType) { m_tagType = tagType; }
    QString string() const { return m_string; }
    void setString(const QString &string) { m_string = string; }
    qsizetype length() const { return m_string.size(); }
    void appendString(const QString &string) { m_string += string; }
    // "default", "romaji", "alpharoman", or empty for the tags without a name.
    QString tagTypeStr() const { return tagTypeStrFromTag(m_tagType); }
    static QString tagTypeStrFromTag(int tagType);
    // "tagType: NAME string: TEXT".
    QString description() const;

private:
    int m_tagType;
    QString m_string;
};

class KTTaggedStringBuffer {
public:
    // True for the tags whose runs are romaji to be turned into kana.
    static bool isRomajiConvertible(int tagType);

    // Appends to the last run when it has the same tag, else starts a run.
    void addCharacterWithType(const QString &characters, int tagType);
    // Takes back one unit as the input method deletes it: one kana of a romaji
    // run (its romaji letters), one character of any other run.
    void deleteLastCharacter();
    // The runs joined as typed; null without runs.
    QString string() const;
    // The runs joined with the romaji runs as kana; null without runs.
    QString kanaString() const;
    qsizetype stringLength() const;
    void clear() { m_taggedStrings.clear(); }
    bool isEmpty() const { return m_taggedStrings.isEmpty(); }
    const QList<KTTaggedString> &taggedStrings() const { return m_taggedStrings; }
    QString description() const;

private:
    QList<KTTaggedString> m_taggedStrings;
};
