// The sender chooser next to a sender item: a pop-up of the senders kept in
// the settings (and a "several senders" entry when the contacts selected in
// the bound address book use more than one), chosen and selected by tag,
// i.e. by sender index, never by the entry's position in the pop-up.
#pragma once
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QWidget>
#include <functional>
#include <memory>

class KTCMContactXMLItemList;
class QComboBox;
class QPushButton;

class KTDESenderSettingViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 MultipleSenders = -999;

    explicit KTDESenderSettingViewController(QWidget *parent = nullptr);

    // The item shown (an item with a sender), its document, and the
    // selected contacts of the bound book (none: no book or no selection).
    void setupWithTargetSenderObject(KTDEObject *item, KTDESenderProtocol *sender, KTDEDocument *document,
                                     std::shared_ptr<KTCMContactXMLItemList> selection,
                                     std::function<void()> closer = {});
    QComboBox *senderPopupButton() const { return m_popup; }
    // Chooses the entry with this tag, as the user would.
    void selectSender(qint64 tag);
    // The settings window at its sender tab, given the sender index (tag).
    void setPreferencesOpener(std::function<void(qint64 senderIndex)> opener) { m_opener = std::move(opener); }
    void showPreferences();
    qint64 selectedTag() const;

private:
    void fill();
    void targetSenderObjectDidChange();

    KTDEObject *m_item = nullptr;
    KTDESenderProtocol *m_sender = nullptr;
    std::weak_ptr<KTDEDocument *> m_document;
    std::weak_ptr<KTDEObject> m_itemLife;
    std::shared_ptr<KTCMContactXMLItemList> m_selection;
    std::function<void()> m_closer;
    std::function<void(qint64)> m_opener;
    QComboBox *m_popup;
    vp::ScopedObserver m_observer;
};
