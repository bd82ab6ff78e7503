// The text-encoding pop-up of the import and export panels: the encodings
// the user enabled (user default "Encodings", platform encoding numbers),
// optionally after an "automatic" entry. Each item's data is the encoding
// number; the automatic entry's is 0xFFFFFFFF.
#pragma once

#include "Platform/Foundation/TextEncoding.h"

#include <QComboBox>
#include <QList>

class KTCMEncodingPopUpButton : public QComboBox {
public:
    explicit KTCMEncodingPopUpButton(QWidget *parent = nullptr);

    // The enabled list: the stored one, else UTF-8, UTF-16, Shift_JIS and
    // EUC-JP; encodings this system cannot convert are left out.
    static QList<vp::Encoding> enabledEncodings();

    // Fills the pop-up and selects the encoding; one that is not enabled is
    // added at the end for this pop-up alone.
    void setEncoding(vp::Encoding encoding, bool defaultEntry);
    vp::Encoding encoding() const;
};
