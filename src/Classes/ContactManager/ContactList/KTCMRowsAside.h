// The rows a list showed before a search, kept aside while the search shows:
// when it ends with the list's inputs as they were (the same contacts, sort
// and modes, the book's objects unchanged since), the rows are shown again
// instead of being built anew. Inputs is what a list remembers its rows
// were built from; the list forgets the rows aside at any change that may
// change its rows.
#pragma once

#include "KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMListNode.h"

#include <functional>
#include <optional>
#include <utility>

template <typename Inputs>
class KTCMRowsAside {
public:
    bool holds() const { return m_rows.has_value(); }
    void keep(KTCMListTree rows, Inputs from) { m_rows = Rows {std::move(rows), std::move(from)}; }
    // The rows kept when they were built from these inputs (taken from
    // here), else none; same tells whether two inputs build the same rows.
    template <typename Same = std::equal_to<>>
    KTCMListTree take(const Inputs &inputs, Same same = {})
    {
        if (!m_rows || !same(m_rows->from, inputs))
            return {};
        KTCMListTree rows = std::move(m_rows->tree);
        m_rows.reset();
        return rows;
    }
    // The rows are no longer wanted; the model keeps them as long as the
    // views may point into them.
    void drop(KTCMContactListModel &model)
    {
        if (m_rows)
            model.retireRows(std::move(m_rows->tree));
        m_rows.reset();
    }

private:
    struct Rows {
        KTCMListTree tree;
        Inputs from;
    };
    std::optional<Rows> m_rows;
};
