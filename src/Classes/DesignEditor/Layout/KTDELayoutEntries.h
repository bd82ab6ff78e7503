// What one layout of the address engine placed: the entries in drawing
// order (characters, sizes, controls) and the texts of the contact lines set
// as one run across a vertical column, which their entries name by index.
#pragma once
#include "Classes/DesignEditor/Layout/KTDELayoutTypes.h"

#include <QString>

#include <vector>

class KTDELayoutEntries {
public:
    const KTVector &array() const { return m_array; }
    void add(const AtLayData &entry) { m_array.push_back(entry); }
    void clear()
    {
        m_array.clear();
        m_unionTexts.clear();
    }
    // A contact line set as one run (code 9): its entry holds the text's
    // index, the run's width and height, the next entry its area.
    void addJoinedContact(const QString &text, const AtRect &area, double width, double height);
    // The text of a code-9 entry (empty for an index the layout did not make).
    QString unionContactText(qint64 index) const
    {
        return index >= 0 && size_t(index) < m_unionTexts.size() ? m_unionTexts[size_t(index)] : QString();
    }

private:
    KTVector m_array;
    std::vector<QString> m_unionTexts;
};
