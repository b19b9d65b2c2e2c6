/*
 * Gives the controls their shared helpers. Members are refreshed, saved and reached by name
 * through Qt's meta-object system, so they need no common base class. A property path is split
 * into an owner and a property, and the owner is looked up from the control outwards to its form.
 * A control source leads to a cursor of the current data session instead. The pause scale is the
 * one value kept here between calls.
 */
#include "ControlKit.h"

#include "AppServices.h"
#include "DataSession.h"
#include "QObjectAdapter.h"
#include "bkRuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

namespace bk::ui {

namespace {
double g_pauseScale = 1.0;

int methodIndex(const QObject* o, const char* signature) { return o->metaObject()->indexOfMethod(signature); }

// Ends the pause at the first key press or mouse click.
class PauseBreaker : public QObject {
public:
    bool ended = false;

protected:
    // Answering false lets the key or click go on to its target, so the event that ends a pause
    // still acts there.
    bool eventFilter(QObject*, QEvent* e) override
    {
        const auto t = e->type();
        if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress) ended = true;
        return false;
    }
};
} // namespace

// The fixed 10 is not below 6, so by default fontRule returns its font unchanged and systemFace
// gives "Segoe UI"; the Tahoma branches need a smaller number passed in.
int systemMajorVersion() { return 10; }

QFont fontRule(const QFont& font, int systemMajor)
{
    if (systemMajor < 6 && font.family() == QStringLiteral("Segoe UI")) {
        QFont f(font);
        f.setFamily(QStringLiteral("Tahoma"));
        return f;
    }
    return font;
}

QString systemFace(int systemMajor) { return systemMajor < 6 ? QStringLiteral("Tahoma") : QStringLiteral("Segoe UI"); }

std::optional<int> appSpecialEffect()
{
    // The cast gives null both when no application object is installed and when it is not a
    // QObject; either way the caller gets no effect and can keep its own.
    auto* app = dynamic_cast<QObject*>(AppServices::installed());
    if (!app) return std::nullopt;
    const QVariant v = app->property("nSpecialEffect");
    if (!v.isValid()) return std::nullopt;
    return v.toInt();
}

namespace {

// The file in the folder by its name, its case aside as on the desktop the
// names were written for; empty when there is none.
QString inFolder(const QString& folder, const QString& name)
{
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact)) return exact;
    // A name such as "icons/Open.bmp" carries a folder, so the listing is taken where the whole
    // path ends and the last part alone is compared.
    const QFileInfo wanted(exact);
    const QDir dir(wanted.absolutePath());
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(wanted.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

} // namespace

QString graphicsFile(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "Graphics\open.bmp" is "Graphics/open.bmp" by now; dropping 9 characters leaves "open.bmp",
    // so the folder is not doubled below.
    if (n.startsWith(QStringLiteral("graphics/"), Qt::CaseInsensitive)) n = n.mid(9);
    if (n.isEmpty()) return QStringLiteral(WEXMORA_GRAPHICS_DIR "/");
    for (const QString& folder : {QDir::current().filePath(QStringLiteral("graphics")),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/graphics"),
                                  QStringLiteral(WEXMORA_GRAPHICS_DIR)})
        if (const QString found = inFolder(folder, n); !found.isEmpty()) return found;
    // Nothing was found, yet the answer is still a path; callers must expect that no file exists
    // there.
    return QStringLiteral(WEXMORA_GRAPHICS_DIR "/") + n;
}

bool callRefresh(QObject* member)
{
    if (!member || methodIndex(member, "refresh()") < 0) return false;
    QMetaObject::invokeMethod(member, "refresh", Qt::DirectConnection);
    return true;
}

bool callSave(QObject* member)
{
    const int i = member ? methodIndex(member, "save()") : -1;
    // A null member or one without save() counts as saved, so it cannot make its container's save
    // fail.
    if (i < 0) return true;
    const QMetaMethod m = member->metaObject()->method(i);
    // The return argument must match the method's return type, so only a bool save() is asked for
    // its answer; one of another type counts as a success.
    if (m.returnMetaType() == QMetaType::fromType<bool>()) {
        bool ok = true;
        m.invoke(member, Qt::DirectConnection, Q_RETURN_ARG(bool, ok));
        return ok;
    }
    m.invoke(member, Qt::DirectConnection);
    return true;
}

bool saveMembers(const QObjectList& members)
{
    bool all = true;
    // The loop goes on after a failure, so later members still get their save.
    for (QObject* m : members)
        if (!callSave(m)) all = false;
    return all;
}

void refreshMembers(const QObjectList& members, const QObject* except, bool autoEnable, bool enabled, bool visible)
{
    for (QObject* m : members) {
        if (autoEnable) {
            // The excepted member takes these two as well; it is left out of the refresh alone.
            QObjectAdapter::writeProperty(m, "enabled", enabled);
            QObjectAdapter::writeProperty(m, "visible", visible);
        }
        if (m != except) callRefresh(m);
    }
}

QString filterText(const QString& typed)
{
    qsizetype n = typed.size();
    while (n > 0 && typed.at(n - 1).isSpace()) --n;
    // Leading blanks stay: "  ab " becomes "  AB".
    return typed.left(n).toUpper();
}

QObject* hostForm(const QObject* control)
{
    if (auto* w = qobject_cast<const QWidget*>(control)) return w->window();
    // An object that is no widget has no window(), so its topmost parent is the host. Without a
    // parent the answer is null, which callers must check.
    QObject* o = control ? control->parent() : nullptr;
    while (o && o->parent()) o = o->parent();
    return o;
}

QVariant callHost(const QObject* control, const char* operation)
{
    QObject* host = hostForm(control);
    if (!host) throw bkRuntimeError(1734, "Property " + std::string(operation) + " is not found.");
    return QObjectAdapter::toVariant(QObjectAdapter::invoke(host, operation, {}));
}

QObject* findOnForm(const QObject* control, const QString& name)
{
    if (!control || name.isEmpty()) return nullptr;
    // The nearest holder first, so a container's own members win over
    // namesakes elsewhere on the form.
    for (const QObject* level = control->parent(); level; level = level->parent()) {
        if (level->objectName().compare(name, Qt::CaseInsensitive) == 0) return const_cast<QObject*>(level);
        // findChildren searches at every depth, so each step up also covers the branches beside
        // the one just left.
        for (QObject* o : level->findChildren<QObject*>())
            if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) return o;
    }
    return nullptr;
}

namespace {
std::pair<QObject*, QByteArray> resolveTarget(const QObject* control, const QString& path)
{
    QString p = path.trimmed();
    if (p.startsWith(QStringLiteral("thisform."), Qt::CaseInsensitive)) p = p.mid(9);
    const int dot = int(p.lastIndexOf(QLatin1Char('.')));
    // "thisform.pgfMain.txtName.value" splits at its last dot into "pgfMain.txtName" and "value",
    // and the name looked up is "txtName". Without a dot the index is -1, so the whole path
    // becomes a property of the host.
    QObject* owner = dot < 0 ? hostForm(control) : findOnForm(control, p.left(dot).section(QLatin1Char('.'), -1));
    return {owner, p.mid(dot + 1).toUtf8()};
}
} // namespace

QVariant readTarget(const QObject* control, const QString& path)
{
    auto [owner, property] = resolveTarget(control, path);
    if (!owner || property.isEmpty()) throw bkRuntimeError(1925, "Unknown member " + path.toStdString() + ".");
    return QObjectAdapter::readProperty(owner, property.toStdString());
}

void writeTarget(const QObject* control, const QString& path, const QVariant& value)
{
    auto [owner, property] = resolveTarget(control, path);
    if (!owner || property.isEmpty()) throw bkRuntimeError(1925, "Unknown member " + path.toStdString() + ".");
    QObjectAdapter::writeProperty(owner, property.toStdString(), value);
}

BoundField boundField(const QString& controlSource)
{
    const int dot = int(controlSource.lastIndexOf(QLatin1Char('.')));
    // "orders.total" gives the alias "orders" and the field "total"; with no dot, or nothing
    // before it, there is no alias to find.
    if (dot <= 0) return {};
    return {DataSession::current().find(controlSource.left(dot).toStdString()), controlSource.mid(dot + 1).toStdString()};
}

Value BoundField::value() const
{
    // A field the cursor does not have reads as null, just like a missing cursor or record.
    if (!cursor || cursor->eof() || cursor->fieldIndex(field) < 0) return Value();
    return cursor->get(field);
}

QString BoundField::text() const
{
    const Value v = value();
    if (v.isNull()) return {};
    return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString::fromStdString(v.toString());
}

bool interruptiblePause(double seconds)
{
    // 0.01 seconds at scale 1.0 make 10 ms. At scale 0 the result is 0, and the function returns
    // before it handles any event.
    const qint64 ms = qint64(seconds * 1000.0 * g_pauseScale);
    if (ms <= 0) return false;
    PauseBreaker breaker;
    // On the application object the filter sees the events of every control. Their handlers run
    // during the wait, so a caller must be ready to be entered again.
    qApp->installEventFilter(&breaker);
    QElapsedTimer t;
    t.start();
    while (!breaker.ended && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    qApp->removeEventFilter(&breaker);
    return breaker.ended;
}

void setPauseScale(double scale) { g_pauseScale = scale; }
double pauseScale() { return g_pauseScale; }

} // namespace bk::ui
