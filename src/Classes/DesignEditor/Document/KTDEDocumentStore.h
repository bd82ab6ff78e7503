// A design document's file side: the stored rows of the design, reading a
// design file (the current version, an older one through the migration, or
// a label-layout XML file), saving with the store metadata and the Quick
// Look images, and the design window status row. The document owns one
// (KTDEDocument::store()) and forwards its reads and saves to it.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class KTDEDocument;
class KTDEPictureDataCache;
class KTDEDesignMigrationManager;
namespace vp {
class ManagedObjectContext;
}

// The kinds of save (the platform's save operations).
enum class KTDESaveOperation {
    Save,            // to the document's own file (or a first save)
    SaveAs,          // to a new file that becomes the document's file
    SaveTo,          // a copy; the document keeps its file
    Autosave,        // an autosave elsewhere
    AutosaveInPlace, // an autosave to the document's own file
};

// The design window's frame and zoom as the design keeps them.
struct KTDEWindowLayoutStatus {
    double x = 0, y = 0, width = 0, height = 0;
    qint64 zoom = 0;
    bool hasPosition = false; // x and y are valid
};

class KTDEDocumentStore {
public:
    explicit KTDEDocumentStore(KTDEDocument &document);
    ~KTDEDocumentStore();
    KTDEDocumentStore(const KTDEDocumentStore &) = delete;
    KTDEDocumentStore &operator=(const KTDEDocumentStore &) = delete;

    // Reads a design file: the current version, an older one through the
    // migration, or a label-layout XML file (an empty label design). The
    // document is filled only when the whole read succeeds.
    // A design using a font that is not installed asks once whether its
    // items may take the system font (and the design opens as changed); a
    // refusal fails the open with error 128 of "KTErrorDomain" ("url": the
    // file). Without a confirmation set the fonts are replaced.
    // A file of a newer release fails after the version check's own alert;
    // its error carries UserToldKey (true), as the refused font question's does.
    bool readFromURL(const QString &path, const QString &typeName, vp::Error *error);
    // Set in the user info of a failed read's error when the user has
    // already been told or chose to stop: no further alert is due.
    static constexpr const char *UserToldKey = vp::UserToldErrorKey;
    using MissingFontConfirmation = std::function<bool()>;
    static void setMissingFontConfirmation(MissingFontConfirmation confirmation);
    static MissingFontConfirmation &missingFontConfirmation();
    // Told after an open how many of the design's pictures could not be
    // decoded (their items stay, without a picture).
    using UnreadablePicturesNotice = std::function<void(int count)>;
    static void setUnreadablePicturesNotice(UnreadablePicturesNotice notice);
    // Saves: rebuilds the stored graph from the items, writes the metadata
    // and the Quick Look images and writes the store (atomically). A
    // failure leaves the file as it was and answers false with the error.
    // SaveTo writes a copy and keeps the document's own file.
    bool writeSafelyToURL(const QString &path, const QString &typeName, KTDESaveOperation operation,
                          vp::Error *error);
    // The design prints an addressee (a top-level addressee item of exactly
    // one of the addressee classes): only such a design can become the usual one.
    bool isExistEnableAccessoryViewItem() const;
    // The free space a save needs: the size of the current file plus 1.5 MiB.
    static quint64 detectedFileSize(const QString &targetPath, const QString &originalContentsPath);
    // The stored rows (after a read or a save), or none.
    vp::ManagedObjectContext *managedObjectContext() const { return m_context.get(); }
    // The migration manager for the next read (a template's is set by the
    // document controller before the read); the read clears it.
    void setMigrationManager(std::unique_ptr<KTDEDesignMigrationManager> manager);
    KTDEDesignMigrationManager *migrationManager() const { return m_migrationManager.get(); }
    // The design window status row of the context, made when missing.
    static void setDefaultValues(vp::ManagedObjectContext &context);
    // The stored window status (the first row): false without a record to
    // fill or without a row. A design migrated on opening gets 900 x 582.
    bool loadDesignWindowStatus(KTDEWindowLayoutStatus *status) const;

    // The Quick Look images of the next save (JPEG data).
    QByteArray thumbnail() const { return m_thumbnail; }
    void setTumbnail(const QByteArray &data) { m_thumbnail = data; }
    QByteArray preview() const { return m_preview; }
    void setPreview(const QByteArray &data) { m_preview = data; }

private:
    bool makeQuickLookImages();

    KTDEDocument &m_document;
    std::shared_ptr<vp::ManagedObjectContext> m_context;
    std::unique_ptr<KTDEPictureDataCache> m_pictureCache;
    std::unique_ptr<KTDEDesignMigrationManager> m_migrationManager;
    quint64 m_quickLookGeneration = 0;
    QByteArray m_thumbnail, m_preview;
};
