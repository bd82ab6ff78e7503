// The condition manager and the composite kinds: the element table, the
// wrapper, the one-top-level-condition rule and the and/or/not evaluation.
#include "PVQConditionManager.h"

#include "PVQConditionError.h"
#include "PVQLeafConditions.h"

#include <QtGlobal>

namespace {

// Turns a condition text into a tree of condition objects and asks the top one for a yes or no.
// checkCondition wraps and parses the text, checkConditionElement collects the conditions through
// parseTargetList, and createConditionItem picks each class by element name. Composites call
// parseTargetList again for their own children, one level deeper, so parsing recurses between
// manager and conditions. The variables play no part in parsing and are handed down only through
// isTarget. A parse error stops everything before any condition is evaluated.
std::optional<vp::Error> invalidData(const char *consoleLine)
{
    qWarning("%s", consoleLine);
    return PVQConditionError::invalidData();
}

} // namespace

PVQConditionManager::PVQConditionManager(std::optional<QVariantMap> args) : m_args(args.value_or(QVariantMap())) {}

QString PVQConditionManager::formatRootXml(const QString &conditionXml)
{
    // Inserted as it stands (no argument markers are read inside it).
    return QStringLiteral("<root>") + conditionXml + QStringLiteral("</root>");
}

const QHash<QString, PVQConditionManager::Factory> &PVQConditionManager::nameClassMap()
{
    // Built on first use and then shared. Names are compared with their case, so "osversion" is
    // not found.
    static const QHash<QString, Factory> map{
        {QStringLiteral("and"), [] { return std::make_unique<AndCondition>(); }},
        {QStringLiteral("or"), [] { return std::make_unique<OrCondition>(); }},
        {QStringLiteral("not"), [] { return std::make_unique<NotCondition>(); }},
        {QStringLiteral("appVersion"), [] { return std::make_unique<APPVersionCondition>(); }},
        {QStringLiteral("osVersion"), [] { return std::make_unique<OSVersionCondition>(); }},
        {QStringLiteral("memory"), [] { return std::make_unique<MemoryCondition>(); }},
        {QStringLiteral("model"), [] { return std::make_unique<ModelCondition>(); }},
        {QStringLiteral("plist"), [] { return std::make_unique<PlistCondition>(); }},
        {QStringLiteral("variableValue"), [] { return std::make_unique<VariableValueCondition>(); }},
    };
    return map;
}

std::optional<vp::Error> PVQConditionManager::checkCondition(const QString &conditionXml, bool *result) const
{
    if (!result) {
        qWarning("result empty");
        return PVQConditionError::invalidParameter();
    }
    if (conditionXml.isEmpty()) {
        *result = true;
        return std::nullopt;
    }
    const vp::Result<PVQXmlNode> document = PVQXml::parse(formatRootXml(conditionXml));
    if (!document) {
        qWarning("newTBXMLWithXMLString error");
        qWarning("Failed parseXML:error.domain=%s, error.code=%ld", qPrintable(document.error().domain()),
                 document.error().code());
        return document.error();
    }
    // The conditions are the children of the node passed on, not the node itself.
    return checkConditionElement(&document.value(), result);
}

std::optional<vp::Error> PVQConditionManager::checkConditionElement(const PVQXmlNode *element, bool *result) const
{
    if (!element || !result) {
        qWarning(element ? "result empty" : "pElement nil");
        return PVQConditionError::invalidParameter();
    }
    PVQConditionList targets;
    // Depth 1 is the level of the conditions directly under the given element; an "and" there
    // parses its children at depth 2.
    if (auto error = parseTargetList(*element, targets, 1)) {
        qWarning("Failed parseTargetList:error.domain=%s, error.code=%ld", qPrintable(error->domain()), error->code());
        return error;
    }
    // Reached when there were child nodes but no known condition among them, such as plain text or
    // unknown names. An element with no nodes at all has already failed in parseTargetList.
    if (targets.empty()) {
        *result = true;
        return std::nullopt;
    }
    if (targets.size() > 1) {
        qWarning("構文エラー");
        return PVQConditionError::invalidParameter();
    }
    *result = targets.front()->isTarget(m_args);
    return std::nullopt;
}

std::optional<vp::Error> PVQConditionManager::parseTargetList(const PVQXmlNode &element, PVQConditionList &targets,
                                                              int depth) const
{
    // Only a complete lack of nodes is an error here. Nodes may all be skipped below, so callers
    // must check how many conditions they got.
    if (element.children.empty()) {
        qWarning("nodeList empty");
        return PVQConditionError::invalidData();
    }
    for (const PVQXmlNode &node : element.children)
        if (auto error = createConditionItem(node, targets, depth))
            return error;
    return std::nullopt;
}

std::optional<vp::Error> PVQConditionManager::createConditionItem(const PVQXmlNode &node, PVQConditionList &targets,
                                                                  int depth) const
{
    if (node.kind != PVQXmlNode::Element)
        return std::nullopt;
    // An unknown element is skipped without an error but does not count as a child: an "and" of
    // one known and one unknown element ends with one condition and is refused.
    const auto found = nameClassMap().constFind(node.name);
    if (found == nameClassMap().constEnd())
        return std::nullopt;
    std::unique_ptr<IPVQCondition> item = found.value()();
    // The item joins the list only after it has parsed; on an error it is destroyed here.
    if (auto error = item->parseElement(node, depth))
        return error;
    targets.push_back(std::move(item));
    return std::nullopt;
}

std::optional<vp::Error> IPVQCondition::parseElement(const PVQXmlNode &, int)
{
    return std::nullopt;
}

std::optional<vp::Error> ParentCondition::parseElement(const PVQXmlNode &element, int depth)
{
    // The reader already bounds the nesting; this keeps the rule where it is used.
    if (depth >= PVQXml::kMaxDepth)
        return invalidData("ERROR_INVALID_DATA");
    PVQConditionList targets;
    // A manager without variables is enough, since they are needed only at evaluation.
    if (auto error = PVQConditionManager().parseTargetList(element, targets, depth + 1))
        return error;
    m_Targets = std::move(targets);
    return std::nullopt;
}

namespace {

std::optional<vp::Error> parseComposite(ParentCondition &self, const PVQXmlNode &element, int depth,
                                        const PVQConditionList &targets, bool exactlyOne)
{
    // The qualified name calls the base version directly. A virtual call would land in the
    // override that called this function and never end.
    if (auto error = self.ParentCondition::parseElement(element, depth)) {
        qWarning("Failed parseElement:error.domain=%s,error.code=%ld", qPrintable(error->domain()), error->code());
        return error;
    }
    // targets refers to the list the call above has just filled, so the count must come after it.
    // "not" takes exactly one condition, "and" and "or" at least two.
    const bool valid = exactlyOne ? targets.size() == 1 : targets.size() > 1;
    if (!valid)
        return invalidData("ERROR_INVALID_DATA");
    return std::nullopt;
}

} // namespace

std::optional<vp::Error> AndCondition::parseElement(const PVQXmlNode &element, int depth)
{
    return parseComposite(*this, element, depth, m_Targets, false);
}

std::optional<vp::Error> OrCondition::parseElement(const PVQXmlNode &element, int depth)
{
    return parseComposite(*this, element, depth, m_Targets, false);
}

std::optional<vp::Error> NotCondition::parseElement(const PVQXmlNode &element, int depth)
{
    return parseComposite(*this, element, depth, m_Targets, true);
}

bool AndCondition::isTarget(const QVariantMap &variables) const
{
    // Parsing already ensures this; the check covers an object that was never parsed, for which
    // the loop below would answer true.
    if (m_Targets.size() < 2) {
        qWarning("InvalidCondition");
        return false;
    }
    // Stops at the first condition that fails, so later ones are not evaluated.
    for (const auto &t : m_Targets)
        if (!t->isTarget(variables))
            return false;
    return true;
}

bool OrCondition::isTarget(const QVariantMap &variables) const
{
    if (m_Targets.size() < 2) {
        qWarning("InvalidCondition");
        return false;
    }
    // Stops at the first condition that is met, in the order of the text.
    for (const auto &t : m_Targets)
        if (t->isTarget(variables))
            return true;
    return false;
}

bool NotCondition::isTarget(const QVariantMap &variables) const
{
    // front() must not be called on an empty list.
    if (m_Targets.size() != 1) {
        qWarning("InvalidCondition");
        return false;
    }
    // A child that answers no because its measurement failed becomes a yes here.
    return !m_Targets.front()->isTarget(variables);
}
