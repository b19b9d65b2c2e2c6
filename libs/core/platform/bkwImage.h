#pragma once

#include "bkImageX.h"

// The application's image class: names every output after the kind of
// picture it is.
class bkwImage : public bkImageX {
    Q_OBJECT
    Q_PROPERTY(QString cImageType MEMBER cImageType)
public:
    explicit bkwImage(bk::ImageSettings settings = {}, QObject* parent = nullptr)
        : bkImageX(std::move(settings), parent)
    {
        m_name = QStringLiteral("bkwImage");
    }

    // The base name without apostrophes, "-" and cImageType before the
    // extension (before cSuffix when one is set), in lower case.
    QString getOutFile(const QString& inputFile, const QString& outputName = {}) const override;

    QString cImageType;
};
