/*
 * Answers the caption of a field from a captions table that init loads in this manager's own
 * session. init indexes all records by upper-case field name, and getCaption looks the name up
 * there and takes the first record the table shows. Visibility is tested at each lookup, so a new
 * filter works without rebuilding the index. Until the table is loaded, captions are empty and
 * setting a filter does nothing.
 */
#include "bkCaptionMgr.h"

#include "ReferenceTable.h"

bkCaptionMgr::bkCaptionMgr(QObject* parent) : bkSession(parent) { m_name = QStringLiteral("bkCaptionMgr"); }

bkCaptionMgr::~bkCaptionMgr() = default;

bool bkCaptionMgr::init(const QVariantList& values)
{
    if (!bkSession::init(values)) return false;
    return guard("init", [&] {
        dataSession().settings().deleted = true;
        bk::SessionScope scope(dataSession());
        // A table of its own: its filter is this manager's alone.
        m_table = bk::loadReferenceTable("captions");
        const int key = m_table->fieldIndex("fieldname");
        if (key < 0) throw bkRuntimeError(bk::err::VariableNotFound, "The captions table has no field fieldname.");
        m_keyWidth = m_table->schema().field(std::size_t(key)).width;
        for (bk::RecNo r = 1; r <= m_table->reccount(); ++r) {
            const bk::Value& v = m_table->value(r, key);
            m_tag[QString::fromStdString(v.isText() ? v.text() : std::string()).toUpper().toStdString()].push_back(r);
        }
        return true;
    });
}

// The index keeps field texts at their stored width, so the name is cut or padded to match: at
// width 10, "name" becomes "NAME" and six blanks.
std::string bkCaptionMgr::keyOf(const QString& fieldName) const
{
    QString key = fieldName.toUpper();
    key = key.size() > m_keyWidth ? key.left(m_keyWidth) : key.leftJustified(m_keyWidth, QLatin1Char(' '));
    return key.toStdString();
}

QString bkCaptionMgr::getCaption(const QString& fieldName)
{
    return guard("getCaption", [&]() -> QString {
        if (!m_table) return {};
        bk::SessionScope scope(dataSession());
        const auto it = m_tag.find(keyOf(fieldName));
        if (it == m_tag.end()) return {};
        const int caption = m_table->fieldIndex("caption");
        // Record numbers were added in ascending order, so the lowest visible one decides, even
        // when its caption is blank.
        for (bk::RecNo r : it->second) {
            if (!m_table->isVisible(r)) continue;
            const bk::Value& v = m_table->value(r, caption);
            return QString::fromStdString(v.isText() ? v.text() : std::string()).trimmed();
        }
        return {};
    });
}

void bkCaptionMgr::setTableFilter(const QString& condition)
{
    if (!m_table) return;
    bk::SessionScope scope(dataSession());
    m_table->setFilter(condition.toStdString());
}
