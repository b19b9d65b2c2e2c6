#pragma once

#include "bkBizObj.h"

// The base of objects that read an import file into a cursor of their own
// and then serve its rows through the record interface.
class bkImport : public bkBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cExt MEMBER m_cExt)
    Q_PROPERTY(QString cImportFile MEMBER m_cImportFile)
    Q_PROPERTY(QString cImageFolder MEMBER m_cImageFolder)
    Q_PROPERTY(QObject* oTargetCursor MEMBER m_oTargetCursor)

public:
    explicit bkImport(QObject* parent = nullptr);

    // The business object's set-up, then an alias of its own.
    bool init(const QVariantList& values = {}) override;

    void getFile();
    void getFolder();
    // Closes the cursor, creates it anew and reads the file; false (with
    // cErrorText) when no cursor could be made.
    bool import();
    // Hooks: the base makes no cursor and reads nothing.
    virtual bool createCursor() { return true; }
    virtual void readImportFile() {}

    QString m_cExt;
    QString m_cImportFile;
    QString m_cImageFolder;
    QObject* m_oTargetCursor = nullptr;

protected:
    // The open-file and folder dialogs; empty text is a cancel.
    virtual QString chooseFile(const QString& filter, const QString& prompt, const QString& button,
                               const QString& title)
    {
        return {};
    }
    virtual QString chooseFolder() { return {}; }
};
