// The window parameters of the one message the message window shows, read
// from the program's seven launch arguments: identifier, page address,
// position word, animation word, width, height and whether the title shows.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class KVMTMessageElement {
public:
    // The element of the arguments after the program path; none with fewer
    // than seven (arguments after the seventh are ignored). The placement is
    // computed for a main screen of the given size.
    static std::optional<KVMTMessageElement> fromArguments(const QStringList &arguments, QSizeF screenSize);

    QString messageId;
    QString source;
    QString potisionType;
    // The window's lower-left corner, screen origin at the lower left, y upwards.
    QPointF placement;
    int animation = 0; // 0 none, 1 fade-in
    float width = 0;
    float height = 0;
    bool hasWindowTitle = false;

    // 1 for exactly "fadeIn", 0 for anything else ("none" included).
    void setAnimationType(const QString &type);
    // Places the window by potisionType on a screen of that size; an unknown
    // word places it like "leftBottom".
    void setDisplayPotision(QSizeF screenSize);

    // The leading decimal number of a text (leading white space skipped), 0
    // when it has none.
    static double decimalValue(const QString &text);
    // YES for a text whose first character after white space, an optional
    // sign and leading zeros is Y, y, T, t or a digit 1 to 9.
    static bool boolValue(const QString &text);
};
