// Working state that code above the store keeps with one object: blocks of
// any type derived from ObjectAttachment, made on first use and freed with the
// object. An entity class holds one ObjectAttachments and knows nothing of the
// lists and windows that keep their state in it.
#pragma once

#include <memory>
#include <typeinfo>

namespace vp {

class ObjectAttachment {
public:
    virtual ~ObjectAttachment() = default;
    // The object is being deleted from its context (it may come back by undo).
    virtual void objectWillBeDeleted() {}
    // The object was inserted into or fetched from a context.
    virtual void objectDidAwake() {}

private:
    friend class ObjectAttachments;
    // Each block is a link of its object's list (one allocation, read in
    // place: lists and sorts ask for blocks of thousands of objects).
    const std::type_info *m_type = nullptr;
    std::unique_ptr<ObjectAttachment> m_next;
};

class ObjectAttachments {
public:
    ObjectAttachments() = default;
    ObjectAttachments(const ObjectAttachments &) = delete;
    ObjectAttachments &operator=(const ObjectAttachments &) = delete;

    // The block of type T, or null when none was made.
    template <class T>
    T *find() const
    {
        const std::type_info &wanted = typeid(T);
        for (ObjectAttachment *n = m_head.get(); n; n = n->m_next.get())
            if (n->m_type == &wanted || *n->m_type == wanted)
                return static_cast<T *>(n);
        return nullptr;
    }

    // The block of type T, made (default-constructed) on first use.
    template <class T>
    T &get()
    {
        if (T *t = find<T>())
            return *t;
        auto block = std::make_unique<T>();
        T &made = *block;
        static_cast<ObjectAttachment &>(made).m_type = &typeid(T);
        static_cast<ObjectAttachment &>(made).m_next = std::move(m_head);
        m_head = std::move(block);
        return made;
    }

    void objectWillBeDeleted()
    {
        for (ObjectAttachment *n = m_head.get(); n; n = n->m_next.get())
            n->objectWillBeDeleted();
    }

    void objectDidAwake()
    {
        for (ObjectAttachment *n = m_head.get(); n; n = n->m_next.get())
            n->objectDidAwake();
    }

private:
    std::unique_ptr<ObjectAttachment> m_head;
};

} // namespace vp
