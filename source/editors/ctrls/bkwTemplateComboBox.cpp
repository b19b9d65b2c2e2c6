/*
 * Fills a combo box from the first control-table row that fits the object's runtime class, once
 * the base init has succeeded.
 */
#include "bkwTemplateComboBox.h"

#include "EditorKit.h"
#include "QObjectAdapter.h"

using namespace bk::editors;

bkwTemplateComboBox::bkwTemplateComboBox(QWidget* parent) : bkCombobox(parent)
{
    setName(QStringLiteral("bkwTemplateComboBox"));
    setToolTip(QStringLiteral("The list of values for this control is configurable. Contact Wexmora support for assistance."));
}

bool bkwTemplateComboBox::init(const QVariantList& values)
{
    if (!bkCombobox::init(values)) return false;
    QObject* control = getMemberObject(QStringLiteral("control"));
    if (!control) return true;
    queryTable(control);
    // metaObject() is virtual, so a subclass reports its own name here, and a row with class
    // "bkwCategory" fits bkwCategoryTemplateComboBox.
    const QString own = QString::fromLatin1(metaObject()->className());
    const QString library = classLibrary();
    for (const TableRow& r : tableRows(control, {"class", "classLib", "rowSource"})) {
        const QString cls = trimmedText(r.values[0]);
        const QString lib = trimmedText(r.values[1]);
        if (!own.startsWith(cls, Qt::CaseInsensitive) || !library.startsWith(lib, Qt::CaseInsensitive)) continue;
        m_rowSource = trimmedText(r.values[2]);
        // The leading comma becomes the empty first choice after the split: "A,B" turns into
        // ",A,B" and yields "", "A" and "B".
        if (!m_rowSource.startsWith(QLatin1Char(','))) m_rowSource.prepend(QLatin1Char(','));
        break;
    }
    bk::MemberKit::release(control);
    clear();
    if (!m_rowSource.isEmpty()) addItems(m_rowSource.split(QLatin1Char(',')));
    return true;
}
