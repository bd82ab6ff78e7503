#include "Classes/JapaneseText/PostalReverseCache.h"

#include "Classes/JapaneseText/PostalDictionaryFile.h"

namespace postal {

ReverseAnswer ReverseCache::answer(const QByteArray &path, const QByteArray &text,
                                   const std::function<ReverseAnswer()> &lookUp)
{
    // The current mapping; a file mapped for one search only (not kept) is
    // mapped anew each time and so never answers from here.
    std::shared_ptr<DictionaryFile> file = DictionaryFile::open(path.constData());
    {
        std::lock_guard lock(m_mutex);
        if (!file) {
            m_dictionaries.erase(path);
            return lookUp();
        }
        Dictionary &d = m_dictionaries[path];
        if (d.file != file) {
            d.file = file;
            d.answers.clear();
        }
        const auto it = d.answers.constFind(text);
        if (it != d.answers.constEnd())
            return *it;
    }
    // Looked up without the lock, so that other threads' look-ups do not wait
    // for this chain's walk.
    ReverseAnswer a = lookUp();
    std::lock_guard lock(m_mutex);
    Dictionary &d = m_dictionaries[path];
    // Kept only for the mapping the search was started under.
    if (d.file == file) {
        if (d.answers.size() >= kMaxAnswers)
            d.answers.clear();
        d.answers.insert(text, a);
    }
    return a;
}

void ReverseCache::clear()
{
    std::lock_guard lock(m_mutex);
    m_dictionaries.clear();
}

qsizetype ReverseCache::size()
{
    std::lock_guard lock(m_mutex);
    qsizetype n = 0;
    for (const auto &[path, d] : m_dictionaries)
        n += d.answers.size();
    return n;
}

ReverseCache &reverseCache()
{
    static ReverseCache cache;
    return cache;
}

} // namespace postal
