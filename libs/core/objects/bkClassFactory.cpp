#include "bkClassFactory.h"

#include "Names.h"
#include "ReferenceTable.h"
#include "TextCompare.h"

#include <algorithm>
#include <vector>

using namespace bk;

namespace {

constexpr std::string_view kKeyTag = "searchKey";
constexpr std::string_view kKeyExpr = "UPPER(searchKey)";

// The rows that may hold the key, in record order. The table's own key tag
// is kept in step with every change to the table by the cursor; its key
// (the key in capitals, trailing blanks ignored) is equal exactly for the
// texts that equal the key case aside, so its rows are those the full read
// would take. A table whose tag was dropped or changed is read whole.
std::vector<RecNo> rowsToTry(const Cursor& t, const std::string& key)
{
    std::vector<RecNo> rows;
    const int tag = t.tagNumber(kKeyTag);
    if (tag >= 0) {
        const TagInfo info = t.tagInfo(kKeyTag);
        if (iequals(info.keyExpr, kKeyExpr) && rtrimView(info.forExpr).empty() && !info.descending && info.keyType == 'C') {
            rows = t.rowsWithKey(tag, Value(upper(key)));
            std::sort(rows.begin(), rows.end());
            return rows;
        }
    }
    rows.reserve(std::size_t(t.reccount()));
    for (RecNo r = 1; r <= t.reccount(); ++r) rows.push_back(r);
    return rows;
}

QString trimmedField(const Cursor& c, RecNo r, int field)
{
    if (field < 0) return {};
    const Value& v = c.value(r, field);
    return v.isText() ? QString::fromStdString(rtrim(v.text())).trimmed() : QString();
}
} // namespace

bkClassFactory::bkClassFactory(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkClassFactory");
}

bool bkClassFactory::init(const QVariantList&)
{
    SessionScope scope(dataSession());
    m_table = loadReferenceTable("classFactory", {{"searchKey", "UPPER(searchKey)", "", false}});
    dataSession().openReplacing(m_table);
    return true;
}

QString bkClassFactory::creationText(const QString& className, const QString& classLib, const QString& application)
{
    const auto q = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    QString text = q(className);
    if (!classLib.isEmpty() || !application.isEmpty()) text += QLatin1Char(',') + q(classLib);
    if (!application.isEmpty()) text += QLatin1Char(',') + q(application);
    return text;
}

bool bkClassFactory::conditionHolds(const std::string& condition)
{
    if (rtrimView(condition).empty()) return true;
    auto& e = m_conditions[condition];
    if (!e) e = Expr::compile(condition);
    return e->test(EvalEnv{});
}

QString bkClassFactory::getClass(const QString& key, const QString& classLib, const QString& application)
{
    struct OneShot {
        bool& flag;
        ~OneShot() { flag = false; }
    } oneShot{m_lReturnEmptyIfNotFound};

    return guard("getClass", [&] {
        QString text;
        QString k = key, lib = classLib, app = application;
        preGetClass(k, lib, app);

        const std::string lookup = rtrim(key.toStdString());
        bool held = false;
        if (!lookup.empty() && m_table) {
            const Cursor& t = *m_table;
            const int fKey = t.fieldIndex("searchKey");
            const int fCond = t.fieldIndex("condition");
            const int fClass = t.fieldIndex("class");
            const int fLib = t.fieldIndex("classlib");
            const int fApp = t.fieldIndex("inapp");
            // Record order keeps the rows of one key in the order they were added.
            const std::vector<RecNo> rows = rowsToTry(t, lookup);
            for (const RecNo r : rows) {
                const Value& kv = t.value(r, fKey);
                if (!kv.isText() || !iequals(rtrimView(kv.text()), lookup)) continue;
                held = true;
                const Value& cv = fCond >= 0 ? t.value(r, fCond) : Value();
                if (conditionHolds(cv.isText() ? cv.text() : std::string())) {
                    text = creationText(trimmedField(t, r, fClass), trimmedField(t, r, fLib), trimmedField(t, r, fApp));
                    break;
                }
            }
        }
        // A key the table holds never falls back to its own name, even when
        // no row of it applies.
        if (!held && !m_lReturnEmptyIfNotFound && !key.trimmed().isEmpty()) text = creationText(k, lib, app);
        postGetClass(text);
        return text;
    });
}
