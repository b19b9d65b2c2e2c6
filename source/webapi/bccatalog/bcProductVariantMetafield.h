#pragma once

#include "bcProductMetafield.h"

// A metafield of one variant (nWebFKVariant) of a product (nWebFKProduct).
class bcProductVariantMetafield : public bcProductMetafield {
    Q_OBJECT
    Q_PROPERTY(qlonglong nWebFKVariant MEMBER m_nWebFKVariant)

public:
    explicit bcProductVariantMetafield(QObject* parent = nullptr);

    // The product's endpoint with the variant put in.
    QString cEndPoint() const override;

    qlonglong m_nWebFKVariant = 0;
};
