#pragma once

#include "Cursor.h"
#include "Expr.h"
#include "bkSession.h"

#include <map>
#include <memory>
#include <string>

// Turns a factory key into a creation text through the class-lookup table
// classFactory (searchKey, condition, class, classlib, inapp): the first row
// of the key whose condition is empty or true answers; a key the table does
// not hold is itself the class name.
class bkClassFactory : public bkSession {
    Q_OBJECT
    Q_PROPERTY(bool lReturnEmptyIfNotFound MEMBER m_lReturnEmptyIfNotFound)

public:
    explicit bkClassFactory(QObject* parent = nullptr);

    // Opens the lookup table; the session settings are not applied.
    bool init(const QVariantList& values = {}) override;

    // 'class', then ,'lib' and ,'app' when named (an app without a lib
    // writes '' for the lib); empty: nothing to create. lReturnEmptyIfNotFound
    // is cleared by every call.
    virtual QString getClass(const QString& key, const QString& classLib = {}, const QString& application = {});

    void setReturnEmptyIfNotFound(bool on) { m_lReturnEmptyIfNotFound = on; }
    bool lReturnEmptyIfNotFound() const { return m_lReturnEmptyIfNotFound; }

    static QString creationText(const QString& className, const QString& classLib, const QString& application);

protected:
    // Changes apply to a key used as the class name, not to the lookup.
    virtual void preGetClass(QString& key, QString& classLib, QString& application) {}
    virtual void postGetClass(QString& creationText) {}

private:
    bool conditionHolds(const std::string& condition);

    bool m_lReturnEmptyIfNotFound = false;
    bk::CursorPtr m_table;
    std::map<std::string, std::shared_ptr<const bk::Expr>> m_conditions;
};
