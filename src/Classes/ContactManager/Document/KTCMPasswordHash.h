// The stored form of an address book's password: a PBKDF2-HMAC-SHA-256 digest
// with a random salt per write, kept with its parameters in one text value
//     "$pbkdf2-sha256$<iterations>$<salt base64>$<digest base64>"
// Values without the prefix were written by earlier releases in plain text;
// they are still accepted and compared as text. The password text itself is
// never logged.
#pragma once

#include <QString>

namespace KTCMPasswordHash {

inline constexpr int DefaultIterations = 200000;
// The iteration counts accepted from a file: what this program writes. A
// larger count would make every password attempt take as long as the file
// says, so a value outside this range is damaged.
inline constexpr int MinIterations = 1000;
inline constexpr int MaxIterations = DefaultIterations;

// True when the value is in the hashed form.
bool isHashed(const QString &stored);
// The hashed form of a password (an empty password gives "": no password);
// iterations are kept within MinIterations..MaxIterations.
QString hash(const QString &password, int iterations = DefaultIterations);
// False for a hashed value whose parameters are not ones this program
// writes (the book is damaged); true for "", plain and sound hashed values.
bool isWellFormed(const QString &stored);
// True when the entry matches the stored value (either form), compared in
// constant time; an empty stored value matches nothing.
bool verify(const QString &entry, const QString &stored);
// The value to store for a stored value: plain values become hashed, hashed
// values and "" stay as they are.
QString upgraded(const QString &stored);

} // namespace KTCMPasswordHash
