// The format bar: a strip of the design window with the width, height and
// position (millimetres) and the angle (degrees, typed or on a dial) of the
// items selected on the canvas, and a check box that gives the contacts
// selected in the bound address book their own sender. It follows the
// canvas's selection by its notifications, shows one value for items that
// agree and an empty field where they differ, and writes what is typed to
// every selected item as one named undo step, then posts
// "KTDEFormatViewValueDidChange".
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEFormatViewObjects.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContactXMLItem;
class KTDEDesignViewInterface;
class KTDEObject;
class QCheckBox;
class QDial;
class QLineEdit;
class QWidget;

class KTDEFormatViewController : public QObject {
    Q_OBJECT
public:
    static constexpr const char *ValueDidChangeNotification = "KTDEFormatViewValueDidChange";

    // The strip's controls are made in a view of their own, a child of parent.
    explicit KTDEFormatViewController(QWidget *parent);
    ~KTDEFormatViewController() override;

    QWidget *view() const { return m_view; }
    // Empties and disables the numeric controls; the check box off and disabled.
    void initViews();
    // Follows the selection of that canvas (sender: the object its
    // notifications are posted from).
    void addObservedDesignView(const void *sender, KTDEDesignViewInterface *view);
    void removeObservedDesignView(const void *sender);
    // Re-reads the canvas's selection.
    void updateViews();

    // The selected contacts of the bound address book, or nothing while no
    // book is bound; asked again at every refresh and click.
    using ContactProvider = std::function<std::optional<QList<ContactXMLItem *>>()>;
    void setContactProvider(ContactProvider provider) { m_contactProvider = std::move(provider); }
    // The bound book or its contacts changed: refreshes the check box.
    void update();
    // Switches the selected contacts as a click on the check box does: from
    // on, every one loses its own sender; otherwise those without one (from
    // off: every one) get the default sender "KTDefaultSender".
    void changeIndividualSender();

    KTDEDocument *document() const { return m_items.document(); }
    void setDocument(KTDEDocument *document) { m_items.setDocument(document); }
    QList<KTDEObject *> items() const;

    QLineEdit *itemWidthField() const { return m_widthField; }
    QLineEdit *itemHeightField() const { return m_heightField; }
    QLineEdit *itemPosXField() const { return m_posXField; }
    QLineEdit *itemPosYField() const { return m_posYField; }
    QLineEdit *itemAngleField() const { return m_angleField; }
    QDial *itemAngleSlider() const { return m_angleSlider; }
    QCheckBox *itemIndividualSender() const { return m_individualSender; }

protected:
    // Escape in a field gives back the items' value.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Value { Width, Height, PosX, PosY, Angle };
    // A value typed but not committed goes to the items it was typed for
    // before the strip shows other items.
    void prv_commitPendingEdit();
    void prv_setControllDisabled();
    void prv_updateView();
    void updateIndividualSender();
    void changeValue(Value value);
    void changeAngleSlider(int value);
    void objectDicChanged(const KTDEObject *item);
    void syncItems();
    QLineEdit *field(Value value) const;

    QWidget *m_view;
    QLineEdit *m_widthField, *m_heightField, *m_posXField, *m_posYField, *m_angleField;
    QDial *m_angleSlider;
    QCheckBox *m_individualSender;
    KTDEFormatViewObjects m_items;
    std::vector<std::weak_ptr<KTDEObject>> m_kept;
    std::vector<vp::ScopedObserver> m_itemObservers;
    const void *m_designViewSender = nullptr;
    KTDEDesignViewInterface *m_designView = nullptr;
    std::vector<vp::ScopedObserver> m_viewObservers;
    ContactProvider m_contactProvider;
    bool m_settingControls = false;
};
