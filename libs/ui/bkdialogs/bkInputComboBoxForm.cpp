/*
 * Offers a list of texts in a combo box and returns the chosen one. m_cSelection follows the box
 * through its change signal, which also fires when code refills the box or moves its index, so the
 * methods here save or reassign the value around such calls. inputcombobox fills the list,
 * requeries, preselects, shows, then reads the answer before releasing.
 */
#include "bkInputComboBoxForm.h"

#include "ControlKit.h"
#include "bkCombobox.h"
#include "bkOKCancelButtons.h"

bkInputComboBoxForm::bkInputComboBoxForm(QWidget* parent)
    : bkModalDialog(parent), cboSelection(bk::ui::namedMember<bkCombobox>(this, "cboSelection"))
{
    setName(QStringLiteral("bkInputComboBoxForm"));
    setHideOnClose(true);
    resize(320, 90);
    cboSelection->setEditable(false);
    cboSelection->setGeometry(10, 12, 300, 24);
    ctrOKCancel->setGeometry(138, 52, 172, 30);
    connect(cboSelection, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_cSelection = t; });
}

void bkInputComboBoxForm::requery()
{
    // Clearing and refilling the box fire the change signal and overwrite m_cSelection, so the old
    // choice is kept here and put back afterwards.
    const QString keep = m_cSelection;
    cboSelection->clear();
    cboSelection->addItems(m_aSelections);
    setCSelection(keep);
}

void bkInputComboBoxForm::setCSelection(const QString& choice)
{
    m_cSelection = choice;
    const int at = cboSelection->findText(choice);
    cboSelection->setCurrentIndex(at);
    // Assigned again because a choice not in the list gives index -1, whose change signal can
    // empty m_cSelection. The box then shows nothing, but cSelection still answers the given text.
    m_cSelection = choice;
}

void bkInputComboBoxForm::cancel()
{
    m_cSelection.clear();
    bkModalDialog::cancel();
}

namespace bk::ui {

std::optional<QStringList> comboChoices(const QVariant& choices)
{
    QStringList out;
    if (choices.typeId() == QMetaType::QString) {
        // Empty pieces are kept: "a, b,,c" gives "a", "b", "" and "c".
        for (const QString& piece : choices.toString().split(QLatin1Char(','))) out << piece.trimmed();
        return out;
    }
    if (choices.typeId() == QMetaType::QStringList) return choices.toStringList();
    if (choices.typeId() == QMetaType::QVariantList) {
        for (const QVariant& row : choices.toList())
            out << (row.typeId() == QMetaType::QVariantList || row.typeId() == QMetaType::QStringList
                        ? row.toList().value(0).toString()
                        : row.toString());
        return out;
    }
    return std::nullopt;
}

QString inputcombobox(const QVariant& choices, const QString& caption)
{
    const std::optional<QStringList> list = comboChoices(choices);
    if (!list) return {};
    auto* dialog = new bkInputComboBoxForm;
    dialog->init();
    dialog->setSelections(*list);
    dialog->requery();
    // An empty list preselects an empty text; the dialog still opens.
    dialog->setCSelection(list->value(0));
    if (!caption.isEmpty()) dialog->setWindowTitle(caption);
    dialog->show(1);
    const QString answer = dialog->cSelection();
    dialog->setHideOnClose(false);
    dialog->release();
    return answer;
}

} // namespace bk::ui
