// Loose forms with their maps back to the stored text, the field limits of
// find-and-replace and field access by name.
#include "KTCMReplaceUtil.h"

#include "Classes/JapaneseText/KTTextConversion.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Store/ManagedObject.h"

#include <QTextBoundaryFinder>

namespace {

// Voicing marks, combining or spacing, in the half-width forms the
// half-width katakana use, so that a decomposed full-width kana and its
// half-width spelling fold alike.
QString halfWidthVoicingMarks(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0x3099: case 0x309B: c = QChar(0xFF9E); break;
        case 0x309A: case 0x309C: c = QChar(0xFF9F); break;
        default: break;
        }
    }
    return text;
}

// Decomposition must come first: it splits "が" into "か" and U+3099, and only a mark standing alone
// can be replaced afterwards. The kana then becomes half-width "ｶ" and the mark U+FF9E, equal to
// what a half-width spelling gives. One stored unit can thus become two, which is why callers keep
// a map.
QString foldCharType(const QString &piece)
{
    const QString decomposed = piece.normalized(QString::NormalizationForm_D);
    return halfWidthVoicingMarks(
        KTTextConversion::widthTransformToHalfwidth(KTTextConversion::ktHiraganaToKatakana(decomposed).toUpper()));
}

// The first company-type form that begins at position, and its type; -1 when none.
qsizetype firmNameAt(const QString &text, qsizetype position, qsizetype *type)
{
    // Row order, then the order of forms within a row, decides the match, not length: a form that
    // begins with another is found only if it stands before it. *type is left untouched when
    // nothing matches.
    const QList<QStringList> &types = KTCMReplaceUtil::firmNamesArray();
    for (qsizetype t = 0; t < types.size(); ++t)
        for (const QString &form : types[t])
            if (!form.isEmpty() && QStringView(text).mid(position).startsWith(form)) {
                *type = t;
                return form.size();
            }
    return -1;
}

void appendPiece(KTCMFoldedText &out, const QString &folded, qsizetype start, qsizetype end)
{
    // All units of one piece get the same stored range, and isPieceBoundary relies on that. The
    // three containers grow together, so an index into text is valid in both lists.
    out.text += folded;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        out.pieceStart.append(start);
        out.pieceEnd.append(end);
    }
}

} // namespace

bool KTCMFoldedText::isPieceBoundary(qsizetype position) const
{
    // Both ends of the text are boundaries, also when it is empty; a position outside it never is.
    // This also keeps the two lookups below within the lists.
    if (position <= 0 || position >= text.size())
        return position == 0 || position == text.size();
    // For "が" stored at 0 to 1 and folded to two units, position 1 compares end 1 with start 0 and
    // is refused; position 2, where the next piece starts at 1, is accepted.
    return pieceEnd[position - 1] <= pieceStart[position];
}

qsizetype KTCMFoldedText::storedPosition(qsizetype position) const
{
    // The position must not be negative. For the end of a match this gives the start of the piece
    // after it, or the stored length when the match reaches the end.
    return position >= text.size() ? storedLength : pieceStart[position];
}

QVariant KTCMReplaceUtil::valueFromEntityWithPropertyStr(const vp::ManagedObject *entity, const QString &propertyStr)
{
    // The name is checked against the entity's attributes before valueForKey is called, so a null
    // object, one without an entity or an unknown name gives an invalid QVariant.
    if (!entity || !entity->entity() || entity->entity()->attributeIndex(propertyStr) < 0)
        return {};
    return entity->valueForKey(propertyStr);
}

QString KTCMReplaceUtil::createSetSelectorFromPropertyStr(const QString &propertyStr)
{
    // "homeAddressLine1" becomes "setHomeAddressLine1:"; the rest of the name keeps its case.
    if (propertyStr.isEmpty())
        return QStringLiteral("set:");
    return QStringLiteral("set%1%2:").arg(propertyStr.left(1).toUpper(), propertyStr.mid(1));
}

const QList<QStringList> &KTCMReplaceUtil::firmNamesArray()
{
    // Initialisation of a local static runs once even when several threads arrive together, which
    // matters because folding may run off the main thread. If the file cannot be read, the table
    // stays empty for the rest of the run and no company type is folded.
    static const QList<QStringList> table = [] {
        QList<QStringList> rows;
        const QString path =
            vp::Bundle::mainBundle().pathForResource(QStringLiteral("KTCMCompanyTitles"), QStringLiteral("plist"));
        const auto read = vp::PropertyList::readFile(path);
        if (!read.ok())
            return rows;
        for (const QVariant &entry : read.value().toList()) {
            QStringList forms = entry.toMap().value(QStringLiteral("titles")).toStringList();
            // An empty form would make contains() true for every text in hasFirmName. Rows left
            // without forms are dropped as well, so first() on a row always has an element.
            forms.removeAll(QString());
            if (!forms.isEmpty())
                rows.append(forms);
        }
        return rows;
    }();
    return table;
}

bool KTCMReplaceUtil::hasFirmName(const QString &text)
{
    // This looks for the forms exactly as written, with no case or width folding.
    for (const QStringList &forms : firmNamesArray())
        for (const QString &form : forms)
            if (text.contains(form))
                return true;
    return false;
}

QString KTCMReplaceUtil::convertStrForInsensitiveSearchToFirmName(const QString &text)
{
    return foldedText(text, true, false).text;
}

QString KTCMReplaceUtil::convertStrForInsensitiveSearchToCharType(const QString &text)
{
    return foldedText(text, false, true).text;
}

// Company words are handled before character types because the table's forms are compared with the
// text as stored; folding width or case first could keep them from matching.
KTCMFoldedText KTCMReplaceUtil::foldedText(const QString &text, bool foldFirmNames, bool foldCharTypes)
{
    // Company-type words first: each word found becomes the first form of its type.
    KTCMFoldedText firm;
    firm.storedLength = text.size();
    for (qsizetype i = 0; i < text.size();) {
        qsizetype type = -1;
        const qsizetype length = foldFirmNames ? firmNameAt(text, i, &type) : -1;
        if (length > 0) {
            // A four-unit word at 0 whose type's first form has three units adds three units, each
            // mapped to 0 to 4, and the scan goes on at 4.
            appendPiece(firm, firmNamesArray()[type].first(), i, i + length);
            i += length;
        } else {
            // Each UTF-16 unit is its own piece here; units of one grapheme are joined only by the
            // second pass.
            appendPiece(firm, text.mid(i, 1), i, i + 1);
            ++i;
        }
    }
    if (!foldCharTypes)
        return firm;

    // Then each grapheme of that form on its own; a folded grapheme keeps the
    // stored range of everything it was made from.
    KTCMFoldedText out;
    out.storedLength = text.size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, firm.text);
    qsizetype from = 0;
    while (from < firm.text.size()) {
        qsizetype to = graphemes.toNextBoundary();
        // The finder returns -1 when it has no further boundary; taking the rest of the text then
        // guarantees that the loop advances and ends.
        if (to <= from || to > firm.text.size())
            to = firm.text.size();
        // A grapheme can span several pieces: "か" at 0 to 1 followed by U+3099 at 1 to 2 gets the
        // range 0 to 2. Graphemes within a replaced company word all keep the whole word's range,
        // so no match can begin or end inside it.
        qsizetype start = firm.pieceStart[from], end = firm.pieceEnd[from];
        for (qsizetype i = from; i < to; ++i) {
            start = std::min(start, firm.pieceStart[i]);
            end = std::max(end, firm.pieceEnd[i]);
        }
        appendPiece(out, foldCharType(firm.text.mid(from, to - from)), start, end);
        from = to;
    }
    return out;
}

const QHash<QString, int> &KTCMReplaceUtil::replaceTargetMaxLengthDictionary()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        const struct {
            int max;
            const char *keys;
        } groups[] = {
            {15, "lastName firstName lastNamePronunciation firstNamePronunciation formerName nickName "
                 "jointNameItems_name jointNameItems_namePronunciation"},
            {30, "middleName middleNamePronunciation"},
            {60, "organizationName organizationNamePronunciation departmentLine1 departmentLine2 jobTitle"},
            {13, "homePostCode officePostCode etcPostCode"},
            {40, "homeAddressLine1 homeAddressLine2 homeAddressLine3 officeAddressLine1 officeAddressLine2 "
                 "officeAddressLine3 etcAddressLine1 etcAddressLine2 etcAddressLine3"},
            {30, "homePhoneItems_id homeInstantMessageItems_id officePhoneItems_id officeInstantMessageItems_id "
                 "etcPhoneItems_id etcInstantMessageItems_id"},
            {120, "homeEMailItems_id homeUrlItems_id homeSocialItems_id officeEMailItems_id officeUrlItems_id "
                  "officeSocialItems_id etcEMailItems_id etcUrlItems_id etcSocialItems_id"},
            // The address slots keep their addresses as "url1" ... rather than "id1" ...
            {120, "homeUrlItems_url officeUrlItems_url etcUrlItems_url"},
            {30, "memoLine1 memoLine2 memoLine3 memoLine4 memoLine5 hobby personality"},
            {250, "appendixInf1 appendixInf2 appendixInf3"},
            {30, "historyGreetingItems_memo historyGreetingItems_memoRecieved historyGiftItems_eventName "
                 "historyGiftItems_name historyGiftItems_memo historyAppointmentItems_eventName "
                 "historyAppointmentItems_memo historyInvitationItems_eventName "
                 "historyInvitationItems_materialName historyInvitationItems_memo "
                 "historyCommunicationLogItems_eventName historyCommunicationLogItems_memo"},
        };
        // A key added here makes its field replaceable, not merely limited. If a key stood in two
        // groups, the later limit would win.
        for (const auto &g : groups)
            for (const QString &key : QString::fromLatin1(g.keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                t.insert(key, g.max);
        return t;
    }();
    return table;
}

int KTCMReplaceUtil::replaceTargetMaxLength(const QString &key)
{
    const QHash<QString, int> &table = replaceTargetMaxLengthDictionary();
    // The exact key goes first because some names carry digits of their own, such as "memoLine1".
    // Only then does "homePhoneItems_id2" lose its digit and find 30 under "homePhoneItems_id".
    if (auto it = table.constFind(key); it != table.constEnd())
        return it.value();
    QString withoutDigits = key;
    withoutDigits.removeIf([](QChar c) { return c.isDigit(); });
    return table.value(withoutDigits, -1);
}

QString KTCMReplaceUtil::maxLengthKey(const QString &propertyNameInContact, const QString &propertyName)
{
    // A contact's own field is passed with the same name twice and keeps it; "jointNameItems" with
    // "name" gives "jointNameItems_name".
    if (propertyNameInContact == propertyName)
        return propertyName;
    return QStringLiteral("%1_%2").arg(propertyNameInContact, propertyName);
}

QString KTCMReplaceUtil::cutToMaxLength(const QString &text, int maxLength, bool *cut)
{
    // A text exactly at the limit is not cut, and a limit of 0 empties any text.
    const bool over = maxLength >= 0 && text.size() > maxLength;
    if (cut)
        *cut = over;
    if (!over)
        return text;
    qsizetype n = maxLength;
    // With a limit of 15 and a high surrogate at index 14, its partner would fall outside, so 14
    // units are kept.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}
