/*
 * Checks how the qbXML objects query the simulated company and turn its answers into cursor rows.
 * A query sends one request per page of 200 records, and the rows read from those pages are
 * compared with rows made by filling a second, unconnected object record by record from the same
 * answers. To vary the answers, a derived simulator rewrites each text before the reader gets it
 * and keeps the rewritten text for the comparison. Both XML readers are covered, the component
 * parser and the document model that a file in the program's folder switches on. Other tests cover
 * filters, lookups by name, date texts and data extensions.
 */
#include "QbTestSupport.h"
#include "Cursor.h"
#include "QbDesktopSim.h"
#include "bkChilkatXML.h"
#include "bkObjectFactory.h"
#include "TextCompare.h"
#include "bkQBXCustomer.h"
#include "bkQBXItemInventory.h"
#include "bkQBXVendor.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace qbtest;

namespace {

class QbQuery : public QbTest {
protected:
    // Adds plain inventory items "Item 0001" ... to the company.
    void addItems(int count)
    {
        for (int i = 1; i <= count; ++i) {
            // Five characters of text, at most ten digits of a positive int and the closing zero
            // make 16, so no count overflows the buffer. Padding to four digits gives names of
            // equal length up to 9999.
            char name[16];
            std::snprintf(name, sizeof name, "Item %04d", i);
            company->addRecord("ItemInventory", {{"Name", name}, {"SalesPrice", "1.00"}});
        }
    }
    // The node points into doc, so the document must outlive it, and loading another text into the
    // same document ends nodes taken earlier. A text without the expected elements gives an empty
    // node.
    static pugi::xml_node firstRq(pugi::xml_document& doc, const std::string& text)
    {
        doc.load_string(text.c_str());
        return doc.child("QBXML").child("QBXMLMsgsRq").first_child();
    }
};

} // namespace

TEST_F(QbQuery, IteratedQueryPagesWithOneRequestIDAndKeepsEveryRow)
{
    addItems(450 - 3); // the fixture holds three inventory items
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->query(), 450);

    const auto sent = requests();
    // 450 rows in pages of 200 need three requests, for 200, 200 and 50 rows.
    ASSERT_EQ(sent.size(), 3u);
    // One document for each request, because the three nodes are compared with each other and all
    // must stay valid.
    pugi::xml_document d1, d2, d3;
    const pugi::xml_node r1 = firstRq(d1, sent[0]), r2 = firstRq(d2, sent[1]), r3 = firstRq(d3, sent[2]);
    EXPECT_STREQ(r1.name(), "ItemInventoryQueryRq");
    EXPECT_STREQ(r1.attribute("iterator").value(), "Start");
    // The first request cannot name an iterator, as its ID comes with the first answer. The next
    // two must both carry that same ID to go on in the same list.
    EXPECT_FALSE(r1.attribute("iteratorID"));
    for (const pugi::xml_node& r : {r1, r2, r3}) {
        EXPECT_STREQ(r.attribute("requestID").value(), r1.attribute("requestID").value());
        EXPECT_STREQ(r.child("MaxReturned").text().get(), "200");
        EXPECT_STREQ(r.child("ActiveStatus").text().get(), "All");
        EXPECT_STREQ(r.child("OwnerID").text().get(), "0");
    }
    EXPECT_EQ(std::string(r1.attribute("requestID").value()).size(), 10u);
    EXPECT_STREQ(r2.attribute("iterator").value(), "Continue");
    EXPECT_STREQ(r3.attribute("iterator").value(), "Continue");
    EXPECT_FALSE(std::string(r2.attribute("iteratorID").value()).empty());
    EXPECT_STREQ(r3.attribute("iteratorID").value(), r2.attribute("iteratorID").value());

    // The fixture's rows are read with their hierarchy and data extensions.
    EXPECT_EQ(items->getListID(QStringLiteral("Road Bike")).isEmpty(), false);
    EXPECT_EQ(items->getValue(QStringLiteral("FullName"), bk::Value(true)).text(), "Bikes:Road Bike");
    EXPECT_EQ(items->getValue(QStringLiteral("Parent"), bk::Value(true)).text(), "Bikes");
    EXPECT_EQ(items->getValue(QStringLiteral("WebItem"), bk::Value(true)).text(), "Y");
    // Kept as text; read as a number it would lose its leading zero.
    EXPECT_EQ(items->getValue(QStringLiteral("UPC"), bk::Value(true)).text(), "012345678905");
    EXPECT_DOUBLE_EQ(items->getValue(QStringLiteral("QuantityOnHand")).toDouble(), 7.0);
    EXPECT_EQ(items->getValue(QStringLiteral("IsActive")).toBool(), true);
}

// The rows a paged query reads are the rows inserting each answer's records
// one by one gives: the same cells, the field defaults and blank stripping
// applied, one pointer event per row, the count and the current record.
TEST_F(QbQuery, APagesRowsAreTheRowsInsertingItsRecordsGives)
{
    addItems(450 - 3);
    // The blank description is stripped and then filled with the default set below, so this record
    // goes through both steps. With 447 plain items and the fixture's three it makes 451 rows.
    company->addRecord("ItemInventory", {{"Name", "Blank Desc"}, {"SalesDesc", "   "}, {"SalesPrice", "2.50"}});
    auto* paged = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    auto* inserted = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"), false);
    ASSERT_NE(paged, nullptr);
    ASSERT_NE(inserted, nullptr);
    // Both cursors are open at the same time, so the second object gets an alias of its own.
    inserted->setAlias(QStringLiteral("qbItemInvByInsert"));
    int moves[2] = {0, 0};
    int which = 0;
    for (bkQBXItemInventory* o : {paged, inserted}) {
        // Both objects need the same stripping and default before they are filled, or their cells
        // would differ for reasons that have nothing to do with paging.
        o->setProperty("lStripBlankFieldsOnSetRecord", true);
        o->setFieldDefault(QStringLiteral("SalesDesc"), bk::Value("(none)"));
        // The index is copied into each handler. Captured by reference, it would have moved on by
        // the time events arrive, and the counts would land in the wrong place.
        QObject::connect(o, &bkRecordInterface::onRecordPointerChange, o, [&moves, i = which] { ++moves[i]; });
        ++which;
    }
    // Remembers where the log stands, so only the answers to this query are replayed and not the
    // calls made while connecting.
    const std::size_t asked = company->log().size();
    ASSERT_EQ(paged->query(), 451);

    inserted->createCursor();
    for (std::size_t i = asked; i < company->log().size(); ++i) {
        // The log holds every kind of call, and only the process entries carry an answer with
        // records.
        if (company->log()[i].op != "process") continue;
        pugi::xml_document answer;
        ASSERT_TRUE(answer.load_string(company->log()[i].response.c_str()));
        for (pugi::xml_node record : answer.child("QBXML").child("QBXMLMsgsRs").child("ItemInventoryQueryRs").children()) {
            if (record.type() != pugi::node_element) continue;
            inserted->fillFromXMLC(record);
            // Extensions are filled after their record, because they belong to the row that
            // fillFromXMLC has just added.
            for (pugi::xml_node ext : record.children("DataExtRet")) inserted->fillCustomField(ext);
        }
    }

    const bk::CursorPtr a = paged->cursor(), b = inserted->cursor();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->reccount(), 451);
    ASSERT_EQ(b->reccount(), a->reccount());
    ASSERT_EQ(b->schema().size(), a->schema().size());
    // Row numbers start at 1 and field indexes at 0. The row and schema counts were compared
    // before, so both cursors can be read with the same pair.
    for (bk::RecNo r = 1; r <= a->reccount(); ++r)
        for (std::size_t f = 0; f < a->schema().size(); ++f)
            ASSERT_TRUE(a->value(r, int(f)) == b->value(r, int(f))) << "row " << r << " " << a->schema()[f].name;
    // The paged read must raise the event for each of its 451 rows, not once per page, since a
    // listener may count on seeing each row.
    EXPECT_EQ(moves[0], 451);
    EXPECT_EQ(moves[1], moves[0]);
    EXPECT_EQ(paged->nFilterCount(), 451);
    EXPECT_EQ(inserted->nFilterCount(), 451);
    EXPECT_EQ(a->recno(), 451);
    EXPECT_EQ(b->recno(), 451);
    // The pointer stays on the last row read, and its record is that row's.
    const bk::RecordPtr last = paged->oRecord();
    ASSERT_TRUE(last);
    // Trimmed before comparing, since character fields may come back padded with blanks to their
    // width.
    EXPECT_EQ(bk::rtrim(last->get("Name").text()), "Blank Desc");
    EXPECT_EQ(bk::rtrim(last->get("SalesDesc").text()), "(none)");
    EXPECT_EQ(inserted->oRecord()->get("Name"), last->get("Name"));
    EXPECT_DOUBLE_EQ(paged->getValue(QStringLiteral("SalesPrice")).toDouble(), 2.5);
}

namespace {

// The simulator with each answer's text rewritten before the reader gets it;
// the answers given are kept.
class RewritingSim : public QbDesktopSim {
public:
    // Shared between the test and the processors. The program makes the processor itself, so the
    // test can reach the rewriting and the kept answers only through this object.
    struct Script {
        std::function<QString(QString)> rewrite;
        std::vector<QString> answers;
    };
    RewritingSim(std::shared_ptr<QbSimCompany> company, std::shared_ptr<Script> script)
        : QbDesktopSim(std::move(company)), m_script(std::move(script))
    {
    }
    QString processRequest(const QString& ticket, const QString& request) override
    {
        QString answer = QbDesktopSim::processRequest(ticket, request);
        // An empty function passes the answer on unchanged, which the cases "as answered" use.
        if (m_script->rewrite) answer = m_script->rewrite(answer);
        // The text is kept after rewriting, so the comparison starts from exactly what the reader
        // was given.
        m_script->answers.push_back(answer);
        return answer;
    }

private:
    std::shared_ptr<Script> m_script;
};

// The simulator under "QBXML" with its answers rewritten by the script.
void registerRewritingSim(const std::shared_ptr<QbSimCompany>& company, const std::shared_ptr<RewritingSim::Script>& script)
{
    // The registered function holds its own shares of the company and the script, so both live as
    // long as the registration does.
    bkObjectFactory::registerClass(QStringLiteral("QBXML"), [c = company, script](const QVariantList&) -> QObject* {
        c->created();
        return new RewritingSim(c, script);
    });
}

// Each record of the answer put into the object as the component parser
// finds it, by fillFromXMLC and then its data extensions.
void fillByRecords(bkQuickBooksXML& into, const QString& answer)
{
    bkChilkatXML parser;
    ASSERT_TRUE(parser.loadxml(answer.toStdString()));
    const pugi::xml_node rs = parser.findNode("ItemInventoryQueryRs");
    // A failed ASSERT leaves only this helper and not the test that called it. The caller then
    // goes on with too few rows, which its comparison of the cursors reports.
    ASSERT_TRUE(rs);
    for (pugi::xml_node r : rs.children()) {
        if (r.type() != pugi::node_element) continue;
        into.fillFromXMLC(r);
        for (pugi::xml_node ext : r.children("DataExtRet")) into.fillCustomField(ext);
    }
}

// Rows and columns are compared first, so that the loop reads within both cursors. It stops at the
// first cell that differs and names its row, field and both values.
void expectSameCells(const bk::Cursor& a, const bk::Cursor& b)
{
    ASSERT_EQ(b.reccount(), a.reccount());
    ASSERT_EQ(b.schema().size(), a.schema().size());
    for (bk::RecNo r = 1; r <= a.reccount(); ++r)
        for (std::size_t f = 0; f < a.schema().size(); ++f)
            ASSERT_TRUE(a.value(r, int(f)) == b.value(r, int(f)))
                << "row " << r << " " << a.schema()[f].name << " '" << a.value(r, int(f)).toString() << "' '"
                << b.value(r, int(f)).toString() << "'";
}

} // namespace

// A page reads the rows its answer's text gives, however that text is laid
// out: each answer read once more by itself (the component parser, or the
// document model where that is switched on) gives the same cells, for texts
// of blanks alone, blanks beside a comment, an instruction, a character
// reference or CDATA, empty elements and an answer on one line.
TEST_F(QbQuery, APageReadsWhatItsAnswerTextGivesWhateverItsLayout)
{
    addItems(250 - 4); // with the fixture's three, 251 items over two pages
    company->addRecord("ItemInventory", {{"Name", "Blank Desc"}, {"SalesDesc", "   "}, {"SalesPrice", "2.50"}});
    auto script = std::make_shared<RewritingSim::Script>();
    registerRewritingSim(company, script);
    // Makes a rewriter that replaces the description of exactly three blanks, which only Blank
    // Desc is given here. Just the pointer is captured, so the argument has to be a literal that
    // outlives the call.
    const auto desc = [](const char* with) {
        return [with](QString a) { return a.replace(QStringLiteral("<SalesDesc>   </SalesDesc>"), QString::fromUtf8(with)); };
    };
    struct Case { const char* what; std::function<QString(QString)> rewrite; };
    const Case cases[] = {
        {"as answered", nullptr},
        {"blanks alone", desc("<SalesDesc> \t\r\n </SalesDesc>")},
        {"a comment, then blanks", desc("<SalesDesc><!-- none -->   </SalesDesc>")},
        {"blanks, then a comment", desc("<SalesDesc>   <!-- none --></SalesDesc>")},
        {"an instruction, then blanks", desc("<SalesDesc><?note none?>   </SalesDesc>")},
        {"an instruction in the text", desc("<SalesDesc>a<?note none?>b</SalesDesc>")},
        {"an instruction named like an element",
         [](QString a) {
             // The instruction has the name of an element that the extension really contains. A
             // reader that goes by names without looking at the node type would take it for the
             // extension's name.
             return a.replace(QStringLiteral("<DataExtRet>"), QStringLiteral("<DataExtRet><?DataExtName other?>"));
         }},
        {"a character reference", desc("<SalesDesc>&#32;</SalesDesc>")},
        {"CDATA of blanks", desc("<SalesDesc><![CDATA[  ]]></SalesDesc>")},
        {"CDATA, then blanks", desc("<SalesDesc><![CDATA[x]]>   </SalesDesc>")},
        {"an empty element", desc("<SalesDesc />")},
        {"an empty element, then blanks", desc("<SalesDesc><x/>  </SalesDesc>")},
        {"an end tag, then blanks", desc("<SalesDesc><x>y</x>  </SalesDesc>")},
        {"a name with a dash", desc("<SalesDesc><a-b>y</a-b>  </SalesDesc>")},
        {"on one line",
         [](QString a) { return a.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><")); }},
        {"blank desc on one line",
         [](QString a) {
             // The lookahead spares blanks that stand before the end tag of SalesDesc. The case
             // before removes those too and leaves the description empty, while here the three
             // blanks reach the reader on an otherwise unbroken line.
             return a.replace(QRegularExpression(QStringLiteral(">\\s+<(?!/SalesDesc)")), QStringLiteral("><"));
         }},
    };
    // The order matters: the file that switches to the document model is created on the second
    // pass and stays, so the component parser has to be tested first.
    for (const bool documentModel : {false, true}) {
        // An empty file is enough, as its presence is the switch. The temporary QFile creates it
        // and closes it at the end of the statement.
        if (documentModel) QFile(services.getAppHome() + QStringLiteral("UseMSXMLForQB.txt")).open(QIODevice::WriteOnly);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (documentModel ? " (document model)" : ""));
            script->rewrite = c.rewrite;
            // The script serves all cases, so answers left from the case before would spoil the
            // count of two pages and be filled in again.
            script->answers.clear();
            auto* paged = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
            auto* alone = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"), false);
            ASSERT_TRUE(paged && alone);
            alone->setAlias(QStringLiteral("qbItemInvAlone"));
            // 246 added items, the fixture's three and Blank Desc make 250 rows, read as pages of
            // 200 and 50.
            ASSERT_EQ(paged->query(), 250);
            ASSERT_EQ(script->answers.size(), 2u);
            // The unconnected object never queries, so its cursor has to be made by hand before
            // records can be filled in.
            alone->createCursor();
            for (const QString& answer : script->answers) {
                if (documentModel) {
                    pugi::xml_document d;
                    // By default pugixml drops processing instructions. The added flags keep them
                    // as nodes, so the cases with an instruction test the fill method and not just
                    // the parser.
                    d.load_string(answer.toStdString().c_str(),
                                  pugi::parse_default | pugi::parse_declaration | pugi::parse_pi);
                    for (pugi::xml_node r : d.child("QBXML").child("QBXMLMsgsRs").child("ItemInventoryQueryRs").children("ItemInventoryRet")) {
                        // The document model has its own fill method, fillFromXML, while the
                        // component parser's records go through fillFromXMLC. Each pass compares
                        // the query with the method that belongs to its reader.
                        alone->fillFromXML(r);
                        for (pugi::xml_node ext : r.children("DataExtRet")) alone->fillCustomField(ext);
                    }
                    continue;
                }
                fillByRecords(*alone, answer);
            }
            const bk::CursorPtr a = paged->cursor(), b = alone->cursor();
            ASSERT_TRUE(a && b);
            expectSameCells(*a, *b);
            // Closes both objects, so the next case starts with new cursors under the same two
            // aliases.
            releaseAll();
        }
    }
}

// A page's rows are what inserting its records one by one writes, for
// values their fields take as they come, cut, round or refuse: the same
// cells, count, pointer and current record, and the same faults logged.
TEST_F(QbQuery, APagesValuesAreWhatInsertingItsRecordsWrites)
{
    company->addRecord("ItemInventory", {{"Name", "Probe"}, {"SalesDesc", "Probe desc"}, {"SalesPrice", "3.21"}});
    auto script = std::make_shared<RewritingSim::Script>();
    registerRewritingSim(company, script);
    struct Case {
        const char* what;
        // Used as a regular expression, which lets a row such as "every price too wide" match
        // whatever price each record has. An empty pattern leaves the answer alone.
        const char* from; // a pattern of the answer's text
        const char* to;
    };
    const Case cases[] = {
        {"as answered", "", ""},
        {"a name longer than its field", "<Name>Probe</Name>", "<Name>Probe with a name longer than its field holds</Name>"},
        {"a name as long as its field", "<Name>Probe</Name>", "<Name>Probe named with 31 characters!</Name>"},
        {"a name of blanks", "<Name>Probe</Name>", "<Name>   </Name>"},
        {"an empty name", "<Name>Probe</Name>", "<Name />"},
        {"no name", "<Name>Probe</Name>", ""},
        {"a name given twice", "<Name>Probe</Name>", "<Name>Probe</Name><Name>Second</Name>"},
        {"letters beyond ASCII, more bytes than the field holds", "<Name>Probe</Name>",
         "<Name>Café crème brûlée à la carte</Name>"},
        {"markup escaped twice", "<SalesDesc>Probe desc</SalesDesc>", "<SalesDesc>&amp;lt;b&amp;gt; &amp;amp;</SalesDesc>"},
        {"a price rounded to its decimals", "<SalesPrice>3.21</SalesPrice>", "<SalesPrice>3.2149</SalesPrice>"},
        {"a price in percent", "<SalesPrice>3.21</SalesPrice>", "<SalesPrice>50%</SalesPrice>"},
        {"a price that is no number", "<SalesPrice>3.21</SalesPrice>", "<SalesPrice>n/a</SalesPrice>"},
        {"a price too wide for its field", "<SalesPrice>3.21</SalesPrice>", "<SalesPrice>12345678901234567</SalesPrice>"},
        {"every price too wide", "<SalesPrice>[^<]*</SalesPrice>", "<SalesPrice>-99999999999.99</SalesPrice>"},
        {"flags in capitals", "<IsActive>true</IsActive>", "<IsActive>TRUE</IsActive>"},
        {"times past the end of their day", "<TimeModified>[^<]*</TimeModified>",
         "<TimeModified>2026-02-28T25:61:61</TimeModified>"},
        {"times with less than a date", "<TimeModified>[^<]*</TimeModified>", "<TimeModified>2026-02</TimeModified>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRegularExpression from(QString::fromUtf8(c.from));
        const QString to = QString::fromUtf8(c.to);
        // Starts as true only when there is nothing to replace. For other rows it must be set by a
        // match, so a pattern that no longer fits the simulator's text fails the case and does not
        // pass by comparing unchanged answers.
        bool rewritten = !*c.from;
        script->rewrite = [&](QString a) {
            if (!*c.from) return a;
            rewritten = rewritten || a.contains(from);
            return a.replace(from, to);
        };
        script->answers.clear();
        auto* paged = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
        auto* alone = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"), false);
        ASSERT_TRUE(paged && alone);
        alone->setAlias(QStringLiteral("qbItemInvAlone"));
        // The faults logged so far, each as where it arose and what it says.
        const auto faults = [&] {
            std::vector<std::string> out = logColumn("procedure");
            const std::vector<std::string> messages = logColumn("message");
            for (std::size_t i = 0; i < out.size(); ++i) out[i] += ": " + messages[i];
            return out;
        };
        // The log goes on growing through all the cases, so the comparison starts from the number
        // of entries found here.
        const std::size_t before = faults().size();
        // The fixture's three items and Probe, which fit on one page; the single answer is then
        // all that has to be replayed.
        ASSERT_EQ(paged->query(), 4);
        ASSERT_EQ(script->answers.size(), 1u);
        EXPECT_TRUE(rewritten);
        const std::vector<std::string> pagedFaults = faults();
        alone->createCursor();
        fillByRecords(*alone, script->answers[0]);
        const std::vector<std::string> all = faults();
        // The second object must add as many faults as the query did. With 5 entries before and 2
        // from the query, pagedFaults has 7 and all must have 5 + 2 * 2 = 9.
        ASSERT_EQ(all.size(), before + 2 * (pagedFaults.size() - before));
        // In the same example entries 5 and 6, logged by the query, are compared with entries 7
        // and 8, logged by the fill, in their order.
        EXPECT_TRUE(std::equal(pagedFaults.begin() + std::ptrdiff_t(before), pagedFaults.end(),
                               all.begin() + std::ptrdiff_t(pagedFaults.size())));

        const bk::CursorPtr a = paged->cursor(), b = alone->cursor();
        ASSERT_TRUE(a && b);
        expectSameCells(*a, *b);
        EXPECT_EQ(paged->nFilterCount(), alone->nFilterCount());
        EXPECT_EQ(a->recno(), b->recno());
        const bk::RecordPtr current = paged->oRecord(), alike = alone->oRecord();
        ASSERT_TRUE(current && alike);
        // The sizes must agree before the loop, which reads both records by the same index.
        ASSERT_EQ(current->size(), alike->size());
        for (std::size_t i = 0; i < current->size(); ++i) {
            EXPECT_EQ(current->nameAt(i), alike->nameAt(i));
            EXPECT_TRUE(current->valueAt(i) == alike->valueAt(i)) << current->nameAt(i);
        }
        releaseAll();
        // The function refers to variables of this turn of the loop, while the script lives on, so
        // it is removed before they go out of scope.
        script->rewrite = nullptr;
    }
}

TEST_F(QbQuery, FailingSecondPageKeepsTheFirstPage)
{
    addItems(450 - 3);
    company->failStatusOnRequest(2, 3175, "This list has been modified by another user.");
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    // The return value is the number of rows kept, so 200 alone does not reveal the failure; the
    // error text does. With two requests in the log, neither a retry nor a third page was asked
    // for.
    EXPECT_EQ(items->query(), 200);
    EXPECT_EQ(items->cErrorText(), QStringLiteral("This list has been modified by another user."));
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(QbQuery, NoMatchAnswersZeroWithTheStatusMessage)
{
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    // A date later than the last change of any fixture item, so the filter selects none.
    items->setFromModifiedDate(bk::DateTime::fromParts(2030, 1, 1));
    EXPECT_EQ(items->query(), 0);
    // An empty result also fills the error text, so a caller has to tell it from a real fault by
    // the message.
    EXPECT_EQ(items->cErrorText(), QString::fromLatin1(QbSimCompany::kNoMatch));
}

TEST_F(QbQuery, VendorListIDByName)
{
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    EXPECT_EQ(vendors->query(), 2);
    EXPECT_EQ(requests().size(), 1u);
    const QString id = vendors->getListID(QStringLiteral("Trek Wholesale"));
    EXPECT_FALSE(id.isEmpty());
    // Reads the row that the lookup above moved to, and therefore stands before the lookups that
    // find nothing.
    EXPECT_EQ(vendors->getValue(QStringLiteral("Email"), bk::Value(true)).text(), "orders@trek.example");
    EXPECT_TRUE(vendors->getListID(QStringLiteral("Trek")).isEmpty()); // a name, not a prefix
    EXPECT_TRUE(vendors->getListID(QStringLiteral("Nobody")).isEmpty());
    // An empty name finds no vendor; it must not match the first row or one with a blank name.
    EXPECT_TRUE(vendors->getListID(QString()).isEmpty());
}

TEST_F(QbQuery, QuantityOnlyAsksForTwoElementsAndFillsTwoColumns)
{
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    items->setQuantityOnly(true);
    EXPECT_EQ(items->query(), 3);
    pugi::xml_document doc;
    const pugi::xml_node rq = firstRq(doc, requests().back());
    std::vector<std::string> asked;
    for (pugi::xml_node n : rq.children("IncludeRetElement")) asked.push_back(n.text().get());
    // The order is checked as well as the names: the vector comparison fails if the two elements
    // change places.
    EXPECT_EQ(asked, (std::vector<std::string>{"ListID", "QuantityOnHand"}));
    auto c = items->cursor();
    ASSERT_TRUE(c);
    // The cursor has just the two requested columns, so other item fields cannot be read in this
    // mode.
    EXPECT_EQ(c->schema().size(), 2u);
    EXPECT_TRUE(items->isField(QStringLiteral("QuantityOnHand")));

    // Back to the normal specs: the elements stay named, DataExtRet too.
    items->setQuantityOnly(false);
    EXPECT_EQ(items->query(), 3);
    // Loading the second request into doc ends the nodes of the first. The names in asked are
    // copies and are not affected.
    const pugi::xml_node again = firstRq(doc, requests().back());
    int named = 0;
    bool dataExt = false;
    for (pugi::xml_node n : again.children("IncludeRetElement")) {
        ++named;
        dataExt = dataExt || std::string(n.text().get()) == "DataExtRet";
    }
    // The 21 names include DataExtRet. Without that one the answer would bring no extensions, and
    // WebItem below would stay empty.
    EXPECT_EQ(named, 21);
    EXPECT_TRUE(dataExt);
    EXPECT_EQ(items->getListID(QStringLiteral("Road Bike")).isEmpty(), false);
    EXPECT_EQ(items->getValue(QStringLiteral("WebItem"), bk::Value(true)).text(), "Y");
}

TEST_F(QbQuery, ModifiedDateCarriesTheOffsetInMinutes)
{
    struct ZoneCase {
        const char* tz;
        const char* text;
    };
    // POSIX zone texts count hours west of Greenwich, so their sign is the reverse of the written
    // offset: IST-5:30 lies ahead and gives +05:30. The half-hour zones on both sides show that
    // the minutes are kept and carry no sign of their own.
    const ZoneCase cases[] = {
        {"IST-5:30", "2026-02-10T09:15:00+05:30"},
        {"NST+3:30", "2026-02-10T09:15:00-03:30"},
        {"EST+5", "2026-02-10T09:15:00-05:00"},
    };
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned. After the loop, old is
    // used only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        setenv("TZ", c.tz, 1);
        // Makes the C library read the changed variable before the offset is worked out.
        tzset();
        EXPECT_EQ(bkQuickBooksXML::modifiedDateText(bk::DateTime::fromParts(2026, 2, 10, 9, 15, 0)),
                  QString::fromLatin1(c.text));
    }
    // An unset variable and an empty one mean different zones, so the variable is removed again if
    // it was not there before.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

// An answer's date-times are read as the pattern "%4d-%2d-%2dT%2d:%2d:%2d"
// reads them: the clock part, signs, blanks and short or run-on numbers
// included, and a text with less than a date is the empty date-time.
TEST_F(QbQuery, AnAnswersDateTimeIsReadAsItsPatternReadsIt)
{
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    // Widths decide the odd rows. In 20260-02-10 the year takes four digits and then meets 0 where
    // a dash is due, so only one number is read and the result is empty. A blank in place of T
    // ends the reading after the date, which leaves midnight.
    const struct {
        const char* text;
        bk::DateTime expected;
    } cases[] = {
        {"2026-02-10T09:15:07-05:00", bk::DateTime::fromParts(2026, 2, 10, 9, 15, 7)},
        {"2026-02-10T09:15:07", bk::DateTime::fromParts(2026, 2, 10, 9, 15, 7)},
        {"2026-02-10", bk::DateTime::fromParts(2026, 2, 10, 0, 0, 0)},
        {"2026-2-3T4:5:6", bk::DateTime::fromParts(2026, 2, 3, 4, 5, 6)},
        {" 2026- 02- 10T 09: 15", bk::DateTime::fromParts(2026, 2, 10, 9, 15, 0)},
        {"2026-02-10 09:15:07", bk::DateTime::fromParts(2026, 2, 10, 0, 0, 0)},
        {"20260-02-10", bk::DateTime()},
        {"2026-02", bk::DateTime()},
        {"", bk::DateTime()},
        {"T09:15:07", bk::DateTime()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(items->castXML(c.text, 'T'), bk::Value(c.expected)) << c.text;

    // Odd texts read exactly as the pattern reads them.
    for (const char* text : {"+2026-+2-+3T+4:+5:+6", "-2026-02-10", "2026--2-10", "2026-123-10", "2026-12-345T1:2:3",
                             "2026-12-31T23:59:59.999Z", "2026-12-31T", "2026-12-31T-", "0-0-0", "\t2026-\n1-1"}) {
        // Parts the pattern does not reach keep their zero, so a text that ends after T becomes
        // midnight of its day.
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
        const int n = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &se);
        // At least year, month and day must have been read. For 2026-123-10 the month takes 12 and
        // the following 3 is no dash, so n is 2 and the empty date-time is expected. An empty text
        // gives a negative n and takes the same branch.
        const bk::DateTime pattern = n < 3 ? bk::DateTime() : bk::DateTime::fromParts(y, mo, d, h, mi, se);
        EXPECT_EQ(items->castXML(text, 'T'), bk::Value(pattern)) << text;
    }
}

TEST_F(QbQuery, ModifiedSinceSelectsTheChangedItems)
{
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    items->setFromModifiedDate(bk::DateTime::fromParts(2026, 2, 1));
    EXPECT_EQ(items->query(), 2); // Road Bike and Mountain Bike
    pugi::xml_document doc;
    // Only the presence of the date is checked, because its text carries the offset of the zone
    // the test runs in.
    EXPECT_FALSE(std::string(firstRq(doc, requests().back()).child("FromModifiedDate").text().get()).empty());
}

TEST_F(QbQuery, DocumentModelSwitchReadsTheSameRowsAndParserLogOnlyWithItsFile)
{
    // The parser writes its log only if this file exists already, so it is created empty before
    // the query.
    QFile(profile.xmlPath + QStringLiteral("Kestrix.XML.log.txt")).open(QIODevice::WriteOnly);
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    EXPECT_EQ(items->query(), 3);
    const QString log = profile.read(QStringLiteral("Kestrix.XML.log.txt"));
    EXPECT_TRUE(log.contains(QLatin1String("ItemInventoryQueryRs")));
    for (const char* line : {"Record 1: ItemInventoryRet", "Record 3: ItemInventoryRet"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
    EXPECT_EQ(services.traced(QStringLiteral("component XML parser")), 1);

    QFile(services.getAppHome() + QStringLiteral("UseMSXMLForQB.txt")).open(QIODevice::WriteOnly);
    // Removed and created again to be empty, so that anything found in it afterwards must come
    // from the second query.
    QFile::remove(profile.xmlPath + QStringLiteral("Kestrix.XML.log.txt"));
    QFile(profile.xmlPath + QStringLiteral("Kestrix.XML.log.txt")).open(QIODevice::WriteOnly);
    // The same object changes its reader between two queries, so the switch file is looked at for
    // each query and not just when the object is made.
    EXPECT_EQ(items->query(), 3);
    EXPECT_EQ(services.traced(QStringLiteral("document object model")), 1);
    // The log file is there, but the document model writes nothing to it; only the component
    // parser does.
    EXPECT_TRUE(profile.read(QStringLiteral("Kestrix.XML.log.txt")).isEmpty());
    EXPECT_FALSE(items->getListID(QStringLiteral("Road Bike")).isEmpty());
    EXPECT_EQ(items->getValue(QStringLiteral("Parent"), bk::Value(true)).text(), "Bikes");
    EXPECT_EQ(items->getValue(QStringLiteral("UPC"), bk::Value(true)).text(), "012345678905");
    // The copy saved for support must be the last request exactly as it was sent.
    EXPECT_EQ(profile.read(QStringLiteral("QBItemInventoryQueryRequest.xml")), QString::fromStdString(requests().back()));
}

TEST_F(QbQuery, CustomerTagsAndAnExtensionNamedLikeAColumn)
{
    // Email is also a regular column of the customer cursor, so this extension and the column
    // share one name.
    company->defineDataExt("Email", "Customer");
    company->addRecord("Customer", {{"Name", "Ext Buyer"}}, {{"Email", "ext@buyer.example"}, {"Loyalty", "Gold"}});
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    EXPECT_EQ(customers->query(), 3);
    // Finding the row by this address shows that the extension's value was written into the column
    // of the same name.
    EXPECT_TRUE(customers->seek(bk::Value("ext@buyer.example"), QStringLiteral("email")));
    EXPECT_EQ(customers->getValue(QStringLiteral("Name"), bk::Value(true)).text(), "Ext Buyer");
    // The stored name is found although the case differs, so the search by full name does not
    // depend on capitals.
    EXPECT_TRUE(customers->seek(bk::Value("GARDEN SHOP 2"), QStringLiteral("fullname")));
    EXPECT_EQ(customers->getValue(QStringLiteral("Email"), bk::Value(true)).text(), "other@garden.example");
    // An extension without a column of its own is left out and adds no field to the cursor.
    EXPECT_FALSE(customers->isField(QStringLiteral("Loyalty")));
}
