// Two values kept together; each is read and written under its own guard.
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QVariant>

class KTPair {
public:
    KTPair() = default;
    KTPair(const QVariant &first, const QVariant &second) : m_first(first), m_second(second) {}
    static KTPair initWithFirstSecond(const QVariant &first, const QVariant &second) { return KTPair(first, second); }

    KTPair(const KTPair &o) : m_first(o.first()), m_second(o.second()) {}
    KTPair &operator=(const KTPair &o)
    {
        if (this != &o) {
            setFirst(o.first());
            setSecond(o.second());
        }
        return *this;
    }

    QVariant first() const
    {
        QMutexLocker lock(&m_firstMutex);
        return m_first;
    }
    void setFirst(const QVariant &v)
    {
        QMutexLocker lock(&m_firstMutex);
        m_first = v;
    }
    QVariant second() const
    {
        QMutexLocker lock(&m_secondMutex);
        return m_second;
    }
    void setSecond(const QVariant &v)
    {
        QMutexLocker lock(&m_secondMutex);
        m_second = v;
    }

private:
    mutable QMutex m_firstMutex;
    mutable QMutex m_secondMutex;
    QVariant m_first;
    QVariant m_second;
};
