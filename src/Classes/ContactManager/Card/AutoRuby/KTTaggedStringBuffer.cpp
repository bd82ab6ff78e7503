// Runs of typed keystrokes by input mode, and their kana.
#include "KTTaggedStringBuffer.h"

#include "Classes/JapaneseText/RomajiParser.h"

// Keeps composition keystrokes as a list of runs, each tagged with its input mode, and turns them
// into a reading on request. Adding extends the last run or starts another; deleting works on the
// last run and removes it once empty. Kana are computed from the stored letters at each call, so
// the runs stay the single source.
QString KTTaggedString::tagTypeStrFromTag(int tagType)
{
    switch (tagType) {
    case Default:
        return QStringLiteral("default");
    case Romaji:
        return QStringLiteral("romaji");
    case AlphaRoman:
        return QStringLiteral("alpharoman");
    default:
        return QString();
    }
}

QString KTTaggedString::description() const
{
    return QStringLiteral("tagType: %1 string: %2").arg(tagTypeStr(), m_string);
}

bool KTTaggedStringBuffer::isRomajiConvertible(int tagType)
{
    return tagType == KTTaggedString::Romaji || tagType == KTTaggedString::RomajiShift ||
           tagType == KTTaggedString::Katakana;
}

void KTTaggedStringBuffer::addCharacterWithType(const QString &characters, int tagType)
{
    if (characters.isEmpty())
        return;
    // Neighbouring runs with equal tags are merged so that letters of one syllable are converted
    // together: "k" then "a" must become "ka" before conversion.
    if (!m_taggedStrings.isEmpty() && m_taggedStrings.last().tagType() == tagType)
        m_taggedStrings.last().appendString(characters);
    else
        m_taggedStrings.append(KTTaggedString(tagType, characters));
}

void KTTaggedStringBuffer::deleteLastCharacter()
{
    if (m_taggedStrings.isEmpty())
        return;
    KTTaggedString &run = m_taggedStrings.last();
    if (isRomajiConvertible(run.tagType())) {
        RomajiParser *parser = RomajiParser::sharedParser();
        const QString kana = parser->convertRomajiText(run.string());
        if (!kana.isEmpty()) {
            // The kana are spelled back into letters so that a whole syllable can be removed. If
            // "かな" spells "kana" and its last kana "na", the first 4 - 2 = 2 letters remain: "ka".
            // The run may thus hold the parser's spelling rather than the one typed.
            const QString romaji = parser->reverseConvert(kana);
            const QString lastRomaji = parser->reverseConvert(kana.right(1));
            run.setString(romaji.left(qMax<qsizetype>(0, romaji.size() - lastRomaji.size())));
        } else {
            run.setString(QString());
        }
    } else {
        QString s = run.string();
        s.chop(1);
        run.setString(s);
    }
    // An emptied run would make isEmpty report keystrokes that are no longer there.
    if (run.string().isEmpty())
        m_taggedStrings.removeLast();
}

QString KTTaggedStringBuffer::string() const
{
    if (m_taggedStrings.isEmpty())
        return QString();
    QString out(QLatin1String(""));
    for (const KTTaggedString &run : m_taggedStrings)
        out += run.string();
    return out;
}

// Converts run by run, so "ka" tagged Romaji followed by "ka" tagged AlphaRoman reads "かka".
QString KTTaggedStringBuffer::kanaString() const
{
    if (m_taggedStrings.isEmpty())
        return QString();
    QString out(QLatin1String(""));
    for (const KTTaggedString &run : m_taggedStrings)
        out += isRomajiConvertible(run.tagType()) ? RomajiParser::convertRomaji(run.string()) : run.string();
    return out;
}

qsizetype KTTaggedStringBuffer::stringLength() const
{
    qsizetype n = 0;
    for (const KTTaggedString &run : m_taggedStrings)
        n += run.length();
    return n;
}

QString KTTaggedStringBuffer::description() const
{
    QString out = QStringLiteral("[\n");
    for (const KTTaggedString &run : m_taggedStrings)
        out += run.description() + QLatin1Char('\n');
    return out + QStringLiteral("]\n");
}
