// The design's item collections as scripts reach them over the session bus:
// items cross as their property lists (the form the clipboard carries, read
// back with the same checks as outside data), and each change is one undo
// step of the design, as an edit on the canvas is.
#pragma once

#include "Platform/UI/ScriptingService.h"

class KTDEDocument;

class KTDEDesignScriptingAdapter : public vp::ScriptableCollections {
public:
    explicit KTDEDesignScriptingAdapter(KTDEDocument &design) : m_design(design) {}

    // Makes open designs scriptable (called once at start-up).
    static void registerAdapter();

    QStringList collectionKeys() const override;
    QList<QVariantMap> items(const QString &key) const override;
    Result setItems(const QString &key, const QList<QVariantMap> &items) override;
    Result add(const QString &key, const QVariantMap &item) override;
    Result insert(const QString &key, qsizetype index, const QVariantMap &item) override;
    Result remove(const QString &key, qsizetype index) override;
    Result replace(const QString &key, qsizetype index, const QVariantMap &item) override;
    Indexes rangeIndexes(const QString &key, const std::optional<Specifier> &start,
                         const std::optional<Specifier> &end) const override;
    Indexes relativeIndexes(const QString &key, const Specifier &base, bool after) const override;

private:
    KTDEDocument &m_design;
};
