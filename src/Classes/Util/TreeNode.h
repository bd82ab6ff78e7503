// A generic tree for outline views: each node holds a data object, a parent
// (not owned) and ordered children (owned). Insertion sets a child's parent,
// removal clears it; making a node with children leaves their parent alone.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// Base class of node data. compare() answers -1, 0 or 1; the base answers
// ascending for every argument.
class TreeNodeData {
public:
    virtual ~TreeNodeData() = default;
    virtual int compare(const TreeNodeData &other) const;
    virtual bool isEqual(const TreeNodeData &other) const { return this == &other; }
    virtual QString description() const { return QString(); }
};

class TreeNode;
using TreeNodePtr = std::shared_ptr<TreeNode>;

class TreeNode : public std::enable_shared_from_this<TreeNode> {
public:
    static TreeNodePtr treeNodeWithData(std::shared_ptr<TreeNodeData> data);
    // The children are copied into the node; their parent is not set.
    TreeNode(std::shared_ptr<TreeNodeData> data, TreeNode *parent, const std::vector<TreeNodePtr> &children);
    virtual ~TreeNode();

    const std::shared_ptr<TreeNodeData> &nodeData() const { return m_data; }
    void setNodeData(std::shared_ptr<TreeNodeData> data) { m_data = std::move(data); }
    TreeNode *nodeParent() const { return m_parent; }
    void setNodeParent(TreeNode *parent) { m_parent = parent; }

    void insertChildAtIndex(const TreeNodePtr &child, qsizetype index);
    void insertChildrenAtIndex(const std::vector<TreeNodePtr> &children, qsizetype index);
    // Clears the parent of each given child, then removes each by identity.
    void removeChildrenIdenticalTo(const std::vector<TreeNodePtr> &children);
    // Removes the stored child that equals the argument (not the argument itself).
    void removeChild(const TreeNode &child);
    void removeFromParent();

    // Index of the first equal (or identical) child; -1 when none.
    qsizetype indexOfChild(const TreeNode &child) const;
    qsizetype indexOfChildIdenticalTo(const TreeNode *child) const;
    qsizetype numberOfChildren() const { return qsizetype(m_children.size()); }
    std::vector<TreeNodePtr> children() const { return m_children; }
    // The node must have children.
    TreeNodePtr firstChild() const { return m_children.front(); }
    TreeNodePtr lastChild() const { return m_children.empty() ? nullptr : m_children.back(); }
    TreeNodePtr childAtIndex(qsizetype index) const { return m_children.at(size_t(index)); }

    // True when node is this node or one of its ancestors.
    bool isDescendantOfNode(const TreeNode *node) const;
    bool isDescendantOfNodeInArray(const QList<TreeNode *> &nodes) const;
    // Sorts the children by compare(), then each child's children, down the tree.
    void recursiveSortChildren();

    int compare(const TreeNode &other) const;
    // Nodes are equal when their data are equal.
    bool isEqual(const TreeNode &other) const;
    QString description() const;

    // The topmost nodes of a selection: no node of the answer lies below another.
    static QList<TreeNode *> minimumNodeCoverFromNodesInArray(const QList<TreeNode *> &nodes);

private:
    TreeNode *m_parent = nullptr;
    std::shared_ptr<TreeNodeData> m_data;
    std::vector<TreeNodePtr> m_children;
};
