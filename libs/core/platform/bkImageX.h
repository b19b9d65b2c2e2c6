#pragma once

#include "bkImage.h"

// The image class the web store's pictures are made with: can extend the
// background so that every picture gets the box's width-to-height ratio.
class bkImageX : public bkImage {
    Q_OBJECT
    Q_PROPERTY(bool lStandardizeImageRatios MEMBER lStandardizeImageRatios)
public:
    struct Dimensions {
        int imageWidth = 0;
        int imageHeight = 0;
        int backgroundWidth = 0;
        int backgroundHeight = 0;
        // The picture is drawn centred on the background.
        int left() const { return (backgroundWidth - imageWidth) / 2; }
        int top() const { return (backgroundHeight - imageHeight) / 2; }
    };

    // The colour stays white until a caller sets it: this class does not
    // read the application's background colour.
    explicit bkImageX(bk::ImageSettings settings = {}, QObject* parent = nullptr);

    QString resize(const QString& inputFile, const QString& outputName = {}, bool force = false) override;

    Dimensions getDimensions(const QImage* picture) const;
    Dimensions getDimensions(const QSize& picture) const;
    void getBackgroundDimensions(Dimensions& d) const;
    // A null image when the file cannot be read as a picture.
    QImage getImageFromFile(const QString& file) const;

    bool lStandardizeImageRatios = false;

    static constexpr int kAttempts = 3;
};
