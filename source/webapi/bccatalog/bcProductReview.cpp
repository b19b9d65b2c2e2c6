/*
 * Points the shared version 2 handling at one product's reviews, with nWebFKProduct as the parent
 * key.
 */
#include "bcProductReview.h"

bcProductReview::bcProductReview(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProductReview");
    m_cResource = QStringLiteral("ProductsReviews");
    m_cEndPoint = QStringLiteral("products/{id}/reviews.json");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
}
