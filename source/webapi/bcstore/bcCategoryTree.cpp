/*
 * Each class names its store resource and endpoint in its constructor, leaves the requests to its
 * base class and overrides just the hooks where its resource differs. After a query, trees and
 * channels share one helper that walks the open cursor and hands out pairs of name and id. On a
 * save the hooks settle the add flag, trim the outgoing body and judge the result code. Tags and
 * default expressions refer to fields and properties by name, so both sides must be renamed
 * together.
 */
#include "bcCategoryTree.h"

#include "bkHTTP.h"

using namespace bk;

namespace {

QString textOf(const Value& v)
{
    return v.isText() ? QString::fromStdString(v.text()) : (v.isNull() ? QString() : QString::fromStdString(v.toString()));
}

// Walks the object's own cursor, so the caller's current row is lost and the cursor ends at the
// top. The list never comes back empty: without a match it holds the placeholder, and only the
// answer 0 tells that from one real row.
int namedRows(bkRecordInterface& rows, bcNamedRows& out, const QString& platform)
{
    out.clear();
    if (rows.isOpen()) {
        const bool byPlatform = !platform.isEmpty() && rows.isField(QStringLiteral("platform"));
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            // A platform asked for on rows without that field matches nothing, rather than
            // everything. The row's value is trimmed but the argument is not, and case counts:
            // "web" skips a row holding "Web".
            if (!platform.isEmpty() &&
                (!byPlatform || textOf(rows.getValue(QStringLiteral("platform"))).trimmed() != platform))
                continue;
            out.append({textOf(rows.getValue(QStringLiteral("name"))).trimmed(),
                        qlonglong(rows.getValue(QStringLiteral("webPK")).toInt())});
        }
        rows.goTop();
    }
    if (out.isEmpty()) {
        out.append({QStringLiteral("<empty>"), 0});
        return 0;
    }
    return int(out.size());
}

} // namespace

// ---------------------------------------------------------------- trees

bcCategoryTree::bcCategoryTree(QObject* parent) : bcBizObjV3Array(parent)
{
    m_name = QStringLiteral("bcCategoryTree");
    m_cResource = QStringLiteral("categoryTree");
    m_cEndPoint = QStringLiteral("catalog/trees");
    m_cCurrentIDParm = QStringLiteral("tree_id:in=");
    m_cParseSubNodes = QStringLiteral("channels");
}

int bcCategoryTree::getCategoryTreeArray(bcNamedRows& rows, const QString& platform)
{
    return namedRows(*this, rows, platform);
}

QVariantList bcCategoryTree::getCategoryTreeArray()
{
    bcNamedRows rows;
    QVariantList out;
    // The count is tested, not the list, which holds the placeholder row even when no tree was
    // found.
    if (getCategoryTreeArray(rows) == 0) return out;
    for (const auto& [name, id] : rows) out.append(QVariant(QVariantList{name, id}));
    return out;
}

void bcCategoryTree::addTags()
{
    addTag(QStringLiteral("channels"), QStringLiteral("channels"));
    bcBizObjV3Array::addTags();
}

// ---------------------------------------------------------------- metafields

bcCategoryMetafield::bcCategoryMetafield(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcCategoryMetafield");
    m_cResource = QStringLiteral("CategoryMetafield");
    m_cEndPoint = QStringLiteral("catalog/categories/{id}/metafields");
    // Must match the Q_PROPERTY name, as must the default of resource_id. Set the property before
    // appending a record, or resource_id takes 0 or the previous category.
    m_cParentFKProperty = QStringLiteral("nWebFKCategory");
}

void bcCategoryMetafield::setFieldDefaults()
{
    setFieldDefault(QStringLiteral("permission_set"), Value(std::string("read_and_sf_access")));
    setFieldDefault(QStringLiteral("namespace"), Value(std::string("Wexmora")));
    setFieldDefault(QStringLiteral("resource_type"), Value(std::string("category")));
    // Evaluated when the record is appended: the category of that moment.
    setFieldDefault(QStringLiteral("resource_id"), Value(std::string("@@this.nWebFKCategory")));
}

void bcCategoryMetafield::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("key"), QStringLiteral("key"));
    bcBizObjV3::addTags();
}

// ---------------------------------------------------------------- channels

bcChannel::bcChannel(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcChannel");
    m_cResource = QStringLiteral("Channels");
    m_cEndPoint = QStringLiteral("channels");
}

int bcChannel::getChannelArray(bcNamedRows& rows, const QString& platform) { return namedRows(*this, rows, platform); }

void bcChannel::addTags()
{
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    // Keyed on the upper-cased name, so a seek must pass its value in upper case: "Web Shop" is
    // found as "WEB SHOP".
    addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
    bcBizObjV3::addTags();
}

void bcChannel::preSaveHook(const RecordPtr& body)
{
    // A new channel still sends both fields. On an update body must not be null.
    if (m_lAdd) return;
    body->remove("type");
    body->remove("platform");
}

bcChannelAssignment::bcChannelAssignment(QObject* parent) : bcBizObjV3Array(parent)
{
    m_name = QStringLiteral("bcChannelAssignment");
    m_cResource = QStringLiteral("ChannelAssignments");
    m_cEndPoint = QStringLiteral("catalog/products/channel-assignments");
    m_cWebPK.clear();
    m_nIterationBlockSize = 500;
}

RecordPtr bcChannelAssignment::new_()
{
    RecordPtr blank = bcBizObjV3Array::new_();
    // Set after the base call, so that whatever the base chose does not stand. Together with
    // lAdd_assign and saveStartHook this keeps a save from turning into an insert.
    m_lAdd = false;
    return blank;
}

bool bcChannelAssignment::success(const Value& answer)
{
    if (m_cResultCode == QLatin1String("204")) return true;
    // Called for the error text it may leave; its verdict is ignored, so here even a 200 is a
    // failure. When no text is left, code "422" gives "HTTP result 422".
    bcBizObjV3::success(answer);
    if (m_cErrorText.isEmpty())
        m_cErrorText = m_cResultCode.isEmpty() ? httpMessage() : QStringLiteral("HTTP result ") + m_cResultCode;
    return false;
}

// ---------------------------------------------------------------- templates

bcCustomTemplateAssociation::bcCustomTemplateAssociation(QObject* parent) : bcBizObjV3Array(parent)
{
    m_name = QStringLiteral("bcCustomTemplateAssociation");
    m_cResource = QStringLiteral("CustomTemplateAssociation");
    m_cEndPoint = QStringLiteral("storefront/custom-template-associations");
    m_cCurrentIDParm = QStringLiteral("id:in=");
}

QString bcCustomTemplateAssociation::getQueryParms()
{
    QString parms = bcBizObjV3Array::getQueryParms();
    QStringList extra;
    // An entity id counts only together with a type. With type "product", id 77 and no base
    // parameters the result is "?type=product&entity_id:in=77"; after a base of "?limit=50" the
    // same pair follows an "&".
    if (!m_cParent.isEmpty()) {
        extra << QStringLiteral("type=") + m_cParent;
        if (m_nWebFKParent != 0) extra << QStringLiteral("entity_id:in=") + QString::number(m_nWebFKParent);
    }
    if (extra.isEmpty()) return parms;
    return (parms.isEmpty() ? QStringLiteral("?") : parms + QLatin1Char('&')) + extra.join(QLatin1Char('&'));
}

bool bcCustomTemplateAssociation::success(const Value& answer)
{
    bkHTTP* http = getHTTP();
    // Only PUT and POST are held to the 200 rule; other requests, and a missing HTTP object, go by
    // the base's judgement.
    const bool inSave = http && (http->cHTTPVerb == "PUT" || http->cHTTPVerb == "POST");
    if (!inSave) return bcBizObjV3::success(answer);
    if (m_cResultCode == QLatin1String("200")) return true;
    bcBizObjV3::success(answer);
    if (m_cErrorText.isEmpty()) m_cErrorText = QStringLiteral("HTTP result ") + m_cResultCode;
    return false;
}

// preSaveHook strips the id, so the channel helps to pick the association: a record left at this
// default addresses channel 1.
void bcCustomTemplateAssociation::setFieldDefaults() { setFieldDefault(QStringLiteral("channel_id"), Value(1)); }
