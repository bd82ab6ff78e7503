// The recipient name item: name, honorifics, joint names and, when the
// contact asks for it, organization, departments and job title, laid out by
// the engine (layout type 2) vertically or horizontally.
#pragma once

#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"

class KTDEAutoName : public KTDEAutoLayoutItem {
public:
    // The name settings; each is a number (booleans 0 or 1) reachable by its
    // property name through valueForKey/setValueForKey.
    enum Setting {
        IsOrganizationSizeSmall,
        IsOrganizationNameConvert,
        OrganizationNameThreshold,
        IsDepartmentSizeSmall,
        DepertmentArrangement,
        PositionNameArrangement,
        IsHonorificTitleSizeSmall,
        IsNameHonorific,
        NameArangement,
        IsJointNameJoinSingleLine,
        JointNameSingleSize,
        JointNamejoinSize,
        NameAlignment,
        NameAlignmentOnlyLastName,
        SettingCount
    };
    static QString propertyName(Setting s);

    KTDEAutoName();
    QString className() const override { return QStringLiteral("KTDEAutoName"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void calledOperationAPI() const override;

    qint64 setting(Setting s) const { return m_settings[s]; }
    void setSetting(Setting s, qint64 value);

    // The honorific defaults of the user's settings ("KTInputSettings"):
    // person, organization, job title; the factory words where unset.
    static void honorificDefaults(QString *name, QString *company, QString *jobTitle);

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

protected:
    void fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const override;

private:
    qint64 m_settings[SettingCount];
    vp::ScopedObserver m_settingObserver;
};
