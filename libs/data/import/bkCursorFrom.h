#pragma once

#include "bkBizObj.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

// A business object whose cursor is read from a file: settles which file to
// read, then runs the read in a fixed order of hooks. Subclasses supply the
// parser, the field list and the loader.
class bkCursorFrom : public bkBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cImportExt MEMBER m_cImportExt)
    Q_PROPERTY(QString cImportFile MEMBER m_cImportFile)
    Q_PROPERTY(QString cImportPath MEMBER m_cImportPath)
    Q_PROPERTY(QString cParserClass MEMBER m_cParserClass)
    Q_PROPERTY(QString cPlatform MEMBER m_cPlatform)
    Q_PROPERTY(QString cResource MEMBER m_cResource)
    Q_PROPERTY(QString cTitle MEMBER m_cTitle)
    Q_PROPERTY(bool lUseDataMap MEMBER m_lUseDataMap)
    Q_PROPERTY(QObject* oDataMap MEMBER m_oDataMap)

public:
    explicit bkCursorFrom(QObject* parent = nullptr);

    // The row count, or -1 when the file was not read.
    virtual int query(const QString& file, bool append = false);
    int query() override { return query(QString(), false); }
    int getCursor(const QString& fullPath, bool append);
    virtual bool loadParser(const QString& fullPath);
    bool setImportFile(const QString& fullPath);
    virtual bool loadCursor() { return true; }
    virtual void preQueryHook() {}
    virtual void postQueryHook() {}

    // Rebuilds the cursor with one more column holding the value in every
    // row; deleted rows are left behind and no filter applies.
    void addColumnToCursor(const QString& name, const bk::Value& value);
    // The same for several columns, in one rebuild.
    void addColumnsToCursor(const std::vector<std::pair<QString, bk::Value>>& columns);

    QString cImportFile() const { return m_cImportFile; }
    QString cImportPath() const { return m_cImportPath; }
    void setCImportFile(const QString& v) { m_cImportFile = v; }
    void setCImportPath(const QString& v) { m_cImportPath = v; }

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    // The file dialog; an empty answer is a cancel. Unattended there is
    // nobody to ask.
    virtual QString chooseFile(const QString& extensions, const QString& title) { return {}; }
    // Drops whatever the parser holds, so the next read starts afresh.
    virtual void dropParser() {}

    QString m_cImportExt;
    QString m_cImportFile;
    QString m_cImportPath;
    QString m_cParserClass;
    QString m_cPlatform;
    QString m_cResource;
    QString m_cTitle;
    bool m_lUseDataMap = false;
    QObject* m_oDataMap = nullptr;
};
