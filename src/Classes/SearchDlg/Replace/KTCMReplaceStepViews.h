// The two later views of find-and-replace: the confirmation of one found
// field (its contact, field, text before and after, with a note when the
// new text must be cut to the field's limit) and the completion message.
#pragma once

#include <QWidget>

class KTCMReplaceWindowDelegate;
class QLabel;
class QPushButton;

class KTCMConfirmReplaceViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMConfirmReplaceViewController(KTCMReplaceWindowDelegate *delegate, QWidget *parent = nullptr);

    // Shows the engine's result at its replace index.
    void updateControls();
    void selectedDoReplaceButton();
    void selectedDoNotReplaceButton();
    void selectedCancelButton();

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *replaceButton() const { return m_replace; }
    QPushButton *doNotReplaceButton() const { return m_doNotReplace; }
    QLabel *foundLine() const { return m_found; }
    QLabel *afterText() const { return m_after; }

private:
    KTCMReplaceWindowDelegate *m_delegate;
    QLabel *m_found, *m_name, *m_item, *m_before, *m_after, *m_cutNote;
    QPushButton *m_replace, *m_doNotReplace, *m_cancel;
};

class KTCMCompleteReplaceViewController : public QWidget {
    Q_OBJECT
public:
    // cutFields: the fields whose new text was cut; changed: results left
    // alone because their text changed after the search.
    KTCMCompleteReplaceViewController(KTCMReplaceWindowDelegate *delegate, bool hitSearch, int replacedCount,
                                      const QStringList &cutFields, int changed, QWidget *parent = nullptr);
    void setupCompleteMessage();
    void okButtonAction();
    void backButtonAction();

    QString message() const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *backButton() const { return m_back; }

private:
    KTCMReplaceWindowDelegate *m_delegate;
    bool m_hit;
    int m_replacedCount;
    QStringList m_cutFields;
    int m_changed;
    QLabel *m_message;
    QPushButton *m_ok, *m_back;
};
