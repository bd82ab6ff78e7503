// Parses and evaluates one condition text ("<and>…</and>", "<appVersion
// minVersion="3.1"/>" and so on; several top-level conditions must be joined
// by "and" or "or"). An empty text applies; invalid text is an error and
// leaves the caller's preset result alone.
#pragma once

#include "IPVQCondition.h"

#include <QHash>

#include <functional>

class PVQConditionManager {
public:
    // Without variables and without the start-up of the helpers' logging:
    // what composites use to parse their children.
    PVQConditionManager() = default;
    // With the caller's variables (absent: none), which every condition sees.
    explicit PVQConditionManager(std::optional<QVariantMap> args);

    std::optional<vp::Error> checkCondition(const QString &conditionXml, bool *result) const;
    std::optional<vp::Error> checkConditionElement(const PVQXmlNode *element, bool *result) const;
    std::optional<vp::Error> parseTargetList(const PVQXmlNode &element, PVQConditionList &targets, int depth) const;
    std::optional<vp::Error> createConditionItem(const PVQXmlNode &node, PVQConditionList &targets, int depth) const;

    // "<root>…</root>" around the text as it stands: it may hold several nodes.
    static QString formatRootXml(const QString &conditionXml);
    using Factory = std::function<std::unique_ptr<IPVQCondition>()>;
    static const QHash<QString, Factory> &nameClassMap();

private:
    QVariantMap m_args;
};
