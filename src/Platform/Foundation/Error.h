// Error values: a domain, a code, a localised message and a user-info map.
// Operations that can fail return one through an out-parameter or a Result;
// nothing throws across module boundaries.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>
#include <variant>

namespace vp {

// The platform's general error domain and the codes the file helpers use.
inline constexpr const char *CocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char *POSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr const char *KTErrorDomain = "KTErrorDomain";
inline constexpr const char *KVMTErrorDomain = "KVMTErrorDomain";

enum CocoaErrorCode : long {
    FileNoSuchFileError = 4,
    FileReadUnknownError = 256,
    FileReadNoPermissionError = 257,
    FileReadCorruptFileError = 259,
    FileReadTooLargeError = 263, // too large to read into the memory there is
    FileReadUnknownStringEncodingError = 264,
    FileWriteUnknownError = 512,
    FileWriteNoPermissionError = 513,
    FileWriteOutOfSpaceError = 640,
    PropertyListReadCorruptError = 3840,
    CoderReadCorruptError = 4864,
    CoderValueNotFoundError = 4865,
    ValidationErrorMinimum = 1024,
};

// User-info keys with the platform's names.
inline constexpr const char *LocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char *LocalizedFailureReasonKey = "NSLocalizedFailureReason";
inline constexpr const char *LocalizedRecoverySuggestionKey = "NSLocalizedRecoverySuggestion";
inline constexpr const char *FilePathErrorKey = "NSFilePath";
inline constexpr const char *UnderlyingErrorKey = "NSUnderlyingError";
// Set (true) in the user info of an error the user has already been shown,
// or that answers the user's own choice to stop: callers show no alert for it.
inline constexpr const char *UserToldErrorKey = "KTDEUserTold";

// A returned error is meant to be looked at: dropping one is a warning.
class [[nodiscard]] Error {
public:
    Error() = default;
    Error(QString domain, long code, QString localizedDescription = {}, QVariantMap userInfo = {});

    const QString &domain() const { return m_domain; }
    long code() const { return m_code; }
    const QVariantMap &userInfo() const { return m_userInfo; }

    // The description in the user info, or the Japanese text of the domain
    // and code (ErrorTexts.h). A description may be a reader's English
    // finding for the log: alerts show vp::presentableDescription().
    QString localizedDescription() const;
    QString localizedFailureReason() const;

    bool is(const QString &domain, long code) const { return m_domain == domain && m_code == code; }
    bool isNull() const { return m_domain.isEmpty(); }

    bool operator==(const Error &other) const
    {
        return m_domain == other.m_domain && m_code == other.m_code;
    }

private:
    QString m_domain;
    long m_code = 0;
    QVariantMap m_userInfo;
};

// Sets *out when the caller asked for the error; returns false so callers can
// write `return setError(error, ...);` from operations that report by bool.
inline bool setError(Error *out, Error error)
{
    if (out)
        *out = std::move(error);
    return false;
}

// The error of a read that ran out of memory (an allocation failed): said
// as such, never as a damaged file.
Error outOfMemoryError(const QString &path);

// A value or an error.
template <typename T>
class Result {
public:
    Result(T value) : m_v(std::move(value)) {}
    Result(Error error) : m_v(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_v); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return std::get<T>(m_v); }
    T &value() & { return std::get<T>(m_v); }
    T &&value() && { return std::get<T>(std::move(m_v)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }
    const Error &error() const { return std::get<Error>(m_v); }

private:
    std::variant<T, Error> m_v;
};

} // namespace vp
