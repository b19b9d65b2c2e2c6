/*
 * Guards a group's delete and carries a saved group on to the records that depend on it. preDelete
 * counts the products and families holding the group's key and refuses while either count is above
 * zero. postSave runs markForResync for an existing group, which saves each matching record again,
 * first products, then families, and reports to a progress object if the factory gives one.
 */
#include "bkwGroupForm.h"

#include "CursorAdapterRows.h"
#include "Expr.h"
#include "MemberKit.h"
#include "StoredRows.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"

namespace {

// One pass over the records a group's name reaches: what carries the
// group, and for products also every collection product, whose metafields
// list the group names of its collection type.
struct ResyncPass {
    const char* table;
    const char* condition;
};

// A product of collection type 1 or 3 is taken whatever its group; one of type 2 only if it holds
// this group.
constexpr ResyncPass kPasses[] = {
    {"product", "fkCollectionType = 1 OR fkCollectionType > 2 OR fkGroup = :group"},
    {"family", "fkGroup = :group"},
};

// invokeMethod finds a method by name and argument types, so the variant is sent as QString, int
// or qint64: the 2 for show goes as an int, a record count as a qint64. A null progress turns the
// call into nothing.
void call(QObject* progress, const char* method, const QVariant& argument = {})
{
    if (!progress) return;
    if (!argument.isValid()) QMetaObject::invokeMethod(progress, method);
    else if (argument.typeId() == QMetaType::QString) QMetaObject::invokeMethod(progress, method, Q_ARG(QString, argument.toString()));
    else if (argument.typeId() == QMetaType::Int) QMetaObject::invokeMethod(progress, method, Q_ARG(int, argument.toInt()));
    else QMetaObject::invokeMethod(progress, method, Q_ARG(qint64, argument.toLongLong()));
}

} // namespace

bkwGroupForm::bkwGroupForm(QWidget* parent)
    : bkwNameForm(parent, QStringLiteral("Groups"), QStringLiteral("group"), QStringLiteral("bkgroup"), 100)
{
}

bool bkwGroupForm::preDelete()
{
    bkCursorAdapter* groups = oCursor();
    if (!groups || groups->eof()) return false;
    const bk::Value key(int64_t(groups->getPK()));
    for (const char* sql : {"select count(*) from product where fkGroup = ?1", "select count(*) from family where fkGroup = ?1"}) {
        const bk::CursorPtr found = bk::catalog::readStored(*groups, sql, {key});
        if (found && found->reccount() > 0 && found->value(1, 0).toInt() > 0) {
            setProperty("cMessage", QStringLiteral("Group is in use."));
            return false;
        }
    }
    // Clears the message a refused delete left behind.
    setProperty("cMessage", QString());
    return true;
}

void bkwGroupForm::postSave()
{
    // A new group is carried by nothing yet.
    if (lAdding()) return;
    bkCursorAdapter* groups = oCursor();
    if (!groups || groups->eof()) return;
    markForResync(groups->getPK());
}

void bkwGroupForm::markForResync(qint64 group)
{
    QObject* progress = bkObjectFactory::instance().make(QStringLiteral("progress"));
    call(progress, "setCaption", QStringLiteral("Marking records for re-sync"));
    // Shown without waiting: the form stays usable under it.
    call(progress, "show", 2);
    bk::Params params;
    // Set once for both passes, as each condition names :group.
    params.set("group", bk::Value(int64_t(group)));
    for (const ResyncPass& pass : kPasses) {
        call(progress, "reset");
        bkCursorAdapter* table = bk::ui::makeCursorAdapter(QString::fromLatin1(pass.table), {}, *privateSession());
        if (!table) continue;
        table->setCWhere(QString::fromLatin1(pass.condition), params);
        if (table->query() >= 0 && table->isOpen()) {
            call(progress, "setTotal", qint64(table->nFilterCount()));
            for (table->goTop(); !table->eof(); table->skip(1)) {
                // No field is changed here; the save itself is what marks the record.
                table->save();
                call(progress, "update");
            }
        }
        // Runs also after a failed query, so each adapter made is released.
        table->release();
    }
    call(progress, "hide");
    if (progress) bk::MemberKit::release(progress);
}
