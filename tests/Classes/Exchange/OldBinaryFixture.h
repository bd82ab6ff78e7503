// Writes binary address books of the earlier releases for tests, item by item
// from the format's layout tables: header with signature and history year,
// records in the layout of the version, and the index with display order,
// sets and record offsets. Texts are given as text and written in MacJapanese;
// raw bytes can stand in for any text to build damaged or edge-case files.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <optional>

namespace OldBinaryFixture {

struct Location {
    QString postCode, line1, line2, line3;
    QString phone, fax, mobile, phs, fifthNumber, messaging, email, url, station;
    quint16 special = 0;
    // Newest layout: communication entries (kind, value).
    QList<QPair<int, QString>> comm;
    // Newest layout: the table cut or padded to this many bytes.
    std::optional<quint32> commLength;
};

struct Joint {
    QString name, honorific;
    quint16 printFlag = 0, year = 0, month = 0, day = 0;
};

struct Record {
    // Older layouts: the full name and reading, split by the reader.
    QString fullName, fullNamePron;
    // Newest layout: the parts.
    QString lastName, firstName, lastNamePron, firstNamePron;
    QString honorific;
    QString jointText; // older layouts
    QList<Joint> joints; // newest layout
    Location home, office, etc;
    QString organizationPron, organization, department1, department2, jobTitle;
    QString memo[5];
    QString hobby, personality, appendix1, appendix2;
    quint16 birthYear = 0, birthMonth = 0, birthDay = 0;
    QString groupName;
    quint16 printLocation = 1, checkMark = 0, printStatus = 0, occupation = 0, sex = 0, bloodType = 0;
    // Greeting cells [year slot][category][kind][direction]; older layouts
    // keep only the cards. 1 (nothing) unless set.
    int cells[6][3][2][2];
    // Greeting memos, four years back first (sent, received).
    QString greetingMemo[12];
    // Older layouts from V7: the twelve memos as raw bytes when set (written
    // as they stand, the reader cutting them at its limit).
    std::optional<QByteArray> rawGreetingMemos;
    QByteArray picture;
    std::optional<quint32> pictureLength; // a length that lies
    quint8 marker = 0xFF;

    Record();
};

struct Set {
    QString name;
    QList<quint32> members;
};

struct File {
    char version = 'C';
    qint16 historyYear = 0;
    QList<Record> records;
    // Display order of record numbers (1-based); all records in order when empty.
    QList<quint32> order;
    QList<Set> sets;
    // When set, the index's offset table as written, in place of the
    // records' own offsets (recordOffsets gives those).
    std::optional<QList<quint32>> offsetTable;
};

// The file's bytes.
QByteArray write(const File &file);
// Where write() puts each record.
QList<quint32> recordOffsets(const File &file);

} // namespace OldBinaryFixture
