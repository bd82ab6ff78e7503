// The text-encoding pop-up of the open panel, the CSV import panel and the
// export panel: the encodings the user enabled, optionally after an
// "automatic" entry, then the entry that opens the list's customising panel
// (choosing it keeps the previous selection). Each item's data is the
// encoding number; items that are no encoding carry 0xFFFFFFFF. The pop-up
// follows changes of the enabled list.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QComboBox>
#include <QList>

class KTCMEncodingPopUpButton : public QComboBox {
public:
    explicit KTCMEncodingPopUpButton(QWidget *parent = nullptr);

    // The enabled list of the shared encoding manager.
    static QList<vp::Encoding> enabledEncodings();

    // Remembers both and fills the pop-up; an encoding that is not enabled
    // is added at the end for this pop-up alone (without the automatic entry).
    void setEncoding(vp::Encoding encoding, bool defaultEntry);
    // The selected item's encoding; Automatic for the automatic entry.
    vp::Encoding encoding() const;
    vp::Encoding defaultEncoding() const { return m_defaultEncoding; }
    bool hasDefaultEntry() const { return m_hasDefaultEntry; }

private:
    void encodingsListChanged();
    void itemChosen(int index);

    vp::Encoding m_defaultEncoding = vp::Encoding::Automatic;
    bool m_hasDefaultEntry = false;
    int m_lastIndex = 0;
    vp::ScopedObserver m_listObserver;
};
