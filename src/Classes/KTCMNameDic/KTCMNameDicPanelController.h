// The name-dictionary panel: the user types a reading, the panel lists the
// names the name-reading dictionary knows for it, shows the chosen one large,
// lets any of its characters be swapped for a variant form, and inserts the
// result at the insertion point of the field being edited in the window that
// had the keyboard. A floating palette that takes the keyboard only while its
// reading field is edited.
#pragma once

#include "Classes/Util/KTCMFloatingPalette.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>

class KTCMNameDicKanjiSelecter;
class NameSearch;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RupeloItem;

class KTCMNameDicPanelController : public KTCMFloatingPalette {
    Q_OBJECT
public:
    explicit KTCMNameDicPanelController(QWidget *parent = nullptr);
    ~KTCMNameDicPanelController() override;

    // The application's panel, made on first use and kept for the run.
    static KTCMNameDicPanelController *nameDicPanelController();
    // Makes the application answer "performNameDictionary:" (shows the panel),
    // enabled while a text field is being edited. Safe to call more than once.
    static void installCommand();

    // The variant groups of "ItaijiIchiran.txt": lines of characters that are
    // variants of one another, keyed by their first character.
    static QHash<QString, QString> makeDictionary(const QString &text);
    // The whole group a character belongs to (itself included), or "".
    QString searchItaiji(const QString &character) const;

    // Searches the reading and shows the candidates; the first is chosen.
    int searchRupelo(const QString &reading);
    // Shows candidate row as the chosen name.
    void selectCandidate(int row);
    // A character of the chosen name picked: its variants are shown.
    void selectKanjiAtNameField(int index);
    // A variant picked: it replaces the picked character of the name.
    void selectKanjiAtItaiji(int index);
    // Inserts the chosen name (as shown, variants applied) into the field
    // being edited in the window that had the keyboard.
    void sendText();
    void sendNameString(const QString &text);
    // The window whose focused field receives the names (the one that had the
    // keyboard before the panel); tests set it.
    void setTargetWindow(QWidget *window) { m_target = window; }

    void showSampleView(bool show);
    bool isSampleViewShown() const;

    QLineEdit *inputField() const { return m_input; }
    QTableWidget *nameTable() const { return m_table; }
    KTCMNameDicKanjiSelecter *nameField() const { return m_nameField; }
    KTCMNameDicKanjiSelecter *sampleTextView() const { return m_sample; }
    QPushButton *gaijiButton() const { return m_gaiji; }
    const QList<RupeloItem> &candidates() const { return *m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *targetWindow() const;

    QLineEdit *m_input;
    QTableWidget *m_table;
    KTCMNameDicKanjiSelecter *m_nameField;
    KTCMNameDicKanjiSelecter *m_sample;
    QWidget *m_sampleBox;
    QPushButton *m_gaiji;
    QPushButton *m_insert;
    QHash<QString, QString> m_itaiji;
    std::unique_ptr<NameSearch> m_db;
    std::unique_ptr<QList<RupeloItem>> m_list;
    QString m_searchYomi;
    QPointer<QWidget> m_target;
};
