// The condition kinds of the message conditions: every kind reads its own
// element once, then answers whether this machine (or the caller's values)
// meets it. Composites hold their child conditions.
#pragma once

#include "PVQXmlNode.h"

#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class IPVQCondition {
public:
    virtual ~IPVQCondition() = default;
    virtual bool isTarget(const QVariantMap & /*variables*/) const { return true; }
    // depth is the element's nesting inside the condition, bounded by the reader.
    virtual std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth);
};

using PVQConditionList = std::vector<std::unique_ptr<IPVQCondition>>;

// Holds the child conditions, set only when all of them parsed.
class ParentCondition : public IPVQCondition {
public:
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;

protected:
    PVQConditionList m_Targets;
};

class AndCondition : public ParentCondition {
public:
    bool isTarget(const QVariantMap &variables) const override;
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;
};

class OrCondition : public ParentCondition {
public:
    bool isTarget(const QVariantMap &variables) const override;
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;
};

class NotCondition : public ParentCondition {
public:
    bool isTarget(const QVariantMap &variables) const override;
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;
};
