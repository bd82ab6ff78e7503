/*
 * Checks that an error without its own text takes its description from its domain and code, that a
 * Result holds a value or an error, and that setError accepts a null destination.
 */
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/ErrorTexts.h"

#include <gtest/gtest.h>

using namespace vp;

TEST(Error, DescriptionFallsBackToTheTextOfItsDomainAndCode)
{
    Error withText(KTErrorDomain, 3000, QStringLiteral("開けません"));
    EXPECT_EQ(withText.localizedDescription(), QStringLiteral("開けません"));
    Error bare(CocoaErrorDomain, FileNoSuchFileError);
    EXPECT_EQ(bare.localizedDescription(), errorText(QString::fromLatin1(CocoaErrorDomain), FileNoSuchFileError));
    // The line above would still pass if errorText itself fell back to the raw domain name.
    EXPECT_FALSE(bare.localizedDescription().contains("NSCocoaErrorDomain"));
    EXPECT_TRUE(Error().isNull());
}

TEST(Error, ResultHoldsValueOrError)
{
    Result<int> good(5);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 5);
    Result<int> bad(Error(KTErrorDomain, -1));
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().is(KTErrorDomain, -1));
}

TEST(Error, SetErrorToleratesNullOut)
{
    EXPECT_FALSE(setError(nullptr, Error(KTErrorDomain, 1)));
    Error e;
    EXPECT_FALSE(setError(&e, Error(KTErrorDomain, 2)));
    EXPECT_EQ(e.code(), 2);
}
