#include "bkFormMgr.h"

#include "AppServices.h"
#include "FreeTable.h"
#include "QObjectAdapter.h"
#include "Schema.h"
#include "bkForm.h"
#include "bkObjectFactory.h"
#include "bkRuntimeError.h"
#include "bkWaitMessage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>

#include <algorithm>

using bk::FreeTable;
using bk::Schema;
using bk::Value;

namespace {

const char* kSettingsSchema = "class C(100), top I, left I, width I, height I";

bool startsWith(const QString& name, const QString& prefix) { return name.startsWith(prefix, Qt::CaseInsensitive); }

// Only maintenance forms keep their position between runs.
bool isMaintenanceForm(const QWidget* form)
{
    const QMetaObject* base = form->metaObject()->superClass();
    return base && QString::fromLatin1(base->className()).contains(QLatin1String("maintform"), Qt::CaseInsensitive);
}

} // namespace

bkFormMgr::bkFormMgr(QObject* parent) : bkSession(parent) { setName(QStringLiteral("bkFormMgr")); }

bkFormMgr::~bkFormMgr() = default;

QString bkFormMgr::settingsPath() const { return settingsPathIn(bk::AppServices::current().getAppHome()); }

QString bkFormMgr::settingsPathIn(const QString& home) { return QDir(home).filePath(QStringLiteral("formSettings")); }

void bkFormMgr::load()
{
    bkSession::load();
    guard("load", [&] {
        const QString path = settingsPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        try {
            m_settings = openSettings(path);
        } catch (const bkRuntimeError& e) {
            // Window places are not worth a start that cannot go on: a table
            // of them that cannot be read is kept aside for whoever wants to
            // look at it, and a new one begins. One in use is not damaged.
            if (e.number() == bk::err::FileInUse || !QFileInfo::exists(path)) throw;
            const QString aside = asideName(path);
            FreeTable::setAside(path.toStdString(), aside.toStdString());
            bk::AppServices::current().logMessage(
                QStringLiteral("Saved form positions set aside as %1 and started afresh: %2")
                    .arg(QFileInfo(aside).fileName(), QString::fromStdString(e.message())),
                QStringLiteral("bkFormMgr.load"));
            m_settings = openSettings(path);
        }
    });
}

std::unique_ptr<FreeTable> bkFormMgr::openSettings(const QString& path)
{
    if (!QFileInfo::exists(path)) FreeTable::create(path.toStdString(), Schema::parse(kSettingsSchema));
    auto table = FreeTable::open(path.toStdString(), false);
    // A damaged page may let the file open and fail only when read.
    table->read();
    return table;
}

QString bkFormMgr::asideName(const QString& path)
{
    const QString stamped = path + QStringLiteral(".damaged-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name = stamped;
    for (int n = 2; QFileInfo::exists(name); ++n) name = stamped + QLatin1Char('-') + QString::number(n);
    return name;
}

QWidget* bkFormMgr::mainWindow()
{
    QObject* app = bk::QObjectAdapter::globalObject("oApp");
    return app ? qobject_cast<QWidget*>(app->property("oAppMainForm").value<QObject*>()) : nullptr;
}

QString bkFormMgr::formName(const QWidget* form)
{
    const QString name = form->property("name").toString();
    return name.isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : name;
}

void bkFormMgr::waitMessage(const QString& text)
{
    QWidget* main = mainWindow();
    bkWaitMessage* bar = main ? main->findChild<bkWaitMessage*>() : nullptr;
    if (!bar) return;
    if (text.isEmpty())
        bar->clear();
    else
        bar->waitMessage(text);
}

QObject* bkFormMgr::openForm(const QString& className, const QString& classLib)
{
    bk::AppServices& app = bk::AppServices::current();
    const QString benchmark = app.benchmarkStart();
    m_lOpening = true;
    // Cleared however the opening ends, or the option stores never reload
    // and the strip stays over a window that never came.
    bool striped = false;
    const std::shared_ptr<void> opening(nullptr, [this, &striped](void*) {
        m_lOpening = false;
        if (striped) waitMessage({});
    });
    beforeOpen();
    waitMessage(QStringLiteral("Opening form..."));
    striped = true;
    app.trace(QStringLiteral("Opening form ") + className + QStringLiteral(" of ") + classLib);
    QWidget* form = qobject_cast<QWidget*>(getHidden(className, classLib));
    if (!form) {
        auto* factory = qobject_cast<bkObjectFactory*>(bk::QObjectAdapter::globalObject("oFactory"));
        QObject* made = factory ? factory->make(className, classLib) : nullptr;
        form = qobject_cast<QWidget*>(made);
        if (!form && made) delete made;
        if (form) {
            restoreSettings(form);
            form->setProperty("cIndex", add(form, classLib));
            addToMenu(form);
            bind(form);
            waitMessage({});
            if (!QMetaObject::invokeMethod(form, "show", Q_ARG(int, 0))) form->show();
        } else {
            waitMessage({});
        }
    } else {
        waitMessage({});
        if (!QMetaObject::invokeMethod(form, "show", Q_ARG(int, 0))) form->show();
        form->setWindowState(Qt::WindowNoState);
    }
    if (form) afterOpen();
    m_lOpening = false;
    app.benchmarkStop(benchmark, QStringLiteral("Open form ") + className, QStringLiteral("bkFormMgr.openForm"), 1);
    return form;
}

void bkFormMgr::bind(QWidget* form)
{
    if (auto* f = qobject_cast<bkForm*>(form)) {
        connect(f, &bkForm::destroying, this, &bkFormMgr::closeForm);
        connect(f, &bkForm::hiding, this, [this](bkForm* h) { hideForm(h); });
    }
    // Not every form can be cancelled; those that can say so by the signal.
    const int cancelling = form->metaObject()->indexOfSignal("cancelling()");
    if (cancelling >= 0) {
        connect(form, form->metaObject()->method(cancelling), this,
                metaObject()->method(metaObject()->indexOfSlot("formCancelled()")));
    }
}

void bkFormMgr::formCancelled()
{
    if (QObject* form = sender()) closeForm(form->property("cIndex").toString());
}

QString bkFormMgr::add(QWidget* form, const QString& classLib)
{
    const QString index = QStringLiteral("F%1").arg(++m_nextIndex);
    m_forms.append({index, form, classLib});
    return index;
}

void bkFormMgr::closeForm(const QString& index)
{
    const auto at = std::find_if(m_forms.begin(), m_forms.end(), [&](const Entry& e) { return e.index == index; });
    if (at == m_forms.end()) return;
    const QPointer<QWidget> form = at->form;
    // Taken out first: the form's hide and destroy call back in here.
    m_forms.erase(at);
    if (form) {
        saveSettings(form);
        // A form's own hide raises hiding, so the after-hide step sees it go.
        if (auto* f = qobject_cast<bkForm*>(form.data()))
            f->hide();
        else
            form->hide();
        if (bk::MemberKit* kit = bk::MemberKit::of(form))
            kit->releaseObject();
        else
            form->deleteLater();
    }
    afterClose();
}

void bkFormMgr::closeMatching(const std::function<bool(const Entry&)>& which)
{
    // Newest first, each one detached from us before it goes.
    for (qsizetype i = m_forms.size() - 1; i >= 0; --i) {
        if (i >= m_forms.size() || !which(m_forms[i])) continue;
        if (m_forms[i].form) m_forms[i].form->disconnect(this);
        closeForm(m_forms[i].index);
    }
}

void bkFormMgr::closeAll()
{
    closeMatching([](const Entry&) { return true; });
    QWidget* main = mainWindow();
    if (main && main->metaObject()->indexOfMethod("refresh()") >= 0) QMetaObject::invokeMethod(main, "refresh");
}

void bkFormMgr::closeFormByName(const QString& name)
{
    closeMatching([&](const Entry& e) { return e.form && startsWith(formName(e.form), name); });
}

void bkFormMgr::hideForm(QObject* form)
{
    removeFromMenu(qobject_cast<QWidget*>(form));
    afterHide();
}

QObject* bkFormMgr::getHidden(const QString& className, const QString& classLib) const
{
    const QString lib = QFileInfo(classLib).fileName();
    for (const Entry& e : m_forms) {
        if (!e.form || e.form->isVisible()) continue;
        if (!startsWith(QString::fromLatin1(e.form->metaObject()->className()), className)) continue;
        if (!lib.isEmpty() && QFileInfo(e.classLib).fileName().compare(lib, Qt::CaseInsensitive) != 0) continue;
        return e.form;
    }
    return nullptr;
}

bool bkFormMgr::isOpen(const QString& name) const
{
    return std::any_of(m_forms.begin(), m_forms.end(), [&](const Entry& e) { return e.form && startsWith(formName(e.form), name); });
}

int bkFormMgr::countVisible() const
{
    return static_cast<int>(std::count_if(m_forms.begin(), m_forms.end(), [](const Entry& e) { return e.form && e.form->isVisible(); }));
}

QList<QWidget*> bkFormMgr::forms() const
{
    QList<QWidget*> list;
    for (const Entry& e : m_forms) list << e.form.data();
    return list;
}

void bkFormMgr::cascade()
{
    int k = 0;
    for (const Entry& e : m_forms) {
        if (!e.form) continue;
        e.form->setUpdatesEnabled(false);
        e.form->setWindowState(Qt::WindowNoState);
        e.form->show();
        e.form->move(k * m_nCascadeSpacing, k * m_nCascadeSpacing);
        e.form->setUpdatesEnabled(true);
        ++k;
    }
}

void bkFormMgr::tileVertical()
{
    QWidget* main = mainWindow();
    if (!main || m_forms.isEmpty()) return;
    const int tile = main->width() / static_cast<int>(m_forms.size());
    main->setUpdatesEnabled(false);
    int k = 0;
    for (const Entry& e : m_forms) {
        if (e.form) {
            e.form->setWindowState(Qt::WindowNoState);
            e.form->show();
            e.form->setGeometry(k * tile, 0, tile - 15, main->height() - 40);
        }
        ++k;
    }
    main->setUpdatesEnabled(true);
}

void bkFormMgr::restoreSettings(QWidget* form)
{
    if (!form || !m_settings) return;
    auto rows = m_settings->read();
    const std::string name = formName(form).toStdString();
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        if (QString::fromStdString(rows->get("class").toString()).trimmed().toStdString() != name) continue;
        const int top = static_cast<int>(rows->get("top").toInt());
        const int left = static_cast<int>(rows->get("left").toInt());
        QWidget* main = mainWindow();
        // A position outside the main window is dropped with its size.
        const bool inside = top > 0 && left > 0 && (!main || (top < main->height() - 20 && left < main->width() - 20));
        if (inside) form->setGeometry(left, top, static_cast<int>(rows->get("width").toInt()), static_cast<int>(rows->get("height").toInt()));
        return;
    }
}

bool bkFormMgr::saveSettings(QWidget* form)
{
    if (!form || !m_settings || !isMaintenanceForm(form)) return false;
    const std::string name = formName(form).toStdString();
    const QRect g = form->geometry();
    m_settings->deleteWhere("class", Value(name));
    m_settings->append({Value(name), Value(g.top()), Value(g.left()), Value(g.width()), Value(g.height())});
    return true;
}

void bkFormMgr::clearSettings()
{
    closeAll();
    const QString path = settingsPath();
    m_settings.reset();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".lck"));
    load();
}
