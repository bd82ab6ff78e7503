// A generic tree for outline views.
#include "Classes/Util/TreeNode.h"

#include <algorithm>

int TreeNodeData::compare(const TreeNodeData &) const
{
    return -1;
}

TreeNodePtr TreeNode::treeNodeWithData(std::shared_ptr<TreeNodeData> data)
{
    return std::make_shared<TreeNode>(std::move(data), nullptr, std::vector<TreeNodePtr>{});
}

TreeNode::TreeNode(std::shared_ptr<TreeNodeData> data, TreeNode *parent, const std::vector<TreeNodePtr> &children)
    : m_parent(parent), m_data(std::move(data)), m_children(children)
{
}

TreeNode::~TreeNode()
{
    // Children that outlive this node (held elsewhere) must not point back at it.
    for (const TreeNodePtr &c : m_children)
        if (c && c->m_parent == this)
            c->m_parent = nullptr;
}

void TreeNode::insertChildAtIndex(const TreeNodePtr &child, qsizetype index)
{
    index = std::clamp<qsizetype>(index, 0, numberOfChildren());
    m_children.insert(m_children.begin() + index, child);
    child->m_parent = this;
}

void TreeNode::insertChildrenAtIndex(const std::vector<TreeNodePtr> &children, qsizetype index)
{
    for (size_t i = 0; i < children.size(); ++i)
        insertChildAtIndex(children[i], index + qsizetype(i));
}

void TreeNode::removeChildrenIdenticalTo(const std::vector<TreeNodePtr> &children)
{
    for (const TreeNodePtr &c : children)
        if (c && c->m_parent == this)
            c->m_parent = nullptr;
    for (const TreeNodePtr &c : children) {
        auto it = std::find(m_children.begin(), m_children.end(), c);
        if (it != m_children.end())
            m_children.erase(it);
    }
}

void TreeNode::removeChild(const TreeNode &child)
{
    const qsizetype i = indexOfChild(child);
    if (i < 0)
        return;
    const TreeNodePtr stored = m_children[size_t(i)];
    removeChildrenIdenticalTo({stored});
}

void TreeNode::removeFromParent()
{
    if (!m_parent)
        return;
    const qsizetype i = m_parent->indexOfChildIdenticalTo(this);
    if (i < 0)
        return;
    const TreeNodePtr self = m_parent->m_children[size_t(i)];
    m_parent->removeChildrenIdenticalTo({self});
}

qsizetype TreeNode::indexOfChild(const TreeNode &child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == &child || m_children[i]->isEqual(child))
            return qsizetype(i);
    return -1;
}

qsizetype TreeNode::indexOfChildIdenticalTo(const TreeNode *child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return qsizetype(i);
    return -1;
}

bool TreeNode::isDescendantOfNode(const TreeNode *node) const
{
    for (const TreeNode *n = this; n; n = n->m_parent)
        if (n == node)
            return true;
    return false;
}

bool TreeNode::isDescendantOfNodeInArray(const QList<TreeNode *> &nodes) const
{
    return std::any_of(nodes.cbegin(), nodes.cend(), [this](const TreeNode *n) { return isDescendantOfNode(n); });
}

void TreeNode::recursiveSortChildren()
{
    // Insertion sort: stable, and safe with a comparison that is not a strict
    // order (the base data answers ascending for everything).
    for (size_t i = 1; i < m_children.size(); ++i) {
        TreeNodePtr cur = m_children[i];
        size_t j = i;
        while (j > 0 && cur->compare(*m_children[j - 1]) < 0 && m_children[j - 1]->compare(*cur) > 0) {
            m_children[j] = m_children[j - 1];
            --j;
        }
        m_children[j] = cur;
    }
    for (const TreeNodePtr &c : m_children)
        c->recursiveSortChildren();
}

int TreeNode::compare(const TreeNode &other) const
{
    if (!m_data || !other.m_data)
        return m_data ? 1 : (other.m_data ? -1 : 0);
    return m_data->compare(*other.m_data);
}

bool TreeNode::isEqual(const TreeNode &other) const
{
    if (this == &other)
        return true;
    if (!m_data || !other.m_data)
        return false;
    return m_data->isEqual(*other.m_data);
}

QString TreeNode::description() const
{
    return QStringLiteral("{%1}").arg(m_data ? m_data->description() : QString());
}

QList<TreeNode *> TreeNode::minimumNodeCoverFromNodesInArray(const QList<TreeNode *> &nodes)
{
    QList<TreeNode *> work = nodes;
    QList<TreeNode *> result;
    while (!work.isEmpty()) {
        TreeNode *node = work.takeFirst();
        while (node->m_parent && work.contains(node->m_parent)) {
            work.removeAll(node);
            node = node->m_parent;
        }
        if (!node->isDescendantOfNodeInArray(result))
            result.append(node);
        work.removeAll(node);
    }
    // A node taken before one of its higher ancestors must not stay beside it,
    // or a drag or deletion would handle it twice.
    QList<TreeNode *> cover;
    for (TreeNode *n : result) {
        const bool below = std::any_of(result.cbegin(), result.cend(), [n](const TreeNode *other) {
            return other != n && n->isDescendantOfNode(other);
        });
        if (!below)
            cover.append(n);
    }
    return cover;
}
