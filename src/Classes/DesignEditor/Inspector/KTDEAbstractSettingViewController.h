// The base of a design window's document settings panes (the paper list of a
// card design, the label sheet of a label design): the document they edit,
// a step run each time the window shows the kept pane again, a refresh from
// the document, and the paper name the window records after printing.
#pragma once
#include <QWidget>

class KTDEDocument;
class KTDESettingViewHost;

class KTDEAbstractSettingViewController : public QWidget {
    Q_OBJECT
public:
    KTDEAbstractSettingViewController(KTDEDocument *document, KTDESettingViewHost *host, QWidget *parent = nullptr)
        : QWidget(parent), m_document(document), m_host(host)
    {
    }

    KTDEDocument *document() const { return m_document; }
    void setDocument(KTDEDocument *document) { m_document = document; }
    // Run when the kept pane is shown again.
    virtual void initView() {}
    virtual void updateView() {}
    virtual QString selectedPaperType() const = 0;

protected:
    KTDESettingViewHost *host() const { return m_host; }

private:
    KTDEDocument *m_document;
    KTDESettingViewHost *m_host;
};
