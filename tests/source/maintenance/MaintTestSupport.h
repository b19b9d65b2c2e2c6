#pragma once

// The application object of the shell with temporary roots and a fixed
// clock, for the jobs and step programs: recording jobs under the factory
// keys the steps make, and a progress window that records its calls.

#include "ShellTestSupport.h"
#include "StandInTables.h"
#include "bkwMaint.h"

#include <QDateTime>
#include <QStringList>

// Texts as themselves in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace mainttest {

// What the recording jobs and windows saw, in order.
inline QStringList& events()
{
    static QStringList e;
    return e;
}

// A job that records its run and answers the time it was given.
class RecordingJob : public bkwMaint {
    Q_OBJECT
public:
    explicit RecordingJob(QString key) : m_key(std::move(key)) {}
    QDateTime doMaintenance(bool fromBatch) override
    {
        events() << m_key + (fromBatch ? QStringLiteral("(true)") : QString());
        emit progressCaption(m_key);
        emit progressUpdate();
        return answer(m_key);
    }
    // The completion time each key answers.
    static QDateTime answer(const QString& key);

private:
    QString m_key;
};

// A progress window: records the calls by name.
class RecordingProgress : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lCancellable MEMBER lCancellable)
public:
    bool lCancellable = true;
    Q_INVOKABLE void reset() { events() << "window reset"; }
    Q_INVOKABLE void setCaption(const QString& t) { events() << "window caption " + t; }
    Q_INVOKABLE void setTotal(qint64 n) { events() << "window total " + QString::number(n); }
    Q_INVOKABLE void update(const QVariant& n = {}) { events() << "window update" + (n.isValid() ? " " + n.toString() : QString()); }
    Q_INVOKABLE void hide() { events() << "window hide"; }
    Q_INVOKABLE void setStatus(const QString& t) { events() << "window status " + t; }
    Q_INVOKABLE void show(int style = 0) { events() << "window show " + QString::number(style); }
};

// Today in the tests' fixed clock.
inline QDateTime today(int h, int m, int s) { return QDateTime(QDate(2026, 3, 10), QTime(h, m, s)); }

// The class the lookup table names for a job key; empty for others.
QString jobClass(const QString& key);
// The keys the recording jobs stand for, under their classes too.
void registerRecordingJobs(const QStringList& keys);
// A key, and the class it names, that make nothing.
void registerNothing(const QString& key);

// The shell's test fixture with the fixed clock, the system log kept in
// memory and the application object as oApp.
class MaintTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        events().clear();
        bkwMaint::setClock([] { return today(9, 0, 0); });
        // The jobs other parts of the program bring make nothing here,
        // whatever a test before this one put in their place.
        for (const char* key : {"maintPhoto", "maintTT", "maintProductPurge", "maintDropShipPricing"})
            registerNothing(QString::fromLatin1(key));
        tables.emplace();
    }
    void TearDown() override
    {
        bkwMaint::setClock(nullptr);
        if (app) delete app.data();
        m_app.reset();
        tables.reset();
        ShellTest::TearDown();
    }
    // A new application object over options and logs that no run before it
    // left behind.
    shelltest::RecordingApp& newApp(bool quiet, const QString& commandLine = {})
    {
        if (app) {
            QFile::remove(app->cXMLPath() + QStringLiteral("AutoRun.log.txt"));
            delete app.data();
        }
        m_app.reset();
        QFile::remove(sharedRoot() + QStringLiteral("/Documents/Wexmora/Wexmora.json"));
        shelltest::RecordingApp& a = makeApp(commandLine, quiet);
        m_app.emplace("oApp", bk::QObjectAdapter::wrap(&a));
        return a;
    }
    QStringList systemLog() const
    {
        QStringList out;
        for (const QVariantMap& row : tables->rows["systemLog"]) out << row.value("message").toString();
        return out;
    }
    // The auto-run log, oldest first, each line after its stamp and session.
    QStringList autoRunLines() const
    {
        QFile f(app->cXMLPath() + QStringLiteral("AutoRun.log.txt"));
        QStringList lines;
        if (!f.open(QIODevice::ReadOnly)) return lines;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.prepend(l.section(QStringLiteral("] "), 1));
        return lines;
    }

    std::optional<shelltest::StandInTables> tables;

private:
    std::optional<bk::GlobalScope> m_app;
};

} // namespace mainttest
