#pragma once

#include "bkCursorFromCSV.h"

// The base of the Ascend readers: product exports that Ascend leaves in its
// import folder as comma-separated files with a header row, read through
// the data map by position.
class ascendBizObj : public bkCursorFromCSV {
    Q_OBJECT

public:
    explicit ascendBizObj(QObject* parent = nullptr);
    ~ascendBizObj() override;

    // Settles the import file: the last of the folder's "*." + cImportExt
    // names sorted as upper case, which for dated export names is the newest.
    bool init(const QVariantList& values = {}) override;

    // An unattended run has nobody to pick a file: without an export the
    // read fails with the reason in cErrorText and no dialog is opened.
    int query(const QString& file, bool append = false) override;
    using bkCursorFromCSV::query;

    // The last matching name in the folder (with the folder), or empty.
    static QString latestExport(const QString& folder, const QString& extension);
};
