#include "Globals.h"
#include "QObjectAdapter.h"
#include "QbDesktopProfile.h"

#include <QObject>

#include <gtest/gtest.h>

// Without a profile installed, the program's application object and
// back-office profile serve the layer by setting name.
TEST(QbDesktopProfile, ProgramObjectsServeTheLayerByName)
{
    ASSERT_EQ(bk::QbDesktopProfile::installed(), nullptr); // no program objects: the program alone
    QObject app;
    app.setProperty("cAppName", QStringLiteral("Wexmora"));
    app.setProperty("cAppLongName", QStringLiteral("Wexmora by Wexmora LLC"));
    app.setProperty("cQBFileName", QStringLiteral("/books/store.qbw"));
    app.setProperty("cXMLPath", QStringLiteral("/home/clerk/xml"));
    app.setProperty("cPOSConnectionString", QStringLiteral("Computer Name=TILL2;Company Data=Main Store"));
    QObject backOffice;
    backOffice.setProperty("nQBXMLMajorVersion", 13.0);
    bk::GlobalScope a("oApp", bk::QObjectAdapter::wrap(&app));
    bk::GlobalScope b("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));

    bk::QbDesktopProfile* p = bk::QbDesktopProfile::installed();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cAppName(), "Wexmora");
    EXPECT_EQ(p->cAppLongName(), "Wexmora by Wexmora LLC");
    EXPECT_EQ(p->cQBFileName(), "/books/store.qbw");
    EXPECT_EQ(p->cXMLPath(), "/home/clerk/xml/");
    EXPECT_EQ(p->cPOSConnectionString(), "Computer Name=TILL2;Company Data=Main Store");
    EXPECT_EQ(p->nQBXMLMajorVersion(), 13);
    EXPECT_EQ(p->nQBXMLMinorVersion(), 0); // not in the profile: the default
    p->saveXML(QStringLiteral("<QBXML/>"), QStringLiteral("QBCustomerRequest.xml")); // no saveXML on oApp: nothing
}
