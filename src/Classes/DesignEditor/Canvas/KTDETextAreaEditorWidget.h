// The display of an in-place text editor on a widget canvas: a child widget
// of the canvas over the edited item, at the canvas's zoom, that draws the
// editor and hands it the keys, the input method, clicks and the focus.
#pragma once

#include "Classes/DesignEditor/Items/KTDETextAreaEditorDisplay.h"

#include <QPointer>
#include <QWidget>

class KTDETextAreaInPlaceEditor;

class KTDETextAreaEditorWidget final : public KTDETextAreaEditorDisplay {
public:
    // A hidden child of the canvas until the editor shows.
    KTDETextAreaEditorWidget(KTDETextAreaInPlaceEditor *editor, QWidget *canvas);
    // Deletes the widget unless its canvas already did.
    ~KTDETextAreaEditorWidget() override;

    void showInView(KTDEDesignViewInterface *view) override;
    void removeFromView() override;
    void setFrame(const QRectF &frame, KTDEDesignViewInterface *view) override;
    void redisplay() override;
    void focus() override;

    QWidget *widget() const { return m_widget.data(); }
    // The widget an editor shows in, if its display is one of these.
    static QWidget *widgetOf(const KTDETextAreaInPlaceEditor *editor);

private:
    KTDETextAreaInPlaceEditor *m_editor;
    QPointer<QWidget> m_widget;
};
