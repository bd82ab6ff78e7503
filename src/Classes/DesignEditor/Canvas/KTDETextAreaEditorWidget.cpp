// The in-place text editor's widget, and the canvas that makes it.
#include "Classes/DesignEditor/Canvas/KTDETextAreaEditorWidget.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Puts a text editor on the canvas as a real child widget, so that it can have focus, keys, the
// mouse and an input method. EditorWidget holds no text: it passes input to the owner's typing
// object, paints with its drawing object, and converts between widget pixels and text coordinates
// by one scale. KTDETextAreaEditorWidget creates that widget, places it and moves it between
// canvases. The canvas can delete the widget as its child, so the methods check m_widget before
// using it.
class EditorWidget : public QWidget {
public:
    EditorWidget(KTDETextAreaInPlaceEditor *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setAttribute(Qt::WA_InputMethodEnabled, true);
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(false);
        hide();
    }
    // Widget pixels per text unit, written by setFrame(). Painting multiplies by it and mouse
    // positions are divided by it.
    double scale = 1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.scale(scale, scale);
        m_owner->drawing().draw(p);
    }
    bool event(QEvent *e) override
    {
        // The text's own editing keys reach it before the menus' shortcuts
        // (すべてを選択 would select the design's items, 削除 delete the item).
        if (e->type() == QEvent::ShortcutOverride && m_owner->typing().isEditingKey(static_cast<QKeyEvent *>(e))) {
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // Escape ends the editing; the text stays as typed and the item selected.
        if (e->key() == Qt::Key_Escape && !m_owner->typing().hasMarkedText()) {
            // While the input method holds marked text, or without a superview, Escape goes on to
            // the typing object like other keys.
            if (KTDEDesignViewInterface *view = m_owner->superview()) {
                view->endEditing();
                return;
            }
        }
        // The base class ignores a key it does not use, which lets the parent widget have it.
        if (!m_owner->typing().handleKeyPress(e))
            QWidget::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent *e) override { m_owner->typing().handleInputMethodEvent(e); }
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override
    {
        QVariant v = m_owner->typing().inputMethodQuery(q);
        // The typing object answers in text coordinates, but Qt expects widget pixels to place the
        // input method's window. At scale 2 a cursor at (10, 20), 1 x 12, becomes (20, 40), 2 x
        // 24.
        if (q == Qt::ImCursorRectangle) {
            const QRectF r = v.toRectF();
            return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
        }
        return v;
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const QPointF p = e->position() / scale;
        // Shift extends the selection from where it began, just as a drag does.
        m_owner->typing().clickAtPoint(p, e->modifiers() & Qt::ShiftModifier);
    }
    // A drag selects from where it started.
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (e->buttons() & Qt::LeftButton)
            m_owner->typing().clickAtPoint(e->position() / scale, true);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_owner->typing().selectWordAtPoint(e->position() / scale);
    }
    void focusInEvent(QFocusEvent *e) override
    {
        // The drawing's active state follows the keyboard focus.
        m_owner->drawing().setActive(true);
        QWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        m_owner->drawing().setActive(false);
        QWidget::focusOutEvent(e);
    }

private:
    // Not owned; it must outlive this widget, as each handler uses it unchecked.
    KTDETextAreaInPlaceEditor *m_owner;
};

} // namespace

KTDETextAreaEditorWidget::KTDETextAreaEditorWidget(KTDETextAreaInPlaceEditor *editor, QWidget *canvas)
    : m_editor(editor), m_widget(new EditorWidget(editor, canvas))
{
}

// After removeFromView() the widget has no parent to delete it, so this must. If a canvas already
// deleted it, the pointer is null and delete does nothing.
KTDETextAreaEditorWidget::~KTDETextAreaEditorWidget() { delete m_widget.data(); }

void KTDETextAreaEditorWidget::showInView(KTDEDesignViewInterface *view)
{
    // Only a canvas makes these displays: its item host leads to its widget.
    auto *host = dynamic_cast<KTDEDesignViewItemHost *>(view);
    QWidget *parent = host ? &host->canvas() : nullptr;
    if (!parent)
        return;
    // A canvas closed while the editor showed on it took the widget along.
    if (!m_widget)
        m_widget = new EditorWidget(m_editor, parent);
    else if (m_widget->parentWidget() != parent)
        m_widget->setParent(parent);
    // Placed first so that it does not appear at its old position. setParent() hides a widget, so
    // show() is needed after a change of canvas too.
    setFrame(m_editor->frame(), view);
    m_widget->show();
}

void KTDETextAreaEditorWidget::removeFromView()
{
    if (!m_widget)
        return;
    m_widget->hide();
    // Without a parent the widget outlives the canvas and can be shown again on another one.
    m_widget->setParent(nullptr);
}

void KTDETextAreaEditorWidget::setFrame(const QRectF &frame, KTDEDesignViewInterface *view)
{
    if (!m_widget)
        return;
    auto *w = static_cast<EditorWidget *>(m_widget.data());
    // Without a view the frame is used as it is, at scale 1.
    const double s = view ? KTDEItemDrawing::drawingScaleWithView(view) : 1.0;
    w->scale = s;
    const QRectF r = view ? view->widgetRectForSheetRect(frame)
                          : QRectF(frame.x() * s, frame.y() * s, frame.width() * s, frame.height() * s);
    // Rounds outward to whole pixels so that no edge is cut: 10.4 to 20.6 becomes 10 to 21.
    w->setGeometry(r.toAlignedRect());
    w->update();
}

void KTDETextAreaEditorWidget::redisplay()
{
    if (m_widget)
        m_widget->update();
}

void KTDETextAreaEditorWidget::focus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

QWidget *KTDETextAreaEditorWidget::widgetOf(const KTDETextAreaInPlaceEditor *editor)
{
    // Null for no editor, for another kind of display, and after the widget is gone, so callers
    // must check the result.
    auto *display = editor ? dynamic_cast<KTDETextAreaEditorWidget *>(editor->display()) : nullptr;
    return display ? display->widget() : nullptr;
}
