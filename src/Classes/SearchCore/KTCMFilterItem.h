// The items of the list filters: a display name, a small ID (0 "すべて",
// 1 "その他", 2 "未設定", from 11 on items made from data) and the rule set
// that selects the item's contacts. The list's sections and the printed
// sections walk a filter's items in order, each taking the contacts its
// query matches among those not yet taken.
#pragma once

#include "KTCMFilterConf.h"
#include "KTCMPredicate.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class KTCMFilterItem;
using KTCMFilterItemRef = std::shared_ptr<const KTCMFilterItem>;

class KTCMFilterItem {
public:
    virtual ~KTCMFilterItem() = default;
    virtual QString itemName() const { return QString(); }
    // None: the item has no rule and matches every contact ("すべて").
    virtual std::optional<KTCMPredicate> searchPredicate() const { return std::nullopt; }
    virtual QVariant itemID() const { return {}; }
    // "すべて", "その他" and "未設定" (and an item without ID).
    bool isPreservedItem() const;
    // The query of the item's rule set; a null predicate (every contact) without one.
    vp::Predicate query() const;
};

class KTCMFilterItemAll : public KTCMFilterItem {
public:
    static KTCMFilterItemRef filterItem() { return std::make_shared<KTCMFilterItemAll>(); }
    QString itemName() const override { return QStringLiteral("すべて"); }
    QVariant itemID() const override { return 0; }
};

// Every contact with a value in the field that no sibling takes.
class KTCMFilterItemOther : public KTCMFilterItem {
public:
    KTCMFilterItemOther() = default;
    explicit KTCMFilterItemOther(const QList<KTCMFilterItemRef> &filterItems) : m_siblings(filterItems) {}
    static KTCMFilterItemRef filterItemWithFilterItems(const QList<KTCMFilterItemRef> &filterItems)
    {
        return std::make_shared<KTCMFilterItemOther>(filterItems);
    }
    QString itemName() const override { return QStringLiteral("その他"); }
    QVariant itemID() const override { return 1; }
    std::optional<KTCMPredicate> searchPredicate() const override;

protected:
    QList<KTCMFilterItemRef> m_siblings;
};

// Every contact that no sibling takes, with or without a value.
class KTCMFilterItemOtherAndBlank : public KTCMFilterItemOther {
public:
    using KTCMFilterItemOther::KTCMFilterItemOther;
    static KTCMFilterItemRef filterItemWithFilterItems(const QList<KTCMFilterItemRef> &filterItems)
    {
        return std::make_shared<KTCMFilterItemOtherAndBlank>(filterItems);
    }
    std::optional<KTCMPredicate> searchPredicate() const override;
};

// Every contact without a value in the siblings' field.
class KTCMFilterItemBlank : public KTCMFilterItem {
public:
    KTCMFilterItemBlank() = default;
    KTCMFilterItemBlank(const QList<KTCMFilterItemRef> &filterItems, bool ignoreWhiteSpaces)
        : m_siblings(filterItems), m_ignoreWhiteSpaces(ignoreWhiteSpaces)
    {
    }
    static KTCMFilterItemRef filterItemWithFilterItems(const QList<KTCMFilterItemRef> &filterItems, bool ignoreWhiteSpaces)
    {
        return std::make_shared<KTCMFilterItemBlank>(filterItems, ignoreWhiteSpaces);
    }
    QString itemName() const override { return QStringLiteral("未設定"); }
    QVariant itemID() const override { return 2; }
    std::optional<KTCMPredicate> searchPredicate() const override;
    void setIgnoreWhiteSpaces(bool on) { m_ignoreWhiteSpaces = on; }
    bool ignoreWhiteSpaces() const { return m_ignoreWhiteSpaces; }

private:
    QList<KTCMFilterItemRef> m_siblings;
    bool m_ignoreWhiteSpaces = false;
};

// An item of a configuration: one rule per condition string, joined by OR.
class KTCMFilterItemCommon : public KTCMFilterItem {
public:
    KTCMFilterItemCommon() = default;
    explicit KTCMFilterItemCommon(const KTCMFilterItemConf &itemConf);
    static std::shared_ptr<KTCMFilterItemCommon> filterItemWithItemConf(const KTCMFilterItemConf &itemConf)
    {
        return std::make_shared<KTCMFilterItemCommon>(itemConf);
    }
    QString itemName() const override { return m_name; }
    QVariant itemID() const override { return m_id; }
    std::optional<KTCMPredicate> searchPredicate() const override;
    const KTCMFilterItemConf &itemConf() const { return m_conf; }

    void setCaseSensitive(bool on) { m_caseSensitive = on; }
    bool caseSensitive() const { return m_caseSensitive; }
    void setCompanyCaseSensitive(bool on) { m_companyCaseSensitive = on; }
    bool companyCaseSensitive() const { return m_companyCaseSensitive; }
    void setIgnoreWhiteSpaces(bool on) { m_ignoreWhiteSpaces = on; }
    bool ignoreWhiteSpaces() const { return m_ignoreWhiteSpaces; }

    // The operator an item's rules get from its "CompareType" and "Name".
    static int operatorForItem(const QVariant &compareType, const QString &name);

private:
    KTCMFilterItemConf m_conf;
    QString m_name;
    QVariant m_id;             // "ID", read once: the sections ask every item
    QVariantList m_conditions; // "CompItems"
    bool m_caseSensitive = false;
    bool m_companyCaseSensitive = false;
    bool m_ignoreWhiteSpaces = false;
};

// A kana row or Latin letter group (syllabary types 0 to 17) of the surname
// reading; the company kind tests the organization reading without its
// company-type word.
class KTCMFilterItemPresetJapaneseSyllabary : public KTCMFilterItem {
public:
    explicit KTCMFilterItemPresetJapaneseSyllabary(int syllabaryType = 0) : m_type(syllabaryType) {}
    static KTCMFilterItemRef filterItemWithSyllabaryType(int type)
    {
        return std::make_shared<KTCMFilterItemPresetJapaneseSyllabary>(type);
    }
    QString itemName() const override;
    QVariant itemID() const override;
    std::optional<KTCMPredicate> searchPredicate() const override;
    int syllabaryType() const { return m_type; }

protected:
    virtual int searchKey() const { return 63; }
    // The letters the rules begin with (subclasses may use one character).
    virtual QStringList prv_conditionStrings() const;

private:
    int m_type;
};

class KTCMFilterItemPresetJapaneseSyllabaryCompany : public KTCMFilterItemPresetJapaneseSyllabary {
public:
    using KTCMFilterItemPresetJapaneseSyllabary::KTCMFilterItemPresetJapaneseSyllabary;
    static KTCMFilterItemRef filterItemWithSyllabaryType(int type)
    {
        return std::make_shared<KTCMFilterItemPresetJapaneseSyllabaryCompany>(type);
    }

protected:
    int searchKey() const override { return 58; }
};
