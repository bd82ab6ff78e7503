// Text search with the platform's ordinary (non-literal) comparison, shared by
// the files of this folder. Not part of the folder's public interface.
#pragma once

#include <QString>

namespace kt_text_detail {

// The index of the first (or, backwards, the last) occurrence of part in text
// that starts at or after `from` (backwards: ends at or before `from`, -1 for
// the whole text), or -1. Like the platform's ordinary comparison of
// precomposed text, a match may neither begin nor end inside a composed
// character sequence: a match followed by a combining mark, or starting on one
// that part does not start with, does not count. An empty part is never found.
qsizetype ordinaryIndexOf(const QString &text, const QString &part, qsizetype from = 0,
                          bool backwards = false);

// True for a code unit that continues the composed character sequence before
// it: a combining mark or the low half of a surrogate pair.
bool continuesSequence(QChar c);

} // namespace kt_text_detail
