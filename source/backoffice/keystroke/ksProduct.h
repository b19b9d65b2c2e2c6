#pragma once

#include "ksBizObj.h"

// The Keystroke product reader: the matrix export of the profile's cue,
// read into the product pull cursor. The step after the read moves the
// export into the XML folder and turns matrix rows into one product per
// element keyed "<item>.<element>".
class ksProduct : public ksBizObj {
    Q_OBJECT

public:
    explicit ksProduct(QObject* parent = nullptr);
    ~ksProduct() override;

    void addTags() override;
    void postQueryHook() override;

    // Only three label and three value fields exist: a matrix row with more
    // keeps the first three and the rest are named in one trace line.
    static constexpr int kOptionFields = 3;

private:
    void moveExport();
    // posPK right-aligned as fixKey does it, for the width of the field.
    void fixRow(bk::Record& row, const QString& separator, const QString& skuField);
    void fixRows(bk::Cursor& c, const QString& separator, const QString& skuField);
    int m_keyWidth = 0;
};
