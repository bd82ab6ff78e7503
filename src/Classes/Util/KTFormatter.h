// The formatter contract of text fields and table cells: the text a field shows
// for a value, and the value of the text the user committed.
#pragma once

#include "Classes/Util/KTAttributedText.h"

#include <QObject>
#include <QString>
#include <QVariant>

class QLineEdit;

class KTFormatter : public QObject {
    Q_OBJECT
public:
    explicit KTFormatter(QObject *parent = nullptr) : QObject(parent) {}

    // The text shown for the value.
    virtual QString stringForObjectValue(const QVariant &value) = 0;
    // The text with attributes; by default the plain text with the field's attributes.
    virtual KTAttributedText attributedStringForObjectValue(const QVariant &value,
                                                            const QTextCharFormat &defaultAttributes);
    // Reads the committed text into *value; answers success. *error receives
    // a message when the reading fails and the caller asked for one.
    virtual bool getObjectValue(QVariant *value, const QString &string, QString *error) = 0;
    // Whether a partial text typed so far may stand; by default yes.
    virtual bool isPartialStringValid(const QString &partial, QString *newEditingString, QString *error);

    // Attaches the formatter to a line edit (which then owns it): the text is
    // read back at the end of editing and shown through stringForObjectValue.
    void attachTo(QLineEdit *field);
    // The formatter attached to a line edit, or null.
    static KTFormatter *formatterOf(const QLineEdit *field);
};

// Formatters that say what text to store for a value (the contact list asks a
// column's formatter before it stores an edited cell or a looked-up postal code).
class KTCMFormattedStringProtocol {
public:
    virtual ~KTCMFormattedStringProtocol() = default;
    virtual QString formattedStringForObject(const QVariant &value) = 0;
};
