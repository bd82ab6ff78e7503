// Pictures of a design window's sheet: the JPEG export and the picture
// handed to a sharing service, both drawn through the print renderer
// (KTDEDesignViewImageCreator).
#pragma once
#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>

class KTDEDesignWindowController;
class KTDEDocument;

class KTDEDesignWindowImages {
public:
    explicit KTDEDesignWindowImages(KTDEDesignWindowController &window) : m_window(window) {}

    // The file name the design is saved under, or its draft name.
    QString documentName() const;
    bool exportJpeg();
    // The design as the canvas shows it, at 350 dpi, with the line
    // "VarnoPellikで作成しました。", handed to a sharing service of this
    // desktop (KTSharing::designSharingServiceNames). The toolbar is
    // disabled while the service runs.
    bool executeSharingService(const QString &serviceName, vp::Error *error = nullptr);
    bool isSharing() const { return m_isSharing; }
    // Whether the window may close now: not while it is sharing a design
    // with unsaved changes or one in the cloud drive.
    bool canCloseWhileSharing() const;
    static QString functionIDShareForOperationAPI(const QString &serviceName);
    QByteArray makeJpeg() const;

private:
    class SharingCloseGuard;
    KTDEDesignWindowController &m_window;
    bool m_isSharing = false;
};
