#pragma once

#include <QObject>
#include <QString>

// The modal pickers and the two-list mover that catalogue tables use on
// behalf of a form. The editors implement them; the catalogue reaches them
// only through the factory (or the object a form hands over) and reads
// their answers by property name, so it links no widget library.
//
//   category picker (factory key "categoryPicker"): show(1) runs it modally;
//     then nPK is the chosen key (0 after Cancel), cName its full name.
//   product lookup (factory key "bkwProductLookupForm", made with a product
//     table object): show(1), then nPK (0 after Cancel).
//   mover: selectByFK(key) moves the entry with that key to the chosen list.
namespace bk::catalog {

struct CategoryChoice {
    qint64 pk = 0;
    QString name; // the full name without leading and trailing blanks
};

// Made in the data session given; nothing chosen when no picker can be made.
CategoryChoice pickCategory(int dataSession);
// The product chosen in the lookup over the product table; 0 when cancelled.
qint64 lookupProduct(int dataSession, QObject* productTable);
// False when the mover is null.
bool moverSelectByFK(QObject* mover, qint64 key);

} // namespace bk::catalog
