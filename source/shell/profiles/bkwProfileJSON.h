#pragma once

#include "ProfileSettings.h"
#include "bkOptionsJSON.h"

#include <QPointer>

#include <initializer_list>

class dummyOptionsMgr;

// A profile whose settings live in a JSON file of the "Options" folder: the
// global one below the shared folder (cGlobalPath), the user one below the
// application home. The store has no parent object, so every option it
// loads is a property of the profile itself. oOptionsMgr holds a
// dummyOptionsMgr, so callers written for the XML profiles load and save
// this one unchanged.
//
// Construction: a subclass's constructor adds its settings and changed
// defaults after those of its base; init makes the proxy, then registers
// the options (each with the property's value at that moment as its
// default, so a subclass's changed default is the registered one) and loads
// them when lAutoLoad is on.
class bkwProfileJSON : public bkOptionsJSON {
    Q_OBJECT
    Q_PROPERTY(QObject* oOptionsMgr READ oOptionsMgr)

public:
    explicit bkwProfileJSON(QObject* parent = nullptr);

    // Never takes a parent object: a profile's options are its own.
    bool init(const QVariantList& values = {}) override;

    // The store's load and save; the file names are set by the first one.
    // A secret written in the clear by hand or by an older program is read
    // as it stands and enciphered at the next save.
    Q_INVOKABLE bool load(const QString& tcScope = {});
    Q_INVOKABLE bool save(const QString& tcScope = {});
    Q_INVOKABLE virtual void start() {}

    QObject* oOptionsMgr() const;
    // The name of the file in both "Options" folders.
    QString optionsFileName() const { return m_fileName; }

protected:
    void setOptionsFileName(const QString& name) { m_fileName = name; }
    void addSettings(const bk::shell::Settings& settings) { bk::shell::applySettings(this, settings); }
    // The contract's settings less the names this kind of profile lacks.
    void addSettingsExcept(const bk::shell::Settings& settings, std::initializer_list<const char*> left);
    // Global options whose defaults are the properties' current values.
    void registerSettings(std::initializer_list<const char*> names, bool encrypted = false);

private:
    void nameFiles();
    // True when every secret that could not be deciphered was plain text.
    bool takePlainSecrets();

    QString m_fileName;
    QPointer<dummyOptionsMgr> m_proxy;
};
