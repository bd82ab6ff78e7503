// What a Contacts sync run tells the user afterwards, in two sections: the
// search matches (section 0) and the fields that were too long for the book
// and were shortened (section 1). The run starts the log at its first
// preparation, has it check every contact's field lengths after applying,
// and shows the assembled text when it is not empty.
#pragma once

#include <QMap>
#include <QString>

namespace vp {
class ManagedObjectContext;
}

class KTSyncLog {
public:
    enum LogCode : qint64 { SearchMatch = 0, MaxLength = 1 };

    // Starts the log: the direction chooses section 0's heading; both
    // sections and the found-person table become empty.
    void initLog(qint64 direction);
    // Appends the text and a line break to section 0 or 1; other codes are ignored.
    void addLogLogCode(const QString &text, qint64 code);
    // Records a person found by name under that name.
    void addFoundPersonLogUniqid(const QString &name, const QString &uniqueId);
    // The assembled text; empty when both sections are.
    QString logFormat() const;
    // Shortens every over-long field of the book's contacts and logs the
    // report in section 1; true when something was shortened.
    bool logMaxLength(vp::ManagedObjectContext *context);

    QString logFormat1() const { return m_logFormat1; }
    QString logFormat2() const { return m_logFormat2; }
    QString section(qint64 code) const { return code == 0 || code == 1 ? m_sections[code] : QString(); }
    qint64 syncDir() const { return m_syncDir; }

private:
    QString m_sections[2];
    qint64 m_syncDir = 0;
    QString m_logFormat1, m_logFormat2;
    QMap<QString, QMap<QString, QString>> m_logNameDic;
};
