/*
 * Lays out a toolbar's items for a size and a display mode, taking widths, frames and images from
 * a property list. A mode change passes through adjustItems(), which reads the list, finds each
 * action's entry by its object name and hands segmented controls and menu buttons to their
 * helpers; applyModes() then sets the toolbar's own icon size and button style from the stored
 * modes. Pull-down items size themselves from their face icon instead. Setting a list name runs
 * the same path, and the first adjustment without a name sets the default one. Widgets must exist
 * before an adjustment, since sizes are applied to them directly.
 */
#include "Classes/DesignEditor/Window/KTDEToolbar.h"

#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Graphics/Geometry.h"

#include <QFileInfo>
#include <QMenu>
#include <QActionEvent>
#include <QToolButton>

#include <cmath>

namespace {

const QString kDefaultParameterList = QStringLiteral("KTDEToolbarParameters.plist");

// The image's size in points: its first representation.
QSize imageSize(const QIcon &icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? QSize() : sizes.first();
}

QIcon resized(const QIcon &icon, const QSize &size)
{
    // QIcon::pixmap() may return less than the size asked for but does not enlarge, so the extra
    // scaling brings the result to exactly this size, stretching it if the proportions differ.
    QIcon out;
    out.addPixmap(icon.pixmap(size).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return out;
}

// The first child widget of an item's view, or the view itself when it has none.
QWidget *contentOf(QWidget *view)
{
    const QList<QWidget *> children = view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? view : children.first();
}

void adjustSegmentedControl(KTDESegmentedControl *control, const QVariantMap &e, const QString &frameKey, bool small,
                            int displayMode)
{
    // The frame sits three levels down: the size's key, then "leopard", then "noLabel" or "label".
    // Only the icon-only mode takes "noLabel"; the default and label-only modes share "label".
    const QVariantMap params = e.value(QStringLiteral("segmentedControlParameters")).toMap();
    const QString frame = params.value(frameKey)
                              .toMap()
                              .value(QStringLiteral("leopard"))
                              .toMap()
                              .value(displayMode == KTDEToolbar::DisplayModeIconOnly ? QStringLiteral("noLabel")
                                                                                     : QStringLiteral("label"))
                              .toString();
    // The frame goes first because the segment images below are scaled to the control's height.
    if (!frame.isEmpty())
        control->setGeometry(vp::rectFromString(frame).toRect());
    const QVariantList segments = params.value(QStringLiteral("segmentParameters")).toList();
    const QString widthKey = small ? QStringLiteral("smallWidth") : QStringLiteral("regularWidth");
    // Segments and list entries are paired by position, and the shorter of the two sets the end.
    for (int i = 0; i < std::min<qsizetype>(segments.size(), control->segmentCount()); ++i) {
        const QVariantMap s = segments.at(i).toMap();
        // An entry without a width for this size is skipped whole, images included, because the
        // image size is derived from the width.
        if (!s.contains(widthKey))
            continue;
        const double width = s.value(widthKey).toDouble();
        control->setWidth(width, i);
        const QSize size(int(std::lround(width)), control->height());
        const QIcon image = KTDEAssetImage(s.value(QStringLiteral("imageName")).toString());
        if (!image.isNull())
            control->setImage(resized(image, size), i);
        const QIcon alt = KTDEAssetImage(s.value(QStringLiteral("altImageName")).toString());
        if (!alt.isNull())
            control->setAltImage(resized(alt, size), i);
    }
}

void adjustPopUpButton(QToolButton *button, QWidget *view, const QVariantMap &e, bool small)
{
    const QString frameKey = small ? QStringLiteral("smallFrame") : QStringLiteral("regularFrame");
    const QString sizeKey = small ? QStringLiteral("smallSize") : QStringLiteral("regularSize");
    const double ratio = small ? 0.75 : 1;
    const QVariantMap popUp = e.value(QStringLiteral("popUpParameters")).toMap();
    const QVariantList entries = e.value(QStringLiteral("menuItemParameters")).toList();
    // Both frames must be listed for either to be used; with just one, the geometry is worked out
    // from the first entry's image.
    if (popUp.contains(QStringLiteral("regularFrame")) && popUp.contains(QStringLiteral("smallFrame"))) {
        button->setGeometry(vp::rectFromString(popUp.value(frameKey).toString()).toRect());
    } else if (!entries.isEmpty() && button->parentWidget()) {
        const QIcon first = KTDEAssetImage(entries.first().toMap().value(QStringLiteral("imageName")).toString());
        if (!first.isNull()) {
            const QSize is = imageSize(first);
            const double W = is.width() * ratio, H = is.height() * ratio;
            const QSize min = view->minimumSize();
            // Centres the button in the view with 13 points beyond the image's width, then shifts
            // and widens it slightly. For a 32 by 32 image in small mode, W and H are 24; in a
            // view of minimum size 44 by 36 that gives x = floor(22 - 18.5 - 4) + 1 = 0, y = 5,
            // width 39 and height 26.
            button->setGeometry(int(std::floor(min.width() / 2.0 - (W + 13) / 2 - 4)) + 1,
                                int(std::floor(min.height() / 2.0 - H / 2 - 1)), int(std::floor(W + 13)) + 2,
                                int(std::floor(H)) + 2);
        }
    }
    QMenu *menu = button->menu();
    if (!menu || entries.isEmpty())
        return;
    const QList<QAction *> items = menu->actions();
    // Entries match menu actions by position, so one without an image still keeps its place in the
    // list and merely leaves its action's icon alone.
    for (int i = 0; i < std::min(entries.size(), items.size()); ++i) {
        const QVariantMap d = entries.at(i).toMap();
        const QIcon image = KTDEAssetImage(d.value(QStringLiteral("imageName")).toString());
        if (image.isNull())
            continue;
        // Without a listed size the first representation is scaled: 32 by 32 becomes 24 by 24 in
        // small mode.
        const QSize size = d.contains(sizeKey) ? vp::sizeFromString(d.value(sizeKey).toString()).toSize()
                                               : imageSize(image) * ratio;
        items.at(i)->setIcon(resized(image, size));
        if (i == 0)
            button->setIcon(items.at(i)->icon()); // entry 0 is the face
    }
    // Puts the icon of the first checked entry on entry 0 and on the button. It runs after the
    // loop above so that the icon copied already has the new size, and starts at 1 because entry 0
    // is the face itself. With nothing checked the face stays as it is.
    if (popUp.value(QStringLiteral("needsChangeTopImage")).toBool()) {
        for (int i = 1; i < items.size(); ++i)
            if (items.at(i)->isChecked() && !items.at(i)->icon().isNull()) {
                items.first()->setIcon(items.at(i)->icon());
                button->setIcon(items.at(i)->icon());
                break;
            }
    }
}

} // namespace

QIcon KTDEAssetImage(const QString &name)
{
    if (name.isEmpty())
        return QIcon();
    const vp::Bundle &b = vp::Bundle::mainBundle();
    const QString one = b.pathForResource(name, QStringLiteral("png"), QStringLiteral("images"));
    if (one.isEmpty()) {
        // Drawn images: 32 points, with a double-size representation.
        const QString drawn = b.pathForResource(name, QStringLiteral("svg"), QStringLiteral("images"));
        QIcon icon;
        // Each side is a bounding square, as the proportions are kept: a 100 by 50 drawing gives
        // 32 by 16 and 64 by 32. A missing or unreadable drawing adds nothing, and the icon stays
        // null.
        for (int side : {32, 64}) {
            QImage image(drawn);
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        return icon;
    }
    QIcon icon;
    const QImage base(one);
    // The base image is added before the double-size one because imageSize() takes the first
    // representation as the size in points.
    icon.addPixmap(QPixmap::fromImage(base));
    const QString two = b.pathForResource(name + QStringLiteral("@2x"), QStringLiteral("png"), QStringLiteral("images"));
    if (!two.isEmpty())
        icon.addPixmap(QPixmap::fromImage(QImage(two)));
    return icon;
}

KTDEToolbar::KTDEToolbar(const QString &identifier, QWidget *parent) : QToolBar(parent)
{
    // The object name serves as the identifier, and configurationKey() is built from it, so
    // another name means another saved configuration.
    setObjectName(identifier);
}

void KTDEToolbar::actionEvent(QActionEvent *event)
{
    // The base class goes first: it creates the widget that widgetForAction() looks up below.
    QToolBar::actionEvent(event);
    // A pull-down opens its menu on a click anywhere on it, however often
    // the customisation adds it anew (a new button each time).
    if (event->type() == QEvent::ActionAdded && event->action()->menu())
        if (auto *button = qobject_cast<QToolButton *>(widgetForAction(event->action())))
            button->setPopupMode(QToolButton::InstantPopup);
}

QSize KTDEToolbar::minimumSizeOfItem(QToolBar *toolbar, QAction *item)
{
    QWidget *view = toolbar->widgetForAction(item);
    return view ? view->minimumSize() : QSize();
}

void KTDEToolbar::setParameterListFileName(const QString &fileName)
{
    // Must be stored before setSizeMode() runs: that leads back to parameterList(), which calls
    // this method again for as long as the name is empty.
    m_parameterListFileName = fileName;
    // Hide and show again (or the reverse), so that the toolbar is laid out
    // anew. Whether it shows is its own state, not its window's: a toolbar of a
    // window not yet on screen must stay shown.
    const bool visible = !isHidden();
    setVisible(!visible);
    setSizeMode(m_sizeMode);
    setVisible(visible);
}

QVariantMap KTDEToolbar::parameterList()
{
    // The default is set on first use, which lays the toolbar out once with the stored modes
    // before the caller's own adjustment goes on with the new ones.
    if (m_parameterListFileName.isEmpty())
        setParameterListFileName(kDefaultParameterList);
    const QString path = vp::Bundle::mainBundle().pathForResource(m_parameterListFileName);
    if (path.isEmpty())
        return {};
    const vp::Result<QVariant> root = vp::PropertyList::readFile(path);
    // A file that can't be read, or whose root is not a dictionary, counts as an empty list.
    return root.ok() ? root.value().toMap() : QVariantMap();
}

void KTDEToolbar::setSizeMode(int mode)
{
    // The mode is not checked against the enum; any value but SizeModeSmall is laid out as
    // regular. applyModes() reads the members, so it has to follow the assignment.
    adjustItems(mode, m_displayMode);
    m_sizeMode = mode;
    applyModes();
}

void KTDEToolbar::setDisplayMode(int mode)
{
    adjustItems(m_sizeMode, mode);
    m_displayMode = mode;
    applyModes();
}

void KTDEToolbar::applyModes()
{
    // 24 is 32 times the 0.75 that adjustItems() uses for small items.
    const int icon = m_sizeMode == SizeModeSmall ? 24 : 32;
    setIconSize(QSize(icon, icon));
    // Pull-down buttons follow the style too, through the signal connected in createWidget(). The
    // default mode shows the text under the icon, as DisplayModeIconAndLabel does.
    switch (m_displayMode) {
    case DisplayModeIconOnly: setToolButtonStyle(Qt::ToolButtonIconOnly); break;
    case DisplayModeLabelOnly: setToolButtonStyle(Qt::ToolButtonTextOnly); break;
    default: setToolButtonStyle(Qt::ToolButtonTextUnderIcon); break;
    }
}

void KTDEToolbar::adjustItems(int sizeMode, int displayMode)
{
    const QVariantMap list = parameterList();
    if (list.isEmpty())
        return;
    const bool small = sizeMode == SizeModeSmall;
    const double ratio = small ? 0.75 : 1;
    for (QAction *a : actions()) {
        // Pull-down items need no entry in the list, so they are handled before the look-up by
        // name.
        if (auto *popUp = qobject_cast<KTToolbarPopupItem *>(a)) {
            popUp->setSizeMode(sizeMode);
            continue;
        }
        if (!list.contains(a->objectName()))
            continue;
        const QVariantMap e = list.value(a->objectName()).toMap();
        QWidget *view = widgetForAction(a);
        if (!view)
            continue;
        const QString size =
            e.value(QStringLiteral("toolbarItemParameters")).toMap().value(QStringLiteral("defaultToolbarSize")).toString();
        if (!size.isEmpty()) {
            const QSizeF s = vp::sizeFromString(size);
            // Rounding up keeps a scaled width from losing a fraction: 45 times 0.75 is 33.75 and
            // becomes 34.
            const QSize scaled(int(std::ceil(s.width() * ratio)), int(s.height())); // the height is not scaled
            // Equal minimum and maximum fix the view's size. This comes before the content is
            // adjusted, because adjustPopUpButton() centres within the minimum size.
            view->setMinimumSize(scaled);
            view->setMaximumSize(scaled);
        }
        QWidget *content = contentOf(view);
        if (auto *segmented = qobject_cast<KTDESegmentedControl *>(content))
            adjustSegmentedControl(segmented, e, small ? QStringLiteral("smallFrame") : QStringLiteral("regularFrame"),
                                   small, displayMode);
        else if (auto *button = qobject_cast<QToolButton *>(content); button && button->menu())
            adjustPopUpButton(button, view, e, small);
    }
}

// ---------------------------------------------------------------- items

KTToolbarPopupItem::KTToolbarPopupItem(QObject *parent) : QWidgetAction(parent) {}

// Called by the toolbar when the action is added to it; popUpButton() and setSizeMode() then work
// on the newest button.
QWidget *KTToolbarPopupItem::createWidget(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu());
    button->setText(text());
    button->setToolTip(toolTip());
    if (QMenu *m = menu(); m && !m->actions().isEmpty())
        button->setIcon(m->actions().first()->icon());
    if (auto *bar = qobject_cast<QToolBar *>(parent)) {
        // The signal reports later changes only, so the current style is copied first.
        button->setToolButtonStyle(bar->toolButtonStyle());
        connect(bar, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
    }
    m_button = button;
    return button;
}

QToolButton *KTToolbarPopupItem::popUpButton() const { return m_button; }

void KTToolbarPopupItem::setSizeMode(int mode)
{
    // Kept even while there is no button. createWidget() does not set an icon size, so a recreated
    // button needs this call again.
    m_sizeMode = mode;
    QToolButton *button = m_button;
    if (!button)
        return;
    const QIcon face = menu() && !menu()->actions().isEmpty() ? menu()->actions().first()->icon() : button->icon();
    const QList<QSize> reps = face.availableSizes();
    const bool small = mode == KTDEToolbar::SizeModeSmall;
    QSize chosen;
    if (reps.size() < 2) {
        chosen = small ? QSize(24, 24) : QSize(32, 32);
    } else {
        // Only the first two representations count, in either order: with 32 by 32 and 64 by 64,
        // small mode takes 32 and the others 64. The second is the larger one only if it is both
        // wider and higher.
        const QSize a = reps.at(0), b = reps.at(1);
        const bool secondLarger = b.width() > a.width() && b.height() > a.height();
        chosen = secondLarger ? (small ? a : b) : (small ? b : a);
    }
    button->setIconSize(chosen);
}

void KTToolbarPopupItem::validate()
{
    // The target is held as a QObject, hence the cast to the validation interface. A target that
    // is unset, destroyed or without that interface leaves the enabled state unchanged.
    if (auto *v = dynamic_cast<KTToolbarItemValidation *>(m_target.data()))
        setEnabled(v->validateToolbarItem(this));
}
