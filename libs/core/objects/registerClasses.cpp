/*
 * Fills the object factory's table of class names with a maker for each class of the core library.
 * Most classes use the factory's own template. Some pass a maker that first collects settings from
 * the running services, and others go through registerPlain, which drops the init values. The
 * exception class has a maker of its own, because its object is built from the fault in progress.
 * Nothing is constructed here: the makers run later, when the factory is asked for a name.
 */
#include "registerClasses.h"

#include "bkChilkat.h"
#include "bkClassFactory.h"
#include "bkCustom.h"
#include "bkErrorMgr.h"
#include "bkException.h"
#include "bkObjectFactory.h"
#include "bkSession.h"
#include "bkSettingsMgr.h"
#include "bkDataMgr.h"
#include "bkExecScript.h"
#include "bkFTP.h"
#include "bkFileDownload.h"
#include "bkFileSystem.h"
#include "bkHTTP.h"
#include "bkImage.h"
#include "bkImageX.h"
#include "bkMime.h"
#include "bkSFTP.h"
#include "bkChilkatSFTP.h"
#include "bkSlack.h"
#include "bkTimerChilkatOAuth2.h"
#include "bkOAuth2.h"
#include "bkRest.h"
#include "bkChilkatFtp.h"
#include "bkWinAPI.h"
#include "bkWinApp.h"
#include "bkWinsock.h"
#include "bkutility.h"
#include "bkwImage.h"
#include "bkHTML.h"
#include "bkXMLSerializer.h"
#include "bkXMLBuilder.h"
#include "bkXML.h"
#include "bkChilkatCSV.h"
#include "bkChilkatJSON.h"
#include "bkChilkatXML.h"
#include "bkZipArchive.h"
#include "bkwJSONSerializer.h"
#include "bkCast.h"
#include "bkDate.h"
#include "bkPhone.h"
#include "bkPrice.h"
#include "bkState.h"
#include "bkUPC.h"

namespace bk::core {

namespace {
// Classes that stand in for an outside library's client take no init values.
template <typename T>
void registerPlain(const QString& className)
{
    // The list of init values is accepted and ignored, so a make that passes some still succeeds.
    // T needs a constructor without arguments and must derive from QObject.
    bkObjectFactory::registerClass(className, [](const QVariantList&) -> QObject* { return new T(); });
}
} // namespace

// The name is a plain string that the compiler does not compare with the type beside it. A
// misspelt one shows up when something asks the factory for the class, so keep both in step when
// adding or renaming a class.
void registerClasses()
{
    bkObjectFactory::registerClass<bkCustom>(QStringLiteral("bkCustom"));
    bkObjectFactory::registerClass<bkSession>(QStringLiteral("bkSession"));
    bkObjectFactory::registerClass<bkObjectFactory>(QStringLiteral("bkObjectFactory"));
    bkObjectFactory::registerClass<bkClassFactory>(QStringLiteral("bkClassFactory"));
    bkObjectFactory::registerClass<bkChilkat>(QStringLiteral("bkChilkat"));
    bkObjectFactory::registerClass<bkErrorMgr>(QStringLiteral("bkErrorMgr"));
    bkObjectFactory::registerClass<bkSettingsMgr>(QStringLiteral("bkSettingsMgr"));
    // The settings are read inside the maker, not at registration. An object therefore gets the
    // values in force when it is made, and registering does not need them yet.
    bkObjectFactory::registerClass<bkDataMgr>(QStringLiteral("bkDataMgr"), [] { return new bkDataMgr(bkDataMgrSettings::fromServices()); });
    bkObjectFactory::registerClass<bkExecScript>(QStringLiteral("bkExecScript"));
    bkObjectFactory::registerClass<bkFileSystem>(QStringLiteral("bkFileSystem"));
    // The three image classes take the same settings type, again read afresh at every make.
    bkObjectFactory::registerClass<bkImage>(QStringLiteral("bkImage"), [] { return new bkImage(bk::ImageSettings::fromServices()); });
    bkObjectFactory::registerClass<bkImageX>(QStringLiteral("bkImageX"), [] { return new bkImageX(bk::ImageSettings::fromServices()); });
    bkObjectFactory::registerClass<bkwImage>(QStringLiteral("bkwImage"), [] { return new bkwImage(bk::ImageSettings::fromServices()); });
    bkObjectFactory::registerClass<bkWinAPI>(QStringLiteral("bkWinAPI"));
    bkObjectFactory::registerClass<bkWinApp>(QStringLiteral("bkWinApp"));
    bkObjectFactory::registerClass<bkutility>(QStringLiteral("bkutility"));
    bkObjectFactory::registerClass<bkMime>(QStringLiteral("bkMime"));
    bkObjectFactory::registerClass<bkSlack>(QStringLiteral("bkSlack"));
    bkObjectFactory::registerClass<bkWinsock>(QStringLiteral("bkWinsock"));
    bkObjectFactory::registerClass<bkSFTP>(QStringLiteral("bkSFTP"));
    bkObjectFactory::registerClass<bkChilkatSFTP>(QStringLiteral("bkChilkatSFTP"));
    bkObjectFactory::registerClass<bkFileDownload>(QStringLiteral("bkFileDownload"));
    bkObjectFactory::registerClass<bkHTML>(QStringLiteral("bkHTML"));
    bkObjectFactory::registerClass<bkXMLSerializer>(QStringLiteral("bkXMLSerializer"));
    bkObjectFactory::registerClass<bkXMLBuilder>(QStringLiteral("bkXMLBuilder"));
    bkObjectFactory::registerClass<bkXML>(QStringLiteral("bkXML"));
    bkObjectFactory::registerClass<bkChilkatXML>(QStringLiteral("bkChilkatXML"));
    bkObjectFactory::registerClass<bkChilkatJSON>(QStringLiteral("bkChilkatJSON"));
    bkObjectFactory::registerClass<bkChilkatCSV>(QStringLiteral("bkChilkatCSV"));
    // Goes through registerPlain, as do the transfer and web classes further down: init values
    // given for these names are dropped without an error.
    registerPlain<bkZipArchive>(QStringLiteral("bkZipArchive"));
    bkObjectFactory::registerClass<bkwJSONSerializer>(QStringLiteral("bkwJSONSerializer"));
    bkObjectFactory::registerClass<bkDate>(QStringLiteral("bkDate"));
    bkObjectFactory::registerClass<bkCast>(QStringLiteral("bkCast"));
    bkObjectFactory::registerClass<bkPrice>(QStringLiteral("bkPrice"));
    bkObjectFactory::registerClass<bkUPC>(QStringLiteral("bkUPC"));
    bkObjectFactory::registerClass<bkPhone>(QStringLiteral("bkPhone"));
    bkObjectFactory::registerClass<bkState>(QStringLiteral("bkState"));
    registerPlain<bkHTTP>(QStringLiteral("bkHTTP"));
    registerPlain<fdHTTPClient>(QStringLiteral("fdHTTPClient"));
    registerPlain<bkFTP>(QStringLiteral("bkFTP"));
    registerPlain<bkTimerChilkatOAuth2>(QStringLiteral("bkTimerChilkatOAuth2"));
    registerPlain<bkOAuth2>(QStringLiteral("bkOAuth2"));
    registerPlain<bkRest>(QStringLiteral("bkRest"));
    registerPlain<bkChilkatFtp>(QStringLiteral("bkChilkatFtp"));
    // Made from the fault being handled: outside a catch block there is
    // none, and the factory answers null.
    bkObjectFactory::registerClass(QStringLiteral("bkException"), [](const QVariantList& v) -> QObject* {
        // QVariantList::value answers an invalid variant past the end of the list, which reads as
        // 0 or as an empty string. A make without init values thus passes 0, "" and 0, and one
        // with a single value fills just the first argument.
        return bkException::fromPending(v.value(0).toInt(), v.value(1).toString(), v.value(2).toInt());
    });
}

} // namespace bk::core
