// The error texts the user reads: every row of the table, every domain's
// text for a code it does not list, and an error whose own text is a
// library's English, each read as an alert reads it.
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/ErrorTexts.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// What no user may read.
void expectReadable(const QString &text, const std::string &where)
{
    EXPECT_TRUE(vp::isJapaneseText(text)) << where << ": " << text.toStdString();
    for (const char *platform : {"NSCocoaErrorDomain", "KTErrorDomain", "ErrorDomain", "couldn't be completed",
                                 "couldn’t be completed", "The operation"})
        EXPECT_FALSE(text.contains(QLatin1String(platform), Qt::CaseInsensitive)) << where << ": " << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("%1"))) << where << ": " << text.toStdString();
}

std::string where(const vp::ErrorTextRow &row, long code)
{
    return std::string(row.domain) + " " + std::to_string(code);
}

} // namespace

TEST(ErrorTexts, EveryRowIsJapaneseAndEachCodeOfADomainHasOneRow)
{
    ASSERT_GT(vp::errorTextRows().size(), 0u);
    QSet<QString> seen;
    QSet<QString> domains, domainsWithGeneralText;
    for (const vp::ErrorTextRow &row : vp::errorTextRows()) {
        const QString domain = QString::fromLatin1(row.domain);
        const QString key = domain + QLatin1Char(' ') + QString::number(row.code);
        EXPECT_FALSE(seen.contains(key)) << "twice: " << key.toStdString();
        seen.insert(key);
        domains.insert(domain);
        if (row.code == vp::AnyErrorCode) {
            domainsWithGeneralText.insert(domain);
            // A code the domain does not list reads its domain's text, with the code.
            const long unlisted = 987654;
            const QString text = vp::Error(domain, unlisted).localizedDescription();
            expectReadable(text, where(row, unlisted));
            EXPECT_TRUE(text.contains(QStringLiteral("987654"))) << text.toStdString();
            continue;
        }
        // Each listed code reads its own row, whether the error has no text
        // of its own, or an English one (a reader's finding for the log).
        const QString own = QString::fromUtf8(row.text);
        expectReadable(own, where(row, row.code));
        const vp::Error bare(domain, row.code);
        EXPECT_EQ(bare.localizedDescription(), own) << where(row, row.code);
        EXPECT_EQ(vp::presentableDescription(bare), own) << where(row, row.code);
        const vp::Error english(domain, row.code, QStringLiteral("The operation couldn't be completed. (%1 error %2.)")
                                                      .arg(domain).arg(row.code),
                                {{QString::fromLatin1(vp::LocalizedFailureReasonKey), QStringLiteral("bad magic")}});
        EXPECT_EQ(vp::presentableDescription(english), own) << where(row, row.code);
        EXPECT_TRUE(vp::presentableFailureReason(english).isEmpty()) << where(row, row.code);
    }
    EXPECT_EQ(domains, domainsWithGeneralText) << "every domain has a text for the codes it does not list";
    // A domain of a library the table does not know still reads Japanese.
    expectReadable(vp::Error(QStringLiteral("MyDomain"), -3).localizedDescription(), "MyDomain -3");
    expectReadable(vp::presentableDescription(vp::Error(QStringLiteral("MyDomain"), -3, QStringLiteral("Name or service not known"))),
                   "MyDomain -3 with its own text");
}

// An error's own Japanese text is what the user reads; its Japanese failure
// reason stands in when it has no description, and is the second line only
// when it says more.
TEST(ErrorTexts, AnErrorsOwnJapaneseTextComesFirst)
{
    const QString reason = QStringLiteral("ほかの操作を実行中のため、書類を開けません。");
    const QString domain = QString::fromLatin1(vp::KTErrorDomain);
    const struct {
        const char *what;
        vp::Error error;
        QString description, failureReason;
    } cases[] = {
        {"own description", vp::Error(domain, 4, QStringLiteral("辞書をダウンロードできませんでした。")),
         QStringLiteral("辞書をダウンロードできませんでした。"), QString()},
        {"only a reason", vp::Error(domain, -1, {}, {{QString::fromLatin1(vp::LocalizedFailureReasonKey), reason}}),
         reason, QString()},
        {"description and reason",
         vp::Error(domain, 1, QStringLiteral("書類を開けませんでした。"),
                   {{QString::fromLatin1(vp::LocalizedFailureReasonKey), reason}}),
         QStringLiteral("書類を開けませんでした。"), reason},
        {"English description, Japanese reason",
         vp::Error(domain, 1, QStringLiteral("bad magic"), {{QString::fromLatin1(vp::LocalizedFailureReasonKey), reason}}),
         reason, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vp::presentableDescription(c.error), c.description);
        EXPECT_EQ(vp::presentableFailureReason(c.error), c.failureReason);
    }
}
