// A photo of the strip, loaded once when it is added.
#include "KTCollage/ImageView/KTCollageImageViewData.h"

#include "KTCollage/Common/KTCollageImageLoader.h"

KTCollageImageViewData::KTCollageImageViewData(const QString &filePath)
    : m_filePath(filePath), m_image(KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(filePath))
{
}

KTCollageImageViewDataList KTCollageImageViewData::createImagesDataFromURLs(const QList<QUrl> &urls)
{
    KTCollageImageViewDataList list;
    for (const QUrl &u : urls)
        list.append(std::make_shared<KTCollageImageViewData>(u.toLocalFile()));
    return list;
}
