#pragma once

// The family form over a small catalogue: three families (one with two
// members, one bare and inactive, one whose member also syncs as a
// product), a stand-alone product, categories in three levels and one whose
// name begins with the company name, category links and a photo with its file.

#include "../FormsTestSupport.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwCategoryLinkTree.h"
#include "bkwFamilyForm.h"

#include <QImage>

namespace familytest {

using namespace formstest;

class FamilyFormTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Publishes the `remote` record as a global through a shared pointer, so a flag a test
        // sets on `remote` later is seen by the next form that is opened.
        m_remote.emplace("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(remote)));
        oWebApp->set("cStoreFrontURL", bk::Value("https://shop.test"));
        // The closing slash matters: `catalogue` appends the bare file name to this folder.
        services.imagesFolder = QString::fromStdString(dir.file("images/"));
        QDir().mkpath(services.imagesFolder);
        app.setProperty("cSourceImagesFolder", services.imagesFolder);
        // The family's web object answers as the test's store says.
        for (const char* key : {"webAppFamily", "webappProductAttr"})
            bkObjectFactory::registerClass(QString::fromLatin1(key), [](const QVariantList& v) -> QObject* {
                auto* o = new StandInWebObject();
                o->init(v);
                return o;
            });
    }
    // The global goes last, so that whatever the base tear-down still runs can find it. Resetting
    // is harmless when set-up ended early and the optional was never filled.
    void TearDown() override
    {
        FormsTest::TearDown();
        m_remote.reset();
    }

    // Family 12 "Summer Set" (FAMILY12): active, described, one photo,
    // linked to Shoes, option 1 "Color" required, members MEM-1 (Red) and
    // MEM-2 (Blue). Family 67890 "Winter Set" (W-1): inactive and bare.
    // Family 5 "Garden Set": linked to Garden, its member GM-4 also syncs
    // as a product. Product 3 "Red Shoe" (RS-3) belongs to no family.
    void catalogue()
    {
        // The three counts are stored as given and not worked out from the other rows, so they
        // must agree with what is inserted below: family 12 gets 1, 1 and 2 for its one photo, one
        // link and two members. `descriptionEmpty` is derived from the text.
        const auto family = [&](int64_t pk, const char* sku, const char* name, bool active, const char* description,
                                int images, int categories, int members) {
            insertRow("family",
                      {"pk", "sku", "name", "active", "description", "descriptionEmpty", "imageCount", "categoryCount",
                       "memberCount"},
                      {bk::Value(pk), bk::Value(sku), bk::Value(name), bk::Value(active), bk::Value(description),
                       bk::Value(std::string(description).empty()), bk::Value(int64_t(images)), bk::Value(int64_t(categories)),
                       bk::Value(int64_t(members))});
        };
        family(12, "FAMILY12", "Summer Set", true, "<p>Summer</p>", 1, 1, 2);
        family(67890, "W-1", "Winter Set", false, "", 0, 0, 0);
        family(5, "FAMILY0005", "Garden Set", true, "<p>Garden</p>", 0, 1, 1);
        store().exec("update family set attribute1Label = 'Color', attribute1Values = 'Red,Blue', attribute1Required = 1, "
                     "attribute2Required = 0, attribute3Required = 0 where pk = 12",
                     {});
        // A family key of 0 means that the product belongs to none, as with Red Shoe.
        const auto product = [&](int64_t pk, const char* sku, const char* name, int64_t fkFamily, const char* option) {
            insertRow("product", {"pk", "sku", "name", "active", "fkFamily", "attributeText1"},
                      {bk::Value(pk), bk::Value(sku), bk::Value(name), bk::Value(true), bk::Value(fkFamily), bk::Value(option)});
        };
        product(1, "MEM-1", "Summer Red", 12, "Red");
        product(2, "MEM-2", "Summer Blue", 12, "Blue");
        product(3, "RS-3", "Red Shoe", 0, "");
        product(4, "GM-4", "Garden Mat", 5, "");
        store().exec("update product set alwaysSyncAsProduct = 1 where pk = 4", {});
        // The full name is not built from the parents; it has to repeat their path by hand. Parent
        // 0 marks a top-level category.
        const auto category = [&](int64_t pk, const char* name, int64_t parent, const char* full) {
            insertRow("category2", {"pk", "name", "fkparent", "webfktree", "fullname"},
                      {bk::Value(pk), bk::Value(name), bk::Value(parent), bk::Value(1), bk::Value(full)});
        };
        category(1, "Apparel", 0, "Apparel");
        category(2, "Shoes", 1, "Apparel/Shoes");
        category(3, "Boots", 2, "Apparel/Shoes/Boots");
        category(4, "Garden", 0, "Garden");
        category(6, "Ridgeline Outlet", 0, "Ridgeline Outlet");
        link(12, 2, "Apparel/Shoes");
        link(5, 4, "Garden");
        // A real image file is written, so that the photo row below names something that can be
        // loaded.
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(services.imagesFolder + QStringLiteral("summer.jpg")));
        insertRow("photo", {"parent", "fk", "ordinal", "imageSource", "imageName"},
                  {bk::Value("FAMILY"), bk::Value(12), bk::Value(1), bk::Value("summer.jpg"), bk::Value("summer.jpg")});
    }
    // Adds just the link row and leaves the family's stored `categoryCount` as it was.
    void link(int64_t family, int64_t category, const char* name)
    {
        insertRow("catlink", {"parent", "fkParent", "fkCategory", "categoryName"},
                  {bk::Value("FAMILY"), bk::Value(family), bk::Value(category), bk::Value(name)});
    }

    bkwFamilyForm* openForm() { return made<bkwFamilyForm>("bkwFamilyForm"); }
    // The form editing that family.
    bkwFamilyForm* editing(int64_t pk)
    {
        // Null is passed on when the form could not be made, so callers assert on the result.
        bkwFamilyForm* f = openForm();
        if (!f) return nullptr;
        select(f, pk);
        f->edit();
        return f;
    }
    // Two cursors have to move: the grid's, by seeking, and the form's own, which loads the full
    // row that `edit` then works on.
    static void select(bkwFamilyForm* f, int64_t pk)
    {
        ASSERT_TRUE(f->getGridCursorAdapter()->seek(bk::Value(pk), QStringLiteral("pk")));
        f->oCursor()->queryByPK(pk);
    }
    static QStringList gridSkus(bkwFamilyForm* f)
    {
        QStringList out;
        bkCursorAdapter* grid = f->getGridCursorAdapter();
        bk::CursorPtr c = grid->cursor();
        // Reads by record number over the visible rows, so the result is in the grid's order,
        // follows its filter and needs no move of the current row.
        for (bk::RecNo r : grid->visibleRows()) out << QString::fromStdString(c->value(r, "sku").toString()).trimmed();
        return out;
    }
    static void set(bkwFamilyForm* f, const char* field, const bk::Value& v) { f->oCursor()->replace(QString::fromLatin1(field), v); }
    static void tick(bkwFamilyForm* f, int64_t category, bool on)
    {
        // The tree finds its nodes by a key made from the category's number, not by position or
        // name.
        QTreeWidgetItem* n = f->tvCategories->node(bk::getTVKey(category));
        ASSERT_NE(n, nullptr) << category;
        n->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    std::string storedText(const std::string& sql) { return bk::catalog::alltrim(stored(sql).toString()); }
    std::vector<int64_t> storedLinks(int64_t family)
    {
        std::vector<int64_t> out;
        // Sorted by category, so the result can be compared with a fixed list whatever order the
        // links were written in. A null cursor gives an empty list.
        bk::CursorPtr c = store().select("select fkCategory from catlink where parent = 'FAMILY' and fkParent = " +
                                         std::to_string(family) + " order by fkCategory");
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r) out.push_back(c->value(r, 0).toInt());
        return out;
    }

    bk::RecordPtr remote = bk::Record::make();

private:
    // Optional because the global is made in set-up and must end at a chosen point of the
    // tear-down, not with the fixture object.
    std::optional<bk::GlobalScope> m_remote;
};

} // namespace familytest
