// An export's text in parts, so that it can be written all at once or a few
// contacts at a time: what comes before the first contact, each contact's
// text in the order written, and what ends the text. Made on the thread of
// the contacts' book; text() reads a contact there too.
#pragma once

#include "KTExportFile.h"

#include <QList>
#include <QString>

#include <functional>

class ContactXMLItem;

struct KTExportTextParts {
    QString head;
    QList<const ContactXMLItem *> contacts;
    // A contact's text; empty when the contact writes nothing.
    std::function<QString(const ContactXMLItem *)> text;
    QString tail;

    // Every part handed to out in order (empty ones left out); false when
    // out stops it.
    bool write(const KTExportTextWriter &out) const;
};
