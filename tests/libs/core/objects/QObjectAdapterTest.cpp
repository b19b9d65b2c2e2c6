/*
 * Exercises bk::QObjectAdapter, which reads, writes and calls members of QObjects by name without
 * regard to case. Values pass through QVariant for properties and bk::Value for arguments and
 * results, so the tests look mainly at the conversions and at which member a name leads to. Real
 * objects such as bkHTTP and bkCast serve as subjects, while two small classes at the end declare
 * the same property twice to test how names are resolved.
 */
#include "ObjectKitTestSupport.h"

#include "bkCast.h"
#include "bkFTP.h"
#include "bkFileDownload.h"
#include "bkHTTP.h"
#include "bkMime.h"
#include "bkPrice.h"
#include "bkSFTP.h"
#include "bkSettingsMgr.h"
#include "bkSlack.h"
#include "bkUPC.h"

using namespace kit;
using bk::QObjectAdapter;
using bk::Value;

namespace {

class AdapterKit : public KitTest {};

// Gives the text form of a property after both conversions, so numbers read as "30" and logicals
// as ".T." or ".F.".
std::string text(const QObject* o, const char* property)
{
    return QObjectAdapter::toValue(QObjectAdapter::readProperty(o, property)).toString();
}

// State kept in plain members is seen by name, in any case, like declared
// properties: scripts, option stores and dumps all go through here.
TEST_F(AdapterKit, PlainMemberStateByName)
{
    bkHTTP http;
    bkFTP ftp;
    bkSFTP sftp;
    bkMime mime;
    bkSlack slack;
    bkFileDownload download;
    struct Case { QObject* object; const char* property; QVariant value; const char* readBack; };
    // The first name is in small letters on purpose: it must still reach cHTTPVerb.
    const Case cases[] = {
        {&http, "chttpverb", QStringLiteral("PATCH"), "PATCH"},
        {&http, "nTotalTimeout", 30, "30"},
        {&http, "nMaxBodySize", 1024, "1024"},
        {&ftp, "cServer", QStringLiteral("ftp.example.com:2121"), "ftp.example.com:2121"},
        {&ftp, "lPassiveFTP", false, ".F."},
        {&sftp, "nServerPort", 2222, "2222"},
        {&sftp, "cKnownHostsFile", QStringLiteral("/etc/ssh/known"), "/etc/ssh/known"},
        {&mime, "lEncode", true, ".T."},
        {&slack, "cChannel", QStringLiteral("bugs"), "bugs"},
        {&download, "cOnlineFileURL", QStringLiteral("http://h/f.zip"), "http://h/f.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        ASSERT_TRUE(QObjectAdapter::hasProperty(c.object, c.property));
        ASSERT_TRUE(QObjectAdapter::writeProperty(c.object, c.property, c.value));
        EXPECT_EQ(text(c.object, c.property), c.readBack);
    }
    // Looks at the members themselves, since reading back by name would also succeed if the
    // adapter kept the value somewhere else.
    EXPECT_EQ(http.cHTTPVerb, "PATCH");
    EXPECT_EQ(ftp.cServer, "ftp.example.com:2121");
    EXPECT_FALSE(ftp.lPassiveFTP);
    EXPECT_EQ(sftp.nServerPort, 2222);
}

TEST_F(AdapterKit, DumpShowsMemberStateWithSecretsRedacted)
{
    bkSFTP sftp;
    sftp.cServerAddress = "files.example.com";
    sftp.cPassword = "S3cret-pw";
    const QString dump = sftp.getObjectDump();
    // The dump writes names in capitals, with two tabs before the value.
    EXPECT_TRUE(dump.contains(QStringLiteral("CSERVERADDRESS\t\tfiles.example.com"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("CPASSWORD\t\t********"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("S3cret-pw")));
}

// Operations by name with text, number, logical and date values converted
// to what each parameter takes.
TEST_F(AdapterKit, OperationsByName)
{
    bkCast cast;
    bkUPC upc;
    bkSettingsMgr settings;
    // "A" is 41 and "B" is 42 in hex. With the optional second argument set to true the bytes come
    // in reverse order, so "4142" becomes "4241".
    EXPECT_EQ(QObjectAdapter::invoke(&cast, "CHARTOHEX", {Value("AB")}), Value("4142"));
    EXPECT_EQ(QObjectAdapter::invoke(&cast, "charToHex", {Value("AB"), Value(true)}), Value("4241"));
    EXPECT_EQ(QObjectAdapter::invoke(&cast, "intToHex", {Value(int64_t(255))}), Value("FF"));
    EXPECT_EQ(QObjectAdapter::invoke(&cast, "toN", {Value("$1,234.50")}), Value(1234.5));
    // The digits in odd places add up to 14, times 3 is 42; those in even places add 16. From 58
    // it takes 2 to reach the next multiple of ten.
    EXPECT_EQ(QObjectAdapter::invoke(&upc, "calcCheckDigit", {Value("03600029145")}), Value("2"));

    bkPrice price;
    ASSERT_TRUE(QObjectAdapter::writeProperty(&price, "nCost", 10));
    // The price argument may be left out; both forms must find the operation and return a logical.
    EXPECT_TRUE(QObjectAdapter::invoke(&price, "calcPrice", {}).isLogical());
    EXPECT_TRUE(QObjectAdapter::invoke(&price, "calcPrice", {Value(25.0)}).isLogical());

    QObjectAdapter::invoke(&settings, "set", {Value("exact"), Value(true)});
    const QVariantList rows = QObjectAdapter::readProperty(&settings, "aSettings").toList();
    // The setting is a row of its own, with the name in the first column.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toList().value(0).toString(), QStringLiteral("exact"));

    // Optional texts may be left out; a list of texts comes back as a collection.
    bkSlack slack;
    // Leaves out the last two of five parameters, while the next call gives them all.
    QObjectAdapter::invoke(&slack, "addAttachment", {Value("Error"), Value("1705"), Value(true)});
    QObjectAdapter::invoke(&slack, "addAttachment",
                           {Value("Method"), Value("save"), Value(false), Value("Order 7"), Value("#FF0000")});
    const std::string message = QObjectAdapter::invoke(&slack, "buildMessage", {}).toString();
    EXPECT_NE(message.find("\"title\":\"Method\""), std::string::npos) << message;
    const Value names = QObjectAdapter::toValue(QVariant::fromValue(std::vector<std::string>{"a.csv", "b.csv"}));
    ASSERT_TRUE(names.isObject());
    EXPECT_EQ(names.object()->getProperty("count"), Value(int64_t(2)));

    struct Fault { const char* method; std::vector<Value> args; int number; };
    // charToHex takes one or two arguments: none raises 1229, three raise 1230. An unknown name
    // raises 1734.
    const Fault faults[] = {
        {"charToHex", {}, 1229},
        {"charToHex", {Value("a"), Value(true), Value(1)}, 1230},
        {"noSuchOperation", {}, 1734},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.method);
        try {
            QObjectAdapter::invoke(&cast, f.method, f.args);
            // Reached only when invoke returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no fault";
        } catch (const bkRuntimeError& e) {
            EXPECT_EQ(e.number(), f.number);
        }
    }
}

} // namespace

// A subclass that declares a property of its base's name again.
namespace adaptertest {
// Needs Q_OBJECT for its property table, and since the class is declared in a .cpp, the generated
// .moc is included at the end.
class Shelf : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cLabel READ label WRITE setLabel)
public:
    QString label() const { return m_label; }
    void setLabel(const QString& l) { m_label = l; }
    QString m_label = QStringLiteral("shelf");
};
// Declares cLabel again with its own storage, so the values "top" and "shelf" show which
// declaration was used.
class TopShelf : public Shelf {
    Q_OBJECT
    Q_PROPERTY(QString cLabel READ topLabel WRITE setTopLabel)
public:
    QString topLabel() const { return m_top; }
    void setTopLabel(const QString& l) { m_top = l; }
    QString m_top = QStringLiteral("top");
};
} // namespace adaptertest

namespace {

// A name is read as Qt reads it: the most derived declaration, then the
// object's own dynamic properties, in any case.
TEST_F(AdapterKit, APropertyIsReadWhereQtFindsItsName)
{
    adaptertest::TopShelf top;
    // No class declares oMember, so Qt stores it as a dynamic property of this one object. The
    // value is a pointer to the object itself.
    top.setProperty("oMember", QVariant::fromValue<QObject*>(&top));
    struct Case { const char* name; QVariant expected; };
    // An existing but empty property gives an empty string, while an unknown or empty name gives
    // an invalid QVariant. The comparison keeps the two apart.
    const Case cases[] = {
        {"cLabel", QStringLiteral("top")},
        {"CLABEL", QStringLiteral("top")},
        {"objectName", QString()},
        {"noSuchName", QVariant()},
        {"", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QObjectAdapter::readProperty(&top, c.name), c.expected);
    }
    // Qt itself matches dynamic property names by exact case, so the adapter has to search them
    // for the other two spellings.
    for (const char* name : {"oMember", "omember", "OMEMBER"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QObjectAdapter::readProperty(&top, name).value<QObject*>(), &top);
    }
    ASSERT_TRUE(QObjectAdapter::writeProperty(&top, "clabel", QStringLiteral("written")));
    EXPECT_EQ(top.m_top, QStringLiteral("written"));
    // The write must end at the derived declaration, just as the read does, and leave the base's
    // label alone.
    EXPECT_EQ(top.m_label, QStringLiteral("shelf"));
    EXPECT_EQ(QObjectAdapter::readProperty(&top, "cLabel"), QVariant(QStringLiteral("written")));
    // A null object is answered with an invalid QVariant, like an unknown name.
    EXPECT_EQ(QObjectAdapter::readProperty(nullptr, "cLabel"), QVariant());
}

} // namespace

#include "QObjectAdapterTest.moc"
