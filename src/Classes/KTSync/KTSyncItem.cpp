// The sync item: its set-up, the confirmation rows and the texts the
// confirmation list shows (see KTSyncItem.h).
#include "KTSyncItem.h"
#include "KTSyncItemDecisions.h"
#include "KTSyncItemFieldWriters.h"
#include "KTSyncItemJointNameSync.h"
#include "KTSyncItemSlotSync.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/Image.h"

#include <QTimeZone>

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

} // namespace

KTSyncItem::KTSyncItem()
    : m_syncResult(std::make_shared<KTSyncResult>()), m_decisions(std::make_unique<KTSyncItemDecisions>(*this)),
      m_fieldWriters(std::make_unique<KTSyncItemFieldWriters>(*this)),
      m_slotSync(std::make_unique<KTSyncItemSlotSync>(*this)),
      m_jointNameSync(std::make_unique<KTSyncItemJointNameSync>(*this))
{
}

KTSyncItem::~KTSyncItem() = default;

void KTSyncItem::setItemAbperson(ContactXMLItem *contact, std::optional<Person> person)
{
    m_contact = contact;
    m_person = std::move(person);
}

bool KTSyncItem::itemsDeletable() const
{
    return !m_isRetainData && m_syncType != Add;
}

void KTSyncItem::prepareSyncContacts()
{
    m_syncResult->addList().clear();
    m_syncResult->removeList().clear();
    m_jointNameSync->prepareSyncJointName();
    m_slotSync->prepareSyncPhone();
    m_slotSync->prepareSyncURL();
    m_slotSync->prepareSyncEmail();
    m_slotSync->prepareSyncIM();
    m_slotSync->prepareSyncSocial();
}

KTSyncResult::ItemLabels KTSyncItem::itemLabels() const
{
    KTSyncResult::ItemLabels l;
    l.lastNamePronunciationLabel = lastNamePronunciationLabel();
    l.firstNamePronunciationLabel = firstNamePronunciationLabel();
    l.middleNamePronunciationLabel = middleNamePronunciationLabel();
    l.departmentLabel = departmentLabel();
    l.jobTitleLable = jobTitleLable();
    l.appendixInf1Label = appendixInf1Label();
    return l;
}

void KTSyncItem::buildSyncListForDataSource()
{
    initialize();
    m_built = true;
    m_syncMasters.setup();
    m_syncListForDataSource.clear();
    m_syncResult = std::make_shared<KTSyncResult>();
    m_syncResult->setContactXMLItem(m_contact);
    m_syncResult->setAbPerson(m_person);
    m_decisions->prepareSync();
    prepareSyncContacts();
    m_syncResult->buildUpdateList(itemLabels());
    m_confirmPronunciation = prv_confirmPronunciation();
    setForAddItem();
    if (m_syncListForDataSource.isEmpty())
        setForRemoveItem();
    if (m_syncListForDataSource.isEmpty())
        setForUpdateItem();
    if (m_syncListForDataSource.isEmpty())
        setForWithoutChangeItem();
}

void KTSyncItem::buildWhenNeverBuilt()
{
    if (!m_built)
        buildSyncListForDataSource();
}

namespace {

QVariantList messageRow(const QString &message)
{
    QVariantList list;
    QStringList row;
    row << QStringLiteral("") << message;
    list.append(QVariant(row));
    return list;
}

QVariant sectionRow(const QString &label, const QList<QStringList> &rows)
{
    QVariantList items;
    for (const QStringList &r : rows)
        items.append(QVariant(r));
    QVariantMap section;
    section.insert(QStringLiteral("label"), label);
    section.insert(QStringLiteral("item"), items);
    return section;
}

} // namespace

void KTSyncItem::setForAddItem()
{
    m_syncListForDataSource.clear();
    if (m_syncType != Add)
        return;
    if (m_contact && !m_person)
        m_syncListForDataSource = messageRow(t("VarnoPellikのデータを連絡先に追加します。"));
    else if (!m_contact)
        m_syncListForDataSource = messageRow(t("連絡先のデータをVarnoPellikに追加します。"));
}

void KTSyncItem::setForRemoveItem()
{
    m_syncListForDataSource.clear();
    if (!m_lastSyncResult)
        return;
    if (m_contact && !m_person)
        m_syncListForDataSource = messageRow(t("VarnoPellikにあるデータを削除します。"));
    else if (!m_contact)
        m_syncListForDataSource = messageRow(t("連絡先にあるデータを削除します。"));
}

void KTSyncItem::setForUpdateItem()
{
    m_syncListForDataSource.clear();
    if (!m_syncResult->updateList().isEmpty())
        m_syncListForDataSource.append(sectionRow(t("更新"), m_syncResult->updateList()));
    if (!m_syncResult->addList().isEmpty())
        m_syncListForDataSource.append(sectionRow(t("追加"), m_syncResult->addList()));
    if (!m_syncResult->removeList().isEmpty())
        m_syncListForDataSource.append(sectionRow(t("削除"), m_syncResult->removeList()));
}

void KTSyncItem::setForWithoutChangeItem()
{
    m_syncListForDataSource = messageRow(t("更新する項目はありません。"));
}

QString KTSyncItem::confirmName() const
{
    QString n;
    if (m_person) {
        n = m_person->lastName;
        if (!m_person->lastName.isEmpty() && !m_person->firstName.isEmpty())
            n += u' ';
        n += m_person->firstName;
    }
    n = orEmpty(n);
    const QString m = m_contact ? orEmpty(m_contact->compName()) : QStringLiteral("");
    if (n.isEmpty() && m.isEmpty()) {
        if (m_person && !m_person->organization.isEmpty())
            return m_person->organization;
        if (m_contact && !m_contact->organizationName().isEmpty())
            return m_contact->organizationName();
        return t("（名前なし）");
    }
    return (n == m || m_decisions->prv_synMasterFlagFromUpdateDate() != 0) ? n : m;
}

QString KTSyncItem::confirmPronunciation() const
{
    // Kept from the last build: the buckets sort by it.
    if (m_built || (!m_contact && !m_person))
        return m_confirmPronunciation;
    return prv_confirmPronunciation();
}

QString KTSyncItem::prv_confirmPronunciation() const
{
    QString n;
    QString p;
    if (m_person) {
        n = m_person->lastName;
        if (!m_person->lastName.isEmpty() && !m_person->firstName.isEmpty())
            n += u' ';
        n += m_person->firstName;
        p = m_person->lastNamePhonetic;
        if (!m_person->firstNamePhonetic.isEmpty()) {
            if (!m_person->lastNamePhonetic.isEmpty())
                p += u' ';
            p += m_person->firstNamePhonetic;
        }
    }
    n = orEmpty(n);
    p = orEmpty(p);
    const QString m = m_contact ? orEmpty(m_contact->compName()) : QStringLiteral("");
    if (n == m || m_decisions->prv_synMasterFlagFromUpdateDate() != 0)
        return p;
    return m_contact ? orEmpty(m_contact->compNamePronunciation()) : QStringLiteral("");
}

qint32 KTSyncItem::syncSameRecord() const
{
    if (!m_contact || !m_person)
        return 0;
    if (!orEmpty(m_contact->compName()).isEmpty() || !m_person->lastName.isEmpty() || !m_person->firstName.isEmpty())
        return 0;
    return (!m_person->organization.isEmpty() && m_person->organization == m_contact->organizationName()) ? 1 : 0;
}

namespace {

QImage namedImage(const char *name)
{
    const QString path = vp::Bundle::mainBundle().pathForResource(QString::fromLatin1(name), QStringLiteral("png"),
                                                                  QStringLiteral("images"));
    return QImage(path);
}

// Read once: the confirmation list asks for a picture per row.
QImage userImage()
{
    static const QImage image = namedImage("User");
    return image;
}

QImage officeImage()
{
    static const QImage image = namedImage("Office");
    return image;
}

QImage pictureOrPlaceholder(const QByteArray &picture, const QString &name, const QString &organization)
{
    if (!picture.isEmpty()) {
        const vp::Result<QImage> image = vp::ImageIO::readData(picture);
        if (image && !image.value().isNull())
            return image.value();
    }
    if (name.isEmpty() && !organization.isEmpty())
        return officeImage();
    return userImage();
}

} // namespace

QImage KTSyncItem::confirmImage() const
{
    const qint32 flag = m_syncMasters.flag(KTSyncMasters::Image);
    if (m_syncType == Add) {
        if (flag != 0 && m_person)
            return pictureOrPlaceholder(m_person->imageData, orEmpty(m_person->lastName) + m_person->firstName,
                                        m_person->organization);
        if (m_contact)
            return pictureOrPlaceholder(m_contact->picture(), orEmpty(m_contact->compName()),
                                        m_contact->organizationName());
        return userImage();
    }
    if (syncSameRecord() == 1)
        return officeImage();
    const QByteArray own = m_contact ? m_contact->picture() : QByteArray();
    const QByteArray person = m_person ? m_person->imageData : QByteArray();
    if (own.isEmpty() && person.isEmpty())
        return userImage();
    const QByteArray chosen = own == person ? own : (flag != 0 ? person : own);
    if (chosen.isEmpty())
        return userImage();
    const vp::Result<QImage> image = vp::ImageIO::readData(chosen);
    return image && !image.value().isNull() ? image.value() : userImage();
}

QString KTSyncItem::lastNamePronunciationLabel() const
{
    return m_syncMasters.flag(KTSyncMasters::LastNamePronunciation) != 0 ? t("姓かな") : t("姓の読み");
}

QString KTSyncItem::firstNamePronunciationLabel() const
{
    return m_syncMasters.flag(KTSyncMasters::FirstNamePronunciation) != 0 ? t("名かな") : t("名の読み");
}

QString KTSyncItem::middleNamePronunciationLabel() const
{
    return m_syncMasters.flag(KTSyncMasters::MiddleNamePronunciaion) != 0 ? t("ミドルネームかな")
                                                                            : t("ミドルネームの読み");
}

QString KTSyncItem::printTargetLabel() const
{
    return m_syncMasters.flag(KTSyncMasters::DefaultPrintTargetLocation) != 0 ? t("宛名") : t("会社チェック");
}

QString KTSyncItem::jobTitleLable() const
{
    return m_syncMasters.flag(KTSyncMasters::JobTitle) != 0 ? t("役職名") : t("役職");
}

QString KTSyncItem::appendixInf1Label() const
{
    return m_syncMasters.flag(KTSyncMasters::AppendixInf1) != 0 ? t("備考1") : t("メモ");
}

QString KTSyncItem::departmentLabel() const
{
    return m_syncMasters.flag(KTSyncMasters::DepartmentName) != 0 ? t("部署名1") : t("部署");
}
