/*
 * Extends the shared fixture with an empty ARS container and three plain QObjects published as the
 * globals oApp, oWebApp and oBackOfficeApp. A test changes a setting by setting a property on one
 * of them. The services installed here also record messages and pass plug-in calls to a callback.
 * Tests add rows with insert(), run objects made by class name and check the outcome with count()
 * or rows(). TearDown releases those objects while the globals still exist.
 */
#pragma once

#include "../QbTestSupport.h"
#include "ArsContainer.h"
#include "CatalogTransactions.h"
#include "DataSession.h"
#include "SqliteBackend.h"
#include "bkwBackOfficeCursorAdapter.h"
#include "registerArsClasses.h"

#include <QPointer>

#include <functional>

#include <array>
#include <set>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace arstest {

using Row = std::vector<std::pair<std::string, bk::Value>>;

inline bk::Value text(const char* s) { return bk::Value(std::string(s)); }
inline bk::Value num(double d) { return bk::Value(d); }
inline bk::Value yes() { return bk::Value(true); }

inline std::string trimmed(const bk::Value& v)
{
    std::string s = v.toString();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Application services that keep posted messages and system-log lines.
class ArsServices : public qbtest::TraceServices {
public:
    // An empty text is not recorded, and the answer is -1 either way.
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        if (!text.isEmpty()) posted << text;
        return -1;
    }
    void sysLogMessage(const QString& text) override { sysLog << text; }
    // The result is an invalid QVariant, so a test's plug-in acts through the caller, for instance
    // by setting its properties. Without a callback the call does nothing.
    QVariant runPlugin(const QString& identity, QObject* caller, const QVariantList&) override
    {
        if (onPlugin) onPlugin(identity, caller);
        return {};
    }
    QStringList posted, sysLog;
    std::function<void(const QString&, QObject*)> onPlugin;
};

// An empty ARS container in the test's folder, the application object and
// the ARS profile as plain objects whose properties the readers read, and the
// readers made by class name, released at the end.
class ArsTest : public qbtest::QbTestBase {
protected:
    void SetUp() override
    {
        QbTestBase::SetUp();
        static const bool registered = [] {
            bk::backoffice::registerArsClasses();
            return true;
        }();
        (void)registered;
        dataPath = dir.path() + QStringLiteral("/ars/data");
        QString error;
        ASSERT_TRUE(bk::ars::createContainer(dataPath, error)) << error.toStdString();
        app.setProperty("cPOSDataPath", dataPath);
        app.setProperty("cPOSSystem", QStringLiteral("ARS"));
        // Both services objects must name the same database and home folder, because this one
        // replaces the base's from here on. Later traces therefore collect in arsServices, and the
        // base TearDown withdraws it.
        arsServices.setDatabase(services.cDatabase());
        arsServices.setAppHome(services.getAppHome());
        bk::AppServices::install(&arsServices);
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(&app));
        webScope.emplace("oWebApp", bk::QObjectAdapter::wrap(&webApp));
        profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));
    }
    void TearDown() override
    {
        for (auto& o : made)
            if (o) o->release();
        made.clear();
        profileScope.reset();
        webScope.reset();
        appScope.reset();
        QbTestBase::TearDown();
    }

    bk::SqliteDatabase& db()
    {
        return bk::CatalogTransactions::of(bk::DataSession::current())
            .connection(bk::ars::containerFile(dataPath).toStdString());
    }
    // Adds a row to an ARS table; fields not named keep their empty values.
    void insert(const std::string& table, const Row& row)
    {
        std::string names, marks;
        std::vector<bk::Value> args;
        for (const auto& [field, value] : row) {
            names += (names.empty() ? "" : ", ") + bk::SqliteBackend::quoteName(field);
            // Numbered before the value is added, so two fields give "?1, ?2".
            marks += (marks.empty() ? "?" : ", ?") + std::to_string(args.size() + 1);
            args.push_back(value);
        }
        db().exec("insert into " + table + " (" + names + ") values (" + marks + ")", args);
    }
    // Rows count from 1 and columns from 0, so this is the first column of the first row.
    int64_t count(const std::string& sql) { return db().select(sql)->value(1, 0).toInt(); }

    template <typename T = bkwBackOfficeCursorAdapter>
    T* make(const char* className)
    {
        auto* o = qobject_cast<T*>(bkObjectFactory::instance().make(QLatin1String(className)));
        if (o) made.emplace_back(o);
        return o;
    }
    // The reader queried, expecting the number of rows.
    bkwBackOfficeCursorAdapter* queried(const char* className, int expected)
    {
        // A wrong row count is a non-fatal failure and the reader is still returned; null means
        // that it could not be made.
        auto* r = make(className);
        EXPECT_NE(r, nullptr) << className;
        if (!r) return nullptr;
        EXPECT_EQ(r->query(), expected) << className << ": " << r->cErrorText().toStdString();
        return r;
    }
    // Every row of a queried reader by its trimmed posPK.
    static std::map<std::string, bk::RecordPtr> rows(bkwBackOfficeCursorAdapter& r)
    {
        // Keys lose blanks at both ends, so "  12 " is found as "12". Of two rows with the same
        // key the later one stays, and the reader is left at its end.
        std::map<std::string, bk::RecordPtr> out;
        for (r.goTop(); !r.eof(); r.skip()) {
            const bk::RecordPtr rec = r.getRecord();
            std::string key = trimmed(rec->getProperty("posPK"));
            while (!key.empty() && key.front() == ' ') key.erase(0, 1);
            out[key] = rec;
        }
        return out;
    }

    QString dataPath;
    ArsServices arsServices;
    QObject app, backOffice, webApp;
    // Declared after the objects they wrap, so the scopes are destroyed first.
    std::optional<bk::GlobalScope> appScope, profileScope, webScope;
    std::vector<QPointer<bkCustom>> made;
};

} // namespace arstest
