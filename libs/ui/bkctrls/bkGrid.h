#pragma once

#include "GridColumns.h"
#include "MemberKit.h"

#include <QTableView>
#include <QVariant>

#include <memory>

class bkColumn;
class bkHeader;
class CursorTableModel;

// The grid over the rows of a cursor, in the cursor's order. Columns are
// built in code, one setupColumn per column; a click on a column header
// sorts by index tag, marking the sorted column with an arrow, a colour and
// optionally bold text.
class bkGrid : public QTableView, public bk::MemberKit, public bk::GridTarget {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString recordSource READ recordSource)
    Q_PROPERTY(QString cNormHeadColor MEMBER m_cNormHeadColor)
    Q_PROPERTY(QString cSortHeadColor MEMBER m_cSortHeadColor)
    Q_PROPERTY(bool lMakeSortHeaderBold MEMBER m_lMakeSortHeaderBold)
    Q_PROPERTY(bool lAscending READ lAscending)
    Q_PROPERTY(int nTag READ nTag)
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(int columnCount READ columnCount)

public:
    explicit bkGrid(QWidget* parent = nullptr);
    ~bkGrid() override;

    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    // The control source is the alias, a dot and the field; the cell class
    // is made through the factory (the library is handed on to it). An
    // empty mask or format leaves the column's own.
    bkColumn* setupColumn(int column, const QString& controlSource, const QString& caption, int width,
                          const QString& className, const QString& classLibrary, const QString& inputMask,
                          const QString& format);
    // The tag by name or number; any other value sorts nothing. The tag of
    // the current sort flips the direction whatever descending says.
    void setOrder(const QVariant& tag, bkColumn* column, bool descending = false);
    bkHeader* getColumnHeader(int column) const;
    bkColumn* column(int n) const;
    bkColumn* columnNamed(const QString& name) const;
    int columnCount() const { return int(m_columns.size()); }

    // GridTarget
    void setupColumn(int column, const QString& controlSource, const QString& caption, int width,
                     const QString& className, const QString& classLibrary) override;
    void setHeaderTag(int column, const QString& tag) override;
    void Refresh() override;
    void deleteAllColumns() override;
    int Width() const override { return width(); }

    Q_INVOKABLE void refresh() { Refresh(); }
    QString recordSource() const { return m_recordSource; }
    bool lAscending() const { return m_lAscending; }
    int nTag() const { return m_nTag; }
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int h);
    // A colour as "rgb(r,g,b)" in any case, or a colour number in digits.
    static QColor parseColor(const QString& text, const QColor& fallback);

signals:
    void headerChanged();

private:
    void rebuildModel();
    void openEveryRowCells();
    void syncCurrentRow();

    std::unique_ptr<CursorTableModel> m_model;
    std::vector<bkColumn*> m_columns;
    QString m_recordSource;
    QString m_cNormHeadColor = QStringLiteral("rgb(0,0,0)");
    QString m_cSortHeadColor = QStringLiteral("rgb(0,0,255)");
    bool m_lMakeSortHeaderBold = false;
    bool m_lAscending = false;
    int m_nTag = 0;
    int m_rowHeight = 20;
};
