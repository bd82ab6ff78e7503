// The label sheet editor.
#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"

#include "Classes/DesignEditor/Document/KTDELabelLayoutXML.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberField.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Props = KTDEFlippableLabelProperties;

// Edits the label sheet definition of a document through a working copy, m_labelProperties. A
// table of fields ties each spin box to a getter and a setter on that copy, so one handler serves
// them all. An edit changes the copy, merges it into the stored dictionary and stores that as one
// undoable step, after which updateView reloads the copy and refills the controls. Reading a
// definition from a file ends in the same storing step. While updateView fills the controls,
// m_updating keeps their handlers from storing again.
struct KTDEMultiLayoutViewController::Field {
    // Names the spin box and is its key in m_fields. The code that treats skip and copy counts
    // specially compares against this text, so the spellings must agree.
    const char *key;
    const char *title;
    int tab;    // 0 sheet and labels, 1 skip and copies
    bool count; // a number of labels, else a length in millimetres
    // Counts pass through double as well, so one pair of function types serves lengths and counts;
    // the setters turn them back into whole numbers.
    double (*get)(const Props &);
    void (*set)(Props &, double);
};

namespace {

using Field = KTDEMultiLayoutViewController::Field;

// In the order the pane shows them; all values through the working copy.
const Field kFields[] = {
    {"labelHeight", "ラベルの高さ (mm)", 0, false, [](const Props &p) { return p.labelHeight(); },
     [](Props &p, double v) { p.setLabelHeight(v); }},
    {"labelWidth", "ラベルの幅 (mm)", 0, false, [](const Props &p) { return p.labelWidth(); },
     [](Props &p, double v) { p.setLabelWidth(v); }},
    {"labelVertilcalSpacing", "縦の間隔 (mm)", 0, false, [](const Props &p) { return p.labelVertilcalSpacing(); },
     [](Props &p, double v) { p.setLabelVertilcalSpacing(v); }},
    {"labelHorizontalSpacing", "横の間隔 (mm)", 0, false, [](const Props &p) { return p.labelHorizontalSpacing(); },
     [](Props &p, double v) { p.setLabelHorizontalSpacing(v); }},
    {"numberOfVerticalLabels", "縦の枚数", 0, true, [](const Props &p) { return double(p.numberOfVerticalLabels()); },
     [](Props &p, double v) { p.setNumberOfVerticalLabels(qint64(v)); }},
    {"numberOfHorizontalLabels", "横の枚数", 0, true,
     [](const Props &p) { return double(p.numberOfHorizontalLabels()); },
     [](Props &p, double v) { p.setNumberOfHorizontalLabels(qint64(v)); }},
    {"paperHeight", "用紙の高さ (mm)", 0, false, [](const Props &p) { return p.paperHeight(); },
     [](Props &p, double v) { p.setPaperHeight(v); }},
    {"paperWidth", "用紙の幅 (mm)", 0, false, [](const Props &p) { return p.paperWidth(); },
     [](Props &p, double v) { p.setPaperWidth(v); }},
    {"paperTopMargin", "上の余白 (mm)", 0, false, [](const Props &p) { return p.paperTopMargin(); },
     [](Props &p, double v) { p.setPaperTopMargin(v); }},
    {"paperLeftMargin", "左の余白 (mm)", 0, false, [](const Props &p) { return p.paperLeftMargin(); },
     [](Props &p, double v) { p.setPaperLeftMargin(v); }},
    {"numberOfSkipLabels", "飛ばすラベルの数", 1, true,
     [](const Props &p) { return double(p.delegatedProperty().numberOfSkipLabels()); },
     [](Props &p, double v) { p.delegatedProperty().setNumberOfSkipLabels(qint64(v)); }},
    {"numberOfLabelCopies", "宛先ごとの枚数", 1, true,
     [](const Props &p) { return double(p.delegatedProperty().numberOfLabelCopies()); },
     [](Props &p, double v) { p.delegatedProperty().setNumberOfLabelCopies(qint64(v)); }},
};

constexpr int kPreviewWidth = 180;
constexpr int kPreviewHeight = 150;

QString formatted(const QString &key, const QString &value)
{
    // Puts the value in place of every "%@" in the localized text.
    return vp::localizedString(key).replace(QLatin1String("%@"), value);
}

qint64 countOf(const QVariantMap &d, const char *key, qint64 missing)
{
    // The fallback is used only when the key is absent; a value that cannot be read as a number
    // gives 0.
    return d.contains(QLatin1String(key)) ? d.value(QLatin1String(key)).toLongLong() : missing;
}

} // namespace

KTDEMultiLayoutViewController::KTDEMultiLayoutViewController(KTDEDocument *document, KTDESettingViewHost *host,
                                                             QWidget *parent)
    : KTDEAbstractSettingViewController(document, host, parent)
{
    setObjectName(QStringLiteral("KTDEMultiLayoutView"));
    // The controls must exist first, because updateView writes into them.
    buildControls();
    updateView();
}

void KTDEMultiLayoutViewController::buildControls()
{
    // Builds the preview, the paper button, the two tabs and the message lines from top to bottom.
    // Nothing is read from the document here; updateView supplies the values.
    auto *layout = new QVBoxLayout(this);
    m_sheetImageView = new QLabel(this);
    m_sheetImageView->setObjectName(QStringLiteral("sheetImageView"));
    m_sheetImageView->setFixedSize(kPreviewWidth, kPreviewHeight);
    layout->addWidget(m_sheetImageView, 0, Qt::AlignHCenter);

    m_selectPaperButton = new QPushButton(QStringLiteral("ラベル用紙を選ぶ…"), this);
    m_selectPaperButton->setObjectName(QStringLiteral("selectPaperButton"));
    connect(m_selectPaperButton, &QPushButton::clicked, this, [this] { selectPaper(); });
    layout->addWidget(m_selectPaperButton);

    m_settingTabView = new QTabWidget(this);
    m_settingTabView->setObjectName(QStringLiteral("settingTabView"));
    QFormLayout *forms[2];
    const char *tabTitles[2] = {"用紙とラベル", "印刷枚数"};
    for (int i = 0; i < 2; ++i) {
        auto *page = new QWidget(m_settingTabView);
        forms[i] = new QFormLayout(page);
        m_settingTabView->addTab(page, QString::fromUtf8(tabTitles[i]));
    }
    layout->addWidget(m_settingTabView);

    m_paperName = new QLineEdit(this);
    m_paperName->setObjectName(QStringLiteral("paperNameField"));
    m_paperName->setMaxLength(254);
    connect(m_paperName, &QLineEdit::editingFinished, this, [this] { paperNameChanged(); });
    forms[0]->addRow(QStringLiteral("用紙名"), m_paperName);

    // Each handler keeps a reference to its table entry, which holds because kFields is static and
    // outlives the pane.
    for (const Field &f : kFields) {
        const QString key = QString::fromLatin1(f.key);
        QAbstractSpinBox *box;
        if (f.count) {
            auto *s = new KTDEInspectorCountField(this);
            // Zero skipped labels is a valid choice, while the other counts start at 1. The skip
            // limit set here is provisional: updateView lowers it to fit the current sheet.
            s->setRange(key == QLatin1String("numberOfSkipLabels") ? 0 : 1, kMaxLabelsPerSide);
            s->onRefused = [this, key](const QString &text) { countRefused(key, text); };
            // Connected after the range is set, so a value moved by setRange does not reach
            // valueChanged, which looks the box up in m_fields before it has been entered there.
            connect(s, &QSpinBox::valueChanged, this, [this, &f] { valueChanged(f); });
            box = s;
        } else {
            auto *s = new KTDEInspectorLengthField(this);
            s->setRange(0, 420);
            s->setDecimals(2);
            s->onRefused = [](const QString &) { QApplication::beep(); };
            connect(s, &QDoubleSpinBox::valueChanged, this, [this, &f] { valueChanged(f); });
            box = s;
        }
        box->setObjectName(key);
        // updateView and valueChanged find the box again by this key.
        m_fields.insert(key, box);
        forms[f.tab]->addRow(QString::fromUtf8(f.title), box);
    }
    m_countMessage = new QLabel(this);
    m_countMessage->setObjectName(QStringLiteral("countMessageField"));
    m_countMessage->setWordWrap(true);
    m_countMessage->setStyleSheet(QStringLiteral("color: red"));
    m_countMessage->hide();
    layout->addWidget(m_countMessage);
    m_alert = new QLabel(vp::localizedString(QStringLiteral("KTDELabelsDoNotFitPaper")), this);
    m_alert->setObjectName(QStringLiteral("alertMessageField"));
    m_alert->setWordWrap(true);
    m_alert->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(m_alert);
    layout->addStretch(1);
}

void KTDEMultiLayoutViewController::initView()
{
    m_settingTabView->setCurrentIndex(0);
}

void KTDEMultiLayoutViewController::updateView()
{
    // Without a document or a stored definition the controls keep what they show.
    if (!document() || !document()->labelSheet().labelLayoutInfoDict())
        return;
    m_updating = true;
    // A fresh copy each time: keys the stored definition lacks take their defaults.
    m_labelProperties.delegatedProperty() = KTDELabelProperties();
    m_labelProperties.setIsVertical(true);
    m_labelProperties.loadFromDictionaryPresentation(*document()->labelSheet().labelLayoutInfoDict());
    KTDELabelProperties &stored = m_labelProperties.delegatedProperty();
    stored.updateIsValidLabelSize();

    // Tests the counts as stored, since the boxes will show them cut to the limit and the user
    // would otherwise not learn of the difference.
    const bool tooMany =
        stored.numberOfHorizontalLabels() > kMaxLabelsPerSide || stored.numberOfVerticalLabels() > kMaxLabelsPerSide;
    const qint64 perSheet = labelsPerSheet();
    QStringList messages;
    if (tooMany)
        messages << vp::localizedString(QStringLiteral("KTDELabelCountTooLarge"))
                        .replace(QLatin1String("%@"), QString::number(kMaxLabelsPerSide));

    for (const Field &f : kFields) {
        QAbstractSpinBox *box = m_fields.value(QString::fromLatin1(f.key));
        // Keeps setMaximum and setValue from emitting valueChanged, which would treat the refill
        // as an edit.
        const QSignalBlocker blocker(box);
        double v = f.get(m_labelProperties);
        if (auto *count = qobject_cast<QSpinBox *>(box)) {
            if (box->objectName() == QLatin1String("numberOfSkipLabels")) {
                // At least one label of a sheet must remain: 2 across and 5 down give 10 labels
                // and a largest skip of 9. A sheet with no labels allows only 0.
                count->setMaximum(int(std::max<qint64>(0, perSheet - 1)));
                // A stored count at or above the labels of a sheet would skip
                // whole sheets: show the largest that can be taken, and say so.
                if (v >= double(perSheet) && v > 0)
                    messages << vp::localizedString(QStringLiteral("KTDELabelSkipCountTooLarge"))
                                    .replace(QLatin1String("%@"), QString::number(perSheet));
            } else if (box->objectName() == QLatin1String("numberOfLabelCopies")) {
                // A stored 0 shows as 1 copy. Only the display changes; the working copy keeps the
                // stored number.
                v = std::max(1.0, v);
            }
            // Clamped while still a double, so a huge count from a file is within the box's range
            // before it becomes an int. With 10 labels on the sheet, a stored skip of 12 shows as
            // 9.
            count->setValue(int(std::clamp<double>(v, count->minimum(), count->maximum())));
        } else if (auto *length = qobject_cast<QDoubleSpinBox *>(box)) {
            // The box itself limits the length to its range of 0 to 420 and rounds it to two
            // decimals; the working copy keeps the exact value.
            length->setValue(v);
        }
    }
    m_paperName->setText(stored.paperName());
    updateLabelSheetImage();
    m_countMessage->setText(messages.join(QLatin1Char('\n')));
    m_countMessage->setVisible(!messages.isEmpty());
    m_alert->setVisible(!stored.verifyLabelSize());
    m_updating = false;
}

// Returns the text in the field, which may be ahead of the stored name until editing is finished.
QString KTDEMultiLayoutViewController::selectedPaperType() const { return m_paperName->text(); }

void KTDEMultiLayoutViewController::valueChanged(const Field &f)
{
    // The document can be gone or have lost its definition by the time a box changes, and then
    // there is nothing to store into.
    if (m_updating || !document() || !document()->labelSheet().labelLayoutInfoDict())
        return;
    QAbstractSpinBox *box = m_fields.value(QString::fromLatin1(f.key));
    // Still the old value, as the setter has not run yet. It can differ from what the box showed
    // if that was clamped.
    const double current = f.get(m_labelProperties);
    double typed;
    if (auto *count = qobject_cast<QSpinBox *>(box)) {
        typed = count->value();
        // A count equal to the stored one would only add an undo step that changes nothing.
        if (typed == current)
            return;
    } else {
        typed = static_cast<QDoubleSpinBox *>(box)->value();
        // With 50 mm stored, 50.05 is dropped and 50.2 is kept.
        if (std::abs(typed - current) < 0.1) {
            // Too small a change to store: the field shows the stored length again.
            const QSignalBlocker blocker(box);
            static_cast<QDoubleSpinBox *>(box)->setValue(current);
            return;
        }
    }
    // Hidden before storing, because the refresh that storing causes may put up a new message that
    // has to stay.
    m_countMessage->hide();
    f.set(m_labelProperties, typed);
    prv_updateDocument();
}

void KTDEMultiLayoutViewController::paperNameChanged()
{
    if (m_updating || !document() || !document()->labelSheet().labelLayoutInfoDict())
        return;
    // Editing also finishes when the field merely loses focus; without this test each such visit
    // would add an undo step.
    if (m_paperName->text() == m_labelProperties.delegatedProperty().paperName())
        return;
    m_labelProperties.delegatedProperty().setPaperName(m_paperName->text());
    prv_updateDocument();
}

void KTDEMultiLayoutViewController::countRefused(const QString &key, const QString &text)
{
    // Called with text a count box did not take. It only picks a message and beeps; the working
    // copy and the document stay unchanged.
    const qint64 perSheet = labelsPerSheet();
    const std::optional<double> v = KTDEInspectorNumber::parse(text, {0, 1e12});
    QString message;
    // The skip limit depends on the sheet: with 10 labels, typing 10 or more gets this message.
    // The other counts have a fixed limit, and text that is no number falls through to the general
    // message.
    if (key == QLatin1String("numberOfSkipLabels") && v && *v >= double(perSheet))
        message = vp::localizedString(QStringLiteral("KTDELabelSkipCountTooLarge"))
                      .replace(QLatin1String("%@"), QString::number(perSheet));
    else if ((key == QLatin1String("numberOfHorizontalLabels") || key == QLatin1String("numberOfVerticalLabels") ||
              key == QLatin1String("numberOfLabelCopies")) && v && *v > kMaxLabelsPerSide)
        message = vp::localizedString(QStringLiteral("KTDELabelCountTooLarge"))
                      .replace(QLatin1String("%@"), QString::number(kMaxLabelsPerSide));
    else
        message = vp::localizedString(QStringLiteral("KTDELabelCountInvalid"));
    m_countMessage->setText(message);
    m_countMessage->show();
    QApplication::beep();
}

qint64 KTDEMultiLayoutViewController::labelsPerSheet() const
{
    // Counts come from files: each is taken up to the sheet's limit.
    const KTDELabelProperties &p = m_labelProperties.delegatedProperty();
    // A negative count is taken as 0, so the product is never negative, and the upper limit keeps
    // it from overflowing.
    return std::clamp<qint64>(p.numberOfHorizontalLabels(), 0, kMaxLabelsPerSide) *
           std::clamp<qint64>(p.numberOfVerticalLabels(), 0, kMaxLabelsPerSide);
}

void KTDEMultiLayoutViewController::prv_updateDocument(bool withOrientation)
{
    // Keys the pane does not edit stay as stored, and an edit of a
    // definition without an orientation adds none (a label-layout file
    // brings its own).
    const QVariantMap stored = document()->labelSheet().labelLayoutInfoDict().value_or(QVariantMap());
    // Starts from the stored dictionary and lays the working copy's keys over it. The callers have
    // already checked that there is a document.
    QVariantMap dict = stored;
    const QVariantMap presented = m_labelProperties.dictionaryPresentation();
    for (auto it = presented.constBegin(); it != presented.constEnd(); ++it)
        if (withOrientation || it.key() != QLatin1String("printOrientation") || stored.contains(it.key()))
            dict.insert(it.key(), it.value());
    // One label, as it lies on the (possibly turned) sheet.
    storeDefinition(document(), dict, QSizeF(m_labelProperties.labelWidth(), m_labelProperties.labelHeight()), this);
}

void KTDEMultiLayoutViewController::storeDefinition(KTDEDocument *d, const QVariantMap &dict, QSizeF layoutSize,
                                                    QPointer<KTDEMultiLayoutViewController> view)
{
    // Both old values are read before anything is set, as they are what undo has to bring back.
    const QSizeF oldSize = d->layoutSize();
    const QVariantMap oldDict = d->labelSheet().labelLayoutInfoDict().value_or(QVariantMap());
    vp::UndoManager *um = d->undoManager();
    // Joins whatever the setters register with the undo step registered below, so one undo reverts
    // the definition and the layout size together.
    um->beginUndoGrouping();
    d->labelSheet().setLabelLayoutInfoDict(dict);
    // An edit that leaves the label's size alone, such as a new margin, does not touch the layout
    // size.
    if (layoutSize != oldSize)
        d->setLayoutSize(layoutSize);
    // The pane may have been destroyed since the step was registered; the document is then changed
    // without any refresh.
    if (view) {
        view->updateView();
        // A direct edit skips this part, so the tab in use stays open while the user types.
        if ((um->isUndoing() || um->isRedoing()) && view->host()) {
            view->host()->changeMultiLayoutSetting();
            // Undo and redo show the tab that holds what changed.
            const bool counts = countOf(dict, "numberOfSkipLabels", 0) != countOf(oldDict, "numberOfSkipLabels", 0) ||
                                countOf(dict, "numberOfLabelCopies", 1) != countOf(oldDict, "numberOfLabelCopies", 1);
            view->m_settingTabView->setCurrentIndex(counts ? 1 : 0);
        }
        if (view->host())
            view->host()->updateEnablePrintSegmentedControl();
    }
    // Undo runs the same step back, also when the pane is gone.
    um->registerUndo(d, [d, oldDict, oldSize, view] { storeDefinition(d, oldDict, oldSize, view); });
    // Closed only after registerUndo, so that the step lies inside the group. While an undo runs,
    // this same call records the values just replaced, which gives the redo.
    um->endUndoGrouping();
}

void KTDEMultiLayoutViewController::updateLabelSheetImage()
{
    // Scales the sheet to the preview, centres it, then derives pixels per millimetre to place the
    // labels. It works from m_labelProperties, so the copy must be loaded first.
    const int W = m_sheetImageView->width(), H = m_sheetImageView->height();
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the area around the sheet has to be cleared.
    image.fill(Qt::transparent);
    const Props &p = m_labelProperties;
    const double aspect = p.aspectRatio();
    double sheetWidth, sheetHeight;
    // The long side gets 0.6 of the preview's width. An upright sheet with aspect 0.7 in a 180 by
    // 150 preview is 108 high and 75.6 wide, with its corner at (52.2, 21).
    if (p.isVertical()) {
        sheetHeight = 0.6 * W;
        sheetWidth = aspect * sheetHeight;
    } else {
        sheetWidth = 0.6 * W;
        // An aspect of 0 gives a flat sheet instead of a division by zero.
        sheetHeight = aspect == 0 ? 0 : sheetWidth / aspect;
    }
    const QPointF corner((W - sheetWidth) / 2, (H - sheetHeight) / 2);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(QColor::fromRgbF(0.635f, 0.765f, 0.933f, 1.0f));
    painter.drawRect(QRectF(corner, QSizeF(sheetWidth, sheetHeight)));
    // Pixels per millimetre: 75.6 pixels for a paper 210 mm wide make 0.36, so a left margin of 10
    // mm becomes 3.6 pixels. A paper side of 0 gives scale 0, and the labels collapse in that
    // direction.
    const double hr = p.paperWidth() == 0 ? 0 : sheetWidth / p.paperWidth();
    const double vr = p.paperHeight() == 0 ? 0 : sheetHeight / p.paperHeight();
    const QPointF first = corner + QPointF(p.paperLeftMargin() * hr, p.paperTopMargin() * vr);
    const QSizeF label(p.labelWidth() * hr, p.labelHeight() * vr);
    // From one label's left edge to the next is its width plus the gap: 70 mm and 5 mm at 0.36
    // give 27 pixels.
    const double stepX = (p.labelWidth() + p.labelHorizontalSpacing()) * hr;
    const double stepY = (p.labelHeight() + p.labelVertilcalSpacing()) * vr;
    // Counts come from files: the preview draws at most the sheet's limit.
    const qint64 rows = std::clamp<qint64>(p.numberOfVerticalLabels(), 0, kMaxLabelsPerSide);
    const qint64 columns = std::clamp<qint64>(p.numberOfHorizontalLabels(), 0, kMaxLabelsPerSide);
    painter.setBrush(Qt::white);
    for (qint64 row = 0; row < rows; ++row)
        for (qint64 column = 0; column < columns; ++column)
            painter.drawRect(QRectF(first + QPointF(double(column) * stepX, double(row) * stepY), label));
    // The painter has to release the image before it is copied and turned into a pixmap.
    painter.end();
    m_sheetImage = image;
    m_sheetImageView->setPixmap(QPixmap::fromImage(image));
}

void KTDEMultiLayoutViewController::selectPaper()
{
    // Repeats until the chooser is cancelled or gives a path that can be handled; only a path to a
    // file that does not exist asks again.
    for (;;) {
        // An installed m_templateChooser replaces the file dialog. The dialog's empty result
        // becomes nullopt, so an empty path, which skips loading but still refreshes, can come
        // only from the chooser.
        const std::optional<QString> path = m_templateChooser ? m_templateChooser() : [this]() -> std::optional<QString> {
            const QString chosen = QFileDialog::getOpenFileName(window(), QStringLiteral("ラベル用紙を選ぶ"), QDir::homePath(),
                                                                QStringLiteral("ラベルレイアウト (*.xml)"));
            return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
        }();
        if (!path)
            return; // cancelled: nothing changes
        if (!path->isEmpty() && !QFileInfo::exists(*path)) {
            alert(formatted(QStringLiteral("DesignFile Not Found1"), QFileInfo(*path).fileName()),
                  vp::localizedString(QStringLiteral("DesignFile Not Found2")));
            continue;
        }
        if (!path->isEmpty())
            loadLabelPropertiesFromFile(*path);
        // Runs after a failed load too, and then shows the document's definition again.
        updateView();
        return;
    }
}

bool KTDEMultiLayoutViewController::loadLabelPropertiesFromFile(const QString &path)
{
    // Another suffix or a document without a definition returns false without an alert; only a
    // file that cannot be read as a label layout reports one.
    if (QFileInfo(path).suffix() != QLatin1String("xml") || !document() || !document()->labelSheet().labelLayoutInfoDict())
        return false;
    KTDELabelXMLLoader loader;
    if (!loader.loadLabelXML(path) || !loader.labelProperties()) {
        alert(vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid.")),
              vp::localizedString(QStringLiteral("May be corrupted or choped, invaild formatted.")));
        return false;
    }
    // The working copy is replaced only once the file has loaded, so a failed load leaves it as it
    // was. Starting from fresh properties keeps values of the previous paper from mixing with the
    // file's.
    m_labelProperties.delegatedProperty() = KTDELabelProperties();
    m_labelProperties.setIsVertical(true);
    m_labelProperties.loadFromDictionaryPresentation(*loader.labelProperties());
    // Passes true so that the file's orientation is stored even if the old definition had none.
    prv_updateDocument(true);
    return true;
}

void KTDEMultiLayoutViewController::alert(const QString &title, const QString &message)
{
    // An installed runner takes the place of the message box and receives the same two texts.
    if (m_alertRunner) {
        m_alertRunner(title, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, title, QMessageBox::Ok, window());
    box.setObjectName(QStringLiteral("KTDEMultiLayoutAlert"));
    box.setInformativeText(message);
    // Blocks until the box is closed, so selectPaper opens its chooser again only after the user
    // has seen the message.
    box.exec();
}
