#include "bkApplicationForm.h"

#include "BuiltClasses.h"
#include "FreeTable.h"
#include "QObjectAdapter.h"
#include "bkApplication.h"
#include "bkFormMgr.h"
#include "bkImageControl.h"
#include "bkObjectFactory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

using namespace bk;

namespace {
int asInt(const Value& v) { return v.isNumber() ? int(v.toInt()) : 0; }
} // namespace

bkApplicationForm::bkApplicationForm(QWidget* parent) : frmTopLevel(Session::Shared, parent)
{
    m_name = QStringLiteral("bkApplicationForm");
    setObjectName(m_name);
    setCloseBox(false);
}

bkApplicationForm::~bkApplicationForm()
{
    QCoreApplication::exit(0);
}

bkApplication* bkApplicationForm::app() const { return qobject_cast<bkApplication*>(oApp()); }

bool bkApplicationForm::init(const QVariantList& values)
{
    // Before the base gives the window the program's icon file.
    m_ownIcon = testAttribute(Qt::WA_SetWindowIcon);
    frmTopLevel::init(values);
    if (!values.isEmpty()) setApp(QObjectAdapter::objectOf(values.front()));
    guard("setup", [&] { setup(); });
    return true;
}

void bkApplicationForm::setCloseBox(bool on)
{
    m_lCloseBox = on;
    if (bool(windowFlags() & Qt::WindowCloseButtonHint) == on) return;
    // New window flags hide a shown window; the main window must stay up
    // while a sync engine or the opening animation switches its close box.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, on);
    if (shown) QMainWindow::show();
}

void bkApplicationForm::setup()
{
    bkApplication* a = app();
    if (a && !m_ownIcon)
        if (auto* icon = qobject_cast<bkImageControl*>(a->property("oIcon").value<QObject*>());
            icon && !icon->picture().isEmpty())
            setWindowIcon(QIcon(icon->picture()));
    if (a) setWindowTitle(a->cAppCaption());
    doMenu();
    restoreGeometryRow();
}

// The menu program builds the menu bar on this window; a build without it
// leaves the window without one.
void bkApplicationForm::doMenu()
{
    if (m_cMenu.isEmpty()) return;
    QObject* menu = makeIfBuilt(m_cMenu, {QObjectAdapter::fromObject(this), true});
    if (menu && !menu->parent()) menu->setParent(this);
}

QString bkApplicationForm::formSettingsPath() const
{
    bkApplication* a = app();
    // The form manager's own table: one place for every window, cleared by
    // its clearSettings with the rest.
    return a ? bkFormMgr::settingsPathIn(a->getAppHome()) : QString();
}

void bkApplicationForm::restoreGeometryRow()
{
    const QString path = formSettingsPath();
    if (path.isEmpty() || !QFileInfo::exists(path)) return;
    auto table = FreeTable::open(path.toStdString());
    const auto rows = table->read();
    const int fClass = rows->fieldIndex("class");
    for (RecNo r = 1; r <= rows->reccount(); ++r) {
        const Value& c = rows->value(r, fClass);
        if (!c.isText() || QString::fromStdString(c.text()).trimmed() != objectName()) continue;
        const int left = asInt(rows->value(r, rows->fieldIndex("left")));
        const int top = asInt(rows->value(r, rows->fieldIndex("top")));
        const int width = asInt(rows->value(r, rows->fieldIndex("width")));
        const int height = asInt(rows->value(r, rows->fieldIndex("height")));
        // The inner place and size, as saved: the frame is the desktop's.
        if (width > 0 && height > 0) setGeometry(left, top, width, height);
        keepPlace();
        return;
    }
}

void bkApplicationForm::saveGeometryRow()
{
    const QString path = formSettingsPath();
    if (path.isEmpty() || !QFileInfo::exists(path)) return;
    auto table = FreeTable::open(path.toStdString());
    // One row per window: the old one goes, the new one stands last.
    table->deleteWhere("class", Value(objectName().toStdString()));
    const QRect g = geometry();
    const Schema& schema = table->schema();
    std::vector<Value> row(schema.size());
    const auto put = [&](const char* field, Value v) {
        if (const int i = schema.indexOf(field); i >= 0) row[size_t(i)] = std::move(v);
    };
    put("class", Value(objectName().toStdString()));
    put("top", Value(g.top()));
    put("left", Value(g.left()));
    put("width", Value(g.width()));
    put("height", Value(g.height()));
    table->append(row);
    table->pack();
}

bool bkApplicationForm::closeRequest()
{
    const bool closing = frmTopLevel::closeRequest();
    bkApplication* a = app();
    if (!a) return closing;
    guard("closeRequest", [&] { saveGeometryRow(); });
    a->exit();
    return closing;
}
