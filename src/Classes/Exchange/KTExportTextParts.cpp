/*
 * Makes each contact's text only at its turn, so stopping spares the rest.
 */
#include "KTExportTextParts.h"

bool KTExportTextParts::write(const KTExportTextWriter &out) const
{
    if (!head.isEmpty() && !out(head))
        return false;
    // text must be set unless contacts is empty.
    for (const ContactXMLItem *c : contacts)
        if (const QString piece = text(c); !piece.isEmpty() && !out(piece))
            return false;
    return tail.isEmpty() || out(tail);
}
