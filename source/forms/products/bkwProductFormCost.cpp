// The drop-ship cost refresh of the Price & Quantity page: the supplier's
// current cost, priced again in the pricing dialog, written into the product
// (stored by the edit's Save) and into its pricing link (stored at once).

#include "bkwProductForm.h"

#include "AppServices.h"
#include "DrawingHold.h"
#include "EditorKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "FieldBinding.h"

namespace {

using bk::QObjectAdapter;

// Holds one object from makeInSession and releases it when the scope ends, so each early return in
// refreshDropShipCost gives back the tables and the dialog made so far. A null object is allowed;
// get() then returns null and nothing is released.
class Released {
public:
    explicit Released(QObject* o) : m_object(o) {}
    ~Released()
    {
        if (m_object) bk::MemberKit::release(m_object);
    }
    // A copy would release the same object a second time.
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    QObject* get() const { return m_object; }

private:
    QObject* m_object;
};

// A null record gives an empty value instead of being dereferenced.
bk::Value recordValue(const bk::RecordPtr& r, const char* field) { return r ? r->get(field) : bk::Value(); }

} // namespace

// Finds the product's link row, then the supplier product it points to, then that supplier's cost,
// and opens the pricing dialog with them. The product and the link are changed only after the
// dialog is accepted, so each return before that leaves both as they were.
void bkwProductForm::refreshDropShipCost()
{
    guard("refreshDropShipCost", [&] {
        bkCursorAdapter* main = oCursor();
        const int64_t product = productKey();
        if (!main || product == 0) return;
        bk::AppServices& app = bk::AppServices::current();
        bk::DataSession& session = *privateSession();
        oWait->waitMessage(QStringLiteral("Refreshing drop ship cost..."));
        // The locals below are destroyed before this one, so the tables and the dialog are
        // released first; then the message is cleared, and the drawing hold ends last.
        struct End {
            bkwProductForm* form;
            bk::ui::DrawingHold hold;
            ~End() { form->oWait->clear(); }
        } end{this, bk::ui::DrawingHold(this)};

        Released dialog(bk::editors::makeInSession(nullptr, session, QStringLiteral("cachePrice")));
        Released linkTable(bk::editors::makeInSession(nullptr, session, QStringLiteral("cacheLink")));
        auto* link = qobject_cast<bkCursorAdapter*>(linkTable.get());
        const auto noSupplier = [&] {
            app.postMessage(QStringLiteral("No supplier product is linked to this product."));
        };
        // Without the dialog or the link table the refresh stops silently; the message is kept for
        // a product that has no supplier.
        if (!dialog.get() || !link) return;
        QObjectAdapter::writeProperty(dialog.get(), "lShowConvert", false);
        QObjectAdapter::invoke(link, "queryByFKProduct", {bk::Value(product)});
        if (!link->isOpen() || link->reccount() == 0) return noSupplier();
        const bk::RecordPtr linkRow = link->getRecord();

        Released cacheProduct(bk::editors::makeInSession(nullptr, session, QStringLiteral("cacheProduct")));
        if (!cacheProduct.get()) return noSupplier();
        QObjectAdapter::writeProperty(cacheProduct.get(), "lAllFeeds", true);
        QObjectAdapter::writeProperty(cacheProduct.get(), "lAutoQuery", false);
        const bk::Value found = QObjectAdapter::invoke(cacheProduct.get(), "getRecordByPK",
                                                       {bk::Value(recordValue(linkRow, "fkCacheProduct").toInt())});
        // A result that is no record leaves supplier null, and the next test treats a record with
        // key 0 in the same way.
        const bk::RecordPtr supplier = found.isObject() ? std::dynamic_pointer_cast<bk::Record>(found.object()) : nullptr;
        if (!supplier || supplier->get("pk").toInt() == 0) return noSupplier();

        Released feeds(bk::editors::makeInSession(nullptr, session, QStringLiteral("cacheFeed")));
        // The trimmed name becomes part of a factory key below: a feed named "ABC" asks for
        // "cacheCostABC". Padding left on it would ask for another key.
        const QString shortName =
            feeds.get() ? QString::fromStdString(
                              QObjectAdapter::invoke(feeds.get(), "getShortName", {bk::Value(supplier->get("fkFeed").toInt())})
                                  .toString())
                              .trimmed()
                        : QString();
        Released costs(bk::editors::makeInSession(nullptr, session, QStringLiteral("cacheCost") + shortName));
        // Stays 0 if the feed has no cost table. With a link cost of 12.50 the dialog then opens
        // at 12.50.
        double cost = 0;
        if (costs.get()) cost = QObjectAdapter::invoke(costs.get(), "getCost", {bk::Value(supplier)}).toDouble();
        if (cost == 0) {
            // No cost known: pricing from 0 would give the product no price.
            cost = recordValue(linkRow, "cost").toDouble();
            oWait->waitMessage(QStringLiteral("Supplier cost not available."));
        }
        QObject* d = dialog.get();
        QObjectAdapter::writeProperty(d, "nCost", cost);
        QObjectAdapter::writeProperty(d, "nMAPPrice", recordValue(supplier, "MAPPrice").toDouble());
        QObjectAdapter::writeProperty(d, "nCents", recordValue(linkRow, "cents").toDouble());
        QObjectAdapter::writeProperty(d, "nMargin", recordValue(linkRow, "margin").toDouble());
        const bk::Value roundUp = recordValue(linkRow, "roundUp");
        // Only a logical true counts; an empty or numeric value gives false.
        QObjectAdapter::writeProperty(d, "lRoundUp", roundUp.isLogical() && roundUp.logical());
        QObjectAdapter::invoke(d, "show", {bk::Value(int64_t(1))});
        // The answer is read as soon as show returns, so the dialog must be finished by then.
        if (QObjectAdapter::readProperty(d, "lCancelled").toBool()) return;

        // Read back from the dialog, since the cost may differ from the one passed in.
        const double newCost = QObjectAdapter::readProperty(d, "nCost").toDouble();
        const double price = QObjectAdapter::readProperty(d, "nPrice").toDouble();
        main->replace(QStringLiteral("cost"), bk::Value(newCost));
        main->replace(QStringLiteral("basePrice"), bk::Value(price));
        // The boxes are shown again because the new values went into the cursor, not through them.
        for (QWidget* box : {static_cast<QWidget*>(txtCost), static_cast<QWidget*>(txtBasePrice)})
            if (box) bk::editors::showField(box);
        // Cents, margin and rounding are the values the next refresh hands to the dialog, so it
        // opens with the choices made now.
        link->replace(QStringLiteral("cents"), QObjectAdapter::toValue(QObjectAdapter::readProperty(d, "nCents")));
        link->replace(QStringLiteral("margin"), QObjectAdapter::toValue(QObjectAdapter::readProperty(d, "nMargin")));
        link->replace(QStringLiteral("MAPPrice"), QObjectAdapter::toValue(QObjectAdapter::readProperty(d, "nMAPPrice")));
        link->replace(QStringLiteral("roundUp"), bk::Value(QObjectAdapter::readProperty(d, "lRoundUp").toBool()));
        link->replace(QStringLiteral("useMAPifLower"), bk::Value(QObjectAdapter::readProperty(d, "lUseMapIfLower").toBool()));
        link->replace(QStringLiteral("cost"), bk::Value(newCost));
        link->replace(QStringLiteral("price"), bk::Value(price));
        link->save();
    });
}
