// The gaiji panel: a floating palette from which the user picks a rare or
// variant kanji of a personal name and inserts it into the field being
// edited. Five ways to find it: the whole list, by reading, by radical, by
// total stroke count and by variant group, each over its dictionary resource
// (read the first time its mode is chosen).
#pragma once

#include "Classes/Util/KTCMFloatingPalette.h"

#include <QPointer>

#include <array>
#include <memory>

class GaijiBusyuParser;
class GaijiDicSearchViewController;
class KTCMNameDicKanjiSelecter;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTableView;

class KTCMGaijiPanelController : public KTCMFloatingPalette {
    Q_OBJECT
public:
    enum Mode { All = 0, Yomi = 1, Busyu = 2, Kakusu = 3, Itaiji = 4 };

    explicit KTCMGaijiPanelController(QWidget *parent = nullptr);
    ~KTCMGaijiPanelController() override;

    // The application's panel, made on first use and kept for the run, and
    // the command "performStringPalette:" that shows it.
    static KTCMGaijiPanelController *gaijiPanelController();
    static void installCommand();

    int currentMode() const { return m_viewNo; }
    void selectSearchType(int mode);
    void searchAll();
    void searchYomi();
    void selectKakusu();
    void selectBusyuKakusu();
    bool searchBusyuList(int row);
    void searchItaiji();
    void setSearchResult(const QString &text);
    // Inserts the picked character into the edited field of the target window.
    void sendText();
    void setTargetWindow(QWidget *window) { m_target = window; }

    QComboBox *searchTypePopUp() const { return m_searchType; }
    QLineEdit *yomiField() const { return m_yomi; }
    QLineEdit *itaijiYomiField() const { return m_itaijiYomi; }
    QComboBox *kakusuSelect() const { return m_kakusu; }
    QComboBox *busyuKakusuSelect() const { return m_busyuKakusu; }
    QTableView *busyuList() const { return m_busyuList; }
    KTCMNameDicKanjiSelecter *sampleView() const { return m_sample; }

private:
    GaijiDicSearchViewController *controller(int mode) const { return m_viewCtrl[size_t(mode)].get(); }
    QString find(int mode, const QString &key) const;

    QComboBox *m_searchType;
    QStackedWidget *m_controls;
    QLineEdit *m_yomi;
    QLineEdit *m_itaijiYomi;
    QComboBox *m_kakusu;
    QComboBox *m_busyuKakusu;
    QTableView *m_busyuList;
    KTCMNameDicKanjiSelecter *m_sample;
    std::array<std::unique_ptr<GaijiDicSearchViewController>, 5> m_viewCtrl;
    GaijiBusyuParser *m_busyu = nullptr;   // owned by its view controller
    int m_viewNo = -1;
    QPointer<QWidget> m_target;
};
