// Builds realistic address books for tests and benchmarks: person names with
// readings and organizations from the mecab-ipadic dictionary (when it is
// installed), real postal codes and addresses, every kind of slot, joint
// names, events, former jobs, groups with memberships and greeting history.
// Works on any model version of the address book: values go only where the
// version has the attribute, in the form the version stores.
#pragma once

#include "Platform/Store/ManagedObjectContext.h"

#include <QString>
#include <QStringList>

namespace AddressBookFixture {

struct Options {
    int contacts = 100;
    quint32 seed = 1;
    int tags = 4;
    int folders = 3;
    bool history = true;
    // Legacy greeting columns (HistoryItem) for older books.
    bool legacyHistory = false;
    // The book's greeting year; 0: this year, so that opening it moves nothing.
    int nowYear = 0;
};

// Fills an empty context: one root with its settings, the layout records,
// the history roots with the greeting categories a new book gets, the
// system groups of a new book, tags, folders, the default smart groups of a
// new book and the contacts.
void fill(vp::ManagedObjectContext &context, const Options &options);

// Writes a new SQLite book at path: a context of model filled as fill does
// (with the legacy greeting columns for versions up to 10), its metadata
// version set to version. False with the store's error when it can't be saved.
bool write(const std::shared_ptr<const vp::ObjectModel> &model, int version, const QString &path, Options options,
           vp::Error *error = nullptr);

// A text of every object of the context, field by field, independent of the
// order of objects: equal texts mean equal graphs.
QString describe(const vp::ManagedObjectContext &context);

// Person names (last, last reading, first, first reading) and organizations
// (name, reading) used by fill.
struct Person {
    QString last, lastReading, first, firstReading;
};
const QList<Person> &persons();
const QList<QPair<QString, QString>> &organizations();

} // namespace AddressBookFixture
