#pragma once

#include <QString>

class bkBizObj;

// A business object over the cursor of that alias in the caller's current
// data session, on its first row; the cursor stays the caller's and outlives
// the object. Null when the object cannot be made.
bkBizObj* tobizobj(const QString& alias);
