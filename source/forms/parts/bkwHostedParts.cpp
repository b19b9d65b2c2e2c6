/*
 * Free functions that keep no state between calls: the tables, lists and pickers they work on are
 * passed in, and a null table or picker ends the call early or gives an empty result.
 * refreshImageList and filterTemplatesForBrand read their table again and move its record pointer,
 * so a caller must not count on the row it was on before. ownerLinkCount works on the rows already
 * loaded, so the link table has to be queried for the owner first.
 */
#include "bkwHostedParts.h"

#include "Cursor.h"
#include "FieldBinding.h"
#include "QObjectAdapter.h"
#include "EditorKit.h"
#include "MemberKit.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QWidget>

namespace bk::forms {

QWidget* makePanel(bk::DataSession& session, const QString& className, QWidget* page)
{
    if (!bkObjectFactory::isRegistered(className)) return nullptr;
    QObject* made = bk::editors::makeInSession(nullptr, session, className);
    auto* w = qobject_cast<QWidget*>(made);
    // The cast also fails for a registered class that is no widget; that object is released here,
    // because the caller gets null and could not do it.
    if (!w) {
        bk::MemberKit::release(made);
        return nullptr;
    }
    // Qt hides a widget when its parent changes, so show() has to come after setParent().
    w->setParent(page);
    w->setObjectName(className);
    w->show();
    return w;
}

void matchTwinImage(QObject* picker)
{
    if (!picker) return;
    // Climbs to the nearest ancestor that holds the thumbnail picker at any depth, so the pickers
    // may sit in nested containers.
    QObject* panel = picker->parent();
    while (panel && !panel->findChild<QObject*>(QStringLiteral("ctrThumbnailImageName"))) panel = panel->parent();
    if (!panel) return;
    QObject* other = nullptr;
    if (picker->objectName() == QLatin1String("ctrPhotoImageName"))
        other = panel->findChild<QObject*>(QStringLiteral("ctrThumbnailImageName"));
    else if (picker->objectName() == QLatin1String("ctrThumbnailImageName"))
        other = panel->findChild<QObject*>(QStringLiteral("ctrPhotoImageName"));
    if (!other) return;
    auto* from = picker->findChild<QLineEdit*>();
    auto* to = other->findChild<QLineEdit*>();
    // A name already in the twin is kept; blanks alone count as empty.
    if (!from || !to || !to->text().trimmed().isEmpty()) return;
    to->setText(from->text());
    // setText() is no user edit for Qt, so the name is also handed to writeField().
    bk::editors::writeField(to, from->text());
}

QObject* refreshImageList(bkCursorAdapter* photo, int64_t owner, QObject* imageList, bool keepPosition)
{
    if (!photo) return nullptr;
    // Taken before the query, which may move the record pointer; 0 stands for no position to
    // return to.
    const int64_t remembered = photo->isOpen() && photo->reccount() > 0 ? photo->recno() : 0;
    photo->setProperty("nFK", qint64(owner));
    photo->query();
    if (imageList && bk::QObjectAdapter::hasMethod(imageList, "setupList")) {
        bool listed = false;
        QMetaObject::invokeMethod(imageList, "setupList", Q_RETURN_ARG(bool, listed), Q_ARG(QObject*, photo));
    }
    if (photo->isOpen() && photo->reccount() > 0) {
        // The position is a row number, not a key: row 3 is taken again if three or more rows came
        // back, while with two left the table goes to the top.
        if (keepPosition && remembered > 0 && photo->reccount() >= remembered) photo->goto_(bk::Value(remembered));
        else photo->goTop();
    }
    // The list's refresh moves the table to the list's current image: the
    // list's choice follows the row the table is on.
    if (auto* list = imageList ? imageList->findChild<QListWidget*>() : nullptr; list && photo->isOpen() && !photo->eof()) {
        const qint64 key = photo->getPK();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toLongLong() == key) {
                // Without the blocker, choosing the row would fire the list's selection signals
                // while the table is already on the wanted row.
                const QSignalBlocker quiet(list);
                list->setCurrentRow(i);
            }
    }
    if (imageList) {
        if (bk::QObjectAdapter::hasMethod(imageList, "refresh")) bk::QObjectAdapter::invoke(imageList, "refresh", {});
        if (auto* w = qobject_cast<QWidget*>(imageList)) w->setFocus();
    }
    return photo;
}

void filterTemplatesForBrand(bkCursorAdapter* templates, int64_t brand)
{
    if (!templates) return;
    templates->query();
    if (!templates->isOpen()) return;
    // Brand 7 gives "EMPTY(fkOEM) OR fkOEM = 7". The filter is set after the query, on an open
    // table only.
    templates->setFilter(QStringLiteral("EMPTY(fkOEM) OR fkOEM = ") + QString::number(brand));
    templates->goTop();
}

QVariantList categoryListRows(bkCursorAdapter* categories)
{
    QVariantList rows;
    // Another category class of the store answers the same rows by name.
    if (categories && bk::QObjectAdapter::hasMethod(categories, "getListArray"))
        QMetaObject::invokeMethod(categories, "getListArray", Q_RETURN_ARG(QVariantList, rows));
    if (rows.isEmpty()) rows << QVariant(QVariantList{QString(), qlonglong(0)});
    return rows;
}

int ownerLinkCount(bkCursorAdapter* links, int64_t owner)
{
    if (!links || !links->isOpen()) return 0;
    int count = 0;
    bk::CursorPtr c = links->cursor();
    // Only visible rows are counted, so a filter on the link table lowers the result.
    for (bk::RecNo r : links->visibleRows())
        if (c->value(r, "fkParent").toInt() == owner) ++count;
    return count;
}

} // namespace bk::forms
