// The sender inspector's fonts of the block's parts.
#include "Classes/DesignEditor/Inspector/KTDESenderFontControls.h"

#include "Classes/DesignEditor/Inspector/KTDEFontChoice.h"
#include "Classes/DesignEditor/Inspector/KTDEItemFont.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTColorWell.h"
#include "Classes/Util/KTControllUtil.h"
#include "Classes/Util/KTFontListProvider.h"
#include "Platform/Graphics/Font.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QSlider>

#include <algorithm>

using Self = KTDESenderFontControls;

namespace {

// Builds one row of font controls for each part of a sender block and carries values both ways
// between the controls and the block. show() reads the block into the rows with m_showing set, and
// the handlers turn a user's choice into a small change function handed to m_write, which runs it
// on the block. Nothing is cached: the block is fetched through m_sender or passed in each time. A
// page with a layout must exist before the constructor runs, and show() must run before the
// controls mean anything.
struct PartNames {
    const char *title, *family, *face, *size, *color;
};
// The order must match the Part enum, because the same index picks the names here, the row in
// m_rows and the part inside the block. Titles are read as UTF-8, the object names as Latin-1.
const PartNames kParts[Self::PartCount] = {
    {"郵便番号", "textFontPostal_", "textFontStylePostal_", "postalTextSizeSlider_", "textColorPostal_"},
    {"住所", "textFontAddress_", "textFontStyleAddress_", "addressTextSizeSlider_", "textColorAddress_"},
    {"氏名", "textFontName_", "textFontStyleName_", "nameTextSizeSlider_", "textColorName_"},
    {"連絡先", "textFontContact_", "textFontStyleContact_", "contactTextSizeSlider_", "textColorContact_"},
};

const char kSameFontKey[] = "isAllFontAttribute";

} // namespace

// The lambdas hold this, while the connections last as long as the widgets on the page, so the
// page must send no signals once this object is gone.
Self::KTDESenderFontControls(QWidget *page, Sender sender, Write write)
    : m_sender(std::move(sender)), m_write(std::move(write))
{
    m_sameAll = new QCheckBox(QStringLiteral("すべて郵便番号と同じフォントにする"), page);
    m_sameAll->setObjectName(QStringLiteral("textFontSameAll_"));
    page->layout()->addWidget(m_sameAll);
    // clicked comes from the user's click and not from setting the state in code, so show() can
    // set the box without writing to the block.
    QObject::connect(m_sameAll, &QCheckBox::clicked, m_sameAll, [this] { sameFontClicked(); });
    auto *grid = new QWidget(page);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto provider = std::make_shared<KTSortedFontListProvider>();
    for (int p = 0; p < PartCount; ++p) {
        const PartNames &n = kParts[p];
        Row &r = m_rows[p];
        // Each part takes three grid rows: title, family with face, size with colour. Address (p =
        // 1) starts at row 3 and uses rows 3 to 5.
        const int line = p * 3;
        layout->addWidget(new QLabel(QString::fromUtf8(n.title), grid), line, 0, 1, 2);
        r.family = new FontPopUpButton(grid);
        r.family->setObjectName(QString::fromLatin1(n.family));
        r.family->setFontListProvider(provider);
        r.face = new FontStylePopUpButton(grid);
        r.face->setObjectName(QString::fromLatin1(n.face));
        r.size = new QSlider(Qt::Horizontal, grid);
        r.size->setObjectName(QString::fromLatin1(n.size));
        r.color = new KTColorWell(grid);
        r.color->setObjectName(QString::fromLatin1(n.color));
        layout->addWidget(r.family, line + 1, 0);
        layout->addWidget(r.face, line + 1, 1);
        layout->addWidget(r.size, line + 2, 0);
        layout->addWidget(r.color, line + 2, 1);
        const Part part = Part(p);
        QObject::connect(r.family, &QComboBox::activated, grid, [this, part] { familyChosen(part); });
        QObject::connect(r.face, &QComboBox::activated, grid, [this, part] { faceChosen(part); });
        // The size is written when the knob is let go or moved by keys.
        QObject::connect(r.size, &QSlider::sliderReleased, grid, [this, part] { sizeChanged(part); });
        // Qt emits actionTriggered before the slider's value is updated, so the write is queued
        // and reads the new value afterwards. SliderMove is left out because dragging repeats it;
        // the release handles that case.
        QObject::connect(r.size, &QSlider::actionTriggered, grid, [this, part, grid](int action) {
            if (action != QAbstractSlider::SliderMove)
                QMetaObject::invokeMethod(grid, [this, part] { sizeChanged(part); }, Qt::QueuedConnection);
        });
        // Without the m_showing test, merely displaying a block could write its own colour back as
        // a change.
        QObject::connect(r.color, &KTColorWell::colorChanged, grid, [this, part] {
            if (!m_showing)
                colorChanged(part);
        });
    }
    page->layout()->addWidget(grid);
    m_settingObserver = vp::ScopedObserver(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                           [this](const vp::Notification &) { updateFontList(); });
}

void Self::updateFontList()
{
    // A pop-up with no selection gets none again after the rebuild, so it does not seem to name a
    // family the block doesn't use.
    for (Row &r : m_rows) {
        const bool hadNone = r.family->currentIndex() < 0;
        r.family->updateFontList();
        if (hadNone)
            r.family->setCurrentIndex(-1);
    }
}

void Self::enableFamilyAndFace(bool isSameFont)
{
    // Starts at Address, so the postcode's row stays usable as the source of the common font.
    // Sizes and colours are still set per part and are left alone.
    for (int p = Address; p < PartCount; ++p) {
        m_rows[p].family->setEnabled(!isSameFont);
        m_rows[p].face->setEnabled(!isSameFont);
    }
}

void Self::show(const KTDESender &s)
{
    m_showing = true;
    int smallest = 80, largest = 120;
    KTDEItemFont::fontSizeRange(&s, &smallest, &largest);
    const bool same = s.setting(QString::fromLatin1(kSameFontKey)).toBool();
    KTControllUtil::setOnOffStateIsOn(m_sameAll, same);
    for (int p = 0; p < PartCount; ++p) {
        Row &r = m_rows[p];
        const QString name = s.partFontName(p);
        r.family->setSelectedFamilyNameFromFontName(name);
        r.face->updatePopUpMenuFromFontName(name);
        {
            const QSignalBlocker blocker(r.size);
            // The range goes in before the value, since a slider forces its value into the range
            // it has at that moment.
            r.size->setRange(smallest, largest);
            // A stored size outside the range is only shown at the nearest end: with 80 to 120, a
            // stored 150 shows as 120 and the block keeps 150.
            r.size->setValue(int(std::clamp<qint64>(s.partDetailSize(p), smallest, largest)));
        }
        r.color->setColor(s.partFontColor(p).toQColor());
    }
    updateFontList();
    enableFamilyAndFace(same);
    m_showing = false;
}

void Self::familyChosen(Part part)
{
    const QString family = KTDEFontChoice::familyOfSelectedTitle(m_rows[part].family);
    // A title that names no installed family changes nothing.
    if (family.isEmpty() || !vp::Font::withName(family, 12))
        return;
    // The face pop-up takes part too, because what the block stores is the name of one font, not a
    // family.
    const QString name = KTDEFontChoice::fontNameForChosenFamily(m_rows[part].family, m_rows[part].face);
    m_write(QStringLiteral("Set Font"), [part, name](KTDESender &s) { s.setPartFontName(part, name); });
}

void Self::faceChosen(Part part)
{
    const QString name = m_rows[part].face->selectedFontName();
    if (name.isEmpty())
        return;
    // With one font for all, the postcode's face goes to every part (the
    // block passes it on).
    m_write(QStringLiteral("Set Font"), [part, name](KTDESender &s) { s.setPartFontName(part, name); });
}

void Self::sizeChanged(Part part)
{
    KTDESender *s = m_sender();
    const qint64 percent = m_rows[part].size->value();
    // Skips the write when nothing moved, for example when the knob is let go at 100 and the block
    // already has 100, or a key is pressed at the end of the range.
    if (!s || s->partDetailSize(part) == percent)
        return;
    m_write(QString(), [part, percent](KTDESender &block) { block.setPartDetailSize(part, percent); });
}

void Self::colorChanged(Part part)
{
    const vp::Color color = vp::Color::fromQColor(m_rows[part].color->color());
    m_write(QStringLiteral("Set Font Color"), [part, color](KTDESender &s) { s.setPartFontColor(part, color); });
}

void Self::sameFontClicked()
{
    const bool on = m_sameAll->isChecked();
    const QString postCodeFont = KTDEFontChoice::fontNameForChosenFace(m_rows[PostCode].family, m_rows[PostCode].face);
    // The flag and the copied fonts travel in one change, so they are undone together. If the
    // postcode's font is empty or can't be found, the flag is still stored and the other parts
    // keep their fonts. Switching the box off copies nothing either.
    m_write(QStringLiteral("Set Property"), [on, postCodeFont](KTDESender &s) {
        s.setSetting(QString::fromLatin1(kSameFontKey), on);
        if (on && !postCodeFont.isEmpty() && vp::Font::withName(postCodeFont, 12))
            for (int p = Address; p < PartCount; ++p)
                s.setPartFontName(p, postCodeFont);
    });
    enableFamilyAndFace(on);
}
