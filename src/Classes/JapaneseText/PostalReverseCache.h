// The answers of reverse look-ups (address or office name to postal codes)
// remembered per dictionary and searched text, so that printing many cards to
// the same towns walks a dictionary chain once per text instead of per card.
//
// An answer stands for one mapping of the dictionary: when the file at the
// path was replaced (DictionaryFile::open hands out another mapping) or cannot
// be opened, the answers for it are dropped and the look-up runs again.
#pragma once

#include "Classes/JapaneseText/PostalLUDic.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace postal {

class DictionaryFile;

// What one reverse look-up hands back: its candidates, its status and the
// sub-address it found (none: the service's sub-address stays as it was).
struct ReverseAnswer {
    LUCandidateList candidates;
    int status = -1;
    std::optional<QString> subAddr;
};

class ReverseCache {
public:
    // Answers kept per dictionary; one more drops them all, so that a long
    // run over ever new texts stays bounded.
    static constexpr qsizetype kMaxAnswers = 8192;

    // The answer for text in the dictionary at path, computed by lookUp the
    // first time it is asked for with the dictionary's current mapping.
    ReverseAnswer answer(const QByteArray &path, const QByteArray &text,
                         const std::function<ReverseAnswer()> &lookUp);
    void clear();
    // Answers kept over all dictionaries.
    qsizetype size();

private:
    struct Dictionary {
        std::shared_ptr<DictionaryFile> file;
        QHash<QByteArray, ReverseAnswer> answers;
    };
    std::mutex m_mutex;
    std::map<QByteArray, Dictionary> m_dictionaries;
};

// The cache every look-up service shares (their reverse answers do not depend
// on the instance).
ReverseCache &reverseCache();

} // namespace postal
