// The text encodings the user offers in every encoding pop-up: the enabled
// list (user default "Encodings", platform encoding numbers, in order; the
// default list when absent), every encoding this program converts, the
// filling of a pop-up, and the "SelectEncodingsPanel" in which the user ticks
// the encodings to offer. Changes of the list are posted as
// "EncodingsListChanged" (no object).
#pragma once

#include "Platform/Foundation/TextEncoding.h"

#include <QList>
#include <QPointer>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QWidget;

class EncodingManager {
public:
    static constexpr const char *EncodingsListChangedNotification = "EncodingsListChanged";
    static constexpr const char *EncodingsDefaultsKey = "Encodings";
    // The tag of every pop-up item that is no encoding.
    static constexpr quint64 NoEncodingTag = 0xFFFFFFFFULL;

    static EncodingManager &sharedInstance();

    // Every encoding that can be converted, Unicode forms first, then by
    // script; made once.
    static const QList<vp::Encoding> &allAvailableStringEncodings();
    // UTF-8, UTF-16, Mac Japanese, Shift_JIS, Shift_JIS X0213, EUC-JP.
    static QList<vp::Encoding> defaultEncodings();
    // The enabled list, read from the user defaults once.
    const QList<vp::Encoding> &enabledEncodings();

    // Fills the pop-up: the automatic entry when asked, the enabled
    // encodings (and the one to select when it is not enabled and there is
    // no automatic entry), a separator and the customise entry; selects the
    // encoding (the first item when it is not there).
    void setupPopUp(QComboBox *popUp, vp::Encoding selected, bool withDefaultEntry);

    // write: store the list; update: tick the panel's boxes from it; post:
    // tell every pop-up.
    void noteEncodingListChange(bool write, bool update, bool post);

    // The customising panel, made once and brought to the front.
    void showPanel();
    QWidget *panel() const { return m_panel; }
    // Panel actions.
    void encodingListChanged();
    void clearAll();
    void selectAll();
    void revertToDefault();

private:
    EncodingManager() = default;
    void setupEncodingsList();

    QList<vp::Encoding> m_encodings;
    bool m_loaded = false;
    QPointer<QWidget> m_panel;
    QListWidget *m_encodingMatrix = nullptr;
    bool m_updating = false;
};
