// A window controller owns one QMainWindow (deleted with the controller),
// shows its document's display name and edited state in the title, installs
// the shared menu bar and is the window's place in the responder chain.
#pragma once

#include "Platform/UI/Commands.h"

#include <QObject>
#include <QPointer>

class QMainWindow;

namespace vp {

class Document;

class WindowController : public QObject, public CommandTarget {
    Q_OBJECT
public:
    // With a window of the caller's (taken over) or a plain QMainWindow.
    explicit WindowController(QMainWindow *window = nullptr, QObject *parent = nullptr);
    ~WindowController() override;

    QMainWindow *window();
    bool isWindowLoaded() const;
    Document *document() const;
    void setDocument(Document *document);
    void showWindow();
    // Closes and deletes the window; the controller leaves its document.
    void close();

    // The title: the document's display name (a "*" marks unsaved changes
    // through Qt's window-modified flag).
    virtual QString windowTitleForDocumentDisplayName(const QString &displayName) const;
    void synchronizeWindowTitleWithDocumentName();

    // The controller of a window (or of the window a widget is in), or null.
    static WindowController *forWindow(const QWidget *widget);

    CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;
    // The window's own commands.
    CommandHandlers &commands();

protected:
    // Makes the window when none was given (default: a plain QMainWindow).
    virtual QMainWindow *makeWindow();
    // Called once after the window is made and the menu bar installed.
    virtual void windowDidLoad() {}
    // Asked when the user closes the window; false keeps it open.
    virtual bool windowShouldClose() { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachWindow(QMainWindow *window);
    QPointer<QMainWindow> m_window;
    QPointer<Document> m_document;
    CommandHandlers m_commands;
    bool m_closing = false;
};

} // namespace vp
