// Supplier products made into drop-ship products of the catalogue: priced
// in the pricing dialog, then the product, its pricing link, its category
// link and its photo written in one transaction, so that a product is
// either there with all of it or not there at all.

#include "bkwCacheForm.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "CatalogTransactions.h"
#include "CursorAdapterRows.h"
#include "DrawingHold.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkObjectFactory.h"
#include "bkWaitMessage.h"
#include "bkwCreateAllProductsDialog.h"
#include "bkwCacheProductCursorAdapter.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategoryCacheMapCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

using bk::Value;
using bk::QObjectAdapter;

namespace {

const QString kDialogClass = QStringLiteral("bkwCreateAllProductsDialog");

// A null value becomes an empty string and padding at both ends goes, so SKUs and UPCs from
// differently padded fields compare equal and an absent value can be tested with isEmpty.
QString trimmed(const Value& v) { return QString::fromStdString(bk::rtrim(v.isNull() ? std::string() : v.toString())).trimmed(); }

// Rows a rolled-back level put back as pending would be written by the
// table's next save: they go, so nothing of the product remains.
void revertPending(bkCursorAdapter* table)
{
    // Null is accepted because writeAtomically passes on whatever table pointers its callers
    // found, and a lookup or cast there may have given none.
    if (!table) return;
    if (bk::CursorPtr c = table->cursor())
        for (bk::RecNo r : c->pendingRows()) c->revertRow(r);
}

// Lets a unique_ptr end a cursor adapter through its own release() instead of delete. Every
// adapter held as OwnedAdapter goes this way, on early returns and exceptions too.
struct ReleaseAdapter {
    void operator()(bkCursorAdapter* a) const
    {
        if (a) a->release();
    }
};
using OwnedAdapter = std::unique_ptr<bkCursorAdapter, ReleaseAdapter>;

// Builds the reason from the table's own error text when it has one. With the text "duplicate key"
// and what "the photo" it gives "the photo was not saved: duplicate key"; a null table or an empty
// text gives just "the photo was not saved".
QString refusal(bkCursorAdapter* table, const QString& what)
{
    const QString why = table ? table->cErrorText().trimmed() : QString();
    return why.isEmpty() ? what + QStringLiteral(" was not saved") : what + QStringLiteral(" was not saved: ") + why;
}

// The writes of one product in one level of the session's transactions:
// committed when they all succeeded, else rolled back with the rows the
// rollback put back as pending taken back too. A write that raised fails
// the product, its reason in why; anything else raised goes on up.
bool writeAtomically(bk::DataSession& session, std::initializer_list<bkCursorAdapter*> tables, QString& why,
                     const std::function<bool()>& writes)
{
    bk::CatalogTransactions& tx = bk::CatalogTransactions::of(session);
    // The rollback has to come first: it is what puts the rows back as pending, so reverting
    // before it would leave them for the next save.
    const auto undo = [&] {
        tx.rollback();
        for (bkCursorAdapter* t : tables) revertPending(t);
    };
    tx.begin();
    bool ok = false;
    try {
        // Success needs both: writes answering true, and no failure recorded on the transaction
        // level itself. A level marked as failed is rolled back even when each step reported
        // success.
        ok = writes() && !tx.levelFailed();
    } catch (const std::exception& e) {
        ok = false;
        why = QString::fromUtf8(e.what());
    } catch (...) {
        // Undone before the exception goes on, as otherwise the level opened by begin() would stay
        // open and later writes of the session would land inside it.
        undo();
        throw;
    }
    if (ok) tx.commit();
    else undo();
    return ok;
}

// A link of the product to the catalogue category, saved.
bool appendCategoryLink(bkwCatLinkCursorAdapter* links, int64_t product, int64_t category)
{
    // new_() makes the row that the replace calls then fill, so it must come first. The caller
    // points the table at the product beforehand. The category name is a copy from the category
    // tree; when the tree or the node is not found, the link is saved without it.
    links->new_();
    links->replace(QStringLiteral("parent"), Value(std::string("PRODUCT")));
    links->replace(QStringLiteral("fkParent"), Value(product));
    links->replace(QStringLiteral("fkCategory"), Value(category));
    if (bkCursorAdapter* tree = links->categories()) {
        const bk::RecordPtr node = tree->getRecordByPK(category, true);
        if (node) links->replace(QStringLiteral("categoryName"), Value(trimmed(node->get("fullName")).toStdString()));
    }
    return links->save();
}

// The form's temporary picture goes however the writes end.
struct ImageFileEnd {
    std::function<void()> remove;
    ~ImageFileEnd() { remove(); }
};

} // namespace

// Answers 0 for "not known", which makes priceProduct fall back to getCost. The record only counts
// when its feed, SKU and UPC all match the current supplier row.
double bkwCacheForm::preparedCost(const bk::RecordPtr& record)
{
    // The record was prepared a moment ago with the supplier's answer for
    // the very item the form's lookup would ask about (same feed, SKU and
    // UPC): the same request is not sent twice. Without a cost, or for a
    // record that asked under another SKU, the form asks itself.
    bkCursorAdapter* a = oCursor();
    if (!a || !a->isOpen() || a->eof() || record->get("fkFeed").toInt() != m_nFKFeed) return 0;
    if (trimmed(record->get("sku")) != trimmed(a->getValue(QStringLiteral("sku"))) ||
        trimmed(record->get("upc")) != trimmed(a->getValue(QStringLiteral("upc"))))
        return 0;
    return record->get("cost").toDouble();
}

// Fills in the cost, lets the dialog price the product and copies the results back. A dialog made
// here is owned by own, which lives in the caller, so dialog stays valid after the return. When
// creating, cost and MAP price belong to the pricing link under oCacheLink; when converting they
// are set on and read from the record itself.
bool bkwCacheForm::priceProduct(QObject*& dialog, DialogPtr& own, const bk::RecordPtr& record, bool convert)
{
    const bool given = dialog != nullptr;
    if (!dialog) {
        own.reset(bkObjectFactory::instance().make(kDialogClass));
        dialog = own.get();
    }
    if (!dialog) return false;
    const QString sku = trimmed(record->get("sku"));
    oWait->waitMessage(QStringLiteral("Retrieving cost for SKU: ") + sku);
    // A conversion gives the record another SKU after the lookup: it asks again.
    const double prepared = convert ? 0.0 : preparedCost(record);
    // A prepared cost of 12.50 is stored in m_nCost and used without a lookup; a prepared cost of
    // 0 goes to getCost. The assignment keeps the form's nCost in step when the lookup is skipped.
    const double cost = prepared > 0 ? (m_nCost = prepared) : getCost();
    bk::RecordPtr link;
    double map = 0;
    if (!convert) {
        const Value held = record->get("oCacheLink");
        link = held.isObject() ? std::dynamic_pointer_cast<bk::Record>(held.object()) : nullptr;
        if (link) link->set("cost", Value(cost));
        map = link ? link->get("MAPPrice").toDouble() : 0.0;
    } else {
        record->set("cost", Value(cost));
        map = record->get("MAPPrice").toDouble();
    }
    // The cost first, the MAP price last.
    if (auto* pricing = qobject_cast<bkwCreateAllProductsDialog*>(dialog)) {
        pricing->setCostAndMAPPrice(cost, map);
    } else {
        QObjectAdapter::writeProperty(dialog, "nCost", cost);
        QObjectAdapter::writeProperty(dialog, "nMAPPrice", map);
    }
    oWait->clear();
    // Only a dialog made here is shown. One passed in was already answered by the user, and in a
    // run it prices product after product from that one answer. The test of lCancelled right after
    // show relies on show(1) coming back only when the user is done.
    if (!given) {
        QObjectAdapter::writeProperty(dialog, "lShowConvert", false);
        QMetaObject::invokeMethod(dialog, "show", Q_ARG(int, 1));
        if (QObjectAdapter::readProperty(dialog, "lCancelled").toBool()) {
            bk::AppServices::current().postMessage(QStringLiteral("Cancelled."));
            return false;
        }
    }
    // Read only after the cost and MAP price went into the dialog, so the values are the ones it
    // holds for this product and not for the one before.
    const auto number = [dialog](const char* name) { return QObjectAdapter::toValue(QObjectAdapter::readProperty(dialog, name)); };
    record->set("basePrice", number("nPrice"));
    // There is no link when converting, or when the prepared record carried none; then only
    // basePrice takes over the dialog's result.
    if (link) {
        link->set("Cents", number("nCents"));
        link->set("margin", number("nMargin"));
        link->set("MAPPrice", number("nMAPPrice"));
        link->set("RoundUp", Value(QObjectAdapter::readProperty(dialog, "lRoundUp").toBool()));
        link->set("Price", number("nPrice"));
        link->set("useMAPIfLower", Value(QObjectAdapter::readProperty(dialog, "lUseMapIfLower").toBool()));
    }
    return true;
}

// Works on the current supplier row, so the caller positions the cursor first. A null dialog means
// one product on its own, which asks for its pricing and reports its failure to the user; a given
// dialog means a run. The record is prepared and priced before the transaction opens, so a
// cancelled dialog leaves nothing to roll back.
bool bkwCacheForm::createProduct(QObject* dialog)
{
    m_cCreateError.clear();
    bk::AppServices& app = bk::AppServices::current();
    auto* supplier = qobject_cast<bkwCacheProductCursorAdapter*>(oCursor());
    if (!supplier || !supplier->isOpen() || supplier->eof()) return false;
    const bool single = dialog == nullptr;
    const QString supplierSku = trimmed(supplier->getValue(QStringLiteral("sku")));
    const QString upc = trimmed(supplier->getValue(QStringLiteral("upc")));
    const int64_t cacheCategory = supplier->getValue(QStringLiteral("fkCategory")).toInt();
    // Returns false each time so that a failing step can record its reason and leave in one
    // statement.
    const auto failed = [&](const QString& why) {
        m_cCreateError = why;
        app.trace(QStringLiteral("SKU ") + supplierSku + QStringLiteral(" not created: ") + why,
                  QStringLiteral("bkwCacheForm.createProduct"));
        // In a run the run says how many failed; one product says it here.
        if (single) app.postMessage(QStringLiteral("SKU ") + supplierSku + QStringLiteral(" could not be created: ") + why);
        return false;
    };
    bool created = false;
    const bool ran = guardOr("createProduct", false, [&]() -> bool {
        bk::SessionScope scope(*privateSession());
        oWait->waitMessage(QStringLiteral("Building record for SKU: ") + supplierSku);
        DialogPtr own;
        // The numbers are positions in the order addCursorAdapters made the tables: 5 the
        // catalogue products, 2 the pricing links, 7 the category links, 8 the map from cache to
        // catalogue categories. Changing that order means changing them here and in
        // convertProduct.
        bkCursorAdapter* products = cursorAdapter(5);
        bkCursorAdapter* links = cursorAdapter(2);
        auto* catLinks = qobject_cast<bkwCatLinkCursorAdapter*>(cursorAdapter(7));
        auto* map = qobject_cast<bkwCategoryCacheMapCursorAdapter*>(cursorAdapter(8));
        OwnedAdapter ownPhotos;
        bkCursorAdapter* photos = m_runPhotos;
        if (photos) {
            // Shared with the products before: it starts as a new one would,
            // without their errors, and reads their rows again before use.
            photos->setCErrorText(m_runPhotosError);
        } else {
            ownPhotos.reset(bk::ui::makeCursorAdapter(QStringLiteral("photo"), {}, *privateSession()));
            photos = ownPhotos.get();
            if (m_sharePhotos && photos) {
                m_runPhotosError = photos->cErrorText();
                // Ownership passes to the form, while photos still points to the same table.
                // Without the release the table would go at the end of the first product, and the
                // next ones would find a dangling m_runPhotos.
                m_runPhotos = ownPhotos.release();
            }
        }
        const bool sharedPhotos = photos && photos == m_runPhotos;
        auto* photo = qobject_cast<bkwPhotoCursorAdapter*>(photos);
        if (photo) photo->setCParent(QStringLiteral("PRODUCT"));

        // In a run, whose pricing was settled once before it, the picture is
        // fetched first: forcing it to the disk, which its photo waits for,
        // then runs while the cost is asked for and the record prepared. One
        // product waits for its pricing dialog before anything is fetched.
        // The next product's picture is fetched while this one is made.
        std::optional<ImageFileEnd> fetchedEarly;
        if (!single) {
            fetchImage(true, true);
            // Covers the ways out before the transaction, such as a record that cannot be
            // prepared, so the picture does not stay behind on the disk.
            fetchedEarly.emplace([this] { deleteImageFile(); });
            if (m_pictureAhead > 0) supplier->fetchImageAhead(m_pictureAhead);
        }
        const bk::RecordPtr record = supplier->prepRecord(supplier->getRecord(), m_cFeedTextTemplate);
        if (!record) {
            oWait->clear();
            return failed(supplier->cErrorText().trimmed().isEmpty() ? QStringLiteral("the record could not be prepared")
                                                                     : supplier->cErrorText().trimmed());
        }
        if (!priceProduct(dialog, own, record, false)) {
            oWait->clear();
            return false;
        }
        const Value held = record->get("oCacheLink");
        const bk::RecordPtr link = held.isObject() ? std::dynamic_pointer_cast<bk::Record>(held.object()) : nullptr;
        // The pricing link is a record of its own for another table, so it comes off before the
        // product is inserted. It can only go now because priceProduct looks it up there; the
        // pointer in link keeps it alive.
        record->remove("oCacheLink");
        oWait->waitMessage(QStringLiteral("Adding SKU: ") + supplierSku + QStringLiteral("..."));
        // Fetched before the transaction: a slow supplier site holds no lock.
        // It is checked as a picture while the rows are written.
        if (single) fetchImage(true, true);

        QString why;
        // In a run the file is removed by this guard, by fetchedEarly and by the direct call
        // further down, so deleteImageFile must cope with being called when the file has already
        // gone.
        ImageFileEnd imageEnd{[this] { deleteImageFile(); }};
        const bool ok = writeAtomically(
            *privateSession(), {products, links, catLinks, photos}, why, [&]() -> bool {
                if (!products || !products->insert(record) || !products->save()) {
                    why = refusal(products, QStringLiteral("the product"));
                    return false;
                }
                // The product is saved first because its key goes into the pricing link, the
                // category link and the photo.
                const int64_t key = products->getPK();
                if (!links || !link) return why = refusal(links, QStringLiteral("the pricing link")), false;
                link->set("fkProduct", Value(key));
                if (!links->insert(link) || !links->save()) {
                    why = refusal(links, QStringLiteral("the pricing link"));
                    return false;
                }
                // A supplier product without a cache category, or one whose category maps to 0,
                // gets no category link and is still created.
                const int64_t category = cacheCategory > 0 && map ? map->getFKCategory(cacheCategory) : 0;
                if (category > 0 && catLinks) {
                    // The parent and its key are set before the query, so that the table holds the
                    // links of this new product rather than those of the one handled before.
                    catLinks->setCParent(QStringLiteral("PRODUCT"));
                    catLinks->setNParentPK(key);
                    catLinks->query();
                    if (!appendCategoryLink(catLinks, key, category)) {
                        why = refusal(catLinks, QStringLiteral("the category link"));
                        return false;
                    }
                }
                oWait->waitMessage(QStringLiteral("Retrieving image for SKU: ") + trimmed(record->get("sku")));
                if (photo) photo->setNFK(key);
                // Must come before m_cImageFile is looked at: the check started by fetchImage may
                // still be running, and a file that is no picture is dropped here. No picture is
                // not a failure, and the product is kept without a photo; a file that is named but
                // absent rolls everything back.
                settleImage();
                if (m_cImageFile.isEmpty()) return true;
                if (!QFile::exists(m_cImageFile)) {
                    why = QStringLiteral("the image file ") + m_cImageFile + QStringLiteral(" is missing");
                    return false;
                }
                if (photo && sharedPhotos && photo->isOpen()) photo->query();
                if (!photo || !photo->addImage(m_cImageFile, products->getRecord(), true, m_imageSize)) {
                    why = refusal(photo, QStringLiteral("the photo"));
                    return false;
                }
                return true;
            });
        // Added only once the transaction is committed, so a product that was rolled back does not
        // count as being in the catalogue.
        if (ok) m_catalogueUPCs.insert(upc);
        deleteImageFile();
        refreshCreateButton();
        oWait->clear();
        if (!ok) return failed(why);
        created = true;
        return true;
    });
    if (!ran && !created && m_cCreateError.isEmpty()) m_cCreateError = QStringLiteral("an error stopped it");
    return ran && created;
}

void bkwCacheForm::untick(bk::RecNo row)
{
    // Writes to the given row directly, without moving the cursor. A table without a Slctd field
    // is left as it is.
    bkCursorAdapter* a = oCursor();
    bk::CursorPtr c = a ? a->cursor() : nullptr;
    const int f = c ? c->fieldIndex("Slctd") : -1;
    if (f >= 0) c->setValue(row, f, Value(int64_t(0)));
}

// Takes one of three ways: nothing ticked ends with a message, a single ticked product goes
// through createProduct with its own pricing dialog, and anything else becomes a run with one
// dialog and a progress window.
int bkwCacheForm::createAllProducts(bool selectedOnly)
{
    return guardOr("createAllProducts", 0, [&]() -> int {
        bk::AppServices& app = bk::AppServices::current();
        bkCursorAdapter* a = oCursor();
        if (!a || !a->isOpen()) return 0;
        bk::CursorPtr c = a->cursor();
        // 0 stands for "no current row", and goBack then leaves the cursor where it is.
        const bk::RecNo keep = c->eof() ? 0 : c->recno();
        const auto goBack = [&] {
            if (keep != 0) c->goTo(keep);
        };
        const auto ticked = [&](bk::RecNo r) { return c->value(r, "Slctd").toInt() == 1; };
        const auto exists = [&](bk::RecNo r) {
            return upcInCatalogue(QString::fromStdString(c->value(r, "upc").toString()));
        };
        // A copy of the row numbers, so moving the cursor and clearing ticks during the run does
        // not disturb the loop.
        const std::vector<bk::RecNo> rows = a->visibleRows();
        int count = 0;
        bk::RecNo first = 0;
        for (bk::RecNo r : rows)
            if ((!selectedOnly || ticked(r)) && !exists(r)) {
                if (count++ == 0) first = r;
            }
        const auto finish = [&] {
            goBack();
            setAllTicked(false);
            refreshCreateButton();
            grdSelect->Refresh();
            refreshListPage();
        };
        if (selectedOnly && count == 0) {
            app.postMessage(QStringLiteral("No products selected."));
            goBack();
            return 0;
        }
        if (selectedOnly && count == 1) {
            c->goTo(first);
            const bool made = createProduct();
            // The tick goes whether or not the product was made, as it does for the rows of a run.
            untick(first);
            m_nSelected = 0;
            goBack();
            grdSelect->Refresh();
            refreshListPage();
            return made ? 1 : 0;
        }

        DialogPtr dialog(bkObjectFactory::instance().make(kDialogClass));
        if (!dialog) return 0;
        QMetaObject::invokeMethod(dialog.get(), "show", Q_ARG(int, 1));
        if (QObjectAdapter::readProperty(dialog.get(), "lCancelled").toBool()) {
            app.postMessage(QStringLiteral("Cancelled."));
            finish();
            return 0;
        }

        DialogPtr progress(bkObjectFactory::instance().make(QStringLiteral("progress")));
        if (progress) {
            QObjectAdapter::writeProperty(progress.get(), "Caption",
                                          selectedOnly ? QStringLiteral("Create Selected Products")
                                                       : QStringLiteral("Create Products from Cache"));
            QObjectAdapter::writeProperty(progress.get(), "lCancellable", true);
            QMetaObject::invokeMethod(progress.get(), "refresh");
            QMetaObject::invokeMethod(progress.get(), "setTotal", Q_ARG(qint64, qint64(selectedOnly ? count : int(rows.size()))),
                                      Q_ARG(bool, false));
            QMetaObject::invokeMethod(progress.get(), "show", Q_ARG(int, 2));
        }
        const auto stopAsked = [&] { return progress && progress->property("lCancelled").toBool(); };
        int created = 0;
        QStringList failures;
        oWait->setProperty("lQuiet", true);
        // Turns on sharing of the photo table for the run and releases the table at the end, also
        // when an exception leaves the loop. The pointer is cleared as the table is taken over, so
        // the form never keeps one to a released table.
        struct SharedPhotos {
            bkwCacheForm& form;
            SharedPhotos(bkwCacheForm& f) : form(f) { form.m_sharePhotos = true; }
            ~SharedPhotos()
            {
                form.m_sharePhotos = false;
                bk::SessionScope scope(*form.privateSession());
                OwnedAdapter gone(std::exchange(form.m_runPhotos, nullptr));
            }
        };
        // A picture fetched ahead for a product the run does not reach goes.
        struct PicturesAhead {
            bkwCacheForm& form;
            QPointer<bkwCacheProductCursorAdapter> supplier;
            ~PicturesAhead()
            {
                form.m_pictureAhead = 0;
                if (supplier) supplier->dropImageAhead();
            }
        };
        // Asked again for each row instead of using the earlier count, because a product made
        // during the run can put a later row's UPC in the catalogue.
        const auto wanted = [&](bk::RecNo r) { return (!selectedOnly || ticked(r)) && !exists(r); };
        {
            SharedPhotos sharing(*this);
            PicturesAhead ahead{*this, qobject_cast<bkwCacheProductCursorAdapter*>(a)};
            // Declared last and so ended first. The cursor is moved back inside this block, so
            // drawing resumes with the user's own row current and not with each row the run
            // visited.
            bk::ui::DrawingHold hold(this);
            for (auto it = rows.begin(); it != rows.end(); ++it) {
                const bk::RecNo r = *it;
                // Checked between products only, so the product under way is always finished or
                // rolled back as a whole.
                if (stopAsked()) break;
                if (!wanted(r)) continue;
                const auto next = std::find_if(it + 1, rows.end(), wanted);
                // Set before createProduct, which starts that fetch. With rows 3, 5 and 9 where 5
                // is already in the catalogue, making 3 fetches ahead for 9, and making 9 sets 0
                // for none.
                m_pictureAhead = next == rows.end() ? 0 : c->value(*next, "pk").toInt();
                c->goTo(r);
                const QString sku = QString::fromStdString(bk::rtrim(c->value(r, "sku").toString())).trimmed();
                if (progress)
                    QMetaObject::invokeMethod(progress.get(), "setStatus",
                                              Q_ARG(QString, QStringLiteral("Adding SKU ") + sku + QStringLiteral("...")));
                // A failure does not stop the run. Its reason is picked up at once, since the next
                // createProduct clears m_cCreateError.
                if (createProduct(dialog.get())) ++created;
                else failures << QStringLiteral("SKU ") + sku + QStringLiteral(": ") + m_cCreateError;
                if (selectedOnly) {
                    untick(r);
                    if (m_nSelected > 0) --m_nSelected;
                }
                if (progress) {
                    QMetaObject::invokeMethod(progress.get(), "setStatus", Q_ARG(QString, QString()));
                    QMetaObject::invokeMethod(progress.get(), "update", Q_ARG(QVariant, QVariant()));
                }
            }
            goBack();
            oWait->setProperty("lQuiet", false);
            m_nSelected = 0;
        }
        if (progress) QMetaObject::invokeMethod(progress.get(), "hide");
        progress.reset();
        finish();
        if (!failures.isEmpty()) {
            for (const QString& f : failures) app.trace(f, QStringLiteral("bkwCacheForm.createAllProducts"));
            app.postMessage(QString::number(created) + QStringLiteral(" products created, ") + QString::number(failures.size()) +
                            QStringLiteral(" failed"));
        }
        return created;
    });
}

bool bkwCacheForm::convertProduct(QObject* dialog)
{
    m_cCreateError.clear();
    auto* supplier = qobject_cast<bkwCacheProductCursorAdapter*>(oCursor());
    bkCursorAdapter* products = cursorAdapter(5);
    // Both cursors must stand on a row: the supplier's gives the new data, the catalogue's is the
    // product overwritten.
    if (!supplier || !supplier->isOpen() || supplier->eof() || !products || !products->isOpen() || products->eof()) return false;
    return guardOr("convertProduct", false, [&]() -> bool {
        bk::SessionScope scope(*privateSession());
        const QString supplierSku = trimmed(supplier->getValue(QStringLiteral("sku")));
        const int64_t cacheCategory = supplier->getValue(QStringLiteral("fkCategory")).toInt();
        oWait->waitMessage(QStringLiteral("Building record for SKU: ") + supplierSku);
        DialogPtr own;
        auto* catLinks = qobject_cast<bkwCatLinkCursorAdapter*>(cursorAdapter(7));
        auto* map = qobject_cast<bkwCategoryCacheMapCursorAdapter*>(cursorAdapter(8));
        OwnedAdapter photos(bk::ui::makeCursorAdapter(QStringLiteral("photo"), {}, *privateSession()));
        auto* photo = qobject_cast<bkwPhotoCursorAdapter*>(photos.get());
        if (photo) photo->setCParent(QStringLiteral("PRODUCT"));
        const int64_t key = products->getPK();
        // Loaded before the writes so that isLinked can see the categories the product already
        // has.
        if (catLinks) {
            catLinks->setCParent(QStringLiteral("PRODUCT"));
            catLinks->setNParentPK(key);
            catLinks->query();
        }

        const bk::RecordPtr record = supplier->prepRecord(supplier->getRecord(), m_cFeedTextTemplate);
        if (!record) {
            oWait->clear();
            m_cCreateError = supplier->cErrorText();
            return false;
        }
        record->remove("oCacheLink");
        // Taken out so that the supplier's quantity is not handed to the store's existing product
        // along with the other fields.
        record->remove("quantity");
        const QString description = QString::fromStdString(products->getValue(QStringLiteral("description")).toString());
        const QString position =
            bk::catalog::settingText("oConfigDropShip", "cTextTemplatePosition", QStringLiteral("BOTTOM")).trimmed().toUpper();
        const QString paragraph = QStringLiteral("<p>") + m_cFeedTextTemplate + QStringLiteral("</p>");
        // With the description "Steel knife" and the template "T", BOTTOM gives "Steel
        // knife<p>T</p>" and TOP gives "<p>T</p>Steel knife". Any other setting leaves the
        // description as it is.
        QString text = description;
        // Converted again, the product keeps the one link it has.
        if (description.contains(paragraph)) text = description;
        else if (position == QLatin1String("BOTTOM")) text = description + paragraph;
        else if (position == QLatin1String("TOP")) text = paragraph + description;
        record->set("description", Value(text.toStdString()));
        // The product keeps the SKU it has in the catalogue; the supplier's would otherwise
        // replace it on saving.
        record->set("sku", products->getValue(QStringLiteral("sku")));

        if (!priceProduct(dialog, own, record, true)) {
            oWait->clear();
            return false;
        }
        oWait->waitMessage(QStringLiteral("Converting SKU: ") + supplierSku + QStringLiteral("..."));
        QString why;
        ImageFileEnd imageEnd{[this] { deleteImageFile(); }};
        const bool ok = writeAtomically(*privateSession(), {products, catLinks, photos.get()}, why, [&]() -> bool {
            products->setRecord(record);
            if (!products->save()) {
                why = refusal(products, QStringLiteral("the product"));
                return false;
            }
            const int64_t category = cacheCategory > 0 && map ? map->getFKCategory(cacheCategory) : 0;
            // A product already in the category gets no second link, so converting it again does
            // not double it.
            if (category > 0 && catLinks && !catLinks->isLinked(QVariant::fromValue<qlonglong>(category)) &&
                !appendCategoryLink(catLinks, key, category)) {
                why = refusal(catLinks, QStringLiteral("the category link"));
                return false;
            }
            oWait->waitMessage(QStringLiteral("Retrieving image for SKU: ") + trimmed(record->get("sku")));
            if (photo) photo->setNFK(key);
            getImage();
            if (m_cImageFile.isEmpty()) return true;
            if (!photo || !QFile::exists(m_cImageFile) ||
                !photo->addImage(m_cImageFile, products->getRecord(), true, m_imageSize)) {
                why = refusal(photo, QStringLiteral("the photo"));
                return false;
            }
            return true;
        });
        if (!ok) m_cCreateError = why;
        deleteImageFile();
        refreshCreateButton();
        oWait->clear();
        return ok;
    });
}
