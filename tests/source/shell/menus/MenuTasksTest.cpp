/*
 * Chooses entries of the application's menus and checks what the tasks behind them do: the gift
 * certificate export, the reindexing of category names and the handling of a fault within an
 * entry. Classes defined here are registered under the names the lookup gives, so a task makes
 * them without knowing, and they write what they receive into the Seen record of the running test.
 * Two tests put the real store or sheet class in place of these and check the traffic at a local
 * server. The record is reached through seen(), which is null between tests.
 */
#include "MenuWorld.h"

#include "BigCommerceFake.h"
#include "bcStoreResources.h"

#include "Cursor.h"
#include "RecordInterface.h"
#include "Spreadsheet.h"
#include "FreeTable.h"
#include "AppServices.h"
#include "GoogleSheetsFake.h"
#include "RecordingOpener.h"
#include "registerExchangeClasses.h"
#include "bkErrorMgr.h"
#include "bkRuntimeError.h"

#include <QDir>
#include <QTemporaryDir>

using menutest::MenuWorld;

namespace taskstest {

// What the sheet client was given, and what the category table saved.
struct Seen {
    QString sheetTitle;
    QStringList sheetRows;
    QStringList savedFullNames;
    int sheets = 0;
    // 2 or 3: the form of cursorToSheet called.
    int sheetArguments = 0;
    // Makes the next query() throw, which puts the fault inside the running menu task.
    bool failQuery = false;
};

// Returns a reference to the pointer, so the fixture can set it and clear it. It is needed because
// the factory makes the objects and nothing can be handed to their constructors.
Seen*& seen()
{
    static Seen* s = nullptr;
    return s;
}

// A record object over a cursor made on query.
class Rows : public bkRecordInterface {
    Q_OBJECT
public:
    Rows(const char* alias, const char* schema, QList<QVariantList> rows) : m_schema(schema), m_rows(std::move(rows))
    {
        // The alias is set before init(), so the record object is set up under its final name.
        setAlias(QString::fromLatin1(alias));
        init();
    }
    Q_INVOKABLE int query()
    {
        // Thrown before a cursor is opened, so a failed query leaves no half-filled one.
        if (seen()->failQuery) throw bkRuntimeError(1705, "File access is denied.");
        // A new cursor for each query, so asking again does not add the rows a second time.
        openCursor(bk::Cursor::create(m_schema));
        const auto fields = cursor()->schema().fields();
        for (const QVariantList& row : m_rows) {
            auto rec = bk::Record::make();
            for (int i = 0; i < row.size(); ++i) {
                const QVariant& v = row[i];
                // Text and dates keep their type, and everything else becomes a double. Integer
                // columns such as PK are therefore given as 1.0 and 2.0.
                bk::Value value = v.typeId() == QMetaType::QString ? bk::Value(v.toString().toStdString())
                                  : v.typeId() == QMetaType::QDate
                                      ? bk::Value(bk::Date::fromYmd(v.toDate().year(), v.toDate().month(), v.toDate().day()))
                                      : bk::Value(v.toDouble());
                // Values are matched to fields by position, so a row must follow the order of the
                // schema and may not be longer than it.
                rec->set(fields[size_t(i)].name, value);
            }
            insert(rec);
        }
        return int(m_rows.size());
    }

private:
    // Kept as a pointer without a copy, so the schema has to be a string literal or live as long
    // as the object.
    const char* m_schema;
    QList<QVariantList> m_rows;
};

class GiftCertificates : public Rows {
    Q_OBJECT
public:
    // The rows are not in date order and C-3 has no balance left, so both the sorting and the
    // filter of the export show in the result.
    GiftCertificates()
        : Rows("giftcert", "CODE C(10),PDATE D,BALANCE N(8,2)",
               {{"C-3", QDate(2026, 3, 1), 0.0}, {"A-1", QDate(2026, 1, 5), 25.0}, {"B-2", QDate(2026, 2, 9), 10.0}})
    {
    }
};

class Categories : public Rows {
    Q_OBJECT
public:
    Categories() : Rows("category2", "PK I,NAME C(20),FULLNAME C(200)", {{1.0, "Boots", "old"}, {2.0, "Hiking", ""}}) {}
    // Key 1 is the top category, and any other key gives the path below it.
    Q_INVOKABLE QString getFullName(qint64 key) { return key == 1 ? QStringLiteral("Boots") : QStringLiteral("Boots:     Hiking"); }
    Q_INVOKABLE bool save()
    {
        // Reads the names at the moment of saving, so the list shows what the task wrote into the
        // cursor and not the values from the constructor. The loop leaves the cursor at its end.
        for (goTop(); !eof(); skip())
            seen()->savedFullNames << QString::fromStdString(getValue(QStringLiteral("fullname")).toString()).trimmed();
        return true;
    }
};

class Sheet : public QObject, public bk::Spreadsheet {
    Q_OBJECT
public:
    // Both forms note how they were called and share take(), so a test can tell which of them the
    // export used.
    bool cursorToSheet(bkRecordInterface& source, const QString& title, bool) override
    {
        seen()->sheetArguments = 3;
        return take(source, title);
    }
    bool cursorToSheet(bkRecordInterface& source, const QString& title) override
    {
        seen()->sheetArguments = 2;
        return take(source, title);
    }
    QString getSheetURL() const override { return {}; }

private:
    bool take(bkRecordInterface& source, const QString& title)
    {
        ++seen()->sheets;
        seen()->sheetTitle = title;
        // Records the codes in the order the cursor gives them, which is the order of the rows on
        // the sheet.
        for (source.goTop(); !source.eof(); source.skip())
            seen()->sheetRows << QString::fromStdString(source.getValue(QStringLiteral("code")).toString()).trimmed();
        return true;
    }
};

// Registers the classes above before the menus open, and holds the record they write to.
class MenuTasks : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        // Points at a member of the fixture, so the address stays good until TearDown() clears it.
        seen() = &record;
        const auto standIn = [](const char* name, auto make) {
            // The registration outlives the fixture. Once seen() is null the maker gives no
            // object, so a later test cannot reach a record that is gone.
            bkObjectFactory::registerClass(QString::fromLatin1(name), [make](const QVariantList&) -> QObject* {
                return seen() ? make() : nullptr;
            });
        };
        // Under the class the lookup row of "bcGiftCert" names.
        standIn("bcGiftCertificate", [] { return new GiftCertificates(); });
        // Under the class the lookup row of "googleSheet" names.
        standIn("bkGoogleSheet", [] { return new Sheet(); });
        standIn("bkwCategory2CursorAdapter", [] { return new Categories(); });
        open();
    }
    void TearDown() override
    {
        seen() = nullptr;
        MenuWorld::TearDown();
    }
    // Certificates C-3 (1 March, nothing left), A-1 (5 January) and B-2
    // (9 February): without zero balances and with them.
    void exportsCertificatesInDateOrder()
    {
        // The answer 7 leaves out C-3 with its zero balance, and 6 keeps it; by date it then comes
        // last.
        const struct {
            int answer;
            QStringList rows;
        } cases[] = {{7, {"A-1", "B-2"}}, {6, {"A-1", "B-2", "C-3"}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.answer);
            // Empties the record in place, so seen() still points at it and the second case does
            // not count the first one's sheet and rows.
            record = {};
            app->boxes.clear();
            app->answer = c.answer;
            ASSERT_TRUE(choose(popup("Export"), "BigCommerce Gift Certificates"));
            EXPECT_EQ(boxTexts(), QStringList{"Include zero balance gift certificates?"});
            EXPECT_EQ(record.sheets, 1);
            EXPECT_TRUE(record.sheetTitle.startsWith("BigCommerce Gift Certificate Export - ")) << record.sheetTitle.toStdString();
            EXPECT_EQ(record.sheetRows, c.rows);
            EXPECT_EQ(record.sheetArguments, 2) << "the export opens no browser";
        }
    }
    Seen record;
};

} // namespace taskstest

using taskstest::MenuTasks;

TEST_F(MenuTasks, GiftCertificatesGoToANewSheetInDateOrder) { exportsCertificatesInDateOrder(); }

TEST_F(MenuTasks, GiftCertificatesFromTheStoreGoToANewSheetInDateOrder)
{
    bigcommercetest::FakeStore store;
    ASSERT_TRUE(store.start()) << store.why().toStdString();
    bigcommercetest::TestHost web;
    web.setAPIHost(store.base());
    store.control("seed/v2/gift_certificates",
                  nlohmann::json::array({{{"code", "C-3"}, {"balance", "0.0000"}, {"purchase_date", "Sun, 01 Mar 2026 09:00:00 +0000"}},
                                         {{"code", "A-1"}, {"balance", "25.0000"}, {"purchase_date", "Mon, 05 Jan 2026 09:00:00 +0000"}},
                                         {{"code", "B-2"}, {"balance", "10.0000"}, {"purchase_date", "Mon, 09 Feb 2026 09:00:00 +0000"}}}));
    // Registered after SetUp(), so the real class takes the place of the one defined here. The
    // next SetUp() puts that one back.
    bkObjectFactory::registerClass<bcGiftCertificate>(QStringLiteral("bcGiftCertificate"));
    exportsCertificatesInDateOrder();
    // One request for each of the two answers the shared check runs through; the zero balances are
    // filtered on this side and not by the store.
    EXPECT_EQ(store.requestLines(), std::vector<std::string>(2, "GET /stores/fakestore/v2/gift_certificates?limit=50"));
    EXPECT_TRUE(web.messages.isEmpty()) << web.messages.join("\n").toStdString();
}

TEST_F(MenuTasks, GiftCertificatesGoToANewSpreadsheetOfTheGoogleSheetsClient)
{
    sheetsfake::GoogleSheetsFake google;
    // The application's home folder is passed in and has to be known by then, which the fixture's
    // SetUp() has seen to.
    ASSERT_TRUE(google.start(bk::AppServices::current().getAppHome())) << google.why().toStdString();
    // The real client under its class, not the stand-in.
    bk::exchange::registerClasses();
    QTemporaryDir openerFolder;
    bk::test::RecordingOpener opener(openerFolder.path());
    app->answer = 7;
    ASSERT_TRUE(choose(popup("Export"), "BigCommerce Gift Certificates"));
    const QJsonObject books = google.spreadsheets();
    ASSERT_EQ(books.size(), 1);
    const QJsonObject book = books.begin()->toObject();
    EXPECT_TRUE(book[QStringLiteral("title")].toString().startsWith(QStringLiteral("BigCommerce Gift Certificate Export - ")));
    const QJsonArray values = book[QStringLiteral("sheets")][0][QStringLiteral("values")].toArray();
    // The heading and two certificates, since the answer 7 leaves out C-3.
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[0].toArray()[0].toString(), QStringLiteral("CODE"));
    EXPECT_EQ(values[1].toArray()[0].toString(), QStringLiteral("A-1"));
    EXPECT_EQ(values[2].toArray()[0].toString(), QStringLiteral("B-2"));
    // The heading row is frozen, so it stays in view when the sheet is scrolled.
    EXPECT_EQ(book[QStringLiteral("sheets")][0][QStringLiteral("frozenRowCount")].toInt(), 1);
    EXPECT_FALSE(QFile::exists(opener.log())) << "no browser is opened";
}

TEST_F(MenuTasks, ReindexMakesEveryFullNameAgain)
{
    ASSERT_TRUE(choose(popup("Tools"), "Reindex..."));
    // The first category held the text old and the second held nothing; both have to be made again
    // from getFullName().
    EXPECT_EQ(record.savedFullNames, (QStringList{"Boots", "Boots:     Hiking"}));
}

TEST_F(MenuTasks, AFaultInAnEntryGoesToTheErrorManagerAndTheRunGoesOn)
{
    record.failQuery = true;
    app->answer = 6;
    // Without an error manager the fault is only traced.
    ASSERT_TRUE(choose(popup("Export"), "BigCommerce Gift Certificates"));
    // choose() still succeeds, so the exception stopped inside the menu's handling and left
    // exactly one trace.
    EXPECT_TRUE(app->traces.filter("Menu action failed").size() == 1) << app->traces.join("\n").toStdString();

    QDir().mkpath(QFileInfo(app->cDatabase()).path());
    class BackToMaster : public bkErrorMgr {
    public:
        // Answers with a fixed action, so nobody is asked while the test runs.
        QString getAction(bkException*) override { return QStringLiteral("RETURN TO MASTER"); }
    } em;
    em.init();
    bk::GlobalScope global("oErrorMgr", bk::QObjectAdapter::wrap(&em));
    ASSERT_TRUE(choose(popup("Export"), "BigCommerce Gift Certificates"));
    auto rows = bk::FreeTable::open(em.logPath().toStdString())->read();
    // One row, although two faults have occurred: the first came before the error manager was
    // published and was just traced.
    ASSERT_EQ(rows->reccount(), 1);
    rows->goTo(1);
    EXPECT_NE(rows->get("message").toString().find("File access is denied."), std::string::npos);
    EXPECT_EQ(record.sheets, 0);

    // The menu still works afterwards.
    record.failQuery = false;
    ASSERT_TRUE(choose(popup("Export"), "BigCommerce Gift Certificates"));
    // The fault left nothing behind that blocks the entry, and the same choice now reaches the
    // sheet.
    EXPECT_EQ(record.sheets, 1);
}

#include "MenuTasksTest.moc"
