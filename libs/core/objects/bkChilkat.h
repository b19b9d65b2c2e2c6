#pragma once

#include "Cursor.h"
#include "bkSession.h"

// The component sub-factory: a short name ("json", "sftp", "bkxml") is made
// as the class the component name table chilkat lists for it.
class bkChilkat : public bkSession {
    Q_OBJECT

public:
    explicit bkChilkat(QObject* parent = nullptr);

    // Opens the name table that ships with the program.
    bool init(const QVariantList& values = {}) override;

    // The new component with the property name "chilkat." + the short name,
    // or null when the table has no row for the whole name.
    Q_INVOKABLE QObject* make(const QString& shortName);

private:
    bk::CursorPtr m_table;
};
