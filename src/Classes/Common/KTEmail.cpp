#include "Classes/Common/KTEmail.h"

KTEmail *KTEmail::sharedInstance()
{
    // Made once, under the static's own lock, and kept to the end of the process.
    static KTEmail *instance = new KTEmail;
    return instance;
}

KTEmail::~KTEmail()
{
    QMutexLocker lock(&m_mutex);
    m_userEmail = QString();
}

QString KTEmail::userEmail() const
{
    QMutexLocker lock(&m_mutex);
    return m_userEmail;
}

void KTEmail::setUserEmail(const QString &email)
{
    QMutexLocker lock(&m_mutex);
    m_userEmail = email;
}
