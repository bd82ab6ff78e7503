// The sender block item: the chosen stored sender's postal code, address,
// name with readings, joint names with their relations, organization,
// department, job title and contact lines, laid out by the engine (layout
// type 3). A contact with an individual sender overrides the item's sender.
#pragma once

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"

#include <QStringList>

#include <optional>

class KTDESender : public KTDEAutoLayoutItem, public KTDESenderProtocol {
public:
    // The sender record's texts, by the record keys ("PostCode", "Address1", ...).
    static const QStringList &recordKeys();
    // The settings by property name, in the order of the stored form.
    static const QStringList &settingKeys();

    KTDESender();
    QString className() const override { return QStringLiteral("KTDESender"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void calledOperationAPI() const override;
    void setDocument(KTDEDocument *document) override;
    void initAsTemplate() override;
    KTDEItemCapabilities capabilities() const override
    {
        KTDEItemCapabilities c = KTDEAutoLayoutItem::capabilities();
        c.editable = true;
        return c;
    }
    // A double-click shows the sender chooser.

    qint64 senderID() const override { return m_senderID; }
    void setSenderID(qint64 id) override;
    // Refreshes the cached texts of the item's own sender (an index out of
    // range falls back to "KTDefaultSender", then to an empty record).
    void getSenderData();
    QVariantMap cachedSender() const { return m_cached; }
    // The record printed for a contact: its individual sender, else the item's own.
    QVariantMap senderRecordForContact(const ContactXMLItem *contact) const;

    QVariant setting(const QString &key) const { return m_settings.value(key); }
    void setSetting(const QString &key, const QVariant &value);
    // The direction is one of the sender settings.
    bool isVertical() const override { return m_settings.value(QStringLiteral("isVertical")).toBool(); }
    void setVertical(bool on) override { setSetting(QStringLiteral("isVertical"), on); }
    // Part fonts, colours and sizes: 0 postcode, 1 address, 2 name, 3 contact lines.
    QString partFontName(int part) const;
    void setPartFontName(int part, const QString &name);
    qint64 partDetailSize(int part) const;
    void setPartDetailSize(int part, qint64 percent);
    vp::Color partFontColor(int part) const;
    void setPartFontColor(int part, const vp::Color &color);
    // The four parts together: the common font name (empty when they
    // differ), colour (none when they differ) and size percentage (-1 when
    // they differ); the setters set all four, each step undoable.
    QString allFontName() const;
    void setAllFontName(const QString &name);
    std::optional<vp::Color> allFontColor() const;
    void setAllFontColor(const vp::Color &color);
    qint64 allDetailFontSize() const;
    void setAllDetailFontSize(qint64 percent);

    bool passesFontCheck(KTDEFontCheck check) const override;
    void useSystemFontIfNeed() override;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    // Fills the buffer from a sender record (public for tests).
    void fillBuffer(AtLayChar &buffer, const QVariantMap &record) const;

protected:
    void fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const override;
    // The sender record: the layout reads nothing else of the contact.
    QVariant contactLayoutInputs(const ContactXMLItem *contact) const override;

private:
    void initSenderID();

    qint64 m_senderID = 0;
    QVariantMap m_settings;
    QVariantMap m_cached;
    vp::ScopedObserver m_settingObserver;
};
