// The sender placeholder item: a sender-kind item that lays nothing out and
// shows the fixed text "Sashidashinin" in its bounds. It carries the stored
// sender settings by key for the design store, which reads and writes them.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QStringList>

class KTDEAutoSender : public KTDEObject {
public:
    KTDEAutoSender();
    QString className() const override { return QStringLiteral("KTDEAutoSender"); }
    std::shared_ptr<KTDEObject> copy() const override;

    QString contents() const { return m_contents; }
    void setContents(const QString &text);
    bool isVertical() const { return m_isVertical; }
    void setVertical(bool on);
    // The sender settings the item carries (names as the design store keys them).
    static const QStringList &senderSettingKeys();

    QSizeF maxSize() const override;
    void setBounds(const QRectF &r) override;
    QSizeF requiredSize(double widthLimit) const;
    void makeNaturalSize() override;
    void drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    // It shows its placeholder, whoever the card is for.
    bool drawsTheSameForEveryAddressee() const override { return true; }

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

private:
    QString m_contents;
    bool m_isVertical = false;
    QVariantMap m_settings;
};
