/*
 * Narrows the general cursor adapter to a read-only reader with strict key rules. A seek keeps the
 * cursor position and the current record in step, and each write method records its refusal and
 * returns an empty or false answer.
 */
#include "bkwBackOfficeCursorAdapter.h"

#include "Cursor.h"


namespace {

// Null and all-blank text count as empty; a number does not, not even 0.
bool emptyKey(const bk::Value& v)
{
    if (v.isNull()) return true;
    if (!v.isText()) return false;
    return v.text().find_first_not_of(' ') == std::string::npos;
}

} // namespace

bkwBackOfficeCursorAdapter::bkwBackOfficeCursorAdapter(QObject* parent) : bkCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwBackOfficeCursorAdapter");
}

bkwBackOfficeCursorAdapter::~bkwBackOfficeCursorAdapter() = default;

bool bkwBackOfficeCursorAdapter::isReaderName(const QString& name)
{
    return !name.contains(QLatin1String("import"), Qt::CaseInsensitive);
}

// The check uses m_name, so a derived reader must set its name in the constructor, before init.
bool bkwBackOfficeCursorAdapter::init(const QVariantList& values)
{
    if (!isReaderName(m_name)) return false;
    return bkCursorAdapter::init(values);
}

bool bkwBackOfficeCursorAdapter::seek(const bk::Value& value, const QString& tag)
{
    return guard("seek", [&] {
        bk::Cursor& c = requireCursor();
        bool found = false;
        if (emptyKey(value)) {
            // Moves past the last row. With no rows the cursor is already at its end, and the skip
            // is left out.
            c.goBottom();
            if (!c.eof()) c.skip();
        } else {
            // Exact: trailing blanks of both sides ignored, leading ones compared.
            found = c.seek(value, tag.toStdString(), 1);
        }
        // On a miss the old record is dropped, so that a caller cannot go on reading the row found
        // before.
        if (found) reload();
        else m_oRecord.reset();
        checkRecordPointer();
        return found;
    });
}

// Sets the error text only; each caller still has to return its own refusal value.
void bkwBackOfficeCursorAdapter::refuseWrite(const char* operation)
{
    m_cErrorText = QStringLiteral("The back-office reader ") + m_name + QStringLiteral(" is read-only: ") +
                   QLatin1String(operation) + QStringLiteral(" is refused.");
}

bool bkwBackOfficeCursorAdapter::replace(const QString&, const bk::Value&)
{
    refuseWrite("replace");
    return false;
}

bk::RecordPtr bkwBackOfficeCursorAdapter::setRecord(const bk::RecordPtr&)
{
    refuseWrite("setRecord");
    return {};
}

bk::RecordPtr bkwBackOfficeCursorAdapter::appendBlank()
{
    refuseWrite("appendBlank");
    return {};
}

bk::RecordPtr bkwBackOfficeCursorAdapter::new_()
{
    refuseWrite("new");
    return {};
}

bk::RecordPtr bkwBackOfficeCursorAdapter::insert(const bk::RecordPtr&)
{
    refuseWrite("insert");
    return {};
}

bool bkwBackOfficeCursorAdapter::delete_()
{
    refuseWrite("delete");
    return false;
}
