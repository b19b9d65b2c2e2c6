#pragma once

#include "Record.h"

#include <QString>

class bkRecordInterface;

namespace bk::catalog {

// The file-safe base name of a product's or family's images: the first two
// non-empty of its name (first 100 characters), UPC, SKU and a last element
// joined by "-". The last element is the first three letters of the local
// table's alias and the record's key when a local table is given, else a
// fresh unique token. Without a record the local table's current row is
// named. The result holds only ASCII letters, digits and single hyphens.
QString getProductImageName(const RecordPtr& record, bkRecordInterface* local = nullptr);

} // namespace bk::catalog
