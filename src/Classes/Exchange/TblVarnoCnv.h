// One record of an old binary address book as its reader leaves it: fixed
// fields of zero-terminated MacJapanese text (a field of width w holds at
// most w - 1 bytes), numbers in host order and the picture bytes.
#pragma once

#include <QByteArray>

#include <cstdint>

struct TblVarnoCnv {
    // Years of the legacy greeting cells: 0 next year, 1 this year, 2..5 one
    // to four years back; categories: New Year, summer, other; kinds: card,
    // e-mail; directions: sent, received.
    static constexpr int YearSlots = 6, Categories = 3, Kinds = 2, Directions = 2;
    static constexpr int JointSlots = 20, CommSlots = 20;
    // Communication kinds of the tables.
    enum CommKind { CommEnd = 0, CommPhone = 1, CommFax = 2, CommMobile = 3, CommPHS = 4, CommUnused = 5,
                    CommMessaging = 6, CommEMail = 7, CommURL = 8 };

    // One location: postal code, three address lines, phone, fax, mobile,
    // PHS, a number that is not imported, messaging, e-mail and URL.
    struct Location {
        char postCode[14];
        char addressLine[3][62];
        char phone[42], fax[42], mobile[42], phs[42], unusedNumber[42], messaging[42];
        char email[62], url[62];
    };
    // A communication table of the newest layout: kinds (0 ends the table) and values.
    struct CommTable {
        int16_t kind[CommSlots];
        char value[CommSlots][122];
    };

    char firstName[42];
    char firstNamePron[42];
    char lastName[42];
    char lastNamePron[42];
    QByteArray picture;
    uint64_t pictureLength;
    char fullNamePron[42];
    char fullName[42];
    char honorific[8];
    char jointName[JointSlots][102];
    char jointHonorific[JointSlots][102];
    Location home, office, etc;
    char organizationPron[62];
    char organization[62];
    char department[2][122];
    char jobTitle[62];
    char memo[5][42];
    char hobby[42];
    char personality[42];
    char appendix[2][256];
    uint16_t birthYear, birthMonth, birthDay;
    uint16_t defaultPrintLocation;
    uint16_t specialNumber[3]; // home, office, other
    uint16_t occupationToPrint;
    uint16_t unusedValue;
    uint16_t checkMark;
    uint16_t printStatus;
    uint16_t sex;
    uint16_t unfilledValue;
    char groupName[34];
    char nearestStation[3][42]; // home, office, other
    char greetingMemo[12][6];   // pairs sent/received, four years back first
    uint16_t jointPrintFlag[JointSlots];
    uint16_t jointBirthYear[JointSlots], jointBirthMonth[JointSlots], jointBirthDay[JointSlots];
    uint16_t bloodType;
    int8_t history[YearSlots][Categories][Kinds][Directions];
    int64_t newestLayout; // 1 for a record of the newest layout
    CommTable comm[3];    // home, office, other

    // Every field zero, the picture released.
    void clear();
    int8_t &cell(int year, int category, int kind, int direction) { return history[year][category][kind][direction]; }
    int8_t cell(int year, int category, int kind, int direction) const { return history[year][category][kind][direction]; }
};
