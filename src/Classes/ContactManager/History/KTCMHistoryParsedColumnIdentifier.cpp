// Greeting column identifiers.
#include "Classes/ContactManager/History/KTCMHistoryParsedColumnIdentifier.h"

#include <QHash>

namespace {
// Two sides, six keys and the forms with and without "Memo" make 24 names; a memo column shares
// the number of its mark column, so "greetingReceivedMailHS" and "greetingReceivedMailHSMemo" both
// give 3.
const QHash<QString, int> &categoryNumbers()
{
    static const QHash<QString, int> map = [] {
        QHash<QString, int> m;
        const char *keys[6] = {"CardNY", "MailNY", "CardHS", "MailHS", "CardETC", "MailETC"};
        for (const char *side : {"Sent", "Received"})
            for (int i = 0; i < 6; ++i)
                for (const char *memo : {"", "Memo"})
                    m.insert(QStringLiteral("greeting%1%2%3")
                                 .arg(QLatin1String(side), QLatin1String(keys[i]), QLatin1String(memo)),
                             i);
        return m;
    }();
    return map;
}
} // namespace

// Cuts off the last three characters as the year and reads the category from the rest.
// "greetingSentCardNY+01" against 2024 gives category 0, year 2025 and property "sent".
std::optional<KTCMHistoryParsedColumnIdentifier> KTCMHistoryParsedColumnIdentifier::parse(const QString &identifier,
                                                                                          int currentYear)
{
    KTCMHistoryParsedColumnIdentifier p;
    if (!identifier.startsWith(QLatin1String("greeting")) || identifier.size() < 3)
        return p;
    p.identifier = identifier;
    p.basePart = identifier.left(identifier.size() - 3);
    if (!p.basePart.contains(QLatin1String("Custom"))) {
        const auto it = categoryNumbers().constFind(p.basePart);
        // An unknown built-in name leaves the category unset, while year and property are still
        // filled in.
        if (it != categoryNumbers().cend())
            p.categoryNumber = it.value();
    } else {
        // Skips the six letters of "Custom" and then "Memo" if present: "greetingSentCustomMemo3"
        // leaves "3", which becomes category 1002.
        QString rest = p.basePart.mid(p.basePart.indexOf(QLatin1String("Custom")) + 6);
        if (rest.contains(QLatin1String("Memo")))
            rest = rest.mid(rest.indexOf(QLatin1String("Memo")) + 4);
        qsizetype digits = 0;
        while (digits < rest.size() && rest.at(digits).isDigit() && rest.at(digits).unicode() < 128)
            ++digits;
        // No digits, or six and more, count as 0 and so end in a null result; the length limit
        // also keeps toInt() from overflowing.
        const int n = digits > 0 && digits < 6 ? rest.left(digits).toInt() : 0;
        if (n < 1)
            return std::nullopt;
        p.categoryNumber = n + 999;
    }
    bool ok = false;
    const int offset = identifier.right(3).toInt(&ok);
    // A suffix that is no number falls back to the current year; "-02" against 2024 gives 2022.
    p.year = currentYear + (ok ? offset : 0);
    p.propertyName = greetingItemPropertyNameForIdentifier(p.basePart);
    return p;
}

QString KTCMHistoryParsedColumnIdentifier::cacheKeyForItem() const
{
    // Tests whether a category is set and not its value, because 0 is a valid category.
    return categoryNumber ? QStringLiteral("%1:%2").arg(year).arg(*categoryNumber) : QString();
}

QString KTCMHistoryParsedColumnIdentifier::greetingItemPropertyNameForIdentifier(const QString &text)
{
    const bool memo = text.contains(QLatin1String("Memo"));
    QString name;
    if (text.contains(QLatin1String("Sent")))
        name = memo ? QStringLiteral("memo") : QStringLiteral("sent");
    // Tested on its own and after "Sent", so "Received" wins in a text holding both; a text with
    // neither gives an empty name.
    if (text.contains(QLatin1String("Received")))
        name = memo ? QStringLiteral("memoRecieved") : QStringLiteral("recieved");
    return name;
}

bool KTCMHistoryParsedColumnIdentifier::isNewYear() const
{
    QString cut = basePart;
    // "Memo" goes first, since it would otherwise hide the "NY" ending of
    // "greetingSentCardNYMemo".
    cut.remove(QLatin1String("Memo"));
    return !cut.contains(QLatin1String("Custom")) && cut.endsWith(QLatin1String("NY"));
}
