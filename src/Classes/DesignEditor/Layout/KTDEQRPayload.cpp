// The QR code item's fields and the text it encodes.
#include "Classes/DesignEditor/Layout/KTDEQRPayload.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/Util/KTStringAdditions.h"

namespace {

// Turns the stored fields into the text of a contact card, a memory entry or a bookmark. Two
// strings grow side by side: C holds the escaped card or bookmark form and M the line-based memory
// form. Values are cut and cleaned before the labels and separators go around them, control
// characters are replaced once the text is complete, and the carrier and view index pick what is
// returned. The key and name tables are indexed by the Field enum, so their order must follow it.
const char *const kFieldKeys[] = {"SenderName", "SenderNamePronunciation", "Phone1", "Phone2", "Phone3",
                                  "PhoneAV",    "EMail1",                  "EMail2", "EMail3", "AddressMemo",
                                  "BookMarksubject", "Url", "TextMemo"};
const char *const kFieldProperties[] = {"senderName", "senderNamePronunciation", "phone1", "phone2", "phone3",
                                        "phoneAV",    "eMail1",                  "eMail2", "eMail3", "addressMemo",
                                        "bookMarksubject", "url", "textMemo"};
// The array lengths come from the lists themselves, so a field added to the enum without an entry
// in these three tables makes a lookup read past the end.
const char *const kUndoNames[] = {"Set Name", "Set Name Pronunciation", "Set Tel1", "Set Tel2", "Set Tel3",
                                  "Set Tel AV", "Set Mail1", "Set Mail2", "Set Mail3", "Set Address Memo",
                                  "Set Bookmark Memo", "Set Url", ""};

bool isControl(QChar c)
{
    // Other_Format covers invisible characters such as the zero-width joiner and the direction
    // marks.
    const auto cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Other_Format;
}

// Runs of control and format characters become one space; with keepLines
// CR and LF stay.
QString controlsToSpaces(const QString &s, bool keepLines)
{
    return KTString::stringByReplacingEverySeriesOfCharactersFromSet(
        s,
        [keepLines](QChar c) {
            // CR and LF are control characters too; without this exception the line ends that part
            // the memory entries would turn into spaces.
            return isControl(c) && !(keepLines && (c == QLatin1Char('\r') || c == QLatin1Char('\n')));
        },
        QStringLiteral(" "));
}

// A field value of the memory format: its own CR and LF are removed so that
// it cannot add lines of its own.
QString memoryField(const QString &s, qsizetype n)
{
    // The cut comes first, so removed line breaks still count toward the limit and the result may
    // be shorter than n.
    QString v = KTDELayoutText::cutAtCharacterBoundary(s, n);
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}

// Cut at a character boundary, then escaped (the answer may be longer than n).
QString escaped(const QString &s, qsizetype n)
{
    // Escaping first and cutting afterwards could split an escape sequence in two.
    return KTString::stringWithEscapedDocomoSpecialCharacters(KTDELayoutText::cutAtCharacterBoundary(s, n));
}

} // namespace

const char *KTDEQRPayload::storedKey(Field f) { return kFieldKeys[f]; }
const char *KTDEQRPayload::propertyName(Field f) { return kFieldProperties[f]; }
const char *KTDEQRPayload::undoName(Field f) { return kUndoNames[f]; }

QString KTDEQRPayload::encodedDataString(qint64 carrier, qint64 codeType, qint64 viewIndex) const
{
    QString C, M;
    auto present = [](const QString &s) { return !s.isEmpty(); };
    if (codeType == 1) {
        if (present(m_fields[BookMarksubject]))
            C += QStringLiteral("TITLE:%1;").arg(escaped(m_fields[BookMarksubject], 60));
        if (present(m_fields[Url]))
            C += QStringLiteral("URL:%1;").arg(escaped(m_fields[Url], 60));
        // The inner semicolon ends a field and this one ends the record: a title "a" gives
        // "MEBKM:TITLE:a;;". With no field set, the text stays empty instead of becoming a bare
        // wrapper.
        if (!C.isEmpty())
            C = QStringLiteral("MEBKM:%1;").arg(C);
    } else if (codeType == 0) {
        if (present(m_fields[SenderName])) {
            M += QStringLiteral("NAME1:%1\r\n").arg(memoryField(m_fields[SenderName], 30));
            C += QStringLiteral("N:%1;").arg(escaped(m_fields[SenderName], 30));
        }
        if (present(m_fields[SenderNamePronunciation])) {
            M += QStringLiteral("NAME2:%1\r\n").arg(memoryField(m_fields[SenderNamePronunciation], 30));
            C += QStringLiteral("SOUND:%1;").arg(escaped(m_fields[SenderNamePronunciation], 30));
        }
        // The number counts the phones that are set, not their positions: with Phone1 empty,
        // Phone2 becomes TEL1 and Phone3 TEL2.
        int n = 0;
        for (Field f : {Phone1, Phone2, Phone3})
            if (present(m_fields[f]))
                M += QStringLiteral("TEL%1:%2\r\n").arg(++n).arg(memoryField(m_fields[f], 20));
        if (present(m_fields[Phone1]))
            C += QStringLiteral("TEL:%1;").arg(escaped(m_fields[Phone1], 20));
        if (present(m_fields[Phone2]))
            C += QStringLiteral("TEL-AV:%1;").arg(escaped(m_fields[Phone2], 20));
        n = 0;
        for (Field f : {EMail1, EMail2, EMail3})
            if (present(m_fields[f]))
                M += QStringLiteral("MAIL%1:%2\r\n").arg(++n).arg(memoryField(m_fields[f], 60));
        if (present(m_fields[EMail1]))
            C += QStringLiteral("EMAIL:%1;").arg(escaped(m_fields[EMail1], 60));
        const bool memo = present(m_fields[AddressMemo]);
        if (memo)
            C += QStringLiteral("NOTE:%1;").arg(escaped(m_fields[AddressMemo], 60));
        // The memo sits on the header line, which is needed even without one: a name "A" alone
        // gives "MEMORY:", a line break, then "NAME1:A". Both places are filled by a single arg
        // call, so a "%2" typed in the memo is not replaced.
        if (!M.isEmpty() || memo)
            M = QStringLiteral("MEMORY:%1\r\n%2").arg(memo ? memoryField(m_fields[AddressMemo], 60) : QString(), M);
        if (!C.isEmpty())
            C = QStringLiteral("MECARD:%1;").arg(C);
    } else {
        return {};
    }
    C = controlsToSpaces(C, false);
    M = controlsToSpaces(M, true);
    if (carrier == 0)
        return C;
    if (carrier == 1)
        return M;
    if (viewIndex == 0 || viewIndex == 2)
        return C;
    // A bookmark leaves M empty, so it has no combined text, just as it has none for carrier 1.
    if (M.isEmpty() || C.isEmpty())
        return {};
    return M + C;
}
