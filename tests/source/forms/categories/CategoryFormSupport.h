#pragma once

// The category tree form over a catalogue of three levels in two storefront
// trees, a web-store profile whose settings each test sets, and the store's
// trees given by a stand-in under "bcCategoryTree".
//
//   tree 1 "Main":   Tools (1) > Hammers (2) > Claw hammers (3);  Paint (4)
//   tree 2 "Outlet": Outdoor (5) > Tents (6)

#include "../FormsTestSupport.h"

#include "StoreTreesStandIn.h"

#include "bkCursorAdapter.h"
#include "bkTreeview.h"
#include "bkWaitMessage.h"
#include "bkwCategory2TVForm.h"

#include <QTest>
#include <QTreeWidgetItem>

namespace formstest {

using bk::test::storeTrees;

class CategoryFormTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        bk::test::standInStoreTrees({{1, QStringLiteral("Main")}, {2, QStringLiteral("Outlet")}});
        webApp.setProperty("lEnableMultiStorefront", true);
        webApp.setProperty("lStencilTemplate", false);
        m_web.emplace("oWebApp", bk::QObjectAdapter::wrap(&webApp));
        // The main window's timer as the application has it: enabled.
        timer.setProperty("enabled", true);
        category(1, "Tools", 0, 1, "Tools");
        category(2, "Hammers", 1, 1, "Tools:Hammers");
        category(3, "Claw hammers", 2, 1, "Tools:Hammers:Claw hammers");
        category(4, "Paint", 0, 1, "Paint");
        category(5, "Outdoor", 0, 2, "Outdoor");
        category(6, "Tents", 5, 2, "Outdoor:Tents");
    }
    void TearDown() override
    {
        FormsTest::TearDown();
        m_web.reset();
    }
    void category(int64_t pk, const char* name, int64_t parent, int64_t tree, const char* fullName)
    {
        insertRow("category2", {"pk", "name", "fkParent", "webFKTree", "fullName", "priority"},
                  {bk::Value(pk), bk::Value(name), bk::Value(parent), bk::Value(tree), bk::Value(fullName),
                   bk::Value(int64_t(0))});
    }
    bkwCategory2TVForm* openForm() { return open(new bkwCategory2TVForm()); }
    QTreeWidgetItem* node(bkwCategory2TVForm* f, int64_t pk) const { return f->tvSelect->node(bk::getTVKey(pk)); }
    void select(bkwCategory2TVForm* f, QTreeWidgetItem* n)
    {
        ASSERT_NE(n, nullptr);
        f->tvSelect->setCurrentItem(n);
        f->tvSelect->Click();
    }
    void drag(bkwCategory2TVForm* f, QTreeWidgetItem* source, QTreeWidgetItem* target)
    {
        f->tvSelect->expandAll();
        f->tvSelect->mouseDownAt(f->tvSelect->visualItemRect(source).center());
        f->tvSelect->dragOverAt(f->tvSelect->visualItemRect(target).center());
        f->tvSelect->dragDrop();
    }
    int64_t storedInt(const char* column, int64_t pk)
    {
        return stored(std::string("select ") + column + " from category2 where pk = " + std::to_string(pk)).toInt();
    }
    std::string storedText(const char* column, int64_t pk)
    {
        const bk::Value v = stored(std::string("select ") + column + " from category2 where pk = " + std::to_string(pk));
        return v.isNull() ? std::string() : v.toString();
    }
    QStringList childTexts(QTreeWidgetItem* n) const
    {
        QStringList out;
        if (n)
            for (int i = 0; i < n->childCount(); ++i) out << n->child(i)->text(0);
        return out;
    }
    // The text typed over the box's, as the user types it.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }

    QObject webApp;

private:
    std::optional<bk::GlobalScope> m_web;
};

} // namespace formstest
