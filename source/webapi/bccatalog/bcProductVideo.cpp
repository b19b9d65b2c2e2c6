/*
 * Points the shared version 2 handling at one product's videos.
 */
#include "bcProductVideo.h"

bcProductVideo::bcProductVideo(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProductVideo");
    m_cResource = QStringLiteral("ProductsVideos");
    m_cEndPoint = QStringLiteral("products/{id}/videos.json");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
}

void bcProductVideo::addTags()
{
    // Adds a tag on the video's store id ahead of the base class's tags.
    addTag(QStringLiteral("WebPK"), QStringLiteral("WebPK"));
    bcBizObj::addTags();
}
