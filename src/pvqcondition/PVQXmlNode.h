// The parsed form of a condition text: elements with their attributes and
// child nodes (elements, text, comments), read without a DTD or entities of
// its own and with a bound on nesting.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

struct PVQXmlNode {
    enum Kind { Element, Text, Other };
    Kind kind = Other;
    QString name; // the qualified name of an element, prefix included
    QList<QPair<QString, QString>> attributes;
    std::vector<PVQXmlNode> children;

    QString attribute(const QString &name) const;
};

namespace PVQXml {
// Elements nest at most this deep; deeper texts are invalid data.
inline constexpr int kMaxDepth = 64;
// The document's root element, or invalid data for text that is not
// well-formed XML, declares a DTD, uses entities not predefined, or nests too deep.
vp::Result<PVQXmlNode> parse(const QString &text);
} // namespace PVQXml
