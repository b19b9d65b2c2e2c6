#pragma once

#include <QString>
#include <QVariantList>

#include <cstdint>

class bkCursorAdapter;
class QObject;
class QWidget;

namespace bk {
class DataSession;
}

// What the product and family forms do alike for the panels they host and
// for their own filters: the panels made by class name, the image list, the
// photo and thumbnail pickers kept in step, the templates of a brand, the
// category list and the count of the owner's category links.
namespace bk::forms {

// The panel of that class made in the form's session on page, named after
// its class; null when the build has no such class.
QWidget* makePanel(bk::DataSession& session, const QString& className, QWidget* page);

// The photo and thumbnail pickers of the legacy image panel are twins: an
// empty twin takes the picked file's name.
void matchTwinImage(QObject* picker);

// The photo table pointed at the owner and read, the list filled from it;
// keepPosition keeps the row number the table was on when it still has it.
QObject* refreshImageList(bkCursorAdapter* photo, int64_t owner, QObject* imageList, bool keepPosition);

// The templates of that brand and those of none.
void filterTemplatesForBrand(bkCursorAdapter* templates, int64_t brand);

// The category filter's rows (full name, key); one blank row with key 0
// when the store has no categories.
QVariantList categoryListRows(bkCursorAdapter* categories);

// The owner's links among the link table's visible rows.
int ownerLinkCount(bkCursorAdapter* links, int64_t owner);

} // namespace bk::forms
