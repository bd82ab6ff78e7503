// Working state that code above the store keeps with one object: blocks of
// any type derived from ObjectAttachment, made on first use and freed with the
// object. An entity class holds one ObjectAttachments and knows nothing of the
// lists and windows that keep their state in it.
#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

namespace vp {

class ObjectAttachment {
public:
    virtual ~ObjectAttachment() = default;
    // The object is being deleted from its context (it may come back by undo).
    virtual void objectWillBeDeleted() {}
    // The object was inserted into or fetched from a context.
    virtual void objectDidAwake() {}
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
        for (Node *n = m_head.get(); n; n = n->next.get())
            if (*n->type == typeid(T))
                return static_cast<T *>(n->block.get());
        return nullptr;
    }

    // The block of type T, made (default-constructed) on first use.
    template <class T>
    T &get()
    {
        if (T *t = find<T>())
            return *t;
        auto node = std::make_unique<Node>();
        node->type = &typeid(T);
        auto block = std::make_unique<T>();
        T &made = *block;
        node->block = std::move(block);
        node->next = std::move(m_head);
        m_head = std::move(node);
        return made;
    }

    void objectWillBeDeleted()
    {
        for (Node *n = m_head.get(); n; n = n->next.get())
            n->block->objectWillBeDeleted();
    }

    void objectDidAwake()
    {
        for (Node *n = m_head.get(); n; n = n->next.get())
            n->block->objectDidAwake();
    }

private:
    struct Node {
        const std::type_info *type = nullptr;
        std::unique_ptr<ObjectAttachment> block;
        std::unique_ptr<Node> next;
    };
    std::unique_ptr<Node> m_head;
};

} // namespace vp
