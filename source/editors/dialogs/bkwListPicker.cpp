/*
 * Offers the items of a comma list in one of two controls and keeps the user's choice as text.
 * setCList fills the control that suits the number of items and lays out the dialog around it.
 * Both selection handlers then pass their text to picked(), which stores it and switches OK.
 * m_filling silences them during a refill, and m_usesList lets just the control in use report.
 */
#include "bkwListPicker.h"

#include "ControlKit.h"
#include "Csv.h"
#include "EditorKit.h"
#include "bkCombobox.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"

#include <QShowEvent>

using namespace bk::editors;
using bk::ui::namedMember;

namespace {
const QPoint kOutOfSight(-2000, -2000);
const int kEdge = 12;
}

bkwListPicker::bkwListPicker(QWidget* parent)
    : bkwModalDialog(parent), cboPicker(namedMember<bkCombobox>(this, "cboPicker")),
      lstPicker(namedMember<bkListBox>(this, "lstPicker"))
{
    setName(QStringLiteral("bkwListPicker"));
    setWindowTitle(QStringLiteral("Select one"));
    cboPicker->resize(300, 24);
    lstPicker->resize(300, 200);
    connect(cboPicker, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && !m_usesList) picked(i >= 0 ? cboPicker->itemText(i) : QString());
    });
    connect(lstPicker, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_filling || !m_usesList) return;
        // Several picks are one comma list again, read by the same rules as
        // cList; a single pick is the item itself, commas and quotes as shown.
        const bool several = lMultiSelect();
        QStringList texts;
        for (int r = 0; r < lstPicker->count(); ++r)
            if (lstPicker->item(r)->isSelected()) {
                const QString text = lstPicker->item(r)->text();
                texts << (several ? QString::fromStdString(bk::csvQuote(text.toStdString())) : text);
            }
        picked(texts.join(QLatin1Char(',')));
    });
    // Gives a new dialog a valid layout, with the drop-down in use and OK disabled, before the
    // caller sets a list.
    setCList(QString());
}

bool bkwListPicker::lMultiSelect() const { return lstPicker->selectionMode() == QAbstractItemView::MultiSelection; }

void bkwListPicker::setLMultiSelect(bool on)
{
    lstPicker->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void bkwListPicker::setCList(const QString& list)
{
    m_cList = list;
    m_cPicked.clear();
    const QStringList items = commaListItems(list);
    // Five items still go to the drop-down; the sixth switches to the list box.
    m_usesList = items.size() > 5;
    m_filling = true;
    cboPicker->clear();
    lstPicker->clear();
    QWidget* used = m_usesList ? static_cast<QWidget*>(lstPicker) : cboPicker;
    QWidget* unused = m_usesList ? static_cast<QWidget*>(cboPicker) : lstPicker;
    if (m_usesList) {
        for (const QString& item : items) lstPicker->addItem(item.trimmed());
    } else {
        cboPicker->addItems(items);
        // A combo box selects its first item when filled. Going back to -1 makes choosing that
        // item a change that is reported.
        cboPicker->setCurrentIndex(-1);
    }
    m_filling = false;
    unused->move(kOutOfSight);
    used->move(kEdge, kEdge);
    // The drop-down gives 324 by 85 and the list box 324 by 261. The buttons are placed afterwards
    // because they use the new size.
    resize(used->width() + 2 * kEdge, used->height() + 61);
    ctrOKCancel->setGeometry(width() - kEdge - 172, height() - 40, 172, 30);
    ctrOKCancel->cmdOK->setEnabled(false);
}

void bkwListPicker::picked(const QString& text)
{
    m_cPicked = text;
    ctrOKCancel->cmdOK->setEnabled(!m_cPicked.isEmpty());
}

void bkwListPicker::showEvent(QShowEvent* e)
{
    // Clears the mark of an earlier cancel, so the dialog can be shown again.
    setProperty("lCancelled", false);
    bkwModalDialog::showEvent(e);
}
