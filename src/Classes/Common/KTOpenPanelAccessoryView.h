// The accessory of the open panels: a document-type pop-up whose items carry
// type tags that filter the panel, and a text-encoding pop-up for reading
// comma-separated, text and vCard files (4294967295: detect the encoding).
#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFileDialog;

class KTOpenPanelAccessoryView : public QWidget {
    Q_OBJECT
public:
    static constexpr quint32 NoEncoding = 4294967295u;

    explicit KTOpenPanelAccessoryView(QWidget *parent = nullptr);

    // The file types a tag allows: the classic type codes of the old books
    // ("'vRDA'"), then extensions; empty: no restriction.
    static QStringList docTypeFromTag(int tag);

    // Encoding automatic, "EXPPANEL_ENCTYPE" reset, every kind selected.
    void setup();
    void selectDocTypeWithTag(int tag);
    int fileTypeIndex() const;
    quint32 encoding() const;
    void setEncoding(quint32 encoding);
    bool isEncodingEnabled() const;
    void updateEncodeList();

    void setEnabledTags(bool enabled, const QList<int> &tags);
    void enableDocTypesWithTags(const QSet<int> &tags);
    void enableAllDocTypes();
    bool isTagEnabled(int tag) const;
    void disableDocTypeInQuickStart();
    void disableDocTypeInStartPanelAddress() { disableDocTypeInQuickStart(); }
    void disableDocTypeInStartPanelDesign();
    void enableDocTypeInQuickStart();
    // The whole type pop-up off or on (the settings window's default address book).
    void disableDocTypeInSettingPanel();
    void enableDocTypeInSettingPanel();
    bool isDocTypeListEnabled() const;
    // The extensions of every enabled item, in menu order.
    QStringList docTypesFromEnabledListItems() const;

    bool isVisibleInPanel() const { return m_visible; }
    void setIsVisible(bool visible) { m_visible = visible; }
    QFileDialog *openPanel() const;
    // Attaches to the panel: the selected type filters it from now on.
    void setOpenPanel(QFileDialog *panel);
    // The name filter of the current choice for the attached panel.
    void applyToPanel();

private:
    QComboBox *m_types = nullptr;
    QComboBox *m_encodings = nullptr;
    bool m_visible = true;
    QPointer<QFileDialog> m_panel;
};
