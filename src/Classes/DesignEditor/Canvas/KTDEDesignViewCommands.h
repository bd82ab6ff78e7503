// The command table of the canvas: which of its commands (by action name,
// e.g. "copy:", with a tag for the aligning and zoom commands) is enabled
// now and what each one runs, and why a disabled one is disabled. It is the
// canvas's target in the responder chain; the item menu, the window's menus
// and the keys validate and run through it.
#pragma once
#include "Platform/UI/Commands.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class KTDEDesignView;
class KTDEObject;

class KTDEDesignViewCommands : public vp::CommandTarget {
public:
    explicit KTDEDesignViewCommands(KTDEDesignView &view) : m_view(view) {}

    // The commands the canvas answers in the responder chain (the shared
    // actions' names) and the reporting twins of the item menu
    // ("bringToFrontMenu:"); a QAction's data() carries the tag.
    static const QStringList &canvasCommands();
    static QStringList menuTwinCommands();
    // The plain command a reporting twin runs ("bringToFrontMenu:" ->
    // "bringToFront:"); any other command itself.
    static QString plainCommand(const QString &command);
    bool validateAction(const QString &action, int tag = 0) const;
    // Runs the command when it is enabled.
    void performAction(const QString &action, int tag = 0);
    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;
    // Why a command is disabled, for its tooltip (empty: no reason to give).
    QString disabledReason(const QString &command) const;
    // Deletion is disabled only because the selection's items are locked.
    bool isHeldBackByLockedItems() const;
    // Tells why locked items are not deleted and offers to unlock them.
    void explainLockedSelection();
    // While this answers true (the window's handwriting-pen mode) every command is disabled.
    void setHandPenModeProvider(std::function<bool()> provider) { m_handPenMode = std::move(provider); }
    bool isHandPenMode() const { return m_handPenMode && m_handPenMode(); }

    // What the commands run on the selection.
    void deleteSelection();
    void selectAll();
    void createGroupItem();
    void removeGroupItem();
    void lockItem();
    void unlockItem();
    // Replaces a path shape by an editable bezier path of the same outline in
    // the same list position and selects it; answers the new path.
    KTDEObject *prv_replacePathObjectToBezierPath(KTDEObject *shape);

private:
    void editPath();
    static QList<KTDEObject *> groupMembers(const QList<KTDEObject *> &ordered);

    KTDEDesignView &m_view;
    std::function<bool()> m_handPenMode;
};
