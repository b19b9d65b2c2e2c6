/*
 * Drives a QuickBooks read in a fixed order: init makes the qbXML object in the reader's own data
 * session, preQueryHook connects and queries it, and only then can the select find its cursor
 * there. The setting helpers ask the catalogue afresh at each call, so a changed setting counts
 * from the next query on. destroySteps releases the object at the end.
 */
#include "bkwQBCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Expr.h"
#include "bkObjectFactory.h"
#include "bkQuickBooksXML.h"

#include <QDateTime>

using bk::Value;

namespace bk::backoffice::qbreaders {

bool appFlag(const char* name, bool fallback) { return bk::catalog::settingFlag("oApp", name, fallback); }
QString appText(const char* name, const QString& fallback)
{
    return bk::catalog::settingText("oApp", name, fallback).trimmed();
}
bool profileFlag(const char* name, bool fallback)
{
    return bk::catalog::settingFlag("oBackOfficeApp", name, fallback);
}
QString profileText(const char* name, const QString& fallback)
{
    return bk::catalog::settingText("oBackOfficeApp", name, fallback);
}
double profileNumber(const char* name, double fallback)
{
    const Value v = bk::catalog::setting("oBackOfficeApp", name);
    // A missing or non-numeric setting gives the fallback, not zero.
    return v.isNumeric() ? v.toDouble() : fallback;
}

} // namespace bk::backoffice::qbreaders

using namespace bk::backoffice::qbreaders;

bkwQBCursorAdapter::bkwQBCursorAdapter(QObject* parent) : bkwBackOfficeCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBCursorAdapter");
}

bkwQBCursorAdapter::~bkwQBCursorAdapter() = default;

QObject* bkwQBCursorAdapter::oQBObject() const { return m_oQBObject.data(); }

bool bkwQBCursorAdapter::init(const QVariantList& values)
{
    if (!bkwBackOfficeCursorAdapter::init(values)) return false;
    // The select reads the session's cursors through the catalogue's connection.
    if (m_cDatabase.isEmpty()) m_cDatabase = bk::AppServices::current().cDatabase();
    // An empty key is no error here, but preQueryHook then yields false, so such a reader has to
    // bring its own hook.
    if (m_cQBObject.isEmpty()) return true;
    m_oQBObject = makeQBObject(m_cQBObject);
    if (!m_oQBObject) {
        m_cErrorText = QStringLiteral("No QuickBooks object is made for ") + m_cQBObject + QStringLiteral(".");
        return false;
    }
    return true;
}

bkQuickBooksXML* bkwQBCursorAdapter::makeQBObject(const QString& key)
{
    QObject* made = bkObjectFactory::instance().make(key, {}, {}, QVariantList{true, workSession().id()});
    auto* object = qobject_cast<bkQuickBooksXML*>(made);
    if (!object) {
        // The factory made an object of another class; it is disposed of here because the caller
        // gets only null.
        if (made) made->deleteLater();
        return nullptr;
    }
    object->setProperty("lQuiet", true);
    return object;
}

// The offset moves the start back, so records changed shortly before the last sync are read again.
// A last sync at 10:00 and 1.5 hours give 5400 seconds, thus 08:30. Without a last sync the time
// returned is empty.
bk::DateTime bkwQBCursorAdapter::cutOff()
{
    const Value last = bk::catalog::setting("oApp", "tLastPOSSync");
    if (!last.isDateTime() || last.dateTime().isEmpty()) return {};
    const double hours = profileNumber("nLastModifiedOffsetHours", 2.0);
    bk::DateTime t = last.dateTime();
    t.secs -= int64_t(hours * 3600.0);
    return t;
}

bool bkwQBCursorAdapter::fetch(bkQuickBooksXML& object, bk::DateTime from, bool postFailure)
{
    if (!object.connect()) {
        if (postFailure)
            bk::AppServices::current().postMessage(QStringLiteral("QuickBooks connection failed: ") +
                                                   object.property("cErrorText").toString());
        return false;
    }
    if (m_lSelectByLastModifiedDate) object.setFromModifiedDate(from);
    // Zero records give false just as a failed query does; only a failed connection posts a
    // message.
    return object.query() > 0;
}

bool bkwQBCursorAdapter::preQueryHook()
{
    return m_oQBObject && fetch(*m_oQBObject, cutOff(), true);
}

void bkwQBCursorAdapter::bind(const char* name, const Value& value) { m_whereParams.set(name, value); }

void bkwQBCursorAdapter::dropObject(QPointer<bkQuickBooksXML>& object)
{
    // The pointer is null once the object is gone, so a repeated call does nothing.
    if (object) object->release();
    object.clear();
}

void bkwQBCursorAdapter::destroySteps()
{
    bkwBackOfficeCursorAdapter::destroySteps();
    dropObject(m_oQBObject);
}
