#include "bkGridPickerDialog.h"

#include "ControlKit.h"
#include "DataSession.h"
#include "Expr.h"
#include "QObjectAdapter.h"
#include "bkContainers.h"
#include "bkErrorMgr.h"
#include "bkGrid.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkTimer.h"

#include <QHeaderView>

using namespace bk;

namespace {
const char* kAlias = "tPickList";

VArray toArray(const QVariant& list)
{
    const QVariantList rows = list.toList();
    if (rows.isEmpty()) return {};
    int cols = 0;
    for (const QVariant& r : rows)
        if (r.typeId() == QMetaType::QVariantList || r.typeId() == QMetaType::QStringList) cols = std::max(cols, int(r.toList().size()));
    if (cols == 0) {
        std::vector<Value> items;
        for (const QVariant& r : rows) items.push_back(QObjectAdapter::toValue(r));
        return VArray::oneDim(std::move(items));
    }
    std::vector<Value> data;
    for (const QVariant& r : rows) {
        const QVariantList cells = r.toList();
        for (int c = 0; c < cols; ++c) data.push_back(c < cells.size() ? QObjectAdapter::toValue(cells[c]) : Value(false));
    }
    return VArray::twoDim(int(rows.size()), cols, std::move(data));
}
} // namespace

bkGridPickerDialog::bkGridPickerDialog(QWidget* parent)
    : bkModalDialog(parent), grdPickList(ui::namedMember<bkGrid>(this, "grdPickList")),
      oFilter(ui::namedMember<bkClearableTextbox>(this, "oFilter"))
{
    setName(QStringLiteral("bkGridPickerDialog"));
    setWindowTitle(captionFor({}));
    setHideOnClose(true);
    resize(360, 400);
    oFilter->setTextBoxLabel(QStringLiteral("Filter"));
    oFilter->tmrFind->setInterval(300);
    oFilter->setGeometry(8, 8, 344, 22);
    grdPickList->setGeometry(8, 36, 344, 320);
    grdPickList->horizontalHeader()->hide();
    grdPickList->verticalHeader()->hide();
    grdPickList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPickList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPickList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctrOKCancel->setGeometry(180, 363, 172, 30);
    oFilter->filterWhenSettled(this, [this](const QString& value) { filterGrid(value); }, "bkGridPickerDialog.oFilter");
}

QString bkGridPickerDialog::captionFor(const QString& caption)
{
    if (caption.isEmpty()) return QStringLiteral("Choose a value");
    if (caption.contains(QLatin1Char(' '))) return caption;
    return QStringLiteral("Choose a ") + caption;
}

bool bkGridPickerDialog::init(const QVariantList& values)
{
    if (!values.isEmpty()) m_aPickList = toArray(values.value(0));
    setWindowTitle(captionFor(values.value(1).toString()));
    return bkModalDialog::init(values);
}

int bkGridPickerDialog::visibleColumns() const
{
    const int width = m_aPickList.width();
    return width == 1 ? 1 : width - 1;
}

void bkGridPickerDialog::showHook()
{
    guard("showHook", [this] {
        a2cursor(m_aPickList, kAlias);
        const int shown = visibleColumns();
        for (int c = 1; c <= shown; ++c)
            grdPickList->setupColumn(c, QStringLiteral("%1.column%2").arg(QLatin1String(kAlias)).arg(c), QString(),
                                     std::max(60, 340 / shown), QStringLiteral("bkGridTextBox"), QStringLiteral("bkcctrls"));
        grdPickList->setShowGrid(shown > 1);
        grdPickList->Refresh();
    });
}

void bkGridPickerDialog::filterGrid(const QString& value)
{
    guard("filterGrid", [&] {
        CursorPtr c = DataSession::current().find(kAlias);
        if (!c) return;
        std::string condition;
        if (!value.isEmpty()) {
            const std::string literal = bk::quote(Value(value.toStdString()));
            for (int n = 1; n <= visibleColumns(); ++n) {
                if (!condition.empty()) condition += " OR ";
                condition += literal + " $ UPPER(TRANSFORM(column" + std::to_string(n) + "))";
            }
        }
        c->setFilter(condition);
        c->goTop();
        grdPickList->Refresh();
    });
}

void bkGridPickerDialog::ok()
{
    guard("ok", [this] {
        CursorPtr c = DataSession::current().find(kAlias);
        m_uSelection = c && !c->eof() ? QObjectAdapter::toVariant(c->value(c->recno(), m_aPickList.width() - 1))
                                      : QVariant();
        bkModalDialog::ok();
    });
}

void bkGridPickerDialog::cancel()
{
    m_uSelection = QVariant();
    bkModalDialog::cancel();
}
