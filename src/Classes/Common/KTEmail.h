// The user's e-mail address for the feedback window: one process-wide
// instance, made on first use; the address is read and written atomically
// and is empty (null) until it is set.
#pragma once

#include <QMutex>
#include <QString>

class KTEmail {
public:
    static KTEmail *sharedInstance();

    QString userEmail() const;
    void setUserEmail(const QString &email);

    ~KTEmail();

private:
    KTEmail() = default;
    mutable QMutex m_mutex;
    QString m_userEmail;
};
