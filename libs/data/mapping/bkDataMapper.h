#pragma once

#include "bkBizObj.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class bkDate;

// Translates records between an outside system's shape and the local one by
// the rows of the shared map table dataMap, filtered to one platform and
// resource. The map is only read.
class bkDataMapper : public bkBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cPlatform READ cPlatform WRITE setCPlatform)
    Q_PROPERTY(QString cResource READ cResource WRITE setCResource)
    Q_PROPERTY(QString cParseSubNodes MEMBER m_cParseSubNodes)
    Q_PROPERTY(QString cMapObjectType MEMBER m_cMapObjectType)
    Q_PROPERTY(bool lMapNullValues MEMBER m_lMapNullValues)
    Q_PROPERTY(bool lReplaceSpaceWithUnderscore MEMBER m_lReplaceSpaceWithUnderscore)

public:
    // What mapOut builds: the plain object tree ("NATIVE") or a JSON object
    // ("JSON"); the other one stays empty.
    struct OutObject {
        bk::RecordPtr native;
        nlohmann::ordered_json json;
    };

    explicit bkDataMapper(QObject* parent = nullptr);
    ~bkDataMapper() override;

    // Opens dataMap under the alias dataMap in the private session.
    void load() override;

    QString cPlatform() const { return m_cPlatform; }
    QString cResource() const { return m_cResource; }
    void setCPlatform(const QString& v);
    void setCResource(const QString& v);
    void setCParseSubNodes(const QString& v) { m_cParseSubNodes = v; }
    void setCMapObjectType(const QString& v) { m_cMapObjectType = v; }
    void setLMapNullValues(bool v) { m_lMapNullValues = v; }
    void setLReplaceSpaceWithUnderscore(bool v) { m_lReplaceSpaceWithUnderscore = v; }

    // The row of a field (direction "IN", "OUT" or empty for either), text
    // fields without trailing blanks; null when no row that passes has it.
    bk::RecordPtr getFieldMap(const QString& field, const QString& direction = {});
    bk::RecordPtr getFieldMapByColumn(int n);
    QString getInField(const QString& outField);
    Q_INVOKABLE QString getFields(const QString& delimiter = QStringLiteral(",")) override;

    OutObject getRecordObject() const;
    bk::Value castInValue(const bk::Value& value, const bk::RecordPtr& row);
    void addInValue(const bk::Value& source, const std::string& path, const bk::RecordPtr& local);
    bk::RecordPtr mapIn(const bk::RecordPtr& outside, bk::RecordPtr local = nullptr, const std::string& path = {});
    void addOutValue(OutObject& out, const bk::RecordPtr& row, const bk::Value& value);
    OutObject mapOut(const bk::RecordPtr& local, bool noBlanks = false);

protected:
    virtual void postMapOut(OutObject& out) {}
    // The rows that pass the filter, in the current order.
    std::vector<bk::RecNo> passingRows();
    std::string rowText(bk::RecNo r, std::string_view field);

private:
    void applyFilter(bool platformAssigned);
    // m_passing and its names, worked out under the filter the table has now.
    void findPassing();
    bool passingIsCurrent();
    bool passingIsCurrent(const bk::Cursor& c);
    // The passing row of a field by its out or in name, the table's pointer
    // moved onto it; 0 when none has it.
    bk::RecNo fieldRow(bk::Cursor& c, std::string_view field, bool out, bool in);
    static bk::RecordPtr trimmedRow(const bk::Cursor& c, bk::RecNo r);
    // getFieldMap's row for either direction, kept for the mapper's own reads.
    bk::RecordPtr mappedRow(const std::string& path);
    bool isParsedSubNode(std::string_view member) const;
    bkDate& date();

    QString m_cPlatform;
    QString m_cResource;
    QString m_cParseSubNodes;
    QString m_cMapObjectType = QStringLiteral("NATIVE");
    bool m_lMapNullValues = true;
    bool m_lReplaceSpaceWithUnderscore = false;
    std::unique_ptr<bkDate> m_oDate;
    // Passing rows in record order, for the look-ups.
    std::vector<bk::RecNo> m_passing;
    // What m_passing was worked out over.
    const bk::Cursor* m_passingCursor = nullptr;
    int64_t m_passingCount = -1;
    QString m_passingFilter;
    // The first row of m_passing by each upper-cased name it holds.
    std::unordered_map<std::string, bk::RecNo> m_byOutField, m_byInField;
    std::unordered_map<bk::RecNo, bk::RecordPtr> m_mappedRows;
};
