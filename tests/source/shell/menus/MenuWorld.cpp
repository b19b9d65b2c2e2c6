#include "MenuWorld.h"

#include "MenuEntry.h"
#include "QObjectAdapter.h"

#include <QAction>

namespace menutest {

namespace {

class Forms : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(bool lOpening READ lOpening)
public:
    explicit Forms(FormsRecord* r) : m_r(r) {}
    int count() const { return m_r->count; }
    bool lOpening() const { return false; }
    Q_INVOKABLE int countVisible() const { return m_r->visible; }
    Q_INVOKABLE QObject* openForm(const QString& className, const QString& = {})
    {
        // The timer state is noted at the moment of the call, since the menu may switch the timer
        // back on afterwards; a missing timer counts as off.
        m_r->opened << className;
        QObject* timer = bk::QObjectAdapter::globalObject("oRefreshTimer");
        m_r->timerOn << (timer && timer->property("enabled").toBool());
        return nullptr;
    }
    Q_INVOKABLE bool isOpen(const QString& name) const
    {
        // Matches by prefix without regard to case, so "bkwproduct" finds "bkwProductForm".
        for (const QString& f : m_r->open)
            if (f.startsWith(name, Qt::CaseInsensitive)) return true;
        return false;
    }
    Q_INVOKABLE void closeFormByName(const QString& name)
    {
        m_r->calls << QStringLiteral("closeFormByName:") + name;
        m_r->open.erase(std::remove_if(m_r->open.begin(), m_r->open.end(),
                                       [&](const QString& f) { return f.startsWith(name, Qt::CaseInsensitive); }),
                        m_r->open.end());
    }
    Q_INVOKABLE void closeAll()
    {
        m_r->calls << QStringLiteral("closeAll");
        m_r->open.clear();
        m_r->count = m_r->visible = 0;
    }
    Q_INVOKABLE void cascade() { m_r->calls << QStringLiteral("cascade"); }
    Q_INVOKABLE void tileVertical() { m_r->calls << QStringLiteral("tileVertical"); }
    Q_INVOKABLE void clearSettings() { m_r->calls << QStringLiteral("clearSettings"); }

private:
    FormsRecord* m_r;
};

} // namespace

std::unique_ptr<QObject> makeFormsStandIn(FormsRecord* record) { return std::make_unique<Forms>(record); }

void MenuWorld::SetUp() { SyncWorld::SetUp(); }

void MenuWorld::TearDown()
{
    // The application must not keep a pointer to the window deleted next. Both may already be
    // gone, hence the check and the delete through the QPointer.
    if (app) app->setProperty("oAppMainForm", QVariant::fromValue<QObject*>(nullptr));
    delete form.data();
    m_forms.reset();
    m_remote.reset();
    SyncWorld::TearDown();
}

bkWexmoraForm& MenuWorld::open(const QVariantMap& appSettings, const QVariantMap& webSettings,
                               const QVariantMap& remoteSwitches)
{
    // A second call keeps the running application and its earlier settings. Only the newest window
    // is tracked, so delete the previous one first.
    if (!app) start();
    for (auto it = appSettings.begin(); it != appSettings.end(); ++it) app->setProperty(it.key().toLatin1(), it.value());
    for (auto it = webSettings.begin(); it != webSettings.end(); ++it) web->setProperty(it.key().toLatin1(), it.value());
    for (auto it = remoteSwitches.begin(); it != remoteSwitches.end(); ++it)
        remote.setProperty(it.key().toLatin1(), it.value());
    m_remote.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
    m_forms.emplace("oForms", bk::QObjectAdapter::wrap(m_formsObject.get()));
    auto* f = new bkWexmoraForm();
    app->setProperty("oAppMainForm", QVariant::fromValue<QObject*>(f));
    f->init({bk::QObjectAdapter::fromObject(app.data())});
    form = f;
    return *f;
}

QMenuBar* MenuWorld::bar() const { return form ? qobject_cast<QMenuBar*>(form->menuWidget()) : nullptr; }

QMenu* MenuWorld::popup(const QString& prompt) const
{
    QMenuBar* b = bar();
    // Searches by object name at any depth, so submenus such as "View Logs" are found too.
    return b ? b->findChild<QMenu*>(prompt) : nullptr;
}

QStringList MenuWorld::prompts(QMenu* menu)
{
    QStringList out;
    if (!menu) return out;
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
        QString p = bk::shell::plainPrompt(a);
        if (!a->isSeparator() && !a->isEnabled()) p += QStringLiteral(" (disabled)");
        out << p;
    }
    return out;
}

QStringList MenuWorld::padPrompts() const
{
    QStringList out;
    if (QMenuBar* b = bar())
        for (QAction* a : b->actions()) out << bk::shell::plainPrompt(a);
    return out;
}

bool MenuWorld::choose(QMenu* menu, const QString& prompt)
{
    if (!menu) return false;
    emit menu->aboutToShow();
    QAction* a = bk::shell::findPrompt(menu, prompt);
    // A disabled entry counts as not there: triggering it would do nothing.
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

} // namespace menutest

#include "MenuWorld.moc"
