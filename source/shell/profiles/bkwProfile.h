#pragma once

#include "ProfileSettings.h"
#include "bkContainer.h"

#include <QPointer>

class bkOptionsMgr;

// A non-visual settings object whose settings are properties by name, kept
// in one XML file through its options manager oOptionsMgr: the back-office
// and web-store profiles and the drop-ship settings. Every workstation
// shares the file; each save rewrites it whole, so the last save wins.
//
// Construction: a subclass's constructor adds its settings, changed
// defaults and kept names after those of its base; init then makes the
// options manager, which writes the file from the defaults on a first
// start and loads it otherwise; afterSettingsLoaded runs last.
class bkwProfile : public bkContainer {
    Q_OBJECT
    Q_PROPERTY(QObject* oOptionsMgr READ oOptionsMgr)

public:
    explicit bkwProfile(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // The settings are loaded at construction: nothing is left to start.
    Q_INVOKABLE virtual void start() {}

    QObject* oOptionsMgr() const;
    bkOptionsMgr* optionsMgr() const;
    // The root element of the file.
    QString rootName() const { return m_rootName; }
    virtual QString fileName() const = 0;

protected:
    void setRootName(const QString& root) { m_rootName = root; }
    void addSettings(const bk::shell::Settings& settings) { bk::shell::applySettings(this, settings); }
    void keep(const QStringList& names) { m_kept << names; }
    void keepSecrets(const QStringList& names) { m_secrets << names; }
    virtual void afterSettingsLoaded() {}

private:
    QString m_rootName;
    QStringList m_kept;
    QStringList m_secrets;
    QPointer<bkOptionsMgr> m_options;
};
