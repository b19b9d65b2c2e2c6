/*
 * Moves or copies the category links of products and families from one category to another, with
 * both categories picked from lists. The OK handler checks the choice, asks the user and starts
 * the run. The run gathers its tables in the dialog's private session and changes them in one
 * transaction. Only after the commit does a merge go on to the web store, where it makes a
 * redirect and deletes the old category. The category and link tables are kept on the dialog
 * between runs, so a failed run must clear what they still hold. A category key of 0 means "none"
 * throughout.
 */
#include "bkwMergeCategoryForm.h"

#include "AppServices.h"
#include "CatalogTransactions.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "QObjectAdapter.h"
#include "Record.h"
#include "bkLabelControl.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkwCatLinkCursorAdapter.h"
#include "bkwCategory2CursorAdapter.h"

#include <QFontDatabase>
#include <QRadioButton>

#include <set>
#include <utility>

using namespace bk::editors;
using bk::QObjectAdapter;
using bk::Value;
using bk::ui::namedMember;

namespace {

const QString kOrigin = QStringLiteral("bkwMergeCategoryForm.merge");

void trace(const QString& text) { bk::AppServices::current().trace(text, kOrigin); }

// Does nothing when the object is null or lacks the method, so a run goes on unchanged when no
// progress window could be made.
void call(QObject* o, const char* method, const std::vector<Value>& args = {})
{
    if (o && QObjectAdapter::hasMethod(o, method)) QObjectAdapter::invoke(o, method, args);
}

// Every change the cursor still holds taken back: after a rolled-back run
// nothing of it may reach the table through a later write or release.
void revertAll(bkCursorAdapter* table)
{
    if (!table) return;
    if (bk::CursorPtr c = table->cursor())
        for (bk::RecNo r : c->pendingRows()) c->revertRow(r);
}

// Null becomes 0, the same value that stands for "no record" in the comparisons below. A fraction
// is cut off, so 12.0 gives 12.
int64_t key(const Value& v) { return v.isNull() ? 0 : int64_t(v.toDouble()); }

using Made = std::unique_ptr<QObject, bkwDialogRelease>;

} // namespace

// What one run makes and works on; the objects go with it.
struct bkwMergeCategoryForm::Run {
    int64_t from = 0;
    int64_t to = 0;
    bool merge = true;
    bool dropShip = false;
    // Each of these is null until made, and some stay null for a given run. The deleter releases
    // them when the run goes out of scope, on an early return or an exception as well.
    Made progress, cacheMap, product, family, lookup, redirect, webCategory;

    // Null both when the object was not made and when it is no cursor adapter, so one check by the
    // caller covers both cases.
    bkCursorAdapter* table(const Made& m) const { return qobject_cast<bkCursorAdapter*>(m.get()); }
    void status(const QString& text) const { call(progress.get(), "setStatus", {Value(text.toStdString())}); }
};

bkwMergeCategoryForm::bkwMergeCategoryForm(QWidget* parent)
    : bkwModalDialog(Session::Private, parent), opgMergeCopy(namedMember<bkOptionGroupHorizontal>(this, "opgMergeCopy")),
      lblFrom(namedMember<bkLabelControl>(this, "lblFrom")), lstFrom(namedMember<bkListBox>(this, "lstFrom")),
      lblTo(namedMember<bkLabelControl>(this, "lblTo")), lstTo(namedMember<bkListBox>(this, "lstTo"))
{
    setName(QStringLiteral("bkwMergeCategoryForm"));
    setWindowTitle(QStringLiteral("Merge or Copy Categories"));
    resize(780, 520);
    opgMergeCopy->button(1)->setText(QStringLiteral("Merge"));
    opgMergeCopy->button(2)->setText(QStringLiteral("Copy"));
    opgMergeCopy->setValue(1);
    opgMergeCopy->setGeometry(12, 8, 240, 32);
    for (int v : {1, 2})
        connect(opgMergeCopy->button(v), &QAbstractButton::clicked, this,
                [this, v] { guard("chooseMode", [&] { chooseMode(v); }); });
    lblFrom->setText(QStringLiteral("Merge products in this category:"));
    lblTo->setText(QStringLiteral("Into this category:"));
    // The full names are indented by blanks: a fixed-width face keeps the levels in line.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The 36 is three margins of 12: left, middle and right. At a width of 780 each list gets 372,
    // the right one starts at 396 and ends at 768.
    const int half = (width() - 36) / 2;
    lblFrom->setGeometry(12, 48, half, 20);
    lblTo->setGeometry(24 + half, 48, half, 20);
    for (auto [list, x] : {std::pair{lstFrom, 12}, std::pair{lstTo, 24 + half}}) {
        list->setFont(fixed);
        // At a height of 520 the list is 394 high and ends at 464, which leaves 12 above the
        // buttons at 476.
        list->setGeometry(x, 70, half, height() - 70 - 56);
        connect(list, &QListWidget::currentRowChanged, this, [this] { refreshOK(); });
    }
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
    ctrOKCancel->cmdOK->setEnabled(false);
}

bkwMergeCategoryForm::~bkwMergeCategoryForm() = default;

bool bkwMergeCategoryForm::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    // Makes the category table as well as filling the lists, so it has to run before the table is
    // tested below.
    refreshCategoryArray();
    // Without a readable category table there is nothing to choose from.
    return m_oCategory2 != nullptr && m_oCategory2->isOpen();
}

void bkwMergeCategoryForm::chooseMode(int option)
{
    opgMergeCopy->setValue(option);
    // Any option other than 2 counts as a merge, the mode in which the source category is removed.
    m_lRemoveOldCategory = option != 2;
    lblFrom->setText(QString(m_lRemoveOldCategory ? QStringLiteral("Merge") : QStringLiteral("Copy")) +
                     QStringLiteral(" products in this category:"));
}

void bkwMergeCategoryForm::refreshCategoryArray()
{
    // Made on first use and kept. The guarded pointer turns null if the object is destroyed, and
    // the next call then makes a new one.
    if (!m_oCategory2)
        m_oCategory2 = qobject_cast<bkwCategory2CursorAdapter*>(makeInSession(this, *privateSession(), QStringLiteral("category2")));
    if (!m_oCategory2) return;
    bk::SessionScope scope(*privateSession());
    m_oCategory2->query();
    m_aCategories = m_oCategory2->getListArray();
    for (bkListBox* list : {lstFrom, lstTo}) {
        // Clearing and filling would otherwise fire the row-changed signal and refresh the OK
        // button on a half-built list. The single refresh at the end replaces those.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const QVariant& row : m_aCategories) {
            const QVariantList r = row.toList();
            // A row with key 0 could not be told from "nothing chosen", so it is left out of both
            // lists.
            if (r.value(1).toLongLong() == 0) continue;
            auto* item = new QListWidgetItem(r.value(0).toString(), list);
            item->setData(Qt::UserRole, r.value(1));
        }
        list->setCurrentRow(-1);
    }
    refreshOK();
}

qint64 bkwMergeCategoryForm::valueOf(const bkListBox* list)
{
    const QListWidgetItem* item = list->currentItem();
    // The key travels with the item as user data, so a list position never has to be matched
    // against the array of categories.
    return item && list->currentRow() >= 0 ? item->data(Qt::UserRole).toLongLong() : 0;
}

QString bkwMergeCategoryForm::shownText(const bkListBox* list)
{
    const QListWidgetItem* item = list->currentRow() >= 0 ? list->currentItem() : nullptr;
    // Trimmed because the blanks that indent a name in the list would look odd inside the brackets
    // of a message.
    return item ? item->text().trimmed() : QString();
}

// A key of 0, or one that no row carries, clears the selection. Setting the row also fires the
// signal that refreshes the OK button.
void bkwMergeCategoryForm::select(bkListBox* list, qint64 key)
{
    for (int i = 0; i < list->count(); ++i)
        if (key != 0 && list->item(i)->data(Qt::UserRole).toLongLong() == key) {
            list->setCurrentRow(i);
            return;
        }
    list->setCurrentRow(-1);
}

qint64 bkwMergeCategoryForm::nPKFrom() const { return valueOf(lstFrom); }
void bkwMergeCategoryForm::setNPKFrom(qint64 key) { select(lstFrom, key); }
qint64 bkwMergeCategoryForm::nPKTo() const { return valueOf(lstTo); }
void bkwMergeCategoryForm::setNPKTo(qint64 key) { select(lstTo, key); }

void bkwMergeCategoryForm::refreshOK()
{
    // The two must differ: if a category were merged into itself, each link would be found already
    // at the destination and deleted as a duplicate.
    ctrOKCancel->cmdOK->setEnabled(nPKFrom() != 0 && nPKTo() != 0 && nPKFrom() != nPKTo());
}

QString bkwMergeCategoryForm::sourcePath(const QString& url)
{
    const QString u = url.trimmed();
    const int scheme = int(u.indexOf(QStringLiteral("://")));
    // Text without a scheme is taken to be a path already and is returned as it is, apart from the
    // trimming.
    if (scheme < 0) return u;
    // The search starts behind the three characters of "://". With "https" the scheme mark is at 5
    // and the search begins at 8, otherwise the first slash of the mark itself would be found.
    const int slash = int(u.indexOf(QLatin1Char('/'), scheme + 3));
    // An address that ends with its host has no path, so the root "/" stands for it.
    QString path = slash < 0 ? QStringLiteral("/") : u.mid(slash);
    const int query = int(path.indexOf(QLatin1Char('?')));
    return query < 0 ? path : path.left(query);
}

void bkwMergeCategoryForm::ok()
{
    // This method can also be invoked without the button, so the button's state is tested here
    // again.
    if (!ctrOKCancel->cmdOK->isEnabled() || !m_oCategory2) return;
    const QString from = shownText(lstFrom);
    const QString to = shownText(lstTo);
    bk::AppServices& app = bk::AppServices::current();
    // Applies to a copy as well as a merge, and comes before the question so that the user is not
    // asked about a run that cannot start.
    if (m_oCategory2->hasChildren(nPKFrom())) {
        postMessage(QStringLiteral("Category [") + from + QStringLiteral("] has children. Unable to merge."));
        return;
    }
    const QString question =
        (m_lRemoveOldCategory
             ? QStringLiteral("This process will move all products from [") + from + QStringLiteral("] into [") + to +
                   QStringLiteral("] and mark [") + from +
                   QStringLiteral("] for deletion (or delete immediately, if possible). ")
             : QStringLiteral("This process will copy all products from [") + from + QStringLiteral("] into [") + to +
                   QStringLiteral("], leaving both categories active. ")) +
        QStringLiteral("Do you wish to proceed?");
    if (!app.yesNo(question)) return;
    // Both buttons are off during the run, so it can be neither started a second time nor
    // cancelled halfway.
    ctrOKCancel->cmdOK->setEnabled(false);
    ctrOKCancel->cmdCancel->setEnabled(false);
    // The result is not needed here: the run posts its own message for success and for refusal.
    merge();
    setNPKFrom(0);
    refreshCategoryArray();
    ctrOKCancel->cmdCancel->setEnabled(true);
    refreshOK();
}

// The order matters: the tables are prepared first, the local changes are made between begin and
// commit, and the store is addressed last. A refused change therefore ends the run while the store
// is still untouched.
bool bkwMergeCategoryForm::merge()
{
    bk::AppServices& app = bk::AppServices::current();
    bk::DataSession& session = *privateSession();
    bk::SessionScope scope(session);
    Run run;
    run.from = nPKFrom();
    run.to = nPKTo();
    run.merge = m_lRemoveOldCategory;
    run.dropShip = settingFlag("oRemoteConfig", "lDropShipEnabled");
    // The note belongs to one run; without this, the closing message could repeat the remark of an
    // earlier one.
    m_note.clear();
    // Made without a parent, because the run's own pointers release these objects.
    const auto make = [&](const char* key) { return Made(makeInSession(nullptr, session, QString::fromLatin1(key))); };

    run.progress = make("progress");
    call(run.progress.get(), "setCaption",
         {Value(((run.merge ? QStringLiteral("Merge") : QStringLiteral("Copy")) + QStringLiteral("Categor") +
                 (run.merge ? QStringLiteral("ies") : QStringLiteral("y")))
                    .toStdString())});
    call(run.progress.get(), "show", {Value(int64_t(2))});
    run.status(QStringLiteral("Querying data..."));
    trace(QStringLiteral("Merge begins"));
    app.postMessage(QStringLiteral("Merging..."), false);

    bk::Params source;
    source.set("source", Value(run.from));
    // With drop shipping off the map stays null, and the local move then skips the mappings.
    if (run.dropShip) {
        run.cacheMap = make("categoryCacheMap");
        if (auto* map = run.table(run.cacheMap)) {
            map->setProperty("lRefreshMap", false);
            map->setProperty("lAllFeeds", true);
            map->setCWhere(QStringLiteral("fkCategory = :source"), source);
            map->query();
        }
    }
    if (!m_oCatLink) m_oCatLink = qobject_cast<bkwCatLinkCursorAdapter*>(makeInSession(this, session, QStringLiteral("catlink")));
    if (m_oCatLink) {
        m_oCatLink->setLAllLinks(true);
        // This object outlives the run, so the filter is set anew each time for the source
        // category of this run.
        m_oCatLink->setCWhere(QStringLiteral("fkCategory = :source"), source);
        m_oCatLink->query();
    }
    run.product = make("product");
    run.family = make("family");
    // A second link object beside the one that holds the source's links. It reads and adds links
    // of the destination without moving the pointer of the first.
    run.lookup = make("catlink");
    // A copy leaves both categories on the store: only a merge speaks to it.
    if (run.merge) {
        run.redirect = make("webappRedirect");
        run.webCategory = make("webappCategory");
    }
    trace(QStringLiteral("Merge objects created"));

    QString why;
    bk::CatalogTransactions& tx = bk::CatalogTransactions::of(session);
    tx.begin();
    bool ok = false;
    try {
        // Both conditions count: every step must have been accepted, and the transaction itself
        // must report no failure.
        ok = moveLocally(run, why) && !tx.levelFailed();
    } catch (...) {
        tx.rollback();
        // The rollback concerns the tables, while these cursors still hold their own pending rows,
        // which need taking back separately.
        for (const Made* m : {&run.cacheMap, &run.product, &run.family, &run.lookup}) revertAll(run.table(*m));
        revertAll(m_oCatLink);
        throw;
    }
    if (!ok) {
        // Nothing of the run stays, and the store hears nothing of it.
        tx.rollback();
        for (const Made* m : {&run.cacheMap, &run.product, &run.family, &run.lookup}) revertAll(run.table(*m));
        revertAll(m_oCatLink);
        call(run.progress.get(), "hide");
        app.clearMessage();
        postMessage(QStringLiteral("Merge failed: ") +
                    (why.trimmed().isEmpty() ? QStringLiteral("a change was not saved.") : why.trimmed()));
        return false;
    }
    tx.commit();
    // Runs after the commit, so trouble in removing the old category does not undo the moved
    // links, and the result is still true.
    if (run.merge) removeOldCategory(run);
    call(run.progress.get(), "hide");
    app.clearMessage();
    postMessage(QStringLiteral("Merge complete.") + (m_note.isEmpty() ? QString() : QLatin1Char(' ') + m_note));
    return true;
}

// Returns at the first refusal with the table's error text in the reason, and leaves the rollback
// to the caller.
bool bkwMergeCategoryForm::moveLocally(Run& run, QString& why)
{
    const auto refused = [&why](bkCursorAdapter* t) {
        why = t->cErrorText();
        return false;
    };
    if (bkCursorAdapter* map = run.table(run.cacheMap)) {
        for (map->goTop(); !map->eof(); map->skip()) {
            map->replace(QStringLiteral("fkCategory"), Value(run.to));
            if (!map->save()) return refused(map);
        }
    }
    if (!m_oCatLink) return true;
    auto* products = run.table(run.product);
    auto* families = run.table(run.family);
    auto* lookup = run.table(run.lookup);
    // Tested before the first link is touched, since each link may need any of the three.
    if (!products || !families || !lookup) {
        why = QStringLiteral("the product, family and link tables could not be opened.");
        return false;
    }
    // The parents of the source's links, and the parents that already have
    // a link to the destination, read once for the whole run.
    products->setProperty("lAllProducts", true);
    // The products and families are selected by the source category, so both must be read before
    // the links are moved away from it. The seeks in the loop rely on these rows.
    products->setProperty("nFKCategory", qint64(run.from));
    products->query();
    families->setProperty("nFKCategory", int(run.from));
    families->query();
    bk::Params destination;
    destination.set("destination", Value(run.to));
    lookup->setProperty("lAllLinks", true);
    lookup->setCWhere(QStringLiteral("fkCategory = :destination"), destination);
    lookup->query();
    // The pair holds the kind and the key, because a product and a family may both have key 7. The
    // kind is in upper case to match the lookups below.
    std::set<std::pair<QString, int64_t>> linkedToDestination;
    for (lookup->goTop(); !lookup->eof(); lookup->skip())
        linkedToDestination.emplace(trimmedText(lookup->getValue(QStringLiteral("parent"))).toUpper(),
                                    key(lookup->getValue(QStringLiteral("fkParent"))));

    // The keys are collected first because the loop deletes links and changes the field the cursor
    // is filtered on, which could upset a walk over the same cursor.
    std::vector<int64_t> links;
    for (m_oCatLink->goTop(); !m_oCatLink->eof(); m_oCatLink->skip()) links.push_back(m_oCatLink->getPK());
    call(run.progress.get(), "reset", {Value(false)});
    call(run.progress.get(), "setTotal", {Value(int64_t(links.size())), Value(false)});
    for (int64_t link : links) {
        if (!m_oCatLink->seek(Value(link), QStringLiteral("pk"))) continue;
        const QString parent = trimmedText(m_oCatLink->getValue(QStringLiteral("parent"))).toUpper();
        const int64_t owner = key(m_oCatLink->getValue(QStringLiteral("fkParent")));
        trace(QStringLiteral("Remapping ") + parent + QStringLiteral(" (pk=") + QString::number(owner) + QLatin1Char(')'));
        bkCursorAdapter* parents = parent == QLatin1String("FAMILY") ? families : products;
        // A link of any kind other than these two is never looked up and is treated like an
        // orphan. The deletion below happens in a copy too.
        const bool known = (parent == QLatin1String("FAMILY") || parent == QLatin1String("PRODUCT")) &&
                           parents->seek(Value(owner), QStringLiteral("pk"));
        if (!known) {
            // An orphan: its product or family is gone.
            if (!m_oCatLink->delete_()) return refused(m_oCatLink);
            continue;
        }
        // Suppose the source holds A and B and the destination already holds A. A merge deletes
        // the source's link of A and points B's at the destination. A copy leaves both and adds a
        // link for B alone.
        const bool hasDestination = linkedToDestination.count({parent, owner}) != 0;
        if (run.merge) {
            if (hasDestination) {
                if (!m_oCatLink->delete_()) return refused(m_oCatLink);
            } else {
                m_oCatLink->replace(QStringLiteral("fkCategory"), Value(run.to));
                if (!m_oCatLink->save()) return refused(m_oCatLink);
            }
        } else if (!hasDestination) {
            lookup->appendBlank();
            lookup->replace(QStringLiteral("parent"), Value(parent.toStdString()));
            lookup->replace(QStringLiteral("fkParent"), Value(owner));
            lookup->replace(QStringLiteral("fkCategory"), Value(run.to));
            if (!lookup->save()) return refused(lookup);
        }
        // Recorded at once, so a second source link of the same owner is seen as a duplicate and
        // does not produce a second link to the destination.
        linkedToDestination.emplace(parent, owner);
        // Saved for its stamp, after its links changed, so the counts the
        // save keeps are the new ones: the next push sends the record, and
        // the store drops the source category from it.
        // The pointer still stands on the owner unless the link's write moved it.
        const bool onOwner = !parents->eof() && key(parents->getValue(QStringLiteral("pk"))) == owner;
        if (!(onOwner || parents->seek(Value(owner), QStringLiteral("pk"))) || !parents->save()) return refused(parents);
        call(run.progress.get(), "update", {Value()});
    }
    return true;
}

// Works in the order redirect, store category, local category. If the redirect or the store
// deletion does not succeed, the local category is renamed and hidden instead of deleted.
void bkwMergeCategoryForm::removeOldCategory(Run& run)
{
    call(run.progress.get(), "reset", {Value(false)});
    run.status(QStringLiteral("Removing old category..."));
    bkwCategory2CursorAdapter* categories = m_oCategory2;
    if (!categories) return;
    categories->query();
    if (!categories->seek(Value(run.from), QStringLiteral("pk"))) return;
    // These values are read while the pointer is on the source row; the later steps seek that row
    // again before they change it.
    const QString name = trimmedText(categories->getValue(QStringLiteral("name")));
    const QString url = trimmedText(categories->getValue(QStringLiteral("url")));
    const Value webPK = categories->getValue(QStringLiteral("webPK"));
    const auto renameAndHide = [&] {
        trace(QStringLiteral("Renaming and hiding category: ") + name);
        if (!categories->seek(Value(run.from), QStringLiteral("pk"))) return;
        categories->replace(QStringLiteral("name"), Value((QStringLiteral("**DELETE**") + name).toStdString()));
        categories->replace(QStringLiteral("hideOnStoreFront"), Value(true));
        categories->save();
    };
    // A category without an address needs no redirect and goes straight to the deletion.
    if (!url.isEmpty()) {
        const int64_t destination = key(categories->getWebPK(run.to, true));
        if (destination == 0) {
            // A redirect to "0" would send the old address nowhere.
            m_note = QStringLiteral("No redirect made: the destination is not on the store yet.");
            renameAndHide();
            return;
        }
        trace(QStringLiteral("Building 301 redirect"));
        auto* redirect = qobject_cast<bkRecordInterface*>(run.redirect.get());
        // Stays false when the redirect object is missing as well as when its save fails, so both
        // end in the same fallback.
        bool made = false;
        if (redirect) {
            bk::RecordPtr r = bk::Record::make();
            r->set("sourcepath", Value(sourcePath(url).toStdString()));
            r->set("type", Value("category"));
            r->set("ref", Value(QString::number(destination).toStdString()));
            redirect->new_();
            redirect->setRecord(r);
            made = QObjectAdapter::invoke(redirect, "save", {}).toBool();
        }
        // Without its redirect the old address would end in a dead page.
        if (!made) {
            renameAndHide();
            return;
        }
    }
    bool deleted = false;
    auto* web = qobject_cast<bkRecordInterface*>(run.webCategory.get());
    // With a web key of 0 there is nothing to delete on the store, so the category ends up renamed
    // and hidden.
    if (web && key(webPK) != 0) {
        // The store's record is not queried: a blank one that carries just the key tells the
        // deletion which category is meant.
        web->appendBlank();
        web->replace(QStringLiteral("webPK"), webPK);
        deleted = web->delete_();
    }
    if (!deleted) {
        renameAndHide();
        return;
    }
    bk::CatalogTransactions& tx = bk::CatalogTransactions::of(*privateSession());
    // A transaction of its own, begun after the store's deletion succeeded, since the one for the
    // links is already committed.
    tx.begin();
    categories->setProperty("lCascadeDeletes", true);
    bool gone = false;
    try {
        gone = categories->seek(Value(run.from), QStringLiteral("pk")) && categories->delete_() && !tx.levelFailed();
    } catch (...) {
        tx.rollback();
        // The category table stays with the dialog, so a deletion still pending in it could
        // otherwise be written by a later save.
        categories->revertPendingDeletes();
        throw;
    }
    if (gone) {
        tx.commit();
    } else {
        tx.rollback();
        categories->revertPendingDeletes();
    }
}

void bkwMergeCategoryForm::releaseMembers()
{
    // Either may be null: the link table is made by the first run, and both are released ahead of
    // the base class's members.
    if (m_oCatLink) bk::MemberKit::release(m_oCatLink.data());
    if (m_oCategory2) bk::MemberKit::release(m_oCategory2.data());
    bkwModalDialog::releaseMembers();
}
