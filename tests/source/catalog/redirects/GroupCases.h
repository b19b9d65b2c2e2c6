#pragma once

// The group table's names and lists, alike on every back end (its table's
// name is a reserved word of SQL).

#include "../base/CatalogWorld.h"
#include "bkwGroupCursorAdapter.h"

#include <QVariantList>

namespace groupstest {

using bk::Value;
using catalogtest::CatalogWorld;

inline void plantGroups(CatalogWorld& w)
{
    for (auto [pk, name] : {std::pair{3, "Tops"}, std::pair{7, "Hats"}, std::pair{5, "Bags"}})
        w.insertRow("\"group\"", {"pk", "name"}, {Value(pk), Value(name)});
    w.store().setNextKey("GROUP", 8);
}

inline void groupNames(CatalogWorld& w)
{
    plantGroups(w);
    auto g = w.make<bkwGroupCursorAdapter>();
    struct Case {
        QVariant key;
        const char* want;
    };
    for (const Case& k : {Case{qint64(5), "Bags"}, Case{0, "Other"}, Case{QStringLiteral("abc"), "Other"},
                          Case{QStringLiteral("5"), "Other"}, Case{qint64(99), "Other"}, Case{5.0, "Bags"}}) {
        SCOPED_TRACE(k.key.toString().toStdString());
        EXPECT_EQ(g->getName(k.key).toStdString(), k.want);
    }
    ASSERT_TRUE(g->seek(Value(7), QStringLiteral("pk")));
    EXPECT_EQ(g->getName().toStdString(), "Hats") << "the current row";

    struct List {
        const char* keys;
        const char* want;
    };
    for (const List& k : {List{"3,0,7", "Tops,Other,Hats"}, List{" 7 , 3", "Hats,Tops"}, List{"x,5", "Other,Bags"},
                          List{"3,,5", "Tops,Other,Bags"}}) {
        SCOPED_TRACE(k.keys);
        EXPECT_EQ(g->getNamesList(QString::fromLatin1(k.keys)).toStdString(), k.want);
    }
}

inline void groupListSeesGroupsAddedElsewhere(CatalogWorld& w)
{
    auto g = w.make<bkwGroupCursorAdapter>();
    QVariantList list{QStringLiteral("as passed")};
    g->getListArray(list);
    EXPECT_EQ(list, QVariantList{QStringLiteral("as passed")}) << "no groups";

    plantGroups(w);
    g->getListArray(list);
    EXPECT_EQ(list, (QVariantList{QVariantList{QStringLiteral("Bags"), qint64(5)}, QVariantList{QStringLiteral("Hats"), qint64(7)},
                                  QVariantList{QStringLiteral("Tops"), qint64(3)}}));

    auto other = w.make<bkwGroupCursorAdapter>();
    other->new_();
    other->replace(QStringLiteral("name"), Value("Accessories"));
    ASSERT_TRUE(other->save()) << other->cErrorText().toStdString();
    g->getListArray(list);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].toList()[0].toString().toStdString(), "Accessories");
    EXPECT_EQ(list[0].toList()[1].toLongLong(), other->getPK());
}

} // namespace groupstest
