// Shows the HUD panel of the canvas's only selected item next to it, and the
// pen panel while the pen tool draws a new path; one per canvas, with its own
// panel factory. It follows the canvas's selection and pen-tool signals.
#pragma once
#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>

class KTDEAbstractHUDPanelController;
class KTDEDesignView;
class KTDEItemHUDPanelFactory;
class KTDEObject;

class KTDEHUDPanelPresenter : public QObject {
    Q_OBJECT
public:
    explicit KTDEHUDPanelPresenter(KTDEDesignView *canvas);
    ~KTDEHUDPanelPresenter() override;

    // The panel shown for the selection now (none when no panel is shown).
    KTDEAbstractHUDPanelController *currentController() const { return m_current; }
    KTDEItemHUDPanelFactory &factory() { return *m_factory; }
    // The selection changed, or the pen tool ended: the panel of the only
    // selected item, placed 40 points below it and centred on it.
    void selectionDidChange();
    void penToolModeDidStart();
    // Places the current panel under its item again (zoom, scrolling).
    void placeCurrentPanel();
    void hideAll();

private:
    void setCurrent(KTDEAbstractHUDPanelController *c);
    void hidePenPanel();
    QPointer<KTDEDesignView> m_canvas;
    std::unique_ptr<KTDEItemHUDPanelFactory> m_factory;
    KTDEAbstractHUDPanelController *m_current = nullptr;
    bool m_penPanelMade = false;
    QSet<const KTDEAbstractHUDPanelController *> m_photoButtonsConnected;
};
