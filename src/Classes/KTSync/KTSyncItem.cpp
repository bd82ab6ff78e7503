// The sync item: its set-up, the decisions of the single-valued fields, the
// confirmation rows and the texts the confirmation list shows (see KTSyncItem.h).
#include "KTSyncItem.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/Image.h"

#include <QTimeZone>

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::addressIndex;
using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

QString ownText(const ContactXMLItem *contact, const QString &key)
{
    return contact ? contact->valueForKey(key).toString() : QString();
}

QString locationPrefix(const QString &label)
{
    if (label == QLatin1String(HomeLabel))
        return QStringLiteral("home");
    if (label == QLatin1String(WorkLabel))
        return QStringLiteral("office");
    return QStringLiteral("etc");
}

// ZIP, state, city and street of the address run together.
QString contactsAddressString(const MultiValue &addresses, const QString &label)
{
    const int i = addressIndex(addresses, label);
    if (i < 0)
        return QStringLiteral("");
    const QVariantMap a = addresses.at(i).value.toMap();
    return a.value(QLatin1String(AddressZIPKey)).toString() + a.value(QLatin1String(AddressStateKey)).toString() +
           a.value(QLatin1String(AddressCityKey)).toString() + a.value(QLatin1String(AddressStreetKey)).toString();
}

struct SplitAddress {
    QString postCode, line1, line2, line3; // null: unset
};

SplitAddress splitContactsAddress(const MultiValue &addresses, const QString &label, bool *found)
{
    SplitAddress out;
    const int i = addressIndex(addresses, label);
    *found = i >= 0;
    if (i < 0)
        return out;
    const QVariantMap a = addresses.at(i).value.toMap();
    const QString state = a.value(QLatin1String(AddressStateKey)).toString();
    const QString city = a.value(QLatin1String(AddressCityKey)).toString();
    out.line1 = orEmpty(state) + orEmpty(city);
    QString street = a.value(QLatin1String(AddressStreetKey)).toString();
    street.remove(u'\r');
    street.remove(u'\n');
    if (!street.isEmpty()) {
        const qsizetype space = street.indexOf(u' ');
        if (space < 0) {
            out.line2 = street;
        } else {
            const QString before = street.left(space), after = street.mid(space + 1);
            if (!before.isEmpty())
                out.line2 = before;
            if (!after.isEmpty())
                out.line3 = after;
        }
    }
    out.postCode = a.value(QLatin1String(AddressZIPKey)).toString();
    if (a.contains(QLatin1String(AddressZIPKey)) && out.postCode.isNull())
        out.postCode = QStringLiteral("");
    return out;
}

QDateTime dateFromBirthday(const std::optional<QDate> &birthday)
{
    if (!birthday || !birthday->isValid())
        return {};
    QDate d = *birthday;
    if (d.year() > 9999)
        d = QDate(9999, d.month(), d.day());
    if (!d.isValid())
        return {};
    return d.startOfDay();
}

QString departmentJoined(const QString &line1, const QString &line2)
{
    QString out = orEmpty(line1);
    if (!line2.isEmpty())
        out += u' ' + line2;
    return out;
}

} // namespace

KTSyncItem::KTSyncItem() : m_syncResult(std::make_shared<KTSyncResult>()) {}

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

qint32 KTSyncItem::prv_synMasterFlagFromUpdateDate() const
{
    if (!m_contact && !m_person)
        return 2;
    if (!m_person)
        return 0;
    if (!m_contact)
        return 1;
    const QDateTime own = m_contact->lastUpdate();
    const QDateTime person = m_person->modificationDate;
    if (!own.isValid() || !person.isValid() || own == person)
        return 2;
    return own < person ? 1 : 0;
}

std::optional<qint32> KTSyncItem::prv_syncMasterFromMissingSides() const
{
    if (!m_lastSyncResult)
        return prv_synMasterFlagFromUpdateDate();
    if (!m_contact && !m_person)
        return 2;
    if (!m_person)
        return 0;
    if (!m_contact)
        return 1;
    return std::nullopt;
}

qint32 KTSyncItem::prv_syncMasterFromLastValue(bool lastEqualsOwn, bool lastEqualsPerson) const
{
    if (std::optional<qint32> flag = prv_syncMasterFromMissingSides())
        return *flag;
    // The side that still holds the last value is unchanged: the other wins.
    if (lastEqualsOwn)
        return 1;
    if (lastEqualsPerson)
        return 0;
    return prv_synMasterFlagFromUpdateDate();
}

qint32 KTSyncItem::prv_syncMasterFromStringVarnoValuePersonValue(const QString &last, const QString &own,
                                                                 const QString &person) const
{
    // A missing last value equals nothing.
    return prv_syncMasterFromLastValue(!last.isNull() && last == own, !last.isNull() && last == person);
}

qint32 KTSyncItem::prv_syncMasterFromDateVarnoValuePersonValue(const QDateTime &last, const QDateTime &own,
                                                               const QDateTime &person) const
{
    return prv_syncMasterFromLastValue(last.isValid() && own.isValid() && last == own,
                                       last.isValid() && person.isValid() && last == person);
}

qint32 KTSyncItem::prv_syncMasterFromDataVarnoValuePersonValue(const QByteArray &last, const QByteArray &own,
                                                               const QByteArray &person) const
{
    // Byte equality; a missing value equals only a missing one.
    auto same = [](const QByteArray &a, const QByteArray &b) { return a.isEmpty() == b.isEmpty() && a == b; };
    return prv_syncMasterFromLastValue(same(last, own), same(last, person));
}

void KTSyncItem::prv_setSplitAddress(const MultiValue &addresses, const QString &label, bool asBefore)
{
    bool found = false;
    const SplitAddress a = splitContactsAddress(addresses, label, &found);
    if (!found)
        return;
    const QString p = locationPrefix(label);
    auto set = [&](const QString &key, const QString &value) {
        if (asBefore)
            m_syncResult->setBeforeValue(p + key, value);
        else
            m_syncResult->setValue(p + key, value);
    };
    set(QStringLiteral("AddressLine1"), a.line1);
    set(QStringLiteral("AddressLine2"), a.line2);
    set(QStringLiteral("AddressLine3"), a.line3);
    set(QStringLiteral("PostCode"), a.postCode);
}

void KTSyncItem::prepareSyncFromABAddressForKeyTargetLabel(const MultiValue &addresses, const QString &label)
{
    prv_setSplitAddress(addresses, label, false);
}

void KTSyncItem::prepareSyncToABAddressForKeyTargetLabel(const MultiValue &addresses, const QString &label)
{
    prv_setSplitAddress(addresses, label, true);
}

void KTSyncItem::prv_setAddressFlag(KTSyncMasters::Field field, const QString &p, const QString &abLabel)
{
    const QString postKey = p + QStringLiteral("PostCode");
    const QString lineKey = p + QStringLiteral("AddressLine%1");
    auto ownLines = [&](int i) { return ownText(m_contact, lineKey.arg(i)); };
    QString own;
    if (m_contact)
        own = orEmpty(ownText(m_contact, postKey)) + orEmpty(ownLines(1)) + orEmpty(ownLines(2)) + orEmpty(ownLines(3));
    own = orEmpty(own);
    QString last;
    if (m_lastSyncResult) {
        const KTSyncResult &l = *m_lastSyncResult;
        last = orEmpty(l.value(postKey)) + orEmpty(l.value(lineKey.arg(1))) + orEmpty(l.value(lineKey.arg(2))) +
               orEmpty(l.value(lineKey.arg(3)));
    }
    const MultiValue addresses = m_person ? m_person->addresses : MultiValue();
    const QString person = contactsAddressString(addresses, abLabel);
    const qint32 flag = prv_syncMasterFromStringVarnoValuePersonValue(last, own, person);
    m_syncMasters.setFlag(field, flag);
    auto setOwn = [&](bool before) {
        auto set = [&](const QString &key, const QString &v) {
            if (before)
                m_syncResult->setBeforeValue(key, orEmpty(v));
            else
                m_syncResult->setValue(key, orEmpty(v));
        };
        set(postKey, ownText(m_contact, postKey));
        for (int i = 1; i <= 3; ++i)
            set(lineKey.arg(i), ownLines(i));
    };
    if (flag != 0) {
        prepareSyncFromABAddressForKeyTargetLabel(addresses, abLabel);
        setOwn(true);
    } else {
        setOwn(false);
        prepareSyncToABAddressForKeyTargetLabel(addresses, abLabel);
    }
}

void KTSyncItem::prepareSync()
{
    KTSyncResult &r = *m_syncResult;
    const Person *p = abPerson();
    auto stringField = [&](KTSyncMasters::Field field, const char *key, QString Person::*member) {
        const QString k = QString::fromLatin1(key);
        const QString own = orEmpty(ownText(m_contact, k));
        const QString person = p ? orEmpty(p->*member) : QStringLiteral("");
        const QString last = m_lastSyncResult ? m_lastSyncResult->value(k) : QString();
        const qint32 flag = prv_syncMasterFromStringVarnoValuePersonValue(last, own, person);
        m_syncMasters.setFlag(field, flag);
        r.setValue(k, flag != 0 ? person : own);
        r.setBeforeValue(k, flag != 0 ? own : person);
    };
    using F = KTSyncMasters;
    stringField(F::LastName, "lastName", &Person::lastName);
    stringField(F::FirstName, "firstName", &Person::firstName);
    stringField(F::LastNamePronunciation, "lastNamePronunciation", &Person::lastNamePhonetic);
    stringField(F::FirstNamePronunciation, "firstNamePronunciation", &Person::firstNamePhonetic);
    stringField(F::MiddleName, "middleName", &Person::middleName);
    stringField(F::MiddleNamePronunciaion, "middleNamePronunciation", &Person::middleNamePhonetic);
    stringField(F::HonorificName, "honorificName", &Person::suffix);
    {
        const QByteArray own = m_contact ? m_contact->picture() : QByteArray();
        const QByteArray person = p ? p->imageData : QByteArray();
        const QByteArray last = m_lastSyncResult ? m_lastSyncResult->image() : QByteArray();
        const qint32 flag = prv_syncMasterFromDataVarnoValuePersonValue(last, own, person);
        m_syncMasters.setFlag(F::Image, flag);
        r.setImage(flag != 0 ? person : own);
        r.setBeforeImage(flag != 0 ? own : person);
    }
    stringField(F::NickName, "nickName", &Person::nickname);
    stringField(F::FormerName, "formerName", &Person::maidenName);
    {
        const QDateTime own = m_contact ? m_contact->dateOfBirth() : QDateTime();
        const QDateTime person = p ? dateFromBirthday(p->birthday) : QDateTime();
        const QDateTime last = m_lastSyncResult ? m_lastSyncResult->dateOfBirth() : QDateTime();
        const qint32 flag = prv_syncMasterFromDateVarnoValuePersonValue(last, own, person);
        m_syncMasters.setFlag(F::DateOfBirth, flag);
        r.setDateOfBirth(flag != 0 ? person : own);
        r.setBeforeDateOfBirth(flag != 0 ? own : person);
    }
    {
        const QString k = QStringLiteral("defaultPrintTargetLocation");
        const QString own = ownText(m_contact, k);
        const QString person = (p && p->isCompany()) ? t("会社") : t("自宅");
        const QString last = m_lastSyncResult ? m_lastSyncResult->value(k) : QString();
        const qint32 flag = prv_syncMasterFromStringVarnoValuePersonValue(last, own, person);
        m_syncMasters.setFlag(F::DefaultPrintTargetLocation, flag);
        r.setValue(k, m_contact ? own : person);
        r.setBeforeValue(k, flag == 0 ? person : own);
    }
    prv_setAddressFlag(F::HomeAddress, QStringLiteral("home"), QString::fromLatin1(HomeLabel));
    prv_setAddressFlag(F::OfficeAddress, QStringLiteral("office"), QString::fromLatin1(WorkLabel));
    prv_setAddressFlag(F::EtcAddress, QStringLiteral("etc"), QString::fromLatin1(OtherLabel));
    stringField(F::OrganizationName, "organizationName", &Person::organization);
    {
        const QString own =
            m_contact ? departmentJoined(m_contact->departmentLine1(), m_contact->departmentLine2()) : QStringLiteral("");
        const QString last = m_lastSyncResult
                                 ? departmentJoined(m_lastSyncResult->value(QStringLiteral("departmentLine1")),
                                                    m_lastSyncResult->value(QStringLiteral("departmentLine2")))
                                 : QString();
        const QString person = p ? orEmpty(p->department) : QStringLiteral("");
        const qint32 flag = prv_syncMasterFromStringVarnoValuePersonValue(last, own, person);
        m_syncMasters.setFlag(F::DepartmentName, flag);
        if (flag == 0) {
            r.setValue(QStringLiteral("departmentLine1"), own);
            r.setBeforeValue(QStringLiteral("departmentLine1"), person);
        } else {
            const qsizetype space = person.indexOf(u' ');
            if (space < 0) {
                r.setValue(QStringLiteral("departmentLine1"), person);
                r.setValue(QStringLiteral("departmentLine2"), QStringLiteral(""));
            } else {
                const QString a = person.left(space), b = person.mid(space + 1);
                r.setValue(QStringLiteral("departmentLine1"), a.isEmpty() ? QString() : a);
                r.setValue(QStringLiteral("departmentLine2"), b.isEmpty() ? QString() : b);
            }
            r.setBeforeValue(QStringLiteral("departmentLine1"), own);
        }
    }
    stringField(F::JobTitle, "jobTitle", &Person::jobTitle);
    stringField(F::AppendixInf1, "appendixInf1", &Person::note);
}

void KTSyncItem::prepareSyncContacts()
{
    m_syncResult->addList().clear();
    m_syncResult->removeList().clear();
    prepareSyncJointName();
    prepareSyncPhone();
    prepareSyncURL();
    prepareSyncEmail();
    prepareSyncIM();
    prepareSyncSocial();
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
    prepareSync();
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
    return (n == m || prv_synMasterFlagFromUpdateDate() != 0) ? n : m;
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
    if (n == m || prv_synMasterFlagFromUpdateDate() != 0)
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
