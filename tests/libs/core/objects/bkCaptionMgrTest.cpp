#include "ReferenceTable.h"
#include "bkCaptionMgr.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The manager with its table in reach of the test.
class OpenCaptionMgr : public bkCaptionMgr {
public:
    using bkCaptionMgr::setTableFilter;
    using bkCaptionMgr::table;
};

class Captions : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_old = bk::ReferenceTables::folder();
        QFile f(dir.filePath("captions.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("fieldname C(12),caption C(30),webApp C(12)\n"
                "product.cOEM,  Brand  ,BigCommerce\n"
                "product.cOEM,Vendor,Shopify\n"
                "blank.cap,,BigCommerce\n"
                "abcdefghijkl,Cut to width,BigCommerce\n"
                "gone.field,Deleted row,BigCommerce\n");
        f.close();
        bk::ReferenceTables::setFolder(dir.path().toStdString());
        ASSERT_TRUE(mgr.init());
    }
    void TearDown() override { bk::ReferenceTables::setFolder(m_old); }

    QTemporaryDir dir;
    OpenCaptionMgr mgr;

private:
    std::string m_old;
};

} // namespace

TEST_F(Captions, KeysInAnyCaseFindTheirRow)
{
    mgr.table()->setReadOnly(false);
    mgr.table()->deleteRow(5);
    const std::pair<const char*, const char*> cases[] = {
        {"product.cOEM", "Brand"},          // surrounding blanks are not part of it
        {"PRODUCT.COEM", "Brand"},          {"product.coem", "Brand"},
        {"no.such.key", ""},                {"blank.cap", ""},
        {"abcdefghijklmnop", "Cut to width"}, // cut to the key's width first
        {"abcdefghijk", ""},                {"gone.field", ""}, // deleted rows are never found
    };
    for (const auto& [key, caption] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(mgr.getCaption(QString::fromLatin1(key)), QString::fromLatin1(caption));
    }
}

TEST_F(Captions, FilterLimitsTheRowsALookupSees)
{
    mgr.setTableFilter("UPPER(ALLTRIM(webApp)) == 'SHOPIFY'");
    EXPECT_EQ(mgr.getCaption("product.cOEM"), "Vendor");
    EXPECT_EQ(mgr.getCaption("abcdefghijkl"), "");
}
