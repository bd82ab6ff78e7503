// The photo panel's modal run: whether the panel is up as a modal chooser,
// the photo chosen in it, and who hears the choice when the panel closes.
#pragma once

#include <QString>

#include <functional>

class QWidget;

class KTPhotoPanelModalRun {
public:
    using Done = std::function<void(const QString &imagePath)>;

    bool isModal() const { return m_isModal; }
    // The panel shows as a plain window from now on.
    void setNonModal() { m_isModal = false; }
    // A run begins: nothing is chosen yet, and `done` hears the choice.
    void begin(Done done);
    // The photo the run answers when it ends.
    void choose(const QString &path) { m_photoPath = path; }
    // Ends a run still open: the window hides and goes back to non-modal,
    // then `done` gets the chosen photo, or an empty path.
    void end(QWidget *window);

private:
    bool m_isModal = false;
    QString m_photoPath;
    Done m_done;
};
