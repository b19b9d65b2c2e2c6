/*
 * Ties a list box to a record key. A user's selection flows from the row to m_nPK through
 * currentRowChanged, while setNPK() goes the other way and setChoices() refills the list and
 * reapplies the key. m_filling marks changes made by the code, so that they do not come back as
 * user choices.
 */
#include "KeyedListPicker.h"

#include "ControlKit.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"

KeyedListPicker::KeyedListPicker(Session session, QWidget* parent)
    : bkwModalDialog(session, parent), lstPicker(bk::ui::namedMember<bkListBox>(this, "lstPicker"))
{
    resize(440, 320);
    lstPicker->setGeometry(12, 12, 416, 254);
    ctrOKCancel->setGeometry(256, 278, 172, 30);
    connect(lstPicker, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling) return;
        m_nPK = row >= 0 && row < int(m_choices.size()) ? m_choices[std::size_t(row)].key : 0;
    });
    connect(lstPicker, &QListWidget::itemDoubleClicked, this, [this] { guard("choose", [this] { choose(); }); });
}

void KeyedListPicker::setNPK(qint64 key)
{
    // The key is kept even when no row has it: with keys 5 and 9, setNPK(9) selects row 1, while
    // setNPK(7) selects none and nPK still reads 7.
    m_nPK = key;
    int row = -1;
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        if (m_choices[i].key == key) {
            row = int(i);
            break;
        }
    m_filling = true;
    lstPicker->setCurrentRow(row);
    m_filling = false;
}

QVariantList KeyedListPicker::aList() const
{
    QVariantList rows;
    for (const Choice& c : m_choices) rows.push_back(QVariantList{c.text, c.key});
    return rows;
}

QString KeyedListPicker::chosenText() const
{
    for (const Choice& c : m_choices)
        if (c.key == m_nPK && m_nPK != 0) return c.text;
    return {};
}

void KeyedListPicker::setChoices(std::vector<Choice> choices)
{
    m_choices = std::move(choices);
    m_filling = true;
    lstPicker->clear();
    for (const Choice& c : m_choices) lstPicker->addItem(c.text);
    m_filling = false;
    setNPK(m_nPK);
    // After a refill, a key that is no longer listed is dropped, unlike in setNPK().
    if (lstPicker->currentRow() < 0) m_nPK = 0;
}

void KeyedListPicker::choose() { hide(); }

void KeyedListPicker::cancel()
{
    m_nPK = 0;
    cancelled();
    bkwModalDialog::cancel();
}
