/*
 * Builds the SQLite selects that present ARS tables under the field names of the pull, plus the
 * order writer's lookups. Each constructor sets a name and alias, buildSelect supplies the text,
 * addTags the search key and, for departments and classes, postQueryHook corrects the rows read.
 * Readers are tied together by key text: a foreign key must be built with the same prefix and
 * width as the key it points to. The sales order lookup also writes: it deletes an order and then
 * reads itself again.
 */
#include "bkwARSReaders.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "SqliteDatabase.h"
#include "Value.h"
#include "bkRuntimeError.h"

#include <QDate>

using bk::Value;

namespace bk::ars {

namespace {

QString profileText(const char* name, const QString& fallback)
{
    return bk::catalog::settingText("oBackOfficeApp", name, fallback);
}

// A web item counted once per row of the group.
const QString kWebItems = QStringLiteral("sum(case when i.arsweb then 1 else 0 end)");

} // namespace

// ---------------------------------------------------------------- categories

bkwCategoryCursorAdapter::bkwCategoryCursorAdapter(QObject* parent) : bkwARSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCategoryCursorAdapter");
    m_alias = QStringLiteral("poscategory");
}

// The inner joins drop a department that has no items. Grouping by column 1, the key, gives one
// row per department, and the name and flag are the same on all rows of a group. Department 12
// gets the key D12 with 27 blanks before it.
QString bkwCategoryCursorAdapter::buildSelect()
{
    // The setting names a column, which SQL cannot take as a bound parameter, so it goes through
    // offeredField together with the name fields of the table.
    const QString field =
        offeredField("cCategoryName", profileText("cCategoryName", QStringLiteral("desc")), nameFields(QStringLiteral("dept")));
    const QString name = QStringLiteral("padr(") + notesOr(QStringLiteral("d"), field) + QStringLiteral(", 85)");
    return QStringLiteral("select ") + rightAligned(QStringLiteral("'D' || d.id_dept"), 30) + QStringLiteral(" as posPK, ") +
           name + QStringLiteral(" as name, ") + name +
           QStringLiteral(" as posName, not d.arswebd as hideOnStorefront, ") + kWebItems +
           QStringLiteral(" as count from DEPT d join CLASS c on c.id_dept = d.id_dept "
                          "join ITEM i on i.id_class = c.id_class group by 1");
}

void bkwCategoryCursorAdapter::addTags() { addTag(QStringLiteral("posPK"), QStringLiteral("posPK")); }

// Works in one direction only: a count of 0 hides the row, while a count above 0 leaves the flag
// as selected. A department with arswebd on and four items, none for the web, comes with
// hideOnStorefront 0 and leaves with 1. Subcategories inherit this, so their select must keep the
// names count and hideOnStorefront.
void bkwCategoryCursorAdapter::postQueryHook()
{
    adjustRows([](bk::Cursor& c) {
        const int count = c.fieldIndex("count");
        const int hidden = c.fieldIndex("hideOnStorefront");
        for (bk::RecNo r = 1; r <= c.reccount(); ++r)
            if (c.value(r, count).toDouble() == 0) c.setValue(r, hidden, Value(1));
    });
}

// ---------------------------------------------------------------- subcategories

bkwSubCategoryCursorAdapter::bkwSubCategoryCursorAdapter(QObject* parent) : bkwCategoryCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwSubCategoryCursorAdapter");
    m_alias = QStringLiteral("possubcategory");
}

// The left join to ITEM keeps a class without items: its one row has a null arsweb, which counts
// as 0, and the inherited postQueryHook then hides it.
QString bkwSubCategoryCursorAdapter::buildSelect()
{
    // The same setting and fallback as in the category select, so that parent reads like the
    // department's own name there.
    const QString deptField =
        offeredField("cCategoryName", profileText("cCategoryName", QStringLiteral("desc")), nameFields(QStringLiteral("dept")));
    const QString classField = offeredField("cSubcategoryName", profileText("cSubcategoryName", QStringLiteral("desc")),
                                            nameFields(QStringLiteral("class")));
    const QString name = QStringLiteral("padr(") + notesOr(QStringLiteral("c"), classField) + QStringLiteral(", 85)");
    // posFKCategory repeats the category's posPK expression, prefix D and width 30 included; a
    // change to one has to be made in the other.
    QString s = QStringLiteral("select ") + rightAligned(QStringLiteral("'C' || c.id_class"), 30) +
                QStringLiteral(" as posPK, ") + rightAligned(QStringLiteral("'D' || d.id_dept"), 30) +
                QStringLiteral(" as posFKCategory, ") + name + QStringLiteral(" as posName, ") + name +
                QStringLiteral(" as name, padr(") + notesOr(QStringLiteral("d"), deptField) +
                QStringLiteral(", 85) as parent, not c.arswebc as hideOnStorefront, ");
    // Adds classUDFC1 to classUDFC5; arg fills both places of %1 at once.
    for (int i = 1; i <= 5; ++i) s += QStringLiteral("c.classUDFC%1 as classUDFC%1, ").arg(i);
    return s + kWebItems +
           QStringLiteral(" as count from CLASS c join DEPT d on d.id_dept = c.id_dept "
                          "left join ITEM i on i.id_class = c.id_class group by 1");
}

// ---------------------------------------------------------------- brands

bkwOEMCursorAdapter::bkwOEMCursorAdapter(QObject* parent) : bkwARSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwOEMCursorAdapter");
    m_alias = QStringLiteral("posoem");
}

// With exists instead of a join a manufacturer comes once however many web items it has, so no
// grouping is needed. An empty or null lname falls back to mfg.
QString bkwOEMCursorAdapter::buildSelect()
{
    return QStringLiteral("select ") + rightAligned(QStringLiteral("m.id_mfg"), 30) +
           QStringLiteral(" as posPK, case when trim(m.lname) <> '' then m.lname else m.mfg end as description, "
                          "m.mfg as name from MFG m where exists (select 1 from ITEM i where i.id_mfg = m.id_mfg "
                          "and i.arsweb)");
}

void bkwOEMCursorAdapter::addTags() { addTag(QStringLiteral("posPK"), QStringLiteral("posPK")); }

bkwOEMVendorCursorAdapter::bkwOEMVendorCursorAdapter(QObject* parent) : bkwOEMCursorAdapter(parent)
{
    // Only the name changes; the alias posoem stays from the base constructor, as do the tags.
    m_name = QStringLiteral("bkwOEMVendorCursorAdapter");
}

// The first ten characters of itemUDFC5 are compared without trailing blanks: "ACME", six blanks
// and "blue" give "ACME". A vendor code longer than ten characters therefore cannot match. The
// test for a blank vendor keeps items with an empty itemUDFC5 from matching a vendor without a
// code.
QString bkwOEMVendorCursorAdapter::buildSelect()
{
    const QString name = QStringLiteral("case when trim(v.lname) <> '' then v.lname else v.vendor end");
    return QStringLiteral("select ") + rightAligned(QStringLiteral("v.id_vend"), 38) + QStringLiteral(" as posPK, ") +
           name + QStringLiteral(" as description, ") + name +
           QStringLiteral(" as name from VENDOR v where exists (select 1 from ITEM i where i.arsweb "
                          "and rtrim(substr(i.itemUDFC5, 1, 10)) = rtrim(v.vendor) and trim(v.vendor) <> '')");
}

// ---------------------------------------------------------------- customers

bkwCustomerCursorAdapter::bkwCustomerCursorAdapter(QObject* parent) : bkwARSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCustomerCursorAdapter");
    m_alias = QStringLiteral("poscustomer");
}

// posPK is the id right-aligned in 30 and then filled to 38 on the right: id 7 is 29 blanks, the 7
// and 8 blanks. posFKSalesRep is right-aligned in 38, like the sales rep's posPK. priceList is cut
// to six characters, so code B gives PriceB and code 12 gives Price1. The blanks between the five
// searched texts keep "web" from being formed across two of them. Missing mail or clerk rows give
// blanks, not null.
QString bkwCustomerCursorAdapter::buildSelect()
{
    // Blanks are written by width, never as literals: the select's
    // normalisation folds runs of blanks.
    return QStringLiteral("select printf('%-38s', ") + rightAligned(QStringLiteral("a.id_ar"), 30) +
           QStringLiteral(") as posPK, ") + rightAligned(QStringLiteral("a.id_clerk"), 38) +
           QStringLiteral(
               " as posFKSalesRep, a.arno as customerNumber, "
               "case when m.id_mail is null then printf('%20s', '') else m.mailNo end as mailNumber, "
               "ad.city as city, ad.country as country, a.cardType as creditCard, "
               "a.cardExp as creditCardExpiration, a.cardNo as creditCardNumber, "
               "substr(printf('%-6s', 'Price' || trim(a.priceCode)), 1, 6) as priceList, lower(ad.email) as email, "
               "a.fname as firstname, a.mname as lastname, padr(trim(a.fname) || ' ' || a.mname, 31) as fullname, "
               "ad.lName as company, a.arUDFC5 as password, a.phone as phone, ad.zip as postalCode, "
               "ad.state as state, ad.address1 as street, ad.address2 as street2, "
               "case when cl.id_clerk is null then printf('%30s', '') else cl.clrkUDFC1 end as salesRepEmail "
               "from AR a join ADDRESS ad on ad.id_addr = a.id_addr "
               "left join CLERK cl on cl.id_clerk = a.id_clerk left join MAIL m on m.id_mail = a.id_mail "
               "where instr(lower(a.arUDFC1 || ' ' || a.arUDFC2 || ' ' || a.arUDFC3 || ' ' || a.arUDFC4 || ' ' || "
               "a.arUDFC5), 'web') > 0");
}

void bkwCustomerCursorAdapter::addTags() { addTag(QStringLiteral("posPK"), QStringLiteral("posPK")); }

// ---------------------------------------------------------------- sales reps

wxSalesRepCursorAdapter::wxSalesRepCursorAdapter(QObject* parent) : bkwARSCursorAdapter(parent)
{
    m_name = QStringLiteral("wxSalesRepCursorAdapter");
    m_alias = QStringLiteral("possalesrep");
}

// The key's width of 38 must stay equal to that of posFKSalesRep in the customer select. ltrim
// removes the blank left in front when the first name is empty. A clerk without an address row is
// left out by the inner join.
QString wxSalesRepCursorAdapter::buildSelect()
{
    return QStringLiteral("select ") + rightAligned(QStringLiteral("cl.id_clerk"), 38) +
           QStringLiteral(" as posPK, cl.clerkNo as repCode, padr(ltrim(trim(cl.fName) || ' ' || cl.lName), 100) as name, "
                          "ad.phone as phone, cl.clrkUDFC1 as email from CLERK cl "
                          "join ADDRESS ad on ad.id_addr = cl.id_addr where trim(cl.clrkUDFC1) <> ''");
}

void wxSalesRepCursorAdapter::addTags() { addTag(QStringLiteral("posPK"), QStringLiteral("posPK")); }

// ---------------------------------------------------------------- course sections

bkwCourseCursorAdapter::bkwCourseCursorAdapter(QObject* parent) : bkwARSCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCourseCursorAdapter");
    m_alias = QStringLiteral("poscourse");
}

QString bkwCourseCursorAdapter::buildSelect()
{
    // Both values are set on every build, since the select names them as :item and :today; the
    // item id and the date may have changed since the last query.
    m_whereParams.set("item", Value(int64_t(m_nItemID)));
    // ISO dates sort as text in calendar order, which the >= in the select relies on.
    m_whereParams.set("today", Value(QDate::currentDate().toString(Qt::ISODate).toStdString()));
    // With the setting on, the text is made of the date and the two times, or is "Gift Card" when
    // courseudfc2 begins with exactly GIFT CARD in capitals.
    const QString section =
        bk::catalog::settingFlag("oApp", "lSyncCourseDateAsSection")
            ? QStringLiteral("case when substr(c.courseudfc2, 1, 9) = 'GIFT CARD' then 'Gift Card' else "
                             "c.traindate || ' from ' || trim(c.courseudfc2) || ' to ' || trim(c.courseudfc3) end")
            : QStringLiteral("c.course");
    // The key is 6 letters and 24 digits, 30 in all: id 57 gives COURSE, 22 zeros and 57. With 12
    // allowed and 5 committed the quantity is 7. A filled courseudfd1 takes the place of traindate
    // in the date test, so it can keep a section listed after its training date.
    return QStringLiteral("select 1 = 1 as active, 'COURSE' || printf('%024d', c.id_course) as posPK, "
                          "c.course as name, padr(") +
           section +
           QStringLiteral(", 135) as attributeText1, c.price as basePrice, c.allowed - c.committed as quantity "
                          "from COURSE c where c.id_item = :item and case when c.courseudfd1 <> '' "
                          "then c.courseudfd1 else c.traindate end >= :today");
}

void bkwCourseCursorAdapter::addTags() { addTag(QStringLiteral("POSPK"), QStringLiteral("POSPK")); }

// ---------------------------------------------------------------- lookups

bkwARSLookupCursorAdapter::bkwARSLookupCursorAdapter(const char* name, const char* alias, const char* select,
                                                     const char* tag, QObject* parent)
    : bkwARSCursorAdapter(parent), m_select(QLatin1String(select)), m_tag(QLatin1String(tag))
{
    m_name = QLatin1String(name);
    m_alias = QLatin1String(alias);
    m_lAutoQuery = true;
}

QString bkwARSLookupCursorAdapter::buildSelect() { return m_select; }

// Searches have to bring their key in upper case, and the tag must be a column of the select.
void bkwARSLookupCursorAdapter::addTags()
{
    // The tag's name is also the field it upper-cases.
    addTag(m_tag, QStringLiteral("upper(") + m_tag + QStringLiteral(")"));
}

bkwItemcodeCursorAdapter::bkwItemcodeCursorAdapter(QObject* parent)
    : bkwARSLookupCursorAdapter("bkwItemcodeCursorAdapter", "positem", "select itemcode from ITEMCODE", "itemcode",
                                parent)
{
}

bkwSaleHdrCursorAdapter::bkwSaleHdrCursorAdapter(QObject* parent)
    : bkwARSLookupCursorAdapter("bkwSaleHdrCursorAdapter", "possalehdr",
                                "select orderno from SALEHDR where trim(orderno) <> ''", "orderno", parent)
{
}

bkwSOCtlgCursorAdapter::bkwSOCtlgCursorAdapter(QObject* parent)
    : bkwARSLookupCursorAdapter("bkwSOCtlgCursorAdapter", "possoctlg", "select orderno from SOCTLG", "orderno", parent)
{
}

// Each line is rounded to whole ten-thousandths before summing, so binary fractions do not add up:
// 0.1 and 0.2 become 1000 and 2000, and 3000 / 10000.0 is 0.3. An order without lines has no row
// here.
bkwSOtotalCursorAdapter::bkwSOtotalCursorAdapter(QObject* parent)
    : bkwARSLookupCursorAdapter("bkwSOtotalCursorAdapter", "possosubtot",
                                "select s.orderno as orderNo, sum(round(d.netSale * 10000, 0)) / 10000.0 as total from SOCTLG s "
                                "join SODTL d on d.id_soCtlg = s.id_SOCtlg group by s.id_SOCtlg",
                                "orderNo", parent)
{
}

// The current row only supplies the order number; the deletes go by that number and so take every
// SOCTLG row that carries it.
bool bkwSOCtlgCursorAdapter::delete_()
{
    if (!cursor() || eof()) return false;
    const std::string order = getValue(QStringLiteral("orderno")).toString();
    int64_t deleted = 0;
    try {
        bk::SqliteDatabase& db = connection();
        // The lines are deleted first because they are found through SOCTLG; once the order row is
        // gone, the subselect would return nothing.
        bk::SqliteDatabase::Transaction tx(db);
        const std::vector<Value> args{Value(order)};
        // The lines go with their order: none may stay behind without it.
        db.exec("delete from SODTL where id_soCtlg in (select id_SOCtlg from SOCTLG where rtrim(orderno) = rtrim(?1))",
                args);
        // Only this count decides the result; lines and sale headers are not counted.
        deleted = db.exec("delete from SOCTLG where rtrim(orderno) = rtrim(?1)", args);
        // The import wrote the order's sale header beside it; left behind, it
        // would keep the order from being written again.
        if (deleted > 0) db.exec("delete from SALEHDR where rtrim(orderno) = rtrim(?1)", args);
        tx.commit();
    } catch (const bkRuntimeError& e) {
        // The commit was not reached, so the rows held are kept and not read again.
        m_cErrorText = QString::fromStdString(e.message());
        return false;
    }
    // The lookup holds what it read, so without this the deleted order would still be found.
    query();
    return deleted > 0;
}

} // namespace bk::ars
