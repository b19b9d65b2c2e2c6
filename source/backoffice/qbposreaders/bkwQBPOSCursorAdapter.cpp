/*
 * Carries the steps the Point of Sale readers share. A derived constructor sets the object key and
 * usually the select, init() makes the object, and preQueryHook() fills the object's cursor before
 * the select runs over it. destroySteps() lets the object go at the end.
 */
#include "bkwQBPOSCursorAdapter.h"

#include "AppServices.h"
#include "bkObjectFactory.h"

bkwQBPOSCursorAdapter::bkwQBPOSCursorAdapter(QObject* parent) : bkwBackOfficeCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBPOSCursorAdapter");
}

bkwQBPOSCursorAdapter::~bkwQBPOSCursorAdapter() = default;

QObject* bkwQBPOSCursorAdapter::oQBPOSObject() const { return m_oQBPOSObject.data(); }

bool bkwQBPOSCursorAdapter::init(const QVariantList& values)
{
    if (!bkwBackOfficeCursorAdapter::init(values)) return false;
    // The select reads the session's cursors through the catalogue's connection.
    if (m_cDatabase.isEmpty()) m_cDatabase = bk::AppServices::current().cDatabase();
    // Without an object key init() succeeds but makes no object, and preQueryHook() then returns
    // false.
    if (m_cQBPOSObject.isEmpty()) return true;
    // The session id makes the object open its cursor where the reader's select looks for it.
    const QVariantList objectValues =
        m_lUseDefaultDatasession ? QVariantList{true, workSession().id()} : QVariantList{true};
    QObject* made = bkObjectFactory::instance().make(m_cQBPOSObject, {}, {}, objectValues);
    m_oQBPOSObject = qobject_cast<bkQuickBooksPOS*>(made);
    if (!m_oQBPOSObject) {
        // The factory may have made something of another class; it is disposed of here, since
        // nothing else keeps a pointer to it.
        if (made) made->deleteLater();
        m_cErrorText = QStringLiteral("No QuickBooks Point of Sale object is made for ") + m_cQBPOSObject +
                       QStringLiteral(".");
        return false;
    }
    m_oQBPOSObject->setProperty("lQuiet", true);
    return true;
}

bool bkwQBPOSCursorAdapter::preQueryHook()
{
    if (!m_oQBPOSObject) return false;
    m_lRequestFailed = false;
    // Cleared first because the text left after query() is what tells failure from success; an old
    // text would mark a good read as failed.
    m_oQBPOSObject->setCErrorText({});
    if (m_oQBPOSObject->connect()) {
        m_oQBPOSObject->query();
        m_lRequestFailed = !m_oQBPOSObject->cErrorText().isEmpty();
    } else {
        m_lRequestFailed = true;
    }
    // The select needs the source cursor even when nothing could be read.
    if (!m_oQBPOSObject->cursor()) m_oQBPOSObject->createCursor();
    return true;
}

void bkwQBPOSCursorAdapter::bind(const char* name, const bk::Value& value) { m_whereParams.set(name, value); }

void bkwQBPOSCursorAdapter::destroySteps()
{
    // The base steps run while the object still exists; it is released only afterwards.
    bkwBackOfficeCursorAdapter::destroySteps();
    if (m_oQBPOSObject) m_oQBPOSObject->release();
    m_oQBPOSObject.clear();
}

namespace bk::backoffice::qbposreaders {

QString webItemIncluded(const QString& column)
{
    // "Yes" gives 'y' and is taken; "No" and an empty value are not. The column goes into the SQL
    // as it stands, so pass a fixed column name.
    return QStringLiteral("substr(lower(") + column + QStringLiteral("), 1, 1) in ('x', 'y', 't')");
}

} // namespace bk::backoffice::qbposreaders
