#pragma once

#include "Record.h"
#include "bkSQLCursorAdapter.h"

#include <functional>

// The base of every table class of the shared supplier catalogue: a server
// adapter that connects with the drop-ship settings when it is made, fills
// its cursor on first use, and writes no null back to the shared tables.
class bkwDataCacheCursorAdapter : public bkSQLCursorAdapter {
    Q_OBJECT

public:
    explicit bkwDataCacheCursorAdapter(QObject* parent = nullptr);

    // Whether the record differs from the current row: for each of its
    // properties that is a field of the cursor, texts compared after the
    // shorter is filled with blanks, other values exactly.
    Q_INVOKABLE bool isChanged(const bk::RecordPtr& record);

    QString buildConnectionString() override;

protected:
    // Every null of the current row becomes the blank value of its field,
    // through the whole record so that the update sends each changed field.
    void preSaveHook() override;
    // The command without line breaks and runs of blanks.
    void setCommand(const QString& command);
    // A change of what the next query selects: the cursor is closed, so the
    // next use queries again.
    void changeSelection(const char* property, const std::function<void()>& change);
    // Rebuilds the whole current record with one value changed and writes it
    // back.
    void replaceThroughRecord(const QString& field, const bk::Value& value);
    QString classLibrary() const override { return QStringLiteral("wexmora_dropship"); }
};
