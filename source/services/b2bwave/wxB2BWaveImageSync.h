#pragma once

#include "Record.h"
#include "bkwImageSync.h"

class bkwCursorAdapter;

// B2B Wave takes pictures inside the records themselves: nothing is uploaded
// here. Each changed picture is prepared by the base and its bytes, Base64
// text, are put into what the engine is about to send: the first photo and
// a brand's logo as members of the outgoing record, the further photos as
// gallery rows of the product object.
//
// A gallery goes whole or not at all: when any photo of ordinal 2 or more
// travels, every other one travels with it (read from its resized file, not
// resized again), because the store replaces the whole gallery with what a
// save carries.
class wxB2BWaveImageSync : public bkwImageSync {
    Q_OBJECT
    Q_PROPERTY(bk::RecordPtr oProductRecord MEMBER oProductRecord)
    Q_PROPERTY(bk::RecordPtr oOEMRecord MEMBER oOEMRecord)

public:
    explicit wxB2BWaveImageSync(QObject* parent = nullptr);

    bool syncProduct(const QString& sizeName = {}) override;
    // Every changed photo of oLocal's record, in ordinal order; false at the
    // first photo that cannot be prepared.
    Q_INVOKABLE bool syncAlt();
    using bkwImageSync::syncAlt;
    // True also for an unchanged logo: the brand then goes without one.
    bool syncOEM() override;

    // The resized file as one Base64 text; empty when it cannot be read.
    QString resizedBase64(const QString& fileName) const;

    bk::RecordPtr oProductRecord;
    bk::RecordPtr oOEMRecord;

private:
    bool forced() const;
    // Row ordinal - 1 of the product object's gallery, the rows before it
    // kept (or made empty).
    void setGalleryRow(int ordinal, const QString& name, const QString& data);
    // Marks the photo row sent: unchanged, lastSync now.
    static void markSent(bkwCursorAdapter* photo);
};
