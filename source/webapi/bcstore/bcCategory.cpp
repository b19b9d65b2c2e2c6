/*
 * Makes the storefront paths of categories and keeps them in step with the store through a save.
 * The hooks of both category classes call into bcCategoryPaths, which works on the same object's
 * cursor through m_self. A save resets the retry state, notes the old path and shapes the body; a
 * refused path is numbered and tried again, and afterwards a changed path gets a redirect. After a
 * query the full names are rebuilt from the parent links, and the paths are made from them.
 */
#include "bcCategory.h"

#include "MemberKit.h"
#include "WebApiHost.h"
#include "bcStoreKit.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asRecord;
using bk::webapi::idText;
using bk::webapi::WebApiHost;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Null becomes empty text; other values that are not text are converted.
QString textOf(const Value& v) { return v.isText() ? q(v.text()) : (v.isNull() ? QString() : q(v.toString())); }

} // namespace

// ---------------------------------------------------------------- paths

QString bcCategoryPaths::stripNonChar(const QString& text)
{
    // Expects lower-case text: capitals match no branch and are dropped, which is why makeURL
    // lowers the name first.
    static const QString separators = QStringLiteral("\t -+=.,\\:;");
    QString out;
    for (const QChar c : text) {
        // Looks at the output, not the input, so a quote counts only directly after a kept digit:
        // 6" pipe becomes 6in-pipe.
        const bool afterDigit = !out.isEmpty() && out.back().isDigit();
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            c == QLatin1Char('/')) {
            out += c;
        } else if (separators.contains(c)) {
            // A run of separators leaves one dash: "a - b" becomes "a-b".
            if (!out.endsWith(QLatin1Char('-'))) out += QLatin1Char('-');
        } else if (c == QLatin1Char('"') && afterDigit) {
            out += QStringLiteral("in");
        } else if (c == QLatin1Char('\'') && afterDigit) {
            out += QStringLiteral("ft");
        }
    }
    return out;
}

// Shoes:Winter Boots is cleaned to shoes/winter-boots. Short then gives /winter-boots/ and Long
// gives /categories/shoes/winter-boots.html.
QString bcCategoryPaths::makeURL(const QString& namePath, const QString& shape)
{
    QString text = namePath;
    // The category merge marks so a category it could not delete.
    text.remove(QStringLiteral("**DELETE**"));
    text = text.trimmed().toLower();
    // Has to come before stripNonChar, which would turn the colon into a dash and lose the level.
    text.replace(QLatin1Char(':'), QLatin1Char('/'));
    text = stripNonChar(text);
    if (shape == QLatin1String("Short"))
        return QLatin1Char('/') + text.mid(text.lastIndexOf(QLatin1Char('/')) + 1) + QLatin1Char('/');
    if (shape == QLatin1String("Long")) return QStringLiteral("/categories/") + text + QStringLiteral(".html");
    if (shape == QLatin1String("/categories/%parent%/%categoryname%/"))
        return QStringLiteral("/categories/") + text + QLatin1Char('/');
    if (shape == QLatin1String("/%parent%/%categoryname%/")) return QLatin1Char('/') + text + QLatin1Char('/');
    return {};
}

QString bcCategoryPaths::pathFor(const QString& namePath) const
{
    return makeURL(namePath, WebApiHost::current().cURLStructureCategory());
}

// Takes a record or a numeric store id. A zero id, a failed look-up or a record without url gives
// empty text.
QString bcCategoryPaths::urlOf(const Value& source, bool withDomain)
{
    RecordPtr record = asRecord(source);
    // The look-up hands its record over through isInStoreHook and keepFound, so it is read from
    // m_oIsInStoreRecord afterwards.
    if (!record && source.isNumeric() && source.toInt() != 0 && m_self.isInStore(source))
        record = asRecord(m_oIsInStoreRecord);
    if (!record || !record->hasProperty("url")) return {};
    const Value url = record->get("url");
    QString path;
    if (const RecordPtr object = asRecord(url)) path = textOf(object->get("path"));
    else path = textOf(url);
    if (!withDomain) return path;
    QString front = WebApiHost::current().cStoreFrontURL();
    if (!front.endsWith(QLatin1Char('/'))) front += QLatin1Char('/');
    // Drops everything up to the first slash, since front already ends in one: /shoes/ is appended
    // as shoes/.
    const int slash = path.indexOf(QLatin1Char('/'));
    return front + (slash < 0 ? path : path.mid(slash + 1));
}

// Builds the name from the top category down, for the given id or, with null, for the current row.
// Five spaces per level go in front, so Boots under Shoes gives five spaces and then Shoes:Boots.
// Callers that need the bare name trim it.
QString bcCategoryPaths::fullNameOf(const Value& id)
{
    CursorPtr c = m_self.cursor();
    if (!c || c->eof() || c->bof()) {
        if (id.isNull()) return {};
    }
    const int64_t remembered = m_self.recno();
    // An unknown id puts the row pointer back and gives empty text.
    if (!id.isNull() && !m_self.seek(id, QStringLiteral("webPK"))) {
        m_self.goto_(Value(remembered));
        return {};
    }
    QString name = textOf(m_self.getValue(QStringLiteral("name"))).trimmed();
    int level = 0;
    // A parent that is missing from the cursor ends the walk.
    for (Value parent = m_self.getValue(QStringLiteral("webFKParent")); parent.toInt() != 0;
         parent = m_self.getValue(QStringLiteral("webFKParent"))) {
        // Each step moves the cursor to the parent, so the next name and parent id are read from
        // that row.
        if (!m_self.seek(Value(parent.toInt()), QStringLiteral("webPK"))) break;
        name = textOf(m_self.getValue(QStringLiteral("name"))).trimmed() + QLatin1Char(':') + name;
        if (++level > 1000) break; // a loop of parents
    }
    // The walk has moved the pointer; fullNamesAfterQuery writes to the current row and skips on
    // from it, so it must be back in place.
    if (remembered > 0) m_self.goto_(Value(remembered));
    return QString(5 * level, QLatin1Char(' ')) + name;
}

// The parent walk in fullNameOf seeks on the webPK tag made here.
void bcCategoryPaths::categoryTags()
{
    m_self.addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    m_self.addTag(QStringLiteral("webFK"), QStringLiteral("webFKParent"));
    m_self.addTag(QStringLiteral("fullName"), QStringLiteral("UPPER(ALLTRIM(fullName))"));
    m_self.addTag(QStringLiteral("name"), QStringLiteral("UPPER(name)"));
}

// ---------------------------------------------------------------- saves

void bcCategoryPaths::startSave()
{
    // Retries are counted within one save. A flag left on would also keep pathRules from making a
    // path for the next category.
    m_nError400Retries = 0;
    m_lFixing400 = false;
}

void bcCategoryPaths::pathRules(const RecordPtr& body, bool treeShape)
{
    const WebApiHost& host = WebApiHost::current();
    // During a retry the path is not made again, as that would put the refused one in place of the
    // numbered one from retryPath.
    if (host.lCategoryURLAutoUpdate() && !m_lFixing400) {
        const QString made = pathFor(textOf(m_self.getValue(QStringLiteral("fullName"))).trimmed());
        if (treeShape) {
            // An existing url object is kept and only its path replaced; one is made when the body
            // has none.
            RecordPtr url = asRecord(body->get("url"));
            if (!url) {
                url = Record::make();
                body->set("url", Value(std::static_pointer_cast<Object>(url)));
            }
            url->set("path", Value(made.toStdString()));
        } else {
            body->set("url", Value(made.toStdString()));
        }
    }
    // The path goes out when either switch is on; with both off the store's path is left alone.
    if (!host.lSyncCategoryURLs() && !host.lCategoryURLAutoUpdate()) body->remove("url");
    if (host.lDisableCategoryDescSync()) body->remove("description");
    if (host.lDisableCategoryTemplateSync()) body->remove("layout_file");
}

bool bcCategoryPaths::retryPath()
{
    // Only a refusal that names custom_url is tried again, at most 99 times in one save.
    if (!m_self.cErrorText().contains(QLatin1String("custom_url")) || m_nError400Retries >= 99) return false;
    ++m_nError400Retries;
    const QString name = textOf(m_self.getValue(QStringLiteral("fullName"))).trimmed();
    // The number is added to the full name, not to the last path, so numbers do not pile up. For
    // Shoes in the Long shape, the second retry gives /categories/shoes-2.html.
    m_self.replace(QStringLiteral("url"),
                   Value(pathFor(name + QLatin1Char('-') + QString::number(m_nError400Retries)).toStdString()));
    // Tells pathRules to leave the path just written to the row as it is.
    m_lFixing400 = true;
    return true;
}

void bcCategoryPaths::afterSave(const RecordPtr& local)
{
    // Without a local record the path comes from a look-up by store id.
    m_cURL = local ? urlOf(Value(std::static_pointer_cast<Object>(local)), false)
                   : urlOf(Value(int64_t(m_self.m_nWebPK)), false);
    // An empty old path, as for a newly added tree category, makes no redirect.
    if (!m_cOldURL.isEmpty() && !m_cURL.isEmpty() && m_cOldURL != m_cURL) {
        // The old links keep working; a redirect that fails does not fail
        // the category's save.
        const QString ref = QString::number(m_self.m_nWebPK);
        bk::webapi::saveRedirect(m_cOldURL, QStringLiteral("category"), ref);
    }
    m_lFixing400 = false;
}

void bcCategoryPaths::fullNamesAfterQuery()
{
    if (!m_self.isField(QStringLiteral("fullName"))) return;
    // A null id makes fullNameOf work on the row the loop stands on. It restores the pointer each
    // time, so the skip goes on from there.
    for (m_self.goTop(); !m_self.eof(); m_self.skip())
        m_self.replace(QStringLiteral("fullName"), Value(fullNameOf(Value()).toStdString()));
    m_self.goTop();
}

void bcCategoryPaths::keepFound(const Value& found) { m_oIsInStoreRecord = found; }

// ---------------------------------------------------------------- version 2

bcCategory::bcCategory(QObject* parent) : bcBizObj(parent), bcCategoryPaths(static_cast<bcBizObj&>(*this))
{
    m_name = QStringLiteral("bcCategory");
    m_cResource = QStringLiteral("Categories");
    m_nIterationBlockSize = 50;
    m_nMaxQueryIterations = 1000;
}

void bcCategory::addTags()
{
    categoryTags();
    bcBizObj::addTags();
}

void bcCategory::preSaveHook(const RecordPtr& body)
{
    m_cURL.clear();
    // Read before the save, while the store still has the old path; afterSave compares it with the
    // new one.
    m_cOldURL = urlOf(body->get("id"), false);
    pathRules(body, false);
    const bool topLevel = body->get("parent_id").toInt() == 0;
    if (topLevel && !WebApiHost::current().lStencilTemplate()) {
        // A store without a Stencil theme takes no image for a top-level category.
        body->remove("image_file");
    } else if (m_lPhotoChanged && body->hasProperty("image_file")) {
        const QString file = textOf(body->get("image_file")).trimmed();
        body->set("image_file", Value(file.isEmpty() ? std::string() : "wexmora/" + file.toStdString()));
    } else {
        body->remove("image_file");
    }
    m_lPhotoChanged = false;
}

// ---------------------------------------------------------------- trees

bcCategoryTreeCategory::bcCategoryTreeCategory(QObject* parent)
    : bcBizObjV3Array(parent), bcCategoryPaths(static_cast<bcBizObj&>(*this))
{
    m_name = QStringLiteral("bcCategoryTreeCategory");
    m_cResource = QStringLiteral("CategoryTreeCategory");
    m_cEndPoint = QStringLiteral("catalog/trees/categories");
    m_cCurrentIDParm = QStringLiteral("category_id:in=");
    m_cParseSubNodes = QStringLiteral("url");
    m_nIterationBlockSize = 50;
    m_nMaxQueryIterations = 1000;
}

void bcCategoryTreeCategory::addTags()
{
    categoryTags();
    addTag(QStringLiteral("webFKTree"), QStringLiteral("webFKTree"));
    bcBizObjV3Array::addTags();
}

void bcCategoryTreeCategory::preSaveHook(const RecordPtr& body)
{
    m_cURL.clear();
    // A new category has no store id yet, so category_id is taken out and there is no old path to
    // look up.
    if (m_lAdd) {
        body->remove("category_id");
        m_cOldURL.clear();
    } else {
        m_cOldURL = urlOf(body->get("category_id"), false);
    }
    // A tree category carries its path inside a url object, unlike the plain text of version 2.
    pathRules(body, true);
    if (m_lPhotoChanged && body->hasProperty("image_url")) {
        const QString file = textOf(body->get("image_url")).trimmed();
        QString front = WebApiHost::current().cStoreFrontURL();
        if (!front.endsWith(QLatin1Char('/'))) front += QLatin1Char('/');
        // The image goes as a full storefront address, so boots.jpg ends in
        // content/category_images/boots.jpg. A blank name sends empty text.
        body->set("image_url", Value(file.isEmpty() ? std::string()
                                                    : (front + QStringLiteral("content/category_images/") + file)
                                                          .toStdString()));
    } else {
        // An unchanged photo is left out of the body.
        body->remove("image_url");
    }
    m_lPhotoChanged = false;
}

// Tree categories carry their store id as category_id; the delete body gets it under id as well.
void bcCategoryTreeCategory::preDeleteHook(const RecordPtr& body) { body->set("id", body->get("category_id")); }
