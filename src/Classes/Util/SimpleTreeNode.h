// A tree of named groups and entries built from a nested property-list
// dictionary: {"Group" = name, "Entries" = [entry name or sub-dictionary, ...]}.
#pragma once

#include "Classes/Util/TreeNode.h"

#include <QImage>
#include <QVariantMap>

// The data of a SimpleTreeNode: a name, an icon and whether it is a leaf.
class SimpleNodeData : public TreeNodeData {
public:
    SimpleNodeData(const QString &name, bool isLeaf);
    static std::shared_ptr<SimpleNodeData> leafDataWithName(const QString &name);
    static std::shared_ptr<SimpleNodeData> groupDataWithName(const QString &name);

    const QString &name() const { return m_name; }
    void setName(const QString &name);
    bool isLeaf() const { return m_isLeaf; }
    void setIsLeaf(bool leaf) { m_isLeaf = leaf; }
    bool isGroup() const { return !m_isLeaf; }
    const QImage &iconRep() const { return m_iconRep; }
    void setIconRep(const QImage &image);
    bool isExpandable() const { return m_isExpandable; }
    void setIsExpandable(bool expandable) { m_isExpandable = expandable; }

    QString description() const override { return m_name; }
    // The names compared as text.
    int compare(const TreeNodeData &other) const override;
    bool isEqual(const TreeNodeData &other) const override;

private:
    QString m_name;
    QImage m_iconRep;
    bool m_isLeaf = false;
    bool m_isExpandable = true;
};

class SimpleTreeNode : public TreeNode {
public:
    explicit SimpleTreeNode(const QVariantMap &dictionary);
    static TreeNodePtr treeFromDictionary(const QVariantMap &dictionary);
};
