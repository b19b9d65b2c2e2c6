#pragma once

#include "CursorAdapterRows.h"
#include "bkLogViewer.h"

#include "Cursor.h"

#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class bkCursorAdapter;
class bkGrid;
class bkLabelControl;
class bkViewerButton;

namespace bk {
class Params;
}

// The base of the log viewers over one table object of the catalogue: the
// object made through the factory's class lookup and kept in a list as a
// maintenance form keeps its own, the whole table loaded once and filtered
// on the loaded rows, and the session chosen by right-click.
//
// A viewer whose table object cannot be made says so and does not open.
class bkwTableLogViewer : public bkLogViewer {
    Q_OBJECT
    Q_PROPERTY(QObject* oCursor READ oCursorObject)
    Q_PROPERTY(bool lDataOpenFailed READ lDataOpenFailed)
    Q_PROPERTY(QString cFilter READ cFilter)
    Q_PROPERTY(QString cSessionFilter READ cSessionFilter)

public:
    explicit bkwTableLogViewer(QWidget* parent = nullptr);
    ~bkwTableLogViewer() override;

    bool init(const QVariantList& values = {}) override;

    // The class resolved through the class lookup and made in the viewer's
    // session; null, with lDataOpenFailed set, when none is made.
    bkCursorAdapter* addCursorAdapter(const QString& className, const QString& classLib = {},
                                      const QString& order = {}, bool descending = false, bool noSave = false,
                                      bool noQuery = false, bool gridCursor = false);
    // A position (1 when none is given) or an alias, case ignored.
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& search = {}) const;

    bkCursorAdapter* oCursor() const;
    QObject* oCursorObject() const;
    bool lDataOpenFailed() const { return m_lDataOpenFailed; }
    QString cFilter() const { return m_cFilter; }
    QString cSessionFilter() const { return m_cSessionFilter; }
    // The loaded rows, as the grid shows them.
    bk::CursorPtr rows() const;

    bkGrid* grid;
    bkLabelControl* lblSessionFilter;

protected:
    virtual void addCursorAdapters() = 0;
    // After the table object is made: the grid, the lists and the order.
    virtual void openRows() = 0;

    // The loaded rows under the condition with its values; empty lists all.
    void applyFilter(const QString& condition, std::shared_ptr<const bk::Params> params);
    void setFilterInForce(const QString& condition) { m_cFilter = condition; }
    void setSessionFilter(const QString& session) { m_cSessionFilter = session; }
    // The session-ID picker on the current row's session: the text entered
    // in upper case, trimmed and cut to the width of the session, or nothing
    // when it was cancelled.
    std::optional<QString> askSession();
    void showSessionLabel();
    // Binds the columns (field, caption, width, sort tag or empty) to the
    // table object's alias, the session cells answering a right-click.
    struct Column {
        const char* field;
        const char* caption;
        int width;
        const char* tag;
    };
    void bindColumns(const std::vector<Column>& columns);
    // Sorts by the tag as a click on that column's header does.
    void sortBy(const char* tag, bool descending);
    void refreshGrid();

private:
    std::vector<bk::ui::CursorAdapterRow> m_rows;
    bool m_lDataOpenFailed = false;
    QString m_cFilter;
    QString m_cSessionFilter;
    std::vector<Column> m_columns;
};
