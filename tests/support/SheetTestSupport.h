#pragma once

// What the sheet tests share: objects of the kit released as their owner
// goes, and a business object to fill a sheet from.

#include "bkBizObj.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace sheettest {

struct Released {
    void operator()(bkCustom* o) const
    {
        if (o) o->release();
    }
};
template <typename T>
using Owned = std::unique_ptr<T, Released>;

// A business object with the field entries ("NAME C(10)") and one record
// per list of values.
inline Owned<bkBizObj> records(const QStringList& fields, const std::vector<std::vector<bk::Value>>& rows)
{
    Owned<bkBizObj> o(new bkBizObj());
    EXPECT_TRUE(o->init());
    o->setAlias(QStringLiteral("source"));
    o->setProperty("aCursorFields", fields);
    o->createCursor(fields.join(QLatin1Char(',')));
    for (const auto& values : rows) {
        const bk::RecordPtr r = bk::Record::make();
        for (size_t i = 0; i < values.size(); ++i)
            r->set(fields[int(i)].trimmed().section(QLatin1Char(' '), 0, 0).toStdString(), values[i]);
        o->insert(r);
    }
    return o;
}

} // namespace sheettest
