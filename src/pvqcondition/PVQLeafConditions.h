// The six measuring kinds of the condition language: product version,
// system version, memory, machine model, a property-list value and a value
// the caller supplies.
#pragma once

#include "IPVQCondition.h"

class APPVersionCondition : public IPVQCondition {
public:
    bool isTarget(const QVariantMap &variables) const override;
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;
    QString minVersion, maxVersion;
};

class OSVersionCondition : public APPVersionCondition {
public:
    bool isTarget(const QVariantMap &variables) const override;
};

class MemoryCondition : public IPVQCondition {
public:
    bool isTarget(const QVariantMap &variables) const override;
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;
    QString minValue, maxValue;
};

class ModelCondition : public IPVQCondition {
public:
    bool isTarget(const QVariantMap &variables) const override;
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;
    bool regularExpression(const QString &text) const;
    QString regValue;
};

class PlistCondition : public IPVQCondition {
public:
    // A property list the condition reads is a regular file of at most this
    // size; any other file reads as no value.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    bool isTarget(const QVariantMap &variables) const override;
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;
    QString tildeInPath() const;
    QString strPlistPath, strPlistKey, strPlistValue;
};

class VariableValueCondition : public IPVQCondition {
public:
    bool isTarget(const QVariantMap &variables) const override;
    std::optional<vp::Error> parseElement(const PVQXmlNode &element, int depth) override;
    QString m_strKey, m_strValue;
};

// The attribute names of the kinds.
extern const QString kAttributeNameMinVersion, kAttributeNameMaxVersion, kAttributeNameMinValue,
    kAttributeNameMaxValue, kAttributeNameRegValue, kAttributeNamePlistPath, kAttributeNamePlistKey,
    kAttributeNamePlistValue, kAttributeNameKey, kAttributeNameValue;
