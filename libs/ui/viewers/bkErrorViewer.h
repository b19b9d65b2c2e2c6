#pragma once

#include "bkLogViewer.h"

#include "Cursor.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

class bkCommandButton;
class bkEditBox;
class bkGrid;
class bkPageFrame;

// The viewer of the error manager's log: the entries in a grid, the dumps
// of the selected one on five pages, and a purge of old entries. OK is the
// only way out.
class bkErrorViewer : public bkLogViewer {
    Q_OBJECT

public:
    explicit bkErrorViewer(QWidget* parent = nullptr);
    ~bkErrorViewer() override;

    // Opens the log (shared, deleted entries hidden) as "log" in the
    // viewer's own session and builds the grid over it.
    bool init(const QVariantList& values = {}) override;
    // After the question: removes the entries older than seven days, then
    // closes the viewer. False when the user declines.
    Q_INVOKABLE bool purgeLog();
    // Back to the newest entry, as on every activation.
    void selectNewest();

    // The clock the purge counts the days from; the system's by default.
    static void setClock(std::function<QDateTime()> clock);
    // The first moment that stays: the start of the day seven days ago.
    static QDateTime purgeBoundary();

    bk::CursorPtr log() const { return m_log; }

    bkGrid* grdError;
    bkPageFrame* pgfError;
    std::vector<bkEditBox*> memos; // in page order
    bkCommandButton* cmdPurge;

protected:
    bool event(QEvent* e) override;

private:
    void showEntry();
    QString logPath() const;
    bool readLog();

    bk::CursorPtr m_log;
};
