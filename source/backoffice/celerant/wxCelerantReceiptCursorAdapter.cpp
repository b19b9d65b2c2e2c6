/*
 * Builds the select for web order receipts joined with their store receipts and adds a tag for
 * finding them by order number. The select text and its bound parameter are made in the same step,
 * from the optional order number, and have to stay in step with each other.
 */
#include "wxCelerantReceiptCursorAdapter.h"

#include "Cursor.h"

namespace bk::celerant {

wxReceiptCursorAdapter::wxReceiptCursorAdapter(QObject* parent) : wxCelerantCursorAdapter(parent)
{
    m_name = QStringLiteral("wxReceiptCursorAdapter");
    m_alias = QStringLiteral("wxcreceipt");
}

wxReceiptCursorAdapter::~wxReceiptCursorAdapter() = default;

void wxReceiptCursorAdapter::setupSelectCmd()
{
    // Emptied first, so that the parameter of an earlier query does not remain when no order
    // number is set now.
    m_whereParams = {};
    // The cursor reads a missing number as 0, so whether the store receipt
    // exists is a column of its own.
    QString select = QStringLiteral("select r.*, s.store_Receipt_Num as store_receipt_num, "
                                    "case when s.store_Receipt_Num is null then 1 else 0 end as no_store_receipt from %1 r "
                                    "left join %2 s on s.store_id = r.store_id and s.receipt_Num = r.receipt_Num "
                                    "where r.our_num like 'W%'")
                         .arg(table("tb_Receipt"), table("tb_Store_Receipts"));
    if (!m_cOurNum.isEmpty()) {
        select += QStringLiteral(" and r.our_num = :ourNum");
        m_whereParams.set("ourNum", bk::Value(m_cOurNum.toStdString()));
    }
    m_selectCmd = cleanupSelect(select);
}

void wxReceiptCursorAdapter::addTags()
{
    const bk::CursorPtr c = cursor();
    // The tag holds upper-case values, so a key looked up through it has to be in upper case too.
    if (c && c->fieldIndex("our_num") >= 0) addTag(QStringLiteral("our_num"), QStringLiteral("upper(our_num)"));
}

} // namespace bk::celerant
