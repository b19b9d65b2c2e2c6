#include "SyncWorld.h"

#include "ControlKit.h"

namespace synctest {

namespace {

class Store : public QObject {
    Q_OBJECT
public:
    explicit Store(StoreCounts* counts, QObject* parent) : QObject(parent), m_counts(counts) {}
    Q_INVOKABLE void load() { ++m_counts->loads; }
    Q_INVOKABLE void save() { ++m_counts->saves; }

private:
    StoreCounts* m_counts;
};

class Profile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* oOptionsMgr READ oOptionsMgr)
public:
    // The store is a child of the profile and is deleted with it; the counts belong to the caller
    // and must outlive both.
    explicit Profile(StoreCounts* counts) : m_store(new Store(counts, this)) {}
    QObject* oOptionsMgr() const { return m_store; }
    Q_INVOKABLE bool canSync() const { return property("lCanSync").toBool(); }

private:
    Store* m_store;
};

class Forms : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(bool lOpening READ lOpening)
public:
    explicit Forms(FormsState* state) : m_state(state) {}
    int count() const { return m_state->count; }
    bool lOpening() const { return m_state->opening; }
    Q_INVOKABLE int countVisible() const { return m_state->visible; }
    Q_INVOKABLE void closeAll()
    {
        // Counts calls, not forms: closing three forms at once adds 1.
        ++m_state->closedAll;
        m_state->count = m_state->visible = 0;
    }
    Q_INVOKABLE QObject* openForm(const QString& className, const QString& = {})
    {
        m_state->opened << className;
        return nullptr;
    }

private:
    FormsState* m_state;
};

} // namespace

std::unique_ptr<QObject> makeProfile(StoreCounts* counts) { return std::make_unique<Profile>(counts); }
std::unique_ptr<QObject> makeForms(FormsState* state) { return std::make_unique<Forms>(state); }

void SyncWorld::SetUp()
{
    ShellTest::SetUp();
    reset();
    registerFakeEngines();
    bk::ui::setPauseScale(0);
    web->setProperty("lCanSync", true);
    web->setProperty("cGetInvoicesBy", QStringLiteral("Since Last Order"));
    backOffice->setProperty("lCanSyncOrders", true);
    backOffice->setProperty("tLastBOInvoiceSync", QDateTime());
}

void SyncWorld::TearDown()
{
    // The scopes go in the reverse of the order start() made them. Without a start() they are
    // empty and reset() does nothing.
    m_forms.reset();
    m_backOffice.reset();
    m_web.reset();
    m_app.reset();
    ShellTest::TearDown();
    bk::ui::setPauseScale(1);
}

shelltest::RecordingApp& SyncWorld::start(bool quiet)
{
    shelltest::RecordingApp& a = makeApp({}, quiet);
    a.setProperty("cWebApp", QStringLiteral("BigCommerce"));
    // The daily chain's product step has run today: a test that wants it
    // clears the stamp (these worlds hold no catalogue for it).
    a.setProperty("tLastDailyMaintProduct", QDateTime::currentDateTime());
    // emplace destroys the scope of an earlier start() before making the new one, so a test can
    // start again in a loop. The profiles and the form manager are the same objects each time and
    // keep their properties and counts.
    m_app.emplace("oApp", bk::QObjectAdapter::wrap(&a));
    m_web.emplace("oWebApp", bk::QObjectAdapter::wrap(web.get()));
    m_backOffice.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(backOffice.get()));
    m_forms.emplace("oForms", bk::QObjectAdapter::wrap(m_forms_object.get()));
    return a;
}

QStringList SyncWorld::boxTexts() const
{
    QStringList texts;
    if (app)
        for (const auto& b : app->boxes) texts << b.text.trimmed();
    return texts;
}

} // namespace synctest


#include "SyncWorld.moc"
