// The writing-direction and alignment buttons the text inspectors share.
#include "Classes/DesignEditor/Inspector/KTDETextDirectionButtons.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>

#include <tuple>

namespace KTDETextDirectionButtons {

namespace {

// Creates the direction and alignment buttons and paints the alignment icons in code instead of
// loading images. The table kLooks drives both the creation of the alignment buttons and their
// later relabelling, with the alignment value as the key that finds a button in its group. When
// the writing direction changes, showAlignmentLooks redraws the same buttons, so their values stay
// the same and only icon and texts differ.
constexpr qint64 kLeft = 0, kRight = 1, kCenter = 2, kJustified = 3;

// One alignment with its image name and title for horizontal (row) and vertical (column) writing,
// plus the object name of its button.
struct Look {
    qint64 alignment;
    const char *rowImage, *rowTitle, *columnImage, *columnTitle, *name;
};
// The table order is the order of the buttons on screen, which differs from the numeric order: the
// values run 0, 2, 1, 3. In vertical writing left means top and right means bottom.
const Look kLooks[] = {
    {kLeft, "deIS_TextAlign_RowLeft", "左揃え", "deIS_TextAlign_ColTop", "上揃え", "textAlignmentLeftSquareButton"},
    {kCenter, "deIS_TextAlign_RowCenter", "中央揃え", "deIS_TextAlign_ColCenter", "中央揃え",
     "textAlignmentCenterSquareButton"},
    {kRight, "deIS_TextAlign_RowRight", "右揃え", "deIS_TextAlign_ColBottom", "下揃え", "textAlignmentRightSquareButton"},
    {kJustified, "deIS_TextAlign_RowJustify", "均等割付", "deIS_TextAlign_ColJustify", "均等割付",
     "textAlignmentJustifiedSquareButton"},
};

// Four lines of text as strokes: full lines alternate with short ones, set
// flush to the start, centred or flush to the end; justified ones all run
// full. Vertical writing turns the pattern so that lines run downwards and
// follow each other from the right.
void drawPattern(QPainter &p, qint64 alignment, bool vertical, int size)
{
    const double margin = size * 0.15;
    const double extent = size - 2 * margin;
    // Four lines have three gaps. At size 16 the margin is 2.4, the extent 11.2 and the step about
    // 3.73, so the lines lie at about 2.4, 6.13, 9.87 and 13.6.
    const double step = extent / 3;
    for (int line = 0; line < 4; ++line) {
        const bool full = alignment == kJustified || line % 2 == 0;
        // At size 16 a short line is 6.72 long; it starts at 2.4 when flush left, 4.64 when
        // centred and 6.88 when flush right.
        const double length = full ? extent : extent * 0.6;
        double start = margin;
        if (alignment == kCenter)
            start = margin + (extent - length) / 2;
        else if (alignment == kRight)
            start = margin + extent - length;
        const double across = margin + line * step;
        if (vertical) {
            // Mirrored so that the first line is the rightmost: at size 16 it stands at x = 13.6.
            const double x = size - across;
            p.drawLine(QPointF(x, start), QPointF(x, start + length));
        } else {
            p.drawLine(QPointF(start, across), QPointF(start + length, across));
        }
    }
}

QPixmap pattern(qint64 alignment, bool vertical, int size, const QColor &color, qreal scale)
{
    QPixmap pixmap(QSize(size, size) * scale);
    // Set before the painter opens, so drawing uses logical coordinates: at scale 2 a size of 16
    // has 32 by 32 device pixels but is still drawn as 16 by 16.
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, std::max(1.0, size / 12.0), Qt::SolidLine, Qt::FlatCap));
    drawPattern(p, alignment, vertical, size);
    return pixmap;
}

} // namespace

QIcon alignmentIcon(qint64 alignment, bool vertical, int size)
{
    QIcon icon;
    // Both scales are supplied for the normal and the disabled state, so Qt can pick a sharp
    // pixmap on standard and high-density screens.
    for (qreal scale : {1.0, 2.0}) {
        icon.addPixmap(pattern(alignment, vertical, size, QColor(40, 40, 40), scale), QIcon::Normal);
        icon.addPixmap(pattern(alignment, vertical, size, QColor(160, 160, 160), scale), QIcon::Disabled);
    }
    return icon;
}

std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> addDirectionButtons(QWidget *row)
{
    // The row must already have a layout, because the buttons are added to it without a check.
    auto group = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(row);
    for (const auto &[value, title, name] : {std::tuple{0, "横書き", "textDirectionHorizontalRadioButton"},
                                             {1, "縦書き", "textDirectionVerticalRadioButton"}}) {
        auto *b = new QRadioButton(QString::fromUtf8(title), row);
        b->setObjectName(QString::fromLatin1(name));
        row->layout()->addWidget(b);
        group->add(b, value);
    }
    return group;
}

std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> addAlignmentButtons(QWidget *row)
{
    auto group = std::make_unique<KTDEInspectorMultipleValues::RadioGroup>(row);
    for (const Look &look : kLooks) {
        auto *b = new QToolButton(row);
        b->setObjectName(QString::fromLatin1(look.name));
        // Must be set before showAlignmentLooks below, which draws each icon at the button's icon
        // size.
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        row->layout()->addWidget(b);
        group->add(b, look.alignment);
    }
    // The four stay together, however wide the row.
    if (auto *box = qobject_cast<QBoxLayout *>(row->layout()))
        box->addStretch(1);
    // Runs after the loop because it finds the buttons through the group by alignment value.
    showAlignmentLooks(*group, false);
    return group;
}

void showAlignmentLooks(KTDEInspectorMultipleValues::RadioGroup &group, bool vertical)
{
    for (const Look &look : kLooks)
        if (QAbstractButton *b = group.button(look.alignment)) {
            const QString title = QString::fromUtf8(vertical ? look.columnTitle : look.rowTitle);
            b->setIcon(alignmentIcon(look.alignment, vertical, b->iconSize().height()));
            b->setToolTip(title);
            b->setAccessibleName(title);
            b->setProperty("imageName", QString::fromLatin1(vertical ? look.columnImage : look.rowImage));
        }
    group.setEnabled(true);
}

} // namespace KTDETextDirectionButtons
