// A tree of named groups and entries built from a nested dictionary.
#include "Classes/Util/SimpleTreeNode.h"

SimpleNodeData::SimpleNodeData(const QString &name, bool isLeaf)
    : m_name(name), m_isLeaf(isLeaf), m_isExpandable(!isLeaf)
{
}

std::shared_ptr<SimpleNodeData> SimpleNodeData::leafDataWithName(const QString &name)
{
    return std::make_shared<SimpleNodeData>(name, true);
}

std::shared_ptr<SimpleNodeData> SimpleNodeData::groupDataWithName(const QString &name)
{
    return std::make_shared<SimpleNodeData>(name, false);
}

void SimpleNodeData::setName(const QString &name)
{
    if (name != m_name)
        m_name = name;
}

void SimpleNodeData::setIconRep(const QImage &image)
{
    if (image != m_iconRep)
        m_iconRep = image;
}

int SimpleNodeData::compare(const TreeNodeData &other) const
{
    const auto *o = dynamic_cast<const SimpleNodeData *>(&other);
    if (!o)
        return -1;
    const int r = m_name.compare(o->m_name);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool SimpleNodeData::isEqual(const TreeNodeData &other) const
{
    const auto *o = dynamic_cast<const SimpleNodeData *>(&other);
    return o && o->m_name == m_name && o->m_isLeaf == m_isLeaf;
}

SimpleTreeNode::SimpleTreeNode(const QVariantMap &dictionary)
    : TreeNode(SimpleNodeData::groupDataWithName(dictionary.value(QStringLiteral("Group")).toString()), nullptr, {})
{
    const QVariantList entries = dictionary.value(QStringLiteral("Entries")).toList();
    for (const QVariant &e : entries) {
        TreeNodePtr child;
        if (e.typeId() == QMetaType::QVariantMap)
            child = treeFromDictionary(e.toMap());
        else
            child = TreeNode::treeNodeWithData(SimpleNodeData::leafDataWithName(e.toString()));
        insertChildAtIndex(child, numberOfChildren());
    }
}

TreeNodePtr SimpleTreeNode::treeFromDictionary(const QVariantMap &dictionary)
{
    return std::make_shared<SimpleTreeNode>(dictionary);
}
