/*
 * Fills a combo box with encodings through the shared EncodingManager and fills it again when the
 * manager posts its list-changed notification. The encoding and the automatic-entry flag last
 * given to setEncoding are kept, because the refill passes them on again.
 */
#include "Classes/Exchange/UI/KTCMEncodingPopUpButton.h"

#include "EncodingManager.h"
#include "Classes/Exchange/KTExchangeEncodings.h"

KTCMEncodingPopUpButton::KTCMEncodingPopUpButton(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("EncodingPopUpButton"));
    m_listObserver = vp::ScopedObserver(QString::fromLatin1(EncodingManager::EncodingsListChangedNotification), nullptr,
                                        [this](const vp::Notification &) { encodingsListChanged(); });
    connect(this, &QComboBox::activated, this, &KTCMEncodingPopUpButton::itemChosen);
}

QList<vp::Encoding> KTCMEncodingPopUpButton::enabledEncodings()
{
    return EncodingManager::sharedInstance().enabledEncodings();
}

void KTCMEncodingPopUpButton::setEncoding(vp::Encoding encoding, bool defaultEntry)
{
    m_defaultEncoding = encoding;
    m_hasDefaultEntry = defaultEntry;
    EncodingManager::sharedInstance().setupPopUp(this, encoding, defaultEntry);
    m_lastIndex = currentIndex();
}

vp::Encoding KTCMEncodingPopUpButton::encoding() const
{
    const quint64 n = currentData().toULongLong();
    return n == EncodingManager::NoEncodingTag ? vp::Encoding::Automatic : KTExchangeEncodings::fromNumber(n);
}

void KTCMEncodingPopUpButton::itemChosen(int index)
{
    // The customise entry, last of the menu, opens the panel and never
    // becomes the selection.
    if (index == count() - 1) {
        // The combo has already moved to the entry when activated arrives, so the earlier index
        // goes back first. setCurrentIndex does not emit activated, so this does not call itself
        // again.
        setCurrentIndex(m_lastIndex);
        EncodingManager::sharedInstance().showPanel();
        return;
    }
    m_lastIndex = index;
}

void KTCMEncodingPopUpButton::encodingsListChanged()
{
    const quint64 tag = currentData().toULongLong();
    // The current pick becomes the encoding passed to the refill. A missing or zero tag and the
    // no-encoding tag leave the remembered one in place.
    if (tag != 0 && tag != EncodingManager::NoEncodingTag)
        m_defaultEncoding = KTExchangeEncodings::fromNumber(tag);
    const int before = currentIndex();
    setEncoding(m_defaultEncoding, m_hasDefaultEntry);
    if (currentIndex() != before)
        emit currentIndexChanged(currentIndex());
}
