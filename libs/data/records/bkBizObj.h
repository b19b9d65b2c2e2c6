#pragma once

#include "RecordInterface.h"
#include "bkXMLBuilder.h"

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A record object whose rows live in one cursor of its own, made in memory
// from a field list. It answers the record interface, so callers move
// through, read and change its rows as they do a table's. The rows of its
// subclasses come from elsewhere (XML responses, web services, files), most
// of them described by field specs: "path[~attribute] type[*]".
class bkBizObj : public bkRecordInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList aCursorFields MEMBER m_aCursorFields)
    Q_PROPERTY(QString cDataPath MEMBER m_cDataPath)
    Q_PROPERTY(QString cDefaultOrder MEMBER m_cDefaultOrder)
    Q_PROPERTY(QString cSerializedAs MEMBER m_cSerializedAs)
    Q_PROPERTY(bool lNoCursor MEMBER m_lNoCursor)
    Q_PROPERTY(bool lStripBlankFieldsOnSetRecord MEMBER m_lStripBlankFieldsOnSetRecord)

public:
    // One field spec taken apart.
    struct FieldSpec {
        std::string path;      // element path below the record element, "/"-separated
        std::string attribute; // after "~"; empty: the element's text
        std::string type;      // "C(30)", "N(12,2)", "T"
        std::string name;      // the cursor field
        bool readOnly = false; // "*" at the end
    };

    explicit bkBizObj(QObject* parent = nullptr);
    ~bkBizObj() override;

    // values[0], when given: the id of a data session to join instead of the
    // private one; the cursor then belongs to that session and outlives the object.
    bool init(const QVariantList& values = {}) override;

    // ---- field specs ----
    // Splits at "|", blanks around each spec removed; empty text answers false.
    virtual bool setupFieldArray(const QString& specs = {});
    QStringList aCursorFields() const { return m_aCursorFields; }
    static FieldSpec parseFieldSpec(const std::string& spec);
    // The cursor field a spec path names.
    static std::string fieldNameOfPath(const std::string& path);
    // The field list made from the specs (not read from the cursor).
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;

    // ---- the cursor ----
    // Closes a cursor of the alias, creates it from the list (or getFields),
    // runs addTags, empties oRecord and checks the pointer.
    void createCursor(const QString& fieldList = {});
    // Opens the native table file alias + ".dbf" in cDataPath (the current
    // folder when empty) as the cursor, or creates the cursor from the field
    // specs when there is no such file; then addTags and cDefaultOrder, when
    // set, as the order. Changes stay in memory. False without a cursor.
    bool openCursor();
    // The base reads nothing; subclasses fill the cursor and answer the row
    // count, or -1 on failure.
    virtual int query();
    // query, then the pointer on the first row whose pk is the key; answers
    // how many rows have it (-1 when the query failed).
    virtual int queryByPK(int64_t key);

    // ---- record interface: the business object's own answers ----
    // With trim set a text value loses its trailing blanks; a name that is
    // no field is a fault.
    bk::Value getValue(const QString& field, const bk::Value& trim = {}) override;
    bk::RecordPtr setRecord(const bk::RecordPtr& record) override;
    bk::RecordPtr appendBlank() override;
    bk::RecordPtr insert(const bk::RecordPtr& record) override;
    bool goto_(const bk::Value& target) override;
    int64_t recno() override;
    // Every row, deleted ones included; -1 while no cursor is open.
    int64_t reccount() override;
    bool isField(const QString& name) override;

    // ---- XML ----
    // XML text to a value of the field type (a type letter) and back. No
    // value / no text: std::nullopt-like null or empty optional.
    bk::Value castXML(std::string_view text, char type);
    std::optional<std::string> castToXML(const bk::Value& value);
    // Appends a row from the exact child paths of the element; stores no
    // defaults and raises no pointer event.
    void fillFromXML(const pugi::xml_node& element);
    // The same without counting the rows or reloading the record: for a
    // reader that appends a page of rows and then calls recount() once, as
    // counting after each row would make a long list cost its square.
    void appendFromXML(const pugi::xml_node& element);
    // Inserts a row, each path segment found anywhere below the one before;
    // defaults, beforeSetRecord and the pointer event all apply.
    void fillFromXMLC(const pugi::xml_node& node);
    bkXMLBuilder& getXMLBuilder();

    // ---- rows ----
    // Every visible row as a name object, in order; the pointer stays.
    bk::CollectionPtr getRecordCollection(bool trim = false);
    // Drops every text member that is blank.
    static void stripBlanks(const bk::RecordPtr& record);

    // ---- output ----
    // Writes the visible rows in the format: "xl5" (default), "xls", "csv",
    // "txt", "dbf", "json". False, after a message, for any other format.
    bool export_(const QString& format = {}, const QString& fileName = {}) override;
    // Writes the rows visible under the filter to the native table file
    // alias + ttos(now) + ".dbf" in the current folder; answers its path,
    // empty when it could not be written.
    QString backup();
    // The rows visible under the filter as XML with an inline schema: one
    // element named after the alias per row, one child per field.
    QString getCursorToXML();

signals:
    void progressHide();
    void progressReset();
    // For callers to bind; raised by subclasses.
    void postMessage(const QString& message, const QString& from, int priority);

protected:
    using bkRecordInterface::openCursor;
    using bkCustom::postMessage;

    // Hooks.
    virtual void beforeSetRecord(const bk::RecordPtr& record) {}
    // Whether fillFromXMLC may hand the node's row to appendReadRow whole,
    // in place of insert() with a record of it; the base never does. Asked
    // for every row, with the cursor the row goes into.
    virtual bool appendsReadRows(const bk::Cursor& c) { return false; }
    // Appends the row fillFromXMLC read: every field's value in the form
    // the cursor holds it, the blank row's where the node gave none. What
    // the object's insert does besides writing the values is its to do here.
    virtual void appendReadRow(bk::Cursor& c, std::vector<bk::Value>&& row) {}
    // Date-time texts of a subclass's service; the base has none.
    virtual std::optional<bk::DateTime> ctot(const std::string& text) { return std::nullopt; }
    virtual std::optional<std::string> ttoc(bk::DateTime t) { return std::nullopt; }

    QStringList m_aCursorFields{QString()};
    QString m_cDataPath;
    QString m_cDefaultOrder;
    QString m_cSerializedAs;
    bool m_lNoCursor = false;
    bool m_lStripBlankFieldsOnSetRecord = false;

private:
    void ensureCursor();
    // The field specs as appendFromXML reads them, taken apart once for the
    // specs and the cursor they were made for.
    struct XmlColumn {
        std::string path;
        std::string attribute;
        int field = -1;
        char type = 'C';
    };
    void prepareXmlColumns(const bk::Cursor& c);
    // The field specs as fillFromXMLC reads them, for the specs and the
    // cursor (with its fields) they were made for.
    struct XmlSearchColumn {
        std::string name; // as the record names it
        std::string fieldName; // as the cursor does
        std::vector<std::string> segments;
        int first = -1; // its first segment in m_xmlSearchFirst
        int field = -1;
        char type = 'C';
    };
    void prepareXmlSearchColumns(const bk::Cursor& c);
    std::unique_ptr<bkXMLBuilder> m_oXMLBuilder;
    std::vector<XmlSearchColumn> m_xmlSearchColumns;
    std::vector<std::string> m_xmlSearchFirst;
    std::vector<int> m_xmlSearchOrder; // m_xmlSearchFirst by name
    QStringList m_xmlSearchFrom;
    std::size_t m_xmlSearchSchemaSize = 0;
    std::weak_ptr<const bk::Cursor> m_xmlSearchCursor;
    std::vector<XmlColumn> m_xmlColumns;
    std::vector<bk::Value> m_xmlEmptyRow;
    QStringList m_xmlColumnsFrom;
    const bk::Cursor* m_xmlColumnsCursor = nullptr;
};
