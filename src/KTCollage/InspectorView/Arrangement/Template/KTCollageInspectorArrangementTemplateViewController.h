// The template panel of the arrangement tab: outline previews of the
// layout templates with a frame-count filter; picking one lays it out (one
// undo step that also restores the panel's selection).
#pragma once

#include "KTCollage/InspectorView/Arrangement/Template/KTCollageTemplateList.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QListWidget;

class KTCollageInspectorArrangementTemplateViewController {
public:
    using Delegate = std::function<void(const KTCollageTemplate &)>;
    explicit KTCollageInspectorArrangementTemplateViewController(Delegate didSelectTemplate);
    ~KTCollageInspectorArrangementTemplateViewController();

    QWidget *view() const { return m_view; }
    QListWidget *templateCollectionView() const { return m_collection; }
    QComboBox *frameCountPopUpButton() const { return m_frameCount; }
    const KTCollageTemplate &selectedTemplate() const { return m_selectedTemplate; }
    const QList<KTCollageTemplate> &displayTemplateList() const { return m_display; }

    // Filter back to all, first template selected and reported.
    void resetControlToDefault();
    void selectFirstIndexOfTempleteCollectionView();
    // The user picked the preview at row.
    void didSelectItemAtRow(int row);

private:
    void selectTemplate(const KTCollageTemplate &t);
    void selectTemplateIfExistsInCollectionView();
    void showGroup(const QString &key);
    void frameCountPopUpButtonAction();
    // The chosen preview in the selected colours, the others plain.
    void showSelectedColours();

    QPointer<QWidget> m_view;
    QListWidget *m_collection = nullptr;
    QComboBox *m_frameCount = nullptr;
    KTCollageTemplateList m_list;
    QList<KTCollageTemplate> m_display;
    KTCollageTemplate m_selectedTemplate;
    Delegate m_delegate;
};
