// Copying description, category links and images from another product into
// the one being edited. Links and images are stored at once; the name and the
// description wait in the record for the edit's Save.

#include "bkwProductForm.h"

#include "AppServices.h"
#include "Cursor.h"
#include "EditorKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkwCategoryLinkTree.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"

#include <QDir>

namespace {

// A table of that factory key in the form's session, released on every way out.
class ScopedTable {
public:
    ScopedTable(bk::DataSession& session, const QString& key)
        : m_table(qobject_cast<bkCursorAdapter*>(bk::editors::makeInSession(nullptr, session, key)))
    {
        // The form holds a table of the same class under the class's alias.
        if (m_table) {
            m_table->setProperty("lGenerateUniqueAlias", true);
            m_table->setUniqueAlias();
        }
    }
    ~ScopedTable()
    {
        if (m_table) m_table->release();
    }
    ScopedTable(const ScopedTable&) = delete;
    ScopedTable& operator=(const ScopedTable&) = delete;
    bkCursorAdapter* operator->() const { return m_table; }
    explicit operator bool() const { return m_table != nullptr; }

private:
    bkCursorAdapter* m_table;
};

} // namespace

void bkwProductForm::copyFactorsFromProduct(qint64 sourceKey)
{
    guard("copyFactorsFromProduct", [&] {
        bkCursorAdapter* main = oCursor();
        const int64_t target = productKey();
        if (!main || sourceKey <= 0 || target == 0) return;
        bk::DataSession& session = *privateSession();

        ScopedTable source(session, QStringLiteral("product"));
        if (!source) return;
        // A family member is a product to copy from too.
        source->setProperty("lAllProducts", true);
        if (source->queryByPK(sourceKey) == 0) return;
        if (text("name").isEmpty())
            main->replace(QStringLiteral("name"),
                          bk::Value("Copy of " + bk::Value(source->getValue(QStringLiteral("name"))).toString()));
        main->replace(QStringLiteral("description"), source->getValue(QStringLiteral("description")));

        if (bkCursorAdapter* links = table("bkcatlink")) {
            ScopedTable from(session, QStringLiteral("catLink"));
            if (from) {
                from->setProperty("cParent", QStringLiteral("PRODUCT"));
                from->setProperty("nParentPK", sourceKey);
                from->query();
                if (from->isOpen()) {
                    refreshCatLinkCursor();
                    bk::CursorPtr c = from->cursor();
                    for (bk::RecNo r : from->visibleRows()) {
                        links->new_();
                        for (const bk::Field& f : c->schema().fields()) {
                            const QString name = QString::fromStdString(f.name);
                            if (name.compare(QLatin1String("pk"), Qt::CaseInsensitive) == 0) continue;
                            links->replace(name, c->value(r, f.name));
                        }
                        links->replace(QStringLiteral("fkParent"), bk::Value(target));
                        links->save();
                    }
                }
            }
            refreshCatLinkCursor();
            if (tvCategories) tvCategories->reloadLinks();
        }

        if (auto* photos = qobject_cast<bkwPhotoCursorAdapter*>(table("bkphoto"))) {
            photos->setCParent(QStringLiteral("PRODUCT"));
            photos->setNFK(target);
            photos->query();
            ScopedTable from(session, QStringLiteral("photo"));
            if (from) {
                from->setProperty("cParent", QStringLiteral("PRODUCT"));
                from->setProperty("nFK", sourceKey);
                from->query();
                if (from->isOpen()) {
                    const QDir folder(bk::AppServices::current().cSourceImagesFolder());
                    bk::CursorPtr c = from->cursor();
                    const bk::RecordPtr owner = main->getRecord();
                    for (bk::RecNo r : from->visibleRows()) {
                        const QString file = QString::fromStdString(c->value(r, "imageSource").toString()).trimmed();
                        // A photo whose file is gone is refused by the table.
                        if (!file.isEmpty()) photos->addImage(folder.filePath(file), owner);
                    }
                }
            }
        }
        fillImageList();
        refreshEditPage();
    });
}

void bkwProductForm::retrieveFromProduct()
{
    guard("retrieveFromProduct", [&] {
        auto* main = qobject_cast<bkwProductCursorAdapter*>(oCursor());
        if (!main || !main->isOpen()) return;
        // The copied links and images need the product's key to belong to.
        if (lAdding() || productKey() == 0) main->save();
        const qint64 key = main->getPKByLookup();
        if (key > 0) copyFactorsFromProduct(key);
    });
}
