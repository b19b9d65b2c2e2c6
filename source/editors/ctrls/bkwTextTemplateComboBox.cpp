/*
 * Keeps a combo box and a table cursor in step: requery() walks the cursor to fill the items, and
 * a selection moves the cursor to the record number kept for that item. init() and refresh() both
 * end in requery(), whose m_filling flag stops the refill from moving the cursor.
 */
#include "bkwTextTemplateComboBox.h"

#include "Cursor.h"
#include "DataSession.h"
#include "EditorKit.h"

namespace {
const char* const kAlias = "bktexttemplate";
}

bkwTextTemplateComboBox::bkwTextTemplateComboBox(QWidget* parent) : bkIncSearchCombobox(parent)
{
    setName(QStringLiteral("bkwTextTemplateComboBox"));
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0 || i >= int(m_recnos.size())) return;
        if (bk::CursorPtr c = bk::editors::hostSession(this).find(kAlias)) c->goTo(m_recnos[std::size_t(i)]);
    });
}

bool bkwTextTemplateComboBox::init(const QVariantList& values)
{
    if (!bkIncSearchCombobox::init(values)) return false;
    requery();
    return true;
}

void bkwTextTemplateComboBox::refresh()
{
    bkIncSearchCombobox::refresh();
    requery();
}

void bkwTextTemplateComboBox::requery()
{
    const QString current = currentText();
    m_filling = true;
    clear();
    m_recnos.clear();
    if (bk::CursorPtr c = bk::editors::hostSession(this).find(kAlias)) {
        const int name = c->fieldIndex("name");
        const bk::RecNo keep = c->recno();
        // The rows in the table's own order and filter, as a person sees them.
        for (c->goTop(); !c->eof(); c->skip(1)) {
            const bk::Value& v = c->value(c->current(), name);
            addItem(v.isText() ? QString::fromStdString(v.text()).trimmed() : QString());
            // Pushed for each item, blank names included, so that item i and m_recnos[i] stay the
            // same row.
            m_recnos.push_back(c->current());
        }
        if (keep >= 1 && keep <= c->reccount()) c->goTo(keep);
    }
    // findText gives -1 when the earlier name is gone, which leaves nothing selected.
    setCurrentIndex(findText(current));
    m_filling = false;
}
