/*
 * Holds the shared workings of the option panels: access to public objects and their settings by
 * name, helpers that place named and bound controls on a grid, and the base panel. A panel's
 * init() runs build(), where the controls are made, then refresh(), which shows the settings and
 * lets applyRules() decide on top of them. save() hands the panel's children to the settings
 * binding. A missing public object is tolerated: reads give an invalid value and writes do
 * nothing.
 */
#include "OptionsKit.h"

#include "ControlKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkObjectFactory.h"
#include "bkOptionsJSON.h"
#include "bkOptionsMgr.h"
#include "bkSettingBinding.h"
#include "bkSpinner.h"
#include "bkTextBox.h"

#include <QGridLayout>
#include <QRegularExpressionValidator>

namespace bk::options {

QObject* publicObject(const char* name) { return QObjectAdapter::globalObject(name); }

QObject* dataMgr() { return publicObject("oData"); }

bool catalogueOpen()
{
    QObject* data = dataMgr();
    return data && QObjectAdapter::readProperty(data, "lDatabaseOpened").toBool();
}

void closeCatalogue()
{
    // The argument type is part of the lookup by name: closeDatabase is found only while it takes
    // a QVariant, so a change of its signature must be followed here.
    if (QObject* data = dataMgr()) QMetaObject::invokeMethod(data, "closeDatabase", Q_ARG(QVariant, QVariant()));
}

void openCatalogue()
{
    if (QObject* data = dataMgr()) QMetaObject::invokeMethod(data, "openDatabase", Q_ARG(bool, false));
}

QVariant appSetting(const char* name)
{
    QObject* app = publicObject("oApp");
    return app ? QObjectAdapter::readProperty(app, name) : QVariant();
}

void setAppSetting(const char* name, const QVariant& value)
{
    if (QObject* app = publicObject("oApp")) QObjectAdapter::writeProperty(app, name, value);
}

bool classBuilt(const QString& className) { return !className.isEmpty() && bkObjectFactory::isRegistered(className); }

QObject* makeIfBuilt(const QString& key, const QVariantList& values)
{
    bkObjectFactory& factory = bkObjectFactory::instance();
    QString cls, lib, app;
    // The class is checked before make() is called, so a key whose class is not registered ends in
    // null without an attempt to create it.
    if (!bkObjectFactory::parseCreationText(factory.getClass(key), cls, lib, app) || !classBuilt(cls)) return nullptr;
    return factory.make(key, {}, {}, values);
}

// The two known store kinds are called directly, and there anything but "save" means load. Other
// stores are asked by method name.
bool callStore(QObject* store, const char* operation)
{
    if (!store) return true;
    const bool saving = qstrcmp(operation, "save") == 0;
    if (auto* mgr = qobject_cast<bkOptionsMgr*>(store)) return saving ? mgr->save() : mgr->load();
    if (auto* json = qobject_cast<bkOptionsJSON*>(store)) return saving ? json->save() : json->load();
    if (!QObjectAdapter::hasMethod(store, operation)) return true;
    const Value answer = QObjectAdapter::invoke(store, operation, {});
    // Only a logical false is a failure; an answer of another type, or none, counts as success.
    return !answer.isLogical() || answer.logical();
}

QString storeError(QObject* store)
{
    return store ? QObjectAdapter::readProperty(store, "cErrorText").toString() : QString();
}

namespace {

// Gives the control its parent, which then owns it, and both of its names before init() runs, so
// init() can already use them. Without a grid the control is made but not laid out.
template <typename T>
T* placed(T* control, QWidget* parent, QGridLayout* grid, int row, int column, const QString& name, int span = 1)
{
    control->setParent(parent);
    control->setObjectName(name);
    control->setProperty("name", name);
    control->init();
    if (grid) grid->addWidget(control, row, column, 1, span);
    return control;
}

} // namespace

bkCheckBox* addCheck(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                     const QString& caption, const QString& binding, int span)
{
    auto* box = placed(new bkCheckBox(), parent, grid, row, column, name, span);
    box->setText(caption);
    if (!binding.isEmpty()) bk::ui::bindSetting(box, binding);
    return box;
}

bkTextBox* addText(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                   const QString& binding, int maxLength)
{
    auto* box = placed(new bkTextBox(), parent, grid, row, column, name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    if (!binding.isEmpty()) bk::ui::bindSetting(box, binding);
    return box;
}

bkCombobox* addList(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                    const QStringList& items, const QString& binding)
{
    auto* list = placed(new bkCombobox(), parent, grid, row, column, name);
    list->addItems(items);
    // A combo box selects its first item when items are added to an empty one. Clearing that keeps
    // an unset value from looking like a choice of the first item.
    list->setCurrentIndex(-1);
    if (!binding.isEmpty()) bk::ui::bindSetting(list, binding);
    return list;
}

bkSpinner* addSpinner(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                      const QString& binding, int maximum)
{
    auto* spin = placed(new bkSpinner(), parent, grid, row, column, name);
    // Set ahead of the binding, because a spin box pulls a value outside its range to the nearest
    // limit and a large setting would be shown cut.
    spin->setRange(0, maximum);
    if (!binding.isEmpty()) bk::ui::bindSetting(spin, binding);
    return spin;
}

bkLabelControl* addLabel(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                         const QString& caption)
{
    auto* label = placed(new bkLabelControl(), parent, grid, row, column, name);
    label->setText(caption);
    return label;
}

// The pattern starts at zero digits so that the box can be emptied: for 5 it is \d{0,5}. The box
// owns the validator.
void digitsOnly(QLineEdit* box, int digits)
{
    box->setMaxLength(digits);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), box));
}

// Call it after the control is bound: Qt runs the slots of a signal in the order they were
// connected. A line edit reports when editing finishes, not at each key. A null or other kind of
// control is left unconnected.
void onUserChange(QWidget* control, const std::function<void()>& then)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
        QObject::connect(box, &QCheckBox::clicked, box, [then](bool) { then(); });
    else if (auto* list = qobject_cast<QComboBox*>(control))
        QObject::connect(list, &QComboBox::activated, list, [then](int) { then(); });
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [then](int) { then(); });
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [then] { then(); });
}

// The root itself is not visited, only what lies below it, so a panel can pass itself from its own
// refresh() without recursing.
void showSettingsIn(QWidget* root)
{
    const auto visit = [](QWidget* w) {
        if (!bk::ui::settingOf(w).isEmpty()) bk::ui::showSetting(w);
        if (auto* caption = qobject_cast<bkFieldCaptionLabel*>(w)) caption->refresh();
    };
    // A nested group keeps its own rules: it is refreshed as a whole.
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w) continue;
            if (auto* group = qobject_cast<bkwOptionsPanel*>(w)) {
                group->refresh();
                // Not walked into: its own refresh() has just covered its children.
                continue;
            }
            visit(w);
            walk(w);
        }
    };
    walk(root);
}

} // namespace bk::options

bkwOptionsPanel::bkwOptionsPanel(QWidget* parent, const QString& name) : bkOptionsGroup(parent), MemberKit(this, name)
{
    setObjectName(name);
}

bool bkwOptionsPanel::init(const QVariantList&)
{
    guard("init", [this] {
        build();
        refresh();
        // Comes last, as the rules run by refresh() may hide controls and so change the size
        // needed.
        adjustSize();
    });
    return true;
}

bool bkwOptionsPanel::save()
{
    return guardOr("save", false, [this] { return bk::ui::saveMembers(children()); });
}

void bkwOptionsPanel::refresh()
{
    guard("refresh", [this] {
        // Before the rules, since these read the state of controls, such as whether a check box is
        // ticked.
        bk::options::showSettingsIn(this);
        applyRules();
    });
}

// window() gives the topmost widget at the time of the call, which is the panel itself while it
// has no parent. Ask again after the panel is placed instead of keeping the answer.
QObject* bkwOptionsPanel::host() const { return window(); }
