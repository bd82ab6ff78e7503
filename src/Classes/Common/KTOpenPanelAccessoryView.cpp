/*
 * Offers a document type and a text encoding, and turns the chosen type into the file filter of
 * the attached panel. Each type item carries a tag; docTypeFromTag maps it to extensions and type
 * codes, and applyToPanel hands these to KTFileTypeUtil. While the accessory is visible the
 * selected item alone decides the filter, otherwise all enabled items together do. Item states and
 * selection outlive a panel, so whoever disables items has to enable them again.
 */
#include "Classes/Common/KTOpenPanelAccessoryView.h"

#include "Classes/Common/KTFileTypeUtil.h"
#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/Exchange/UI/KTCMEncodingPopUpButton.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QStandardItemModel>

namespace {

QStringList versions(const char *prefix)
{
    QStringList l;
    for (int v = 15; v <= 29; ++v)
        l << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(v);
    return l;
}

const QStringList foreign = {QStringLiteral("xml"), QStringLiteral("vcf"), QStringLiteral("csv"), QStringLiteral("txt")};

// The classic type codes of the books of earlier releases, which had no
// extension: known by the signature inside.
const QStringList &classic()
{
    static const QStringList codes = KTFileConverter::classicTypeCodes();
    return codes;
}

} // namespace

KTOpenPanelAccessoryView::KTOpenPanelAccessoryView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTOpenPanelAccessoryView"));
    auto *layout = new QFormLayout(this);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("docTypeList"));
    const struct {
        int tag;
        const char *title;
    } items[] = {{10, "すべての書類"}, {0, "住所録"}, {1, "デザイン"}, {3, "ContactXML"}, {4, "vCard"},
                 {5, "CSV"}, {6, "テキスト"}, {11, "住所録（最新の形式）"}, {12, "デザイン（最新の形式）"}};
    // The tag is stored as the item's data, so the code looks items up by tag and their order in
    // the menu can change freely.
    for (const auto &i : items)
        m_types->addItem(QString::fromUtf8(i.title), i.tag);
    // The encodings pop-up of every import: the enabled list after "automatic".
    auto *encodings = new KTCMEncodingPopUpButton(this);
    encodings->setEncoding(vp::Encoding::Automatic, true);
    m_encodings = encodings;
    m_encodings->setObjectName(QStringLiteral("encodeList"));
    layout->addRow(QStringLiteral("書類の種類:"), m_types);
    layout->addRow(QStringLiteral("エンコーディング:"), m_encodings);
    // Connected last: adding the first item already changes the current index, and the handler
    // needs m_encodings, which is null until the line that sets it.
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] {
        updateEncodeList();
        applyToPanel();
    });
}

QStringList KTOpenPanelAccessoryView::docTypeFromTag(int tag)
{
    switch (tag) {
    case 0:
        return classic() + versions("vrb") + foreign;
    case 1:
        return versions("vrd");
    case 3:
        return {QStringLiteral("xml")};
    case 4:
        return {QStringLiteral("vcf")};
    case 5:
        return {QStringLiteral("csv")};
    case 10:
        return classic() + versions("vrb") + versions("vrd") + foreign;
    case 11:
        return {QStringLiteral("vrb29")};
    case 12:
        return {QStringLiteral("vrd29")};
    // Tag 6 (text) ends here as well and gives the empty list, like an unknown tag.
    default:
        return {};
    }
}

void KTOpenPanelAccessoryView::setup()
{
    setEncoding(NoEncoding);
    // Widened to qint64 so that the value is stored as 4294967295 and not as -1.
    vp::UserDefaults::standard().setInteger(qint64(NoEncoding), QStringLiteral("EXPPANEL_ENCTYPE"));
    selectDocTypeWithTag(10);
    updateEncodeList();
}

void KTOpenPanelAccessoryView::selectDocTypeWithTag(int tag)
{
    // A tag without an item gives -1 and leaves the selection as it was.
    const int index = m_types->findData(tag);
    if (index >= 0)
        m_types->setCurrentIndex(index);
    // The signal comes only when the index really changes. These two calls bring the encoding list
    // and the filter up to date even if the tag was selected before.
    updateEncodeList();
    applyToPanel();
}

int KTOpenPanelAccessoryView::fileTypeIndex() const { return m_types->currentData().toInt(); }
quint32 KTOpenPanelAccessoryView::encoding() const { return m_encodings->currentData().toUInt(); }

void KTOpenPanelAccessoryView::setEncoding(quint32 encoding)
{
    const int index = m_encodings->findData(QVariant::fromValue<quint64>(encoding));
    // An encoding that the list does not hold falls back to the first item.
    m_encodings->setCurrentIndex(index >= 0 ? index : 0);
}

bool KTOpenPanelAccessoryView::isEncodingEnabled() const { return m_encodings->isEnabled(); }

void KTOpenPanelAccessoryView::updateEncodeList()
{
    const int tag = fileTypeIndex();
    // The bits of 0x470 are the tags whose files may need an encoding: 4, 5, 6 and 10. Tag 5
    // shifts it to 0x23, whose low bit is 1, so the list is enabled; tag 3 gives 0x8E, low bit 0,
    // so it is not. The range test comes first because shifting by a negative or too large count
    // is undefined.
    m_encodings->setEnabled(tag >= 0 && tag <= 10 && ((0x470 >> tag) & 1));
}

// A disabled item stays in the menu but the user cannot pick it. The current selection is not
// moved, even if its item gets disabled, so callers select a permitted tag afterwards, as
// KTOpenPanel does. Tags without an item are skipped.
void KTOpenPanelAccessoryView::setEnabledTags(bool enabled, const QList<int> &tags)
{
    auto *model = qobject_cast<QStandardItemModel *>(m_types->model());
    for (int tag : tags) {
        const int index = m_types->findData(tag);
        if (index >= 0 && model)
            model->item(index)->setEnabled(enabled);
    }
}

void KTOpenPanelAccessoryView::enableDocTypesWithTags(const QSet<int> &tags)
{
    QList<int> all;
    for (int i = 0; i < m_types->count(); ++i)
        all << m_types->itemData(i).toInt();
    // Everything is disabled first, so the result depends on tags alone and not on earlier calls.
    setEnabledTags(false, all);
    setEnabledTags(true, QList<int>(tags.begin(), tags.end()));
}

void KTOpenPanelAccessoryView::enableAllDocTypes()
{
    QList<int> all;
    for (int i = 0; i < m_types->count(); ++i)
        all << m_types->itemData(i).toInt();
    setEnabledTags(true, all);
}

bool KTOpenPanelAccessoryView::isTagEnabled(int tag) const
{
    auto *model = qobject_cast<QStandardItemModel *>(m_types->model());
    const int index = m_types->findData(tag);
    return index >= 0 && model && model->item(index)->isEnabled();
}

void KTOpenPanelAccessoryView::disableDocTypeInQuickStart() { setEnabledTags(false, {10, 1}); }
void KTOpenPanelAccessoryView::disableDocTypeInStartPanelDesign() { setEnabledTags(false, {10, 0, 3, 4, 5, 6}); }
void KTOpenPanelAccessoryView::enableDocTypeInQuickStart() { setEnabledTags(true, {0, 1}); }
// Switches the pop-up as a whole; the states of its items are kept apart and stay as they are.
void KTOpenPanelAccessoryView::disableDocTypeInSettingPanel() { m_types->setEnabled(false); }
void KTOpenPanelAccessoryView::enableDocTypeInSettingPanel() { m_types->setEnabled(true); }
bool KTOpenPanelAccessoryView::isDocTypeListEnabled() const { return m_types->isEnabled(); }

// Types may repeat: with every item enabled, "vrb29" comes from tags 10, 0 and 11. Tag 6 adds
// nothing.
QStringList KTOpenPanelAccessoryView::docTypesFromEnabledListItems() const
{
    QStringList types;
    for (int i = 0; i < m_types->count(); ++i) {
        const int tag = m_types->itemData(i).toInt();
        if (isTagEnabled(tag))
            types += docTypeFromTag(tag);
    }
    return types;
}

void KTOpenPanelAccessoryView::setOpenPanel(QFileDialog *panel)
{
    m_panel = panel;
    applyToPanel();
}

void KTOpenPanelAccessoryView::applyToPanel()
{
    // m_panel is a QPointer and turns null by itself when the panel is destroyed, so a late change
    // of type is harmless here.
    if (!m_panel)
        return;
    KTFileTypeUtil::setAllowedFileTypes(*m_panel,
                                        m_visible ? docTypeFromTag(fileTypeIndex()) : docTypesFromEnabledListItems());
}
QFileDialog *KTOpenPanelAccessoryView::openPanel() const { return m_panel; }
