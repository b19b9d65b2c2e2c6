/*
 * Keeps a 0 or 1 per row in m_selected and draws it as the row's icon. A refresh in a new edit
 * session reads the flags from the link cursor, keys and clicks change them in memory only, and
 * save() compares them with the cursor again and deletes or appends link rows where the two
 * differ. Items, flags and m_aRowSource share one row index, so they have to be rebuilt together.
 */
#include "bkwCheckListBox.h"

#include "ControlKit.h"
#include "Cursor.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "AppServices.h"

#include <QKeyEvent>

using bk::Value;

namespace {
// Text stays text and other types become an integer, so a key held as the string "12" is sought as
// text, not as the number 12. An invalid variant becomes 0.
Value keyValue(const QVariant& key)
{
    return key.typeId() == QMetaType::QString ? Value(key.toString().toStdString()) : Value(int64_t(key.toLongLong()));
}
} // namespace

bkwCheckListBox::bkwCheckListBox(QWidget* parent) : bkCheckListBox(parent) {}

bool bkwCheckListBox::init(const QVariantList& values)
{
    for (int i = 0; i < count(); ++i) item(i)->setIcon(QIcon(bk::ui::graphicsFile(QStringLiteral("graphics/uncheckedbox.bmp"))));
    return bkListBox::init(values);
}

void bkwCheckListBox::show(int row)
{
    item(row)->setIcon(QIcon(bk::ui::graphicsFile(m_selected.value(row) ? QStringLiteral("graphics/checkedbox.bmp")
                                                                         : QStringLiteral("graphics/uncheckedbox.bmp"))));
}

// A hit leaves the link cursor on the found row, which save() relies on when it deletes; a miss
// puts the cursor back where it stood, if it stood on a record. Without the cursor the row counts
// as not linked.
bool bkwCheckListBox::linked(const QVariant& key) const
{
    bk::CursorPtr links = bk::editors::hostSession(this).find(m_boundAlias.trimmed().toStdString());
    if (!links) return false;
    const bk::RecNo was = links->recno();
    const bool found = links->seek(keyValue(key), m_cFKTag.toStdString());
    if (!found && was > 0) links->goTo(was);
    return found;
}

void bkwCheckListBox::refresh()
{
    // The count test also lets a source list of another length through within the same session,
    // since the flags would no longer line up with its rows.
    const QString session = bk::editors::HostEditor(this).get("cEditSession").toString();
    // Within one edit the ticks are the user's until the host saves.
    if (session == m_cEditSession && count() == m_aRowSource.size()) return;
    m_cEditSession = session;
    clear();
    m_selected.clear();
    for (const QVariant& r : m_aRowSource) {
        const QVariantList cols = r.toList();
        addItem(cols.value(0).toString());
        // The flag goes in before show() reads it; in the other order a linked row would be drawn
        // unticked.
        m_selected.push_back(linked(cols.value(1)) ? 1 : 0);
        show(count() - 1);
    }
}

void bkwCheckListBox::toggleRow(int row)
{
    // currentRow() is -1 when no row is current, so a key or click in an empty list ends here.
    if (row < 0 || row >= m_selected.size()) return;
    m_selected[row] = m_selected[row] ? 0 : 1;
    show(row);
}

QVariantList bkwCheckListBox::rowSelected() const
{
    QVariantList out;
    for (int v : m_selected) out << v;
    return out;
}

void bkwCheckListBox::keyPressEvent(QKeyEvent* e)
{
    m_lastKey = e->key();
    bkListBox::keyPressEvent(e);
    if (e->key() == Qt::Key_Space) toggleRow(currentRow());
}

void bkwCheckListBox::mousePressEvent(QMouseEvent* e)
{
    bkListBox::mousePressEvent(e);
    // Moving through the list by the arrows toggles nothing.
    if (m_lastKey != Qt::Key_Up && m_lastKey != Qt::Key_Down) toggleRow(currentRow());
    m_lastKey = 0;
}

void bkwCheckListBox::focusInEvent(QFocusEvent* e)
{
    bkListBox::focusInEvent(e);
    m_lGotFocus = true;
}

bool bkwCheckListBox::save()
{
    if (!m_lGotFocus) return true;
    // Cleared before the work, so a second save without a new focus writes nothing.
    m_lGotFocus = false;
    bk::DataSession& session = bk::editors::hostSession(this);
    bk::CursorPtr links = session.find(m_boundAlias.trimmed().toStdString());
    if (!links) return true;
    const QObject* adapter = bk::editors::HostEditor(this).cursorAdapter(m_boundAlias.trimmed());
    const QString parent = adapter ? bk::QObjectAdapter::readProperty(adapter, "cParent").toString().trimmed() : QString();
    // A cParent of "Products" gives the alias "bkproducts" here and "PRODUCTS" in the link's
    // parent field below.
    bk::CursorPtr owner = session.find(("bk" + parent.toLower()).toStdString());
    for (int row = 0; row < m_aRowSource.size(); ++row) {
        const QVariantList cols = m_aRowSource.at(row).toList();
        const bool ticked = m_selected.value(row);
        // Asked again for each row, because the cursor and not the earlier tick decides what is
        // missing. Where tick and link agree, nothing is written.
        const bool exists = linked(cols.value(1));
        if (!ticked && exists) {
            // Re-creating the product on the web has no operation here; the
            // link goes and the next sync carries the change.
            if (!links->get("lastSync").isEmpty())
                bk::AppServices::current().trace(QStringLiteral("A synced link was removed; the product is not flagged for re-creation"),
                                                 QStringLiteral("bkwCheckListBox.save"));
            // Deletes the row linked() has just stopped on; moving the cursor between the two
            // would delete another link.
            links->deleteCurrent();
        } else if (ticked && !exists) {
            links->append();
            if (links->fieldIndex("parent") >= 0) links->replace("parent", Value(parent.toUpper().toStdString()));
            if (owner && !owner->eof()) links->replace("fkParent", owner->get("pk"));
            links->replace(m_fk.trimmed().toStdString(), keyValue(cols.value(1)));
            // With the default delimiter, "Outdoor|Tents" is stored as "Outdoor:Tents".
            links->replace("categoryName", Value(cols.value(0).toString().replace(m_cListDelimiter, QStringLiteral(":")).toStdString()));
        }
    }
    return true;
}
