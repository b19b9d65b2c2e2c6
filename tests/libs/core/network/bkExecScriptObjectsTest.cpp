#include "FakeServer.h"
#include "ObjectKitTestSupport.h"

#include "bkExecScript.h"

#include <QTemporaryDir>

using namespace kit;

namespace {

// A user script against the objects the application makes by key, through
// the shipped class-lookup table, with the HTTP fake as the outside peer.
class ScriptObjects : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(m_fake.start("http_fake.py", {})) << m_fake.why().toStdString();
        bk::ReferenceTables::setFolder(WEXMORA_TABLES_DIR);
        shipped = std::make_unique<bkObjectFactory>();
        shipped->init();
        m_scope.emplace("oFactory", bk::QObjectAdapter::wrap(shipped.get()));
    }
    void TearDown() override
    {
        m_scope.reset();
        shipped.reset();
        KitTest::TearDown();
    }
    // Runs the script; its own checks throw with what went wrong.
    void run(const QString& script)
    {
        bkExecScript runner;
        runner.loadScript(QStringLiteral("var base = 'http://127.0.0.1:%1';\n").arg(m_fake.port()) + script);
        EXPECT_TRUE(runner.runScript()) << runner.lastFault().message.toStdString() << " at line "
                                        << runner.lastFault().line;
    }

    std::unique_ptr<bkObjectFactory> shipped;
    FakeServer m_fake;

private:
    std::optional<bk::GlobalScope> m_scope;
};

TEST_F(ScriptObjects, DateHtmlAndHttpByKey)
{
    run(QStringLiteral(R"(
function check(what, got, expected) {
    if (got !== expected) throw new Error(what + ': ' + JSON.stringify(got) + ' instead of ' + JSON.stringify(expected));
}
var d = oFactory.make("date");
d.fromD(new Date(2024, 2, 5));
check('date text', d.toYYYYMMDD('-'), '2024-03-05');
check('date back', d.toD().getDate(), 5);
d.lIncludeMS = true;
check('logical property', d.lincludems, true);
check('number', typeof d.toUnix(), 'number');

var h = oFactory.make("html");
check('escape', h.escape('caf\u00e9'), 'caf&eacute;');
check('strip', h.stripHTML('<b>bold</b> text'), 'bold text');

var x = oFactory.make("http");
x.addHeader('X-Audit-User', 'anna');
x.cHTTPVerb = 'PUT';
x.cPostBuffer = '{"sku":"A1"}';
x.cContentType = 'application/json';
var echo = JSON.parse(x.httpGet(base + '/echo?page=2'));
check('verb', echo.method, 'PUT');
check('body', echo.body, '{"sku":"A1"}');
check('result code', x.cResultCode, '200');
check('result code, any case', x.CRESULTCODE, '200');
check('server', x.InternetCrackURL(base + '/echo').cServer, base.substring(7));
x.nResponseTimeout = 5;
check('number property', x.nResponseTimeout, 5);
x.cHTTPVerb = '';
check('status text', x.httpGet(base + '/status/404'), 'status 404');
check('status code', x.cResultCode, '404');
check('reason', x.GetMessageFromResultCode('429'), 'Too Many Requests');

check('cast', oFactory.make("cast").charToHex('AB'), '4142');
var f = oFactory.make("FTP");
f.cServer = '127.0.0.1:1';
check('ftp property', f.cServer, '127.0.0.1:1');
)"));
}

TEST_F(ScriptObjects, WrongCallsAreScriptFaults)
{
    struct Case { const char* script; int number; };
    const Case cases[] = {
        {"oFactory.make('http').httpGet();", 1229},                    // too few values
        {"oFactory.make('html').escape('a', true, 3, 4);", 1230},      // too many
        {"oFactory.make('http').noSuchOperation(1);", 1734},
        {"oFactory.make('date').fromD('not a date');", 9},             // a text for a date
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        bkExecScript runner;
        runner.loadScript(QString::fromLatin1(c.script));
        EXPECT_FALSE(runner.runScript());
        EXPECT_EQ(runner.lastFault().number, c.number) << runner.lastFault().message.toStdString();
    }
}

} // namespace
