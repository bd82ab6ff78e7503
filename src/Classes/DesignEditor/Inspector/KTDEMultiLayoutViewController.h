// The label-sheet settings of a label design: paper name and size, margins,
// label size and spacing, labels across and down (first tab), labels to skip
// on the first sheet and copies per addressee (second tab), a preview of the
// sheet, and the choice of a label template or label-layout file. Each
// change is one undoable step on the design's label sheet definition (and
// its layout size, the size of one label); undo and redo show the pane again
// on the tab that holds what changed. A warning shows while the labels do
// not fit on the paper.
#pragma once
#include "Classes/DesignEditor/Document/KTDELabelProperties.h"
#include "Classes/DesignEditor/Inspector/KTDEAbstractSettingViewController.h"

#include <QHash>
#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class KTDEMultiLayoutViewController : public KTDEAbstractSettingViewController {
    Q_OBJECT
public:
    // The most labels across or down a sheet has (the label-layout files'
    // own limit); the preview draws and the fields take no more.
    static constexpr int kMaxLabelsPerSide = 99;

    KTDEMultiLayoutViewController(KTDEDocument *document, KTDESettingViewHost *host, QWidget *parent = nullptr);

    void initView() override;
    void updateView() override;
    // The paper name of the sheet.
    QString selectedPaperType() const override;

    // The working copy, in the sheet's orientation.
    KTDEFlippableLabelProperties &labelProperties() { return m_labelProperties; }
    QVariantMap labelLayoutInfoDict() const { return m_labelProperties.dictionaryPresentation(); }
    void setLabelLayoutInfoDict(const QVariantMap &dict) { m_labelProperties.loadFromDictionaryPresentation(dict); }
    qint64 paperOrientation() const { return m_labelProperties.paperOrientation(); }
    void setPaperOrientaion(qint64 orientation) { m_labelProperties.setPaperOrientaion(orientation); }

    // Chooses a label template and takes its sheet (a cancelled choice
    // changes nothing; a chosen file that has gone alerts and asks again).
    void selectPaper();
    // Reads a label-layout file (extension "xml") and stores its sheet;
    // false for another extension (silently) or a file that cannot be read
    // (with an alert).
    bool loadLabelPropertiesFromFile(const QString &path);
    void updateLabelSheetImage();

    // The editor of a key of the definition ("labelWidth", "numberOfSkipLabels" ...).
    QAbstractSpinBox *field(const QString &key) const { return m_fields.value(key); }
    QLineEdit *paperNameField() const { return m_paperName; }
    QLabel *alertMessageField() const { return m_alert; }
    // Why a count was not taken (a skip count too large, too many labels).
    QLabel *countMessageField() const { return m_countMessage; }
    QTabWidget *settingTabView() const { return m_settingTabView; }
    QPushButton *selectPaperButton() const { return m_selectPaperButton; }
    QImage sheetImage() const { return m_sheetImage; }

    // How the template choice and the alerts run (a file chooser and a
    // message box by default). The chooser answers the chosen file, or
    // nothing when cancelled.
    using TemplateChooser = std::function<std::optional<QString>()>;
    void setTemplateChooser(TemplateChooser chooser) { m_templateChooser = std::move(chooser); }
    using AlertRunner = std::function<void(const QString &title, const QString &message)>;
    void setAlertRunner(AlertRunner runner) { m_alertRunner = std::move(runner); }

    // One field of the pane: its key, title, tab and how it reads and writes the working copy.
    struct Field;

private:
    void buildControls();
    void valueChanged(const Field &field);
    void paperNameChanged();
    void countRefused(const QString &key, const QString &text);
    void prv_updateDocument(bool withOrientation = false);
    static void storeDefinition(KTDEDocument *document, const QVariantMap &dict, QSizeF layoutSize,
                                QPointer<KTDEMultiLayoutViewController> view);
    void alert(const QString &title, const QString &message);
    qint64 labelsPerSheet() const;

    KTDEFlippableLabelProperties m_labelProperties;
    QTabWidget *m_settingTabView = nullptr;
    QLabel *m_sheetImageView = nullptr;
    QImage m_sheetImage;
    QLineEdit *m_paperName = nullptr;
    QHash<QString, QAbstractSpinBox *> m_fields;
    QLabel *m_alert = nullptr;
    QLabel *m_countMessage = nullptr;
    QPushButton *m_selectPaperButton = nullptr;
    TemplateChooser m_templateChooser;
    AlertRunner m_alertRunner;
    bool m_updating = false;
};
