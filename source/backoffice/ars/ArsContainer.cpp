/*
 * Describes the tables of the ARS container in code and creates the container file from that
 * description. makeTables builds the definitions once, tables() hands them out, and
 * createContainer turns each into a create statement. The path functions build on each other:
 * currentContainer reads the folder setting and calls containerName, and containerFile turns that
 * name into the file. The import in ArsSalesOrderImport.cpp writes SOCTLG, SALEHDR and SODTL by
 * literal column names, so changes to those tables must be made in both places.
 */
#include "ArsContainer.h"

#include "CatalogSettings.h"
#include "DataSession.h"
#include "SqliteBackend.h"
#include "SqliteDatabase.h"
#include "bkRuntimeError.h"

#include <QDir>
#include <QFileInfo>

namespace bk::ars {

namespace {

// Short makers for the field types, which keep the table lists readable. Only text and number take
// a width; the other types have a fixed one.
Field text(const char* name, int width) { return Field{name, FieldType::Character, width, 0}; }
// width is followed by the decimals, 0 unless given: number("qoh", 12, 3) has three decimals,
// number("allowed", 6) none.
Field number(const char* name, int width, int decimals = 0) { return Field{name, FieldType::Numeric, width, decimals}; }
Field id(const char* name) { return Field{name, FieldType::Integer, 4, 0}; }
Field flag(const char* name) { return Field{name, FieldType::Logical, 1, 0}; }
Field money(const char* name) { return Field{name, FieldType::Currency, 8, 0}; }
Field date(const char* name) { return Field{name, FieldType::Date, 8, 0}; }
Field memo(const char* name) { return Field{name, FieldType::Memo, 4, 0}; }

// A table's user-defined text fields: prefix + "UDFC1" ... "UDFC5".
void udfs(std::vector<Field>& fields, const std::string& prefix, int width)
{
    // Appends at the end of the list, so these fields follow the table's own: prefix "dept" gives
    // deptUDFC1 to deptUDFC5.
    for (int i = 1; i <= 5; ++i) fields.push_back(Field{prefix + "UDFC" + std::to_string(i), FieldType::Character, width, 0});
}

std::vector<TableDef> makeTables()
{
    std::vector<TableDef> t;
    {
        // The definition is copied into the list by push_back, so the user-defined fields have to
        // be added before it. The same holds for CLASS, ITEM and AR.
        TableDef d{"DEPT", {id("id_dept"), text("notes", 85), flag("arswebd"), text("desc", 40)}, {}};
        udfs(d.fields, "dept", 40);
        t.push_back(d);
    }
    {
        TableDef c{"CLASS", {id("id_class"), id("id_dept"), text("notes", 85), flag("arswebc"), text("desc", 40)}, {}};
        udfs(c.fields, "class", 40);
        t.push_back(c);
    }
    {
        TableDef i{"ITEM",
                   {id("id_item"),      id("id_class"),      id("id_mfg"),       id("id_link"),
                    number("linked", 10, 3), id("id_serialg"), money("price1"), money("price2"),
                    money("price3"),    money("price4"),     money("price5"),    money("retail"),
                    money("disc1"),     money("avgCost"),    memo("notes"),      text("style", 20),
                    text("desc1", 60),  text("desc2", 60),   text("webdesc", 240), text("mfg", 50),
                    flag("nonstock"),   number("qoh", 12, 3), number("commitQty", 12, 3), text("itemCode", 20),
                    text("taxcode", 1), text("upc", 20),     number("weight", 10, 3), number("length", 10, 3),
                    number("width", 10, 3), number("height", 10, 3), text("size", 40), text("color", 60),
                    flag("course"),     flag("kit"),         flag("arsweb")},
                   {}};
        udfs(i.fields, "item", 60);
        t.push_back(i);
    }
    t.push_back({"ITEMKIT", {id("id_kititm"), id("id_item"), number("quantity", 10, 3)}, {}});
    t.push_back({"SERIALGROUP", {id("id_serialg"), flag("MultiSerChk")}, {}});
    t.push_back({"MFG", {id("id_mfg"), text("mfg", 20), text("lname", 50)}, {}});
    t.push_back({"VENDOR", {id("id_vend"), text("vendor", 10), text("lname", 50)}, {}});
    {
        // id_addr, id_clerk and id_mail are also the first fields of ADDRESS, CLERK and MAIL,
        // which lets a reader join them by the same name.
        TableDef a{"AR",
                   {id("id_ar"), id("id_addr"), id("id_clerk"), id("id_mail"), text("arno", 20), text("cardType", 20),
                    text("cardExp", 10), text("cardNo", 30), text("priceCode", 2), text("fname", 30),
                    text("mname", 30), text("phone", 20)},
                   {}};
        udfs(a.fields, "ar", 40);
        t.push_back(a);
    }
    t.push_back({"ADDRESS",
                 {id("id_addr"), text("city", 30), text("country", 30), text("email", 80), text("lName", 50),
                  text("zip", 10), text("state", 10), text("address1", 60), text("address2", 60), text("phone", 20)},
                 {}});
    // Has just one user-defined field, with the prefix "clrk", so it is listed directly instead of
    // through udfs.
    t.push_back({"CLERK",
                 {id("id_clerk"), id("id_addr"), text("clerkNo", 10), text("fName", 30), text("lName", 30),
                  text("clrkUDFC1", 60)},
                 {}});
    t.push_back({"MAIL", {id("id_mail"), text("mailNo", 20)}, {}});
    t.push_back({"COURSE",
                 {id("id_course"), id("id_item"), text("course", 60), date("traindate"), date("courseudfd1"),
                  text("courseudfc2", 40), text("courseudfc3", 40), money("price"), number("allowed", 6),
                  number("committed", 6)},
                 {}});
    t.push_back({"ITEMCODE", {text("itemcode", 20)}, {}});
    t.push_back({"SALEHDR", {text("orderno", 20)}, {}});
    t.push_back({"SOCTLG", {id("id_SOCtlg"), text("orderno", 20)}, {}});
    // Holds the id of the SOCTLG row its order got. The spelling differs in case from id_SOCtlg
    // there, which SQLite ignores in column names.
    t.push_back({"SODTL", {id("id_soCtlg"), money("netSale")}, {}});
    return t;
}

} // namespace

// Joins with a single separator: both "data" and "data/" give "data/ims5".
QString containerName(const QString& dataPath) { return QDir(dataPath).filePath(QStringLiteral("ims5")); }

QString containerFile(const QString& dataPath)
{
    return QString::fromStdString(SqliteBackend::containerFile(containerName(dataPath).toStdString()));
}

QString currentContainer()
{
    // A folder of blanks counts as not set. The empty case must be caught here, since QDir takes
    // an empty path as the working directory and containerName would still return a name.
    const QString folder = bk::catalog::settingText("oApp", "cPOSDataPath").trimmed();
    return folder.isEmpty() ? QString() : containerName(folder);
}

const std::vector<TableDef>& tables()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<TableDef> all = makeTables();
    return all;
}

bool createContainer(const QString& dataPath, QString& errorText)
{
    const QString file = containerFile(dataPath);
    // An existing container is left untouched, so its data cannot be replaced by empty tables.
    if (QFileInfo::exists(file)) {
        errorText = QStringLiteral("The ARS container exists already: ") + file;
        return false;
    }
    try {
        // SQLite creates a missing file but not a missing folder, so the folder has to come first.
        // mkpath also accepts one that exists already.
        QDir().mkpath(dataPath);
        auto db = SqliteDatabase::open(file.toStdString(), DataSession::current().id(), {}, true);
        for (const TableDef& t : tables()) db->execScript(SqliteBackend::createTableSql(t.name, t.fields));
    } catch (const bkRuntimeError& e) {
        errorText = QString::fromStdString(e.message());
        return false;
    }
    return true;
}

} // namespace bk::ars
