// One display item: a column of the contact list or of a printed contact
// list, named by its display-item identifier, with its default name and the
// name the user gave it. Items are compared by identifier only.
#pragma once

#include <QString>
#include <QVariantMap>

class KTCMBaseDispItemSetting;

class KTCMDispItem {
public:
    KTCMDispItem() = default;
    KTCMDispItem(QString identifier, QString originalName, QString name,
                 KTCMBaseDispItemSetting *setting = nullptr);

    // The dictionary form ("name", "originalName", "identifier"); the
    // setting link is not part of it.
    static KTCMDispItem dispItemFromDictionary(const QVariantMap &dictionary);
    QVariantMap dictionary() const;

    const QString &name() const { return m_name; }
    // A name equal to the default one removes the custom name from the
    // setting; any other name registers it there.
    void setName(const QString &name);
    const QString &originalName() const { return m_originalName; }
    const QString &identifier() const { return m_identifier; }
    KTCMBaseDispItemSetting *dispItemSetting() const { return m_setting; }
    void setDispItemSetting(KTCMBaseDispItemSetting *setting) { m_setting = setting; }
    // Only the check-mark column keeps its name.
    bool editable() const { return m_identifier != QLatin1String("checkMark"); }

    bool operator==(const KTCMDispItem &other) const { return m_identifier == other.m_identifier; }

private:
    QString m_name;
    QString m_originalName;
    QString m_identifier;
    KTCMBaseDispItemSetting *m_setting = nullptr;
};
