/*
 * Adapts the shared service object to landing pages, whose facet value ids change form on the way.
 * Reading turns the service's list into comma-joined text; saving builds a list again from
 * aFacetValues, not from that text. Saving also fills in a missing title.
 */
#include "quorvelLandingPage.h"

#include "WebApiHost.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::idText;

quorvelLandingPage::quorvelLandingPage(QObject* parent) : quorvelBizObj(parent)
{
    m_name = QStringLiteral("quorvelLandingPage");
    m_cResource = QStringLiteral("LandingPages");
    m_cEndPoint = QStringLiteral("LandingPages.php");
}

void quorvelLandingPage::setFieldDefaults()
{
    if (isOpen() && isField(QStringLiteral("allowIndex"))) setFieldDefault(QStringLiteral("allowIndex"), Value(true));
}

bool quorvelLandingPage::fillHook(const Value& node)
{
    const RecordPtr page = asRecord(node);
    const CollectionPtr ids = page ? asCollection(page->get("facet_value_ids")) : nullptr;
    // Without a list the row is accepted unchanged.
    if (!ids) return true;
    QStringList parts;
    // Collections count from 1; ids 4 and 9 become "4,9".
    for (int i = 1; i <= ids->count(); ++i) parts << idText(ids->item(i));
    page->set("facet_value_ids", Value(parts.join(QLatin1Char(',')).toStdString()));
    return true;
}

void quorvelLandingPage::preSaveHook(const RecordPtr& remote)
{
    if (!remote) return;
    // An empty first element means no values were given, and facet_value_ids then stays as the
    // record has it.
    if (!m_aFacetValues.isEmpty() && !m_aFacetValues.front().toString().isEmpty()) {
        auto ids = Collection::make();
        for (const QVariant& v : m_aFacetValues) ids->add(Value(static_cast<int64_t>(v.toLongLong())));
        remote->set("facet_value_ids", Value(std::shared_ptr<Object>(ids)));
    }
    const Value title = remote->get("title_override");
    // A blank title counts as missing: a page named Spring gets "Spring | " and the company name.
    if (!title.isText() || QString::fromStdString(title.text()).trimmed().isEmpty()) {
        const Value name = remote->get("_name");
        const QString pageName = name.isText() ? QString::fromStdString(name.text()).trimmed() : QString();
        const QString company = webapi::WebApiHost::current().cCompanyName().trimmed();
        remote->set("title_override", Value((pageName + QStringLiteral(" | ") + company).toStdString()));
    }
}
