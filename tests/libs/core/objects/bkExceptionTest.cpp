#include "ObjectKitTestSupport.h"

#include "bkException.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace kit;

namespace {
class ExceptionKit : public KitTest {};
} // namespace

TEST_F(ExceptionKit, CallStackListsRunningOperationsInnermostFirst)
{
    KitSession owner;
    owner.init();
    QString stack;
    owner.guard("outer", [&] { owner.guard("inner", [&] { stack = bk::callstack(0); }); });
    const QStringList lines = stack.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Level: 02  Line: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("  Method: kitSession.inner  Code: "));
    EXPECT_TRUE(lines[1].contains("Method: kitSession.outer"));
    QString shorter;
    owner.guard("outer", [&] { owner.guard("inner", [&] { shorter = bk::callstack(-1); }); });
    EXPECT_EQ(shorter.split("\r\n", Qt::SkipEmptyParts).size(), 1);
}

// Guards name their methods over and over, nested and in turn, and a caller
// may reuse one buffer for several names: the stack always names each
// running operation as it was called.
TEST_F(ExceptionKit, CallStackNamesEachOperationAsCalledWhateverCameBefore)
{
    KitSession owner;
    owner.init();
    const std::vector<std::string> names = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta",
                                            "eta",   "theta", "iota", "kappa", "lambda"};
    auto methodOf = [](const QString& line) { return line.section("Method: kitSession.", 1).section("  ", 0, 0); };
    char buffer[16] = {};
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& outer = names[i];
            const std::string& inner = names[(i * 7 + static_cast<std::size_t>(round)) % names.size()];
            std::snprintf(buffer, sizeof buffer, "%s", inner.c_str());
            QString stack;
            owner.guard(outer.c_str(), [&] { owner.guard(buffer, [&] { stack = bk::callstack(0); }); });
            const QStringList lines = stack.split("\r\n", Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(methodOf(lines[0]).toStdString(), inner) << "round " << round << ", " << outer;
            EXPECT_EQ(methodOf(lines[1]).toStdString(), outer) << "round " << round;
        }
    }
}

TEST_F(ExceptionKit, DrillFindsTheExceptionInsideThrownValues)
{
    auto* inner = new bkException(1705, "File access is denied.");
    auto* middle = new bkException(bkException::kThrownValue, "thrown");
    auto* outer = new bkException(bkException::kThrownValue, "thrown");
    middle->uservalue = bk::QObjectAdapter::fromObject(inner);
    outer->uservalue = bk::QObjectAdapter::fromObject(middle);
    EXPECT_EQ(bkException::drillexception(outer), inner);
    EXPECT_EQ(bkException::drillexception(inner), inner);
    delete outer;
    delete middle;
    delete inner;
    errorMgr->setProcessingError(false);
}

TEST_F(ExceptionKit, ThrownExceptionCarriesDetailsAndTheRaisingOperation)
{
    KitSession owner;
    owner.init();
    EXPECT_THROW(owner.guard("raises", [] { bk::throwexception("Bad price.", 0, "row 3"); }), bk::ReturnToMaster);
    auto rows = logRows();
    rows->goTop();
    EXPECT_EQ(rows->get("errorno").integer(), bk::err::UserError);
    EXPECT_NE(rows->get("longdesc").text().find("  Details:\t    row 3"), std::string::npos);
}

TEST_F(ExceptionKit, DataInfoListsEveryOpenWorkAreaOfTheSession)
{
    bk::DataSession session;
    bk::SessionScope scope(session);
    auto stock = bk::Cursor::create("SKU C(4)", "stock");
    stock->append({bk::Value("A1")});
    stock->append({bk::Value("B2")});
    stock->goTop();
    stock->skip(1);
    auto orders = bk::Cursor::create("ID I", "orders");
    orders->setBuffering(bk::Buffering::Table);
    session.open(stock);
    session.open(orders);
    session.select("stock");

    const auto rows = bkException::getDataInfo();
    ASSERT_EQ(rows.size(), 2u);
    const QString id = QString::number(session.id());
    EXPECT_EQ(rows[0], (QStringList{"Datasession: " + id, "Work area: 1", "Alias: ORDERS", "DBF file: ",
                                    "Record #: 1", "Order: ", " Selected: N", "Buffer mode: 5", QString(30, '-')}));
    EXPECT_EQ(rows[1][2], "Alias: STOCK");
    EXPECT_EQ(rows[1][4], "Record #: 2");
    EXPECT_EQ(rows[1][6], "**Selected: Y");
    EXPECT_EQ(rows[1][7], "Buffer mode: 1");
}
