#pragma once

#include "MemberKit.h"
#include "bkOptionsGroup.h"

#include <QString>
#include <QVariant>

#include <functional>

class QGridLayout;
class QLineEdit;
class QWidget;
class bkCheckBox;
class bkCombobox;
class bkLabelControl;
class bkSpinner;
class bkTextBox;

namespace bk::options {

// A public variable's object ("oApp", "oWebApp"); null when there is none.
QObject* publicObject(const char* name);
// The data manager (oData), reached by name, and its catalogue.
QObject* dataMgr();
bool catalogueOpen();
void closeCatalogue();
void openCatalogue();
// A setting of the application object; invalid without one.
QVariant appSetting(const char* name);
void setAppSetting(const char* name, const QVariant& value);
// A new object for the key when its class is part of this build; null
// otherwise (the groups of systems not built leave their place empty).
QObject* makeIfBuilt(const QString& key, const QVariantList& values = {});
// Whether the class is part of this build.
bool classBuilt(const QString& className);
// save() or load() of a settings store, whatever its kind; true when the
// store has no such operation or did not answer false.
bool callStore(QObject* store, const char* operation);
// The reason a store gave for its last failure, when it keeps one.
QString storeError(QObject* store);

// Controls placed on a grid, bound and named so that tests and the
// dependants' rules find them.
bkCheckBox* addCheck(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                     const QString& caption, const QString& binding, int span = 1);
bkTextBox* addText(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                   const QString& binding, int maxLength = 0);
bkCombobox* addList(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                    const QStringList& items, const QString& binding);
bkSpinner* addSpinner(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                      const QString& binding, int maximum = 999999);
bkLabelControl* addLabel(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name,
                         const QString& caption);
// A text box that takes at most that many digits.
void digitsOnly(QLineEdit* box, int digits);
// Runs after the user's own change of a check box, list or spinner (after
// the binding has written it).
void onUserChange(QWidget* control, const std::function<void()>& then);

// Shows the setting of every bound control inside the widget and refreshes
// its field-caption labels; nested option groups refresh themselves.
void showSettingsIn(QWidget* root);

} // namespace bk::options

// The base of the panels and small groups of the options dialog: a group
// made by class name, saved through its members and refreshed as a whole.
class bkwOptionsPanel : public bkOptionsGroup, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)

public:
    explicit bkwOptionsPanel(QWidget* parent = nullptr, const QString& name = QStringLiteral("bkwOptionsPanel"));
    ~bkwOptionsPanel() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    // The members' save in their order; the answer is every member's.
    Q_INVOKABLE virtual bool save();
    // Every bound control shows its setting, then the rules of the panel
    // decide what is enabled and visible.
    Q_INVOKABLE virtual void refresh();

protected:
    virtual void build() {}
    virtual void applyRules() {}
    // The options dialog (or whatever window holds the panel).
    QObject* host() const;
};
