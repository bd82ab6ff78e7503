// The confirmation rows and texts of a sync item (see KTSyncItemConfirmation.h).
#include "KTSyncItemConfirmation.h"

#include "Classes/KTSync/KTSyncItem.h"
#include "KTSyncItemDecisions.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/Image.h"

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

} // namespace

// Collects the labels whose wording depends on a flag. Call it only once the decisions are made,
// or the labels may name the wrong side's fields.
KTSyncResultChanges::ItemLabels KTSyncItemConfirmation::itemLabels() const
{
    KTSyncResultChanges::ItemLabels l;
    l.lastNamePronunciationLabel = lastNamePronunciationLabel();
    l.firstNamePronunciationLabel = firstNamePronunciationLabel();
    l.middleNamePronunciationLabel = middleNamePronunciationLabel();
    l.departmentLabel = departmentLabel();
    l.jobTitleLable = jobTitleLable();
    l.appendixInf1Label = appendixInf1Label();
    return l;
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

// Each row is wrapped in a QVariant of its own, so a reader gets it back as one QStringList and
// the cells of different rows do not run together.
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

// Empties the list even when it adds nothing, which lets the build go on to the next step. An Add
// item that has both sides gets no message here and falls through to the change rows.
void KTSyncItemConfirmation::setForAddItem()
{
    m_item.m_syncListForDataSource.clear();
    if (m_item.m_syncType != KTSyncItem::Add)
        return;
    if (m_item.m_contact && !m_item.m_person)
        m_item.m_syncListForDataSource = messageRow(t("VarnoPellikのデータを連絡先に追加します。"));
    else if (!m_item.m_contact)
        m_item.m_syncListForDataSource = messageRow(t("連絡先のデータをVarnoPellikに追加します。"));
}

void KTSyncItemConfirmation::setForRemoveItem()
{
    m_item.m_syncListForDataSource.clear();
    // Without a stored result of an earlier run no removal is announced. With one, the message
    // names the side that still has the record: a contact without a person is deleted from the own
    // book.
    if (!m_item.m_lastSyncResult)
        return;
    if (m_item.m_contact && !m_item.m_person)
        m_item.m_syncListForDataSource = messageRow(t("VarnoPellikにあるデータを削除します。"));
    else if (!m_item.m_contact)
        m_item.m_syncListForDataSource = messageRow(t("連絡先にあるデータを削除します。"));
}

void KTSyncItemConfirmation::setForUpdateItem()
{
    // An empty list gets no section. With two updates, no additions and one removal the rows are
    // 更新 and 削除; with no changes at all the list stays empty and the no-change message follows.
    m_item.m_syncListForDataSource.clear();
    if (!m_item.m_syncResult->changes().updateList().isEmpty())
        m_item.m_syncListForDataSource.append(sectionRow(t("更新"), m_item.m_syncResult->changes().updateList()));
    if (!m_item.m_syncResult->changes().addList().isEmpty())
        m_item.m_syncListForDataSource.append(sectionRow(t("追加"), m_item.m_syncResult->changes().addList()));
    if (!m_item.m_syncResult->changes().removeList().isEmpty())
        m_item.m_syncListForDataSource.append(sectionRow(t("削除"), m_item.m_syncResult->changes().removeList()));
}

void KTSyncItemConfirmation::setForWithoutChangeItem()
{
    m_item.m_syncListForDataSource = messageRow(t("更新する項目はありません。"));
}

QString KTSyncItemConfirmation::confirmName() const
{
    QString n;
    if (m_item.m_person) {
        n = m_item.m_person->lastName;
        // The space goes in only between two non-empty parts, so a person with just a last name
        // gets no trailing space.
        if (!m_item.m_person->lastName.isEmpty() && !m_item.m_person->firstName.isEmpty())
            n += u' ';
        n += m_item.m_person->firstName;
    }
    n = orEmpty(n);
    const QString m = m_item.m_contact ? orEmpty(m_item.m_contact->names().compName()) : QStringLiteral("");
    // With no name on either side the organization stands in, the person's before the contact's,
    // and a fixed text comes last.
    if (n.isEmpty() && m.isEmpty()) {
        if (m_item.m_person && !m_item.m_person->organization.isEmpty())
            return m_item.m_person->organization;
        if (m_item.m_contact && !m_item.m_contact->organizationName().isEmpty())
            return m_item.m_contact->organizationName();
        return t("（名前なし）");
    }
    // Equal names need no decision. If they differ, the flag taken from the update dates chooses:
    // 0 shows the own name, 1 or 2 the person's.
    return (n == m || m_item.m_decisions->prv_synMasterFlagFromUpdateDate() != 0) ? n : m;
}

// Chooses by the same test as confirmName(), so that name and reading come from the same side. The
// two conditions have to be changed together.
QString KTSyncItemConfirmation::prv_confirmPronunciation() const
{
    QString n;
    QString p;
    if (m_item.m_person) {
        n = m_item.m_person->lastName;
        if (!m_item.m_person->lastName.isEmpty() && !m_item.m_person->firstName.isEmpty())
            n += u' ';
        n += m_item.m_person->firstName;
        p = m_item.m_person->lastNamePhonetic;
        // Joined by its own parts, not by those of the name: a first-name reading without a
        // last-name reading gets no leading space.
        if (!m_item.m_person->firstNamePhonetic.isEmpty()) {
            if (!m_item.m_person->lastNamePhonetic.isEmpty())
                p += u' ';
            p += m_item.m_person->firstNamePhonetic;
        }
    }
    n = orEmpty(n);
    p = orEmpty(p);
    const QString m = m_item.m_contact ? orEmpty(m_item.m_contact->names().compName()) : QStringLiteral("");
    // Compares the names, not the readings. When the names are equal the person's reading is
    // returned, even if the contact has a different one.
    if (n == m || m_item.m_decisions->prv_synMasterFlagFromUpdateDate() != 0)
        return p;
    return m_item.m_contact ? orEmpty(m_item.m_contact->names().compNamePronunciation()) : QStringLiteral("");
}

// Returns 1 only for a pair in which neither side has a name and both carry the same non-empty
// organization. Two empty organizations do not match, so two blank records give 0.
qint32 KTSyncItemConfirmation::syncSameRecord() const
{
    if (!m_item.m_contact || !m_item.m_person)
        return 0;
    if (!orEmpty(m_item.m_contact->names().compName()).isEmpty() || !m_item.m_person->lastName.isEmpty() || !m_item.m_person->firstName.isEmpty())
        return 0;
    return (!m_item.m_person->organization.isEmpty() && m_item.m_person->organization == m_item.m_contact->organizationName()) ? 1 : 0;
}

namespace {

QImage namedImage(const char *name)
{
    const QString path = vp::Bundle::mainBundle().pathForResource(QString::fromLatin1(name), QStringLiteral("png"),
                                                                  QStringLiteral("images"));
    // A file that cannot be loaded gives a null QImage, and the static copies below then keep that
    // null image until the program ends.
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
    // Picture data that cannot be decoded is treated like a missing picture. The office
    // placeholder needs an organization and no name; a record with both, or with neither, gets the
    // user placeholder.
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

QImage KTSyncItemConfirmation::confirmImage() const
{
    const qint32 flag = m_item.m_syncMasters.flag(KTSyncMasters::Image);
    // An add item usually has one side, so the placeholder is chosen from that record's own name
    // and organization. A non-zero flag without a person falls back to the contact.
    if (m_item.m_syncType == KTSyncItem::Add) {
        if (flag != 0 && m_item.m_person)
            return pictureOrPlaceholder(m_item.m_person->imageData, orEmpty(m_item.m_person->lastName) + m_item.m_person->firstName,
                                        m_item.m_person->organization);
        if (m_item.m_contact)
            return pictureOrPlaceholder(m_item.m_contact->picture(), orEmpty(m_item.m_contact->names().compName()),
                                        m_item.m_contact->organizationName());
        return userImage();
    }
    // Comes before the pictures are looked at: a company pair shows the office image even if one
    // of its records has a picture.
    if (syncSameRecord() == 1)
        return officeImage();
    const QByteArray own = m_item.m_contact ? m_item.m_contact->picture() : QByteArray();
    const QByteArray person = m_item.m_person ? m_item.m_person->imageData : QByteArray();
    if (own.isEmpty() && person.isEmpty())
        return userImage();
    // The winner is shown even when it is empty. If only the contact has a picture and the flag is
    // 1, the person's empty one is chosen and the user placeholder appears, not the contact's
    // picture.
    const QByteArray chosen = own == person ? own : (flag != 0 ? person : own);
    if (chosen.isEmpty())
        return userImage();
    const vp::Result<QImage> image = vp::ImageIO::readData(chosen);
    return image && !image.value().isNull() ? image.value() : userImage();
}

// The flag decides which record is written, and the label follows it: 0 writes the person and
// gives 姓の読み, 1 or 2 writes the contact and gives 姓かな. The label methods below follow the same
// pattern, each with the flag of its own field.
QString KTSyncItemConfirmation::lastNamePronunciationLabel() const
{
    return m_item.m_syncMasters.flag(KTSyncMasters::LastNamePronunciation) != 0 ? t("姓かな") : t("姓の読み");
}

QString KTSyncItemConfirmation::firstNamePronunciationLabel() const
{
    return m_item.m_syncMasters.flag(KTSyncMasters::FirstNamePronunciation) != 0 ? t("名かな") : t("名の読み");
}

QString KTSyncItemConfirmation::middleNamePronunciationLabel() const
{
    return m_item.m_syncMasters.flag(KTSyncMasters::MiddleNamePronunciaion) != 0 ? t("ミドルネームかな")
                                                                            : t("ミドルネームの読み");
}

// Not among the labels that itemLabels() collects, so buildUpdateList() does not receive it that
// way.
QString KTSyncItemConfirmation::printTargetLabel() const
{
    return m_item.m_syncMasters.flag(KTSyncMasters::DefaultPrintTargetLocation) != 0 ? t("宛名") : t("会社チェック");
}

QString KTSyncItemConfirmation::jobTitleLable() const
{
    return m_item.m_syncMasters.flag(KTSyncMasters::JobTitle) != 0 ? t("役職名") : t("役職");
}

QString KTSyncItemConfirmation::appendixInf1Label() const
{
    return m_item.m_syncMasters.flag(KTSyncMasters::AppendixInf1) != 0 ? t("備考1") : t("メモ");
}

QString KTSyncItemConfirmation::departmentLabel() const
{
    return m_item.m_syncMasters.flag(KTSyncMasters::DepartmentName) != 0 ? t("部署名1") : t("部署");
}
