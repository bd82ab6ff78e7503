// A linear pass over XML text before a reader takes it. Qt's stream reader
// checks each attribute name of an element against all the others, so one
// element with a hundred thousand attributes (a 1 MB file) costs a minute
// of CPU before any reader of ours sees it. Every XML reader of outside data
// calls tooManyAttributes first and refuses the text when it is true.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vp::xml {

// More attributes than any element of the program's XML formats (label
// layouts, address files, property lists, service messages, server answers)
// carries, which take a handful at most.
inline constexpr int MaxAttributesPerElement = 64;

// True when some start tag of the text has more than maxAttributes
// attributes. Comments, CDATA sections, processing instructions and
// declarations are stepped over, quoted values may hold any character; the
// pass looks at each character once and makes no copies. Bytes are taken as
// UTF-8 unless they start with a UTF-16 byte-order mark.
bool tooManyAttributes(QStringView text, int maxAttributes = MaxAttributesPerElement);
bool tooManyAttributes(const QByteArray &data, int maxAttributes = MaxAttributesPerElement);

// The reason a reader gives for such a text (English, for logs and error details).
QString tooManyAttributesReason(int maxAttributes = MaxAttributesPerElement);

} // namespace vp::xml
