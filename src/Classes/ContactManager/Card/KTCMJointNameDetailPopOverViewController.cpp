// The joint-name detail popover.
#include "KTCMJointNameDetailPopOverViewController.h"

#include "KTCMPickListComboBox.h"
#include "KTCMTextField.h"

#include "Classes/Util/KTCMDateFormater.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "Classes/Util/KTDateUtil.h"
#include "JointNameItem.h"
#include "KTCMTextUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTimeZone>

namespace {

// Built on first use and shared by dateFromText and textFromDate, so reading and showing keep to
// one pattern.
KTCMDateFormater &dateFormatter()
{
    static KTCMDateFormater formatter(QStringLiteral("yyyy/MM/dd"), QStringLiteral("ja_JP"));
    return formatter;
}

} // namespace

// The popover keeps a bare pointer to the item and only reads through it. Edits leave through the
// delegate, which is still null here and comes with setDelegate, hence the check in each handler.
// The slot counts from 1 and becomes the suffix of the item's keys, so slot 3 reads "name3".
KTCMJointNameDetailPopOverViewController::KTCMJointNameDetailPopOverViewController(JointNameItem *item, int slot,
                                                                                   QWidget *parent)
    : QWidget(parent, Qt::Popup)
    , m_item(item)
    , m_index(slot)
{
    setObjectName(QStringLiteral("KTCMJointNameDetailPopOverView"));
    auto *form = new QFormLayout(this);
    m_name = new KTCMTextField(this);
    m_kana = new KTCMTextField(this);
    m_honorific = KTCMPickListComboBox::make(this, QStringLiteral("jointNameHonorificTitle"));
    m_dateOfBirth = new KTCMTextField(this);
    m_age = new QLabel(this);
    m_constellation = new QLabel(this);
    m_eto = new QLabel(this);
    form->addRow(QString(), m_name);
    form->addRow(QString(), m_kana);
    form->addRow(vp::localizedString(QStringLiteral("honorificName")), m_honorific);
    form->addRow(vp::localizedString(QStringLiteral("dateOfBirth")), m_dateOfBirth);
    form->addRow(QString(), m_age);
    form->addRow(QString(), m_constellation);
    form->addRow(QString(), m_eto);
    KTCMStringFormatter::setMaxLengthOnControl(15, m_name);
    KTCMStringFormatter::setMaxLengthOnControl(15, m_kana);
    KTCMStringFormatter::setMaxLengthOnControl(6, KTCMPickListComboBox::field(m_honorific));
    KTCMPickListComboBox::fill(m_honorific, QStringLiteral("honorificNameList"));
    m_name->setPlaceholderText(QStringLiteral("連名%1").arg(slot));
    m_kana->setPlaceholderText(QStringLiteral("連名ふりがな%1").arg(slot));

    connect(m_name, &KTCMTextField::action, this, [this] {
        if (m_delegate)
            m_delegate->updateNameWithIndex(m_name, m_index);
    });
    connect(m_kana, &KTCMTextField::action, this, [this] {
        if (m_delegate)
            m_delegate->updateKanaWithIndex(m_kana, m_index);
    });
    connect(KTCMPickListComboBox::field(m_honorific), &KTCMTextField::action, this, [this] {
        if (m_delegate)
            m_delegate->updateHonorificNameWithIndex(KTCMPickListComboBox::field(m_honorific), m_index);
    });
    connect(m_dateOfBirth, &KTCMTextField::action, this, [this] {
        if (!m_delegate)
            return;
        // The fields are filled again after the delegate returns, since it may have refused the
        // text: the stored date then replaces what was typed. An accepted date comes back in the
        // formatter's form, with its age and signs.
        m_delegate->updateDateOfBirthWithIndex(m_dateOfBirth, m_index);
        setupFieldValue();
    });
    setupFieldValue();
}

// Blank text is a good answer meaning no date: ok is true and the result is an invalid QDateTime.
// Unreadable text returns the same invalid QDateTime but sets ok to false, so a caller must test
// ok before storing the result. ok is written unconditionally and must not be null.
QDateTime KTCMJointNameDetailPopOverViewController::dateFromText(const QString &text, bool *ok)
{
    QVariant value;
    QString error;
    *ok = text.trimmed().isEmpty() ||
          (dateFormatter().getObjectValue(&value, text.trimmed(), &error) && value.toDateTime().isValid());
    return *ok && !text.trimmed().isEmpty() ? value.toDateTime() : QDateTime();
}

QString KTCMJointNameDetailPopOverViewController::textFromDate(const QDateTime &date)
{
    return date.isValid() ? dateFormatter().stringForObjectValue(date) : QString();
}

void KTCMJointNameDetailPopOverViewController::setupFieldValue()
{
    if (!m_item)
        return;
    const QString n = QString::number(m_index);
    KTCMTextField *honorific = KTCMPickListComboBox::field(m_honorific);
    m_name->setText(m_item->valueForKey(QStringLiteral("name") + n).toString());
    m_kana->setText(m_item->valueForKey(QStringLiteral("namePronunciation") + n).toString());
    honorific->setText(m_item->valueForKey(QStringLiteral("honorificName") + n).toString());
    const QDateTime birth = m_item->dateOfBirthAtIndex(m_index);
    m_dateOfBirth->setText(textFromDate(birth));
    synchronizeWithDateOfBirth(birth);
}

void KTCMJointNameDetailPopOverViewController::synchronizeWithDateOfBirth(const QDateTime &date)
{
    // The labels are cleared before the checks, so a removed date or one without a year leaves no
    // reading of the former date behind.
    m_age->clear();
    m_constellation->clear();
    m_eto->clear();
    if (!date.isValid())
        return;
    // The calendar day is taken in Tokyo time. The instant 1999-12-31 15:00 UTC is already
    // 2000-01-01 there, so the sign follows January 1 and the year animal follows 2000.
    const QDate c = date.toTimeZone(QTimeZone("Asia/Tokyo")).date();
    m_constellation->setText(KTCMTextUtil::constellationString(c.month(), c.day()));
    if (KTDateUtil::hasOmitYear(date))
        return;
    const QDate today = vp::Clock::now().toTimeZone(QTimeZone("Asia/Tokyo")).date();
    // A negative age, as for a birth date still to come, shows as 0.
    const int years = std::max(0, KTCMTextUtil::ageOf(c, today));
    m_eto->setText(KTDateUtil::getEtoString(c.year()));
    m_age->setText(QStringLiteral("%1歳").arg(years));
}
