// Greeting column identifiers: "greeting" + "Sent"/"Received" + a built-in
// category key ("CardNY", "MailNY", "CardHS", "MailHS", "CardETC", "MailETC",
// optionally + "Memo") or "Custom" n / "CustomMemo" n, + a year suffix of a
// sign and two digits against the current year ("greetingSentCardNY+01").
#pragma once

#include <QString>

#include <optional>

struct KTCMHistoryParsedColumnIdentifier {
    QString identifier;
    QString basePart;           // the identifier without its year suffix
    int year = 0;               // calendar year of the column
    std::optional<int> categoryNumber; // 0..5 built in, n + 999 user-defined
    QString propertyName;       // "sent", "recieved", "memo", "memoRecieved"

    // Parsed against the given current year. Null for an identifier naming a
    // user-defined number below 1; an identifier that does not begin with
    // "greeting" gives an object with nothing set.
    static std::optional<KTCMHistoryParsedColumnIdentifier> parse(const QString &identifier, int currentYear);
    // "year:category" ("2025:0"); empty without a category.
    QString cacheKeyForItem() const;
    // The greeting-entry attribute a base part or identifier shows.
    static QString greetingItemPropertyNameForIdentifier(const QString &text);
    // A New Year column (three marks with mourning); user categories never are.
    bool isNewYear() const;
    bool isMemo() const { return basePart.contains(QLatin1String("Memo")); }
    bool isSent() const { return basePart.startsWith(QLatin1String("greetingSent")); }
};
