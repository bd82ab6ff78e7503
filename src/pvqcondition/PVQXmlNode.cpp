// Builds the node tree with a stream reader and an explicit stack, so that no
// input can recurse the reader or expand entities.
#include "PVQXmlNode.h"

#include "PVQConditionError.h"
#include "Platform/Foundation/XmlPreScan.h"

#include <QXmlStreamReader>

// Reads a text token by token and keeps the elements still open on a stack, the innermost last. An
// element is moved into its parent's children when its end tag arrives, and the one that leaves
// the stack empty becomes the root. Each failure gives the same invalid-data error. Lookups by
// attribute name work on the finished nodes, with an empty text for a name not found.
QString PVQXmlNode::attribute(const QString &attributeName) const
{
    for (const auto &a : attributes)
        if (a.first == attributeName)
            return a.second;
    return {};
}

namespace PVQXml {

vp::Result<PVQXmlNode> parse(const QString &text)
{
    if (vp::xml::tooManyAttributes(QStringView(text)))
        return PVQConditionError::invalidData();
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    std::vector<PVQXmlNode> stack;
    std::optional<PVQXmlNode> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return PVQConditionError::invalidData();
        case QXmlStreamReader::StartElement: {
            // Checked before the push, so 64 open elements are accepted and a 65th nested in them
            // is refused.
            if (int(stack.size()) >= kMaxDepth)
                return PVQConditionError::invalidData();
            PVQXmlNode node;
            node.kind = PVQXmlNode::Element;
            node.name = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                node.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            stack.push_back(std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement: {
            // The stack cannot be empty here, as the reader reports an end only for an element it
            // has started.
            PVQXmlNode done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty())
                root = std::move(done);
            else
                stack.back().children.push_back(std::move(done));
            break;
        }
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (!stack.empty()) {
                PVQXmlNode node;
                // Only the kind is kept; the characters themselves are dropped.
                node.kind = reader.tokenType() == QXmlStreamReader::Characters ? PVQXmlNode::Text : PVQXmlNode::Other;
                stack.back().children.push_back(std::move(node));
            }
            break;
        default:
            break;
        }
    }
    // An error also ends the loop, so it is told from a normal end here.
    if (reader.hasError() || !root)
        return PVQConditionError::invalidData();
    return *root;
}

} // namespace PVQXml
