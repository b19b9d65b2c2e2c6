#pragma once

// Facets, facet values and landing pages, run on each back end.

#include "../base/CatalogWorld.h"
#include "bkwFacetValidCursorAdapter.h"
#include "bkwFacetValueCursorAdapter.h"
#include "bkwFacetValueLinkCursorAdapter.h"
#include "bkwLandingPageCursorAdapter.h"

#include <QObject>
#include <QVariantList>

#include <string>

namespace facetstest {

using namespace catalogtest;
using bk::Value;

// The landing-page service object as far as the link table fills it: the
// ids arrive in its property aFacetValues.
class FakePageService : public QObject {
public:
    // No such property is declared, so Qt keeps it as a dynamic one; until it is set, this gives
    // an empty list.
    QVariantList aFacetValues() const { return property("aFacetValues").toList(); }
};

inline void plantPage(CatalogWorld& w, int64_t pk, const char* lookup)
{
    w.insertRow("landingpage", {"pk", "lookup", "name"}, {Value(pk), Value(lookup), Value(lookup)});
}

inline void fvLink(CatalogWorld& w, int64_t pk, int64_t page, int64_t value)
{
    w.insertRow("facetvaluelink", {"pk", "fklandingpage", "fkfacetvalue"}, {Value(pk), Value(page), Value(value)});
}

// Moves the adapter to the page it asks for. A page that is not found gives -1, which keeps it
// apart from a page without links, which gives 0.
inline int64_t linkCountOf(bkwLandingPageCursorAdapter& pages, int64_t pk)
{
    if (!pages.seek(Value(pk), QStringLiteral("pk"))) return -1;
    return pages.getValue(QStringLiteral("linkCount")).toInt();
}

inline void linkCountAndNewPage(CatalogWorld& w)
{
    plantPage(w, 101, "empty");
    plantPage(w, 102, "three");
    plantPage(w, 103, "one");
    // No facet values are planted, so linkCount has to count link rows and not the values they
    // point at. Page 101 gets no link and must still be listed.
    fvLink(w, 201, 102, 1);
    fvLink(w, 202, 102, 2);
    fvLink(w, 203, 102, 3);
    fvLink(w, 204, 103, 1);
    auto pages = w.make<bkwLandingPageCursorAdapter>();
    EXPECT_EQ(pages->reccount(), 3);
    EXPECT_EQ(linkCountOf(*pages, 101), 0);
    EXPECT_EQ(linkCountOf(*pages, 102), 3);
    EXPECT_EQ(linkCountOf(*pages, 103), 1);

    pages->new_();
    EXPECT_TRUE(pages->getValue(QStringLiteral("allowIndex")).toBool());
    pages->replace(QStringLiteral("lookup"), Value("fresh"));
    ASSERT_TRUE(pages->save()) << pages->cErrorText().toStdString();
    // Only lookup was replaced, so a true value here shows that the default of the new row was
    // saved with it.
    EXPECT_TRUE(w.stored("select allowIndex from landingPage where lookup = 'fresh'").toBool());
    const QVariantList columns = pages->aGridColumns();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].toList()[1].toString(), QStringLiteral("Lookup"));
    EXPECT_EQ(columns[2].toList()[2].toInt(), 400);
}

} // namespace facetstest
