#pragma once

#include "bkCustom.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// Changes settings of a data session by name and remembers what each was, so
// that releasing the manager puts every changed setting back. It works on
// the data session current when it was made.
//
// Names: century, deleted, talk, safety, bell, notify, exclusive, multilocks,
// escape, confirm, exact (ON/OFF), reprocess (AUTOMATIC or a count),
// nulldisplay (text), date (AMERICAN, BRITISH, YMD, SHORT, ...), sysmenu (the
// menu bar: DEFAULT, ON, OFF, ...) and enginebehavior (70, 80, 90).
class bkSettingsMgr : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QVariantList aSettings READ aSettingsList)

public:
    explicit bkSettingsMgr(QObject* parent = nullptr);
    ~bkSettingsMgr() override;

    // Records the present value, then applies the new one. An unknown name or
    // a value the setting cannot take is a fault for the error hook.
    Q_INVOKABLE void set(const QString& name, const QVariant& value);
    Q_INVOKABLE void saveSetting(const QString& name);
    // Applies every recorded value again, skipping those that fail.
    Q_INVOKABLE void restoreAll();

    // Name in lower case and the value before the change, in order of the
    // changes; the first row starts empty.
    const std::vector<std::pair<QString, QString>>& aSettings() const { return m_aSettings; }
    // The same rows as two-element lists.
    QVariantList aSettingsList() const;

    // The setting's present value as text.
    static QString readSetting(const bk::SessionSettings& s, const QString& name);
    static void applySetting(bk::SessionSettings& s, const QString& name, const QString& value);

protected:
    void cleanup() override;

private:
    bk::DataSession* session() const;
    void record(const QString& name, const QString& old);

    int m_sessionId = 0;
    bool m_restored = false;
    std::vector<std::pair<QString, QString>> m_aSettings{{QString(), QString()}};
};
