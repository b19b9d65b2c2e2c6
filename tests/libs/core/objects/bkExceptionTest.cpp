#include "ObjectKitTestSupport.h"

#include "bkException.h"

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
