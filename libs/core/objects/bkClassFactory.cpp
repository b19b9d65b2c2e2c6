#include "bkClassFactory.h"

#include "Names.h"
#include "ReferenceTable.h"
#include "TextCompare.h"

using namespace bk;

namespace {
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
            for (RecNo r = 1; r <= t.reccount(); ++r) {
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
