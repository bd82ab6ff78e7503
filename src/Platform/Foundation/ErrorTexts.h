// The Japanese texts the user reads for errors: one table of every domain
// and code the program raises, each row naming the cause, and for each domain
// a text of its own for a code the table does not list. An error's own text
// is shown when it is Japanese; otherwise (none, or the English of a library
// or of a reader's finding, which only the log gets) the table speaks.
//
// A new code gets its row in ErrorTexts.cpp, beside the others of its domain;
// a new domain gets its general row (code AnyErrorCode) there too.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <climits>
#include <span>

namespace vp {

// The code of a domain's general row.
inline constexpr long AnyErrorCode = LONG_MIN;

struct ErrorTextRow {
    const char *domain;
    long code; // AnyErrorCode: any code of the domain without a row of its own
    const char *text; // UTF-8; "%1" stands for the code where a row has it
};

// Every row, grouped by domain.
std::span<const ErrorTextRow> errorTextRows();

// The text for the domain and code: its row's, else its domain's general
// text, else the program's general text. Always Japanese.
QString errorText(const QString &domain, long code);

// True when the text has kana or kanji: a text the user can read.
bool isJapaneseText(const QString &text);

// What the user reads of an error: its description when that is Japanese,
// else its failure reason when that is, else errorText() of its domain and
// code. Never a library's English text (an error's own English, a reader's
// finding, is for the log).
QString presentableDescription(const Error &error);
// The failure reason when it is Japanese and says more than
// presentableDescription(), else empty: an alert's second line.
QString presentableFailureReason(const Error &error);

} // namespace vp
