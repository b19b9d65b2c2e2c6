/*
 * Panels for the custom fields of a record: a grid with buttons to add, edit, remove, import and
 * export. The base panel holds the shared work, while the two subclasses name their tables and the
 * record that Add starts from. attach makes the tables once the panel sits on a maintenance form;
 * until then m_oCursor is null and the methods that need it do nothing or answer false. An add,
 * edit or removal changes the table and then runs refreshCursor, which fetches the parent's key,
 * queries and redraws. customFieldFile turns the classic table into the CSV text that Export
 * writes.
 */
#include "bkwCustomText.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "HostEditor.h"
#include "ParentScope.h"
#include "QObjectAdapter.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkHostCallButton.h"
#include "bkMaintForm.h"
#include "bkObjectFactory.h"
#include "bkwModalDialog.h"

#include "Csv.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>

#include <functional>
#include <map>

using bk::QObjectAdapter;
using bk::Value;

namespace {

// Add, forced visible whatever the host's lCanAdd says.
class CustomAddButton : public bkAddButton {
public:
    CustomAddButton(QWidget* parent, std::function<void()> action) : bkAddButton(parent), m_action(std::move(action)) {}
    bool init(const QVariantList& values) override
    {
        const bool ok = bkAddButton::init(values);
        // Shown after the base's start, which may have hidden it; refresh leaves the base out for
        // the same reason.
        setVisible(true);
        return ok;
    }
    void refresh() override { setVisible(true); }
    void onClick() override { m_action(); }

private:
    std::function<void()> m_action;
};

// The delete button's visibility (shown at start only while the host may
// delete); enabled by the rule given, or the delete button's own without one.
class CustomButton : public bkDeleteButton {
public:
    CustomButton(QWidget* parent, const QString& caption, std::function<void()> action, std::function<bool()> enabled)
        : bkDeleteButton(parent), m_action(std::move(action)), m_enabled(std::move(enabled))
    {
        setText(caption);
    }
    void refresh() override
    {
        if (m_enabled) setEnabled(m_enabled());
        else bkDeleteButton::refresh();
    }
    // The base's click handling is not called, so Edit, Import and Export do only what their own
    // action does.
    void onClick() override { m_action(); }

private:
    std::function<void()> m_action;
    std::function<bool()> m_enabled;
};

QString rtrimmed(const Value& v)
{
    // Only the end is trimmed: " Red  " becomes " Red". Null gives an empty text.
    QString s = v.isNull() ? QString() : QString::fromStdString(v.isText() ? v.text() : v.toString());
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

} // namespace

// ====================================================================== panel

bkwCustomTextPanel::bkwCustomTextPanel(QWidget* parent) : bkContainerControl(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grdCustom = bk::ui::namedMember<bkSelectionGrid>(this, "grdCustom");
    grid->addWidget(grdCustom, 0, 0);
    auto* row = new QHBoxLayout;
    grid->addLayout(row, 1, 0);

    cmdAdd = new CustomAddButton(this, [this] { edit(true); });
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setName(QStringLiteral("cmdAdd"));
    // A function and not a value, so the buttons that hold it ask again at each refresh whether
    // there are rows.
    const auto rows = [this] { return hasRows(); };
    const auto button = [this](const char* name, const QString& caption, std::function<void()> action,
                               std::function<bool()> enabled) {
        auto* b = new CustomButton(this, caption, std::move(action), std::move(enabled));
        b->setObjectName(QString::fromLatin1(name));
        b->setName(QString::fromLatin1(name));
        return b;
    };
    cmdEdit = button("cmdEdit", QStringLiteral("&Edit"), [this] { edit(); }, rows);
    cmdRemove = button("cmdRemove", QStringLiteral("&Remove"), [this] { remove(); }, rows);
    cmdRemoveAll = button("cmdRemoveAll", QStringLiteral("Remo&ve All"), [this] { remove(QStringLiteral("ALL")); }, rows);
    // Without a rule this button follows the base's own refresh and does not depend on the table
    // having rows.
    cmdImport = button("cmdImport", QStringLiteral("&Import"), [this] { import(); }, nullptr);
    cmdExport = button("cmdExport", QStringLiteral("E&xport"), [this] { export_(); }, rows);
    for (QWidget* b : std::initializer_list<QWidget*>{cmdAdd, cmdEdit, cmdRemove, cmdRemoveAll, cmdImport, cmdExport}) {
        b->setMinimumWidth(84);
        row->addWidget(b);
    }
    row->addStretch(1);

    connect(grdCustom, &QAbstractItemView::doubleClicked, this, [this] { edit(); });
}

bool bkwCustomTextPanel::init(const QVariantList& values)
{
    // Fails only when a table cannot be made. A panel without a host passes, and event attaches it
    // later.
    if (!attach()) return false;
    grdCustom->init();
    return bkContainerControl::init(values);
}

bool bkwCustomTextPanel::attach()
{
    if (m_attached) return true;
    auto* host = qobject_cast<bkMaintForm*>(bk::ui::hostForm(this));
    // Not placed on its form yet (the factory starts a panel before its page
    // takes it): the tables and the buttons' start wait for the host.
    if (!host) return true;
    // Set before any table is made, so that init and a later change of parent cannot add the
    // tables twice.
    m_attached = true;
    for (const QString& cls : tableClasses()) {
        bkCursorAdapter* made = host->addCursorAdapter(cls);
        if (!made) return false;
        // The first class listed becomes the panel's own table; any further ones are only added to
        // the host.
        if (!m_oCursor) m_oCursor = made;
    }
    for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{cmdAdd, cmdEdit, cmdRemove, cmdRemoveAll, cmdImport, cmdExport})
        b->init();
    // A kind set before the table existed was only stored, so it is handed on now.
    if (!m_cParent.isEmpty()) setCParent(m_cParent);
    return true;
}

bool bkwCustomTextPanel::event(QEvent* e)
{
    // Being placed on a page changes the parent, which gives a panel started without a host its
    // next chance; once attached, the call returns at once.
    if (e->type() == QEvent::ParentChange) guard("attach", [this] { attach(); });
    return bkContainerControl::event(e);
}

bkCursorAdapter* bkwCustomTextPanel::oCursor() const { return m_oCursor; }

QObject* bkwCustomTextPanel::oCursorObject() const { return m_oCursor; }

void bkwCustomTextPanel::setCParent(const QString& parent)
{
    m_cParent = parent;
    if (m_oCursor) m_oCursor->setProperty("cParent", parent);
}

void bkwCustomTextPanel::setNFKParent(qint64 key)
{
    m_nFKParent = key;
    if (m_oCursor) m_oCursor->setProperty("nFKParent", key);
}

bool bkwCustomTextPanel::hasRows() const { return m_oCursor && !m_oCursor->visibleRows().empty(); }

void bkwCustomTextPanel::refreshCursor()
{
    guard("refreshCursor", [this] {
        if (!m_oCursor) return;
        const bk::editors::HostEditor host(this);
        // With a kind set, the key is fetched from the host's record each time and replaces one
        // given through setNFKParent: the kind PRODUCT asks for the adapter bkPRODUCT. Without a
        // kind or that adapter the last key stays. The key must reach the table before the query,
        // or the rows would be those of the former parent.
        if (!m_cParent.trimmed().isEmpty())
            if (auto* record = qobject_cast<bkCursorAdapter*>(host.cursorAdapter(QStringLiteral("bk") + m_cParent.trimmed()))) {
                m_nFKParent = record->getPK();
                m_oCursor->setProperty("nFKParent", m_nFKParent);
            }
        m_oCursor->query();
        // The grid finds its record source in the session the table lives in.
        bk::SessionScope scope(m_oCursor->workSession());
        m_oCursor->setupSelectGrid(*grdCustom);
        grdCustom->Refresh();
        refresh();
    });
}

bool bkwCustomTextPanel::edit(bool add)
{
    return guardOr("edit", false, [&] {
        if (!m_oCursor) return false;
        bk::RecordPtr record;
        if (add) {
            record = newRecord();
        } else {
            // Editing needs a current row; at the end of the table, or with no row visible, no
            // dialog opens.
            if (m_oCursor->eof() || !hasRows()) return false;
            record = m_oCursor->getRecord();
        }
        // The dialog gets the record itself and hands nothing back but lSaved, so what it changes
        // in the record is what setRecord writes below.
        const DialogPtr dialog(bkObjectFactory::createInstance(
            dialogClass(), {QVariant::fromValue(record), add ? QStringLiteral("ADD") : QString()}));
        if (!dialog) return false;
        bk::ui::callRefresh(dialog.get());
        QObjectAdapter::invoke(dialog.get(), "show", {Value(int64_t(1))});
        // lSaved is read straight after show, so show must not return before the dialog is done. A
        // cancelled add ends here, before any row is appended, and leaves no blank row behind.
        if (!QObjectAdapter::readProperty(dialog.get(), "lSaved").toBool()) return false;
        // The new row takes the parent kind and key as its defaults.
        if (add) m_oCursor->appendBlank();
        m_oCursor->setRecord(record);
        const bool saved = m_oCursor->save();
        // Runs whether or not the save worked, so the grid shows what the table holds; the save's
        // own result is returned.
        refreshCursor();
        return saved;
    });
}

bool bkwCustomTextPanel::remove(const QString& scope)
{
    return guardOr("remove", false, [&] {
        if (!m_oCursor) return false;
        if (scope.trimmed().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
            // Only the removal of all rows asks first; a single row goes without a question from
            // this method.
            if (!bk::AppServices::current().yesNo(QStringLiteral("Remove all custom fields?"))) return false;
            bk::catalog::deleteEveryRow(*m_oCursor, QStringLiteral("the custom fields"));
        } else if (!m_oCursor->eof()) {
            m_oCursor->delete_();
        }
        refreshCursor();
        // True means the removal ran, not that a row went: at the end of the table nothing is
        // deleted and the answer is the same.
        return true;
    });
}

// ====================================================================== classic

bkwBCCustomText::bkwBCCustomText(QWidget* parent) : bkwCustomTextPanel(parent) { setName(QStringLiteral("bkwBCCustomText")); }

QStringList bkwBCCustomText::tableClasses() const { return {QStringLiteral("bkwCustomFieldCursorAdapter")}; }

bk::RecordPtr bkwBCCustomText::newRecord() const
{
    // Both fields exist from the start, though empty, so the dialog can find them by name.
    bk::RecordPtr r = bk::Record::make();
    r->set("name", Value(std::string()));
    r->set("text", Value(std::string()));
    return r;
}

void bkwBCCustomText::import()
{
    guard("import", [this] {
        const bk::editors::HostEditor host(this);
        // No owner is passed, so the dialog belongs to this pointer alone and goes when the block
        // ends.
        const DialogPtr dialog(bk::editors::makeInSession(nullptr, bk::editors::hostSession(this),
                                                          QStringLiteral("ImportCustomFieldsSingleParentPicker")));
        if (!dialog) return;
        // The dialog works on the host's own table, which it must have before it is shown.
        QObjectAdapter::writeProperty(dialog.get(), "oCustomField",
                                      QObjectAdapter::fromObject(host.cursorAdapter(QStringLiteral("bkcustomfield"))));
        QObjectAdapter::invoke(dialog.get(), "show", {Value(int64_t(1))});
        // Saving the record makes it due for the next push with its new fields.
        if (QObjectAdapter::readProperty(dialog.get(), "lSaved").toBool())
            if (auto* main = qobject_cast<bkCursorAdapter*>(host.cursorAdapter())) main->save();
        refreshCursor();
    });
}

void bkwBCCustomText::export_()
{
    guard("export", [this] {
        const bk::editors::HostEditor host(this);
        auto* table = qobject_cast<bkCursorAdapter*>(host.cursorAdapter(QStringLiteral("bkcustomfield")));
        if (!table) return;
        // The text is built before a file name is asked for, so an empty table ends the export
        // without a dialog.
        const QString file = bk::editors::customFieldFile(*table);
        if (file.isEmpty()) return;
        QFileDialog dialog(this, QStringLiteral("Export Custom Fields"));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("CSV files (*.csv)"));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Export"));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
        const QString path = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                                 ? dialog.selectedFiles().first()
                                 : QString();
        if (path.isEmpty()) {
            bk::editors::postMessage(QStringLiteral("Export cancelled."));
            return;
        }
        QFile out(path);
        // The three steps are tested in order, and the first failure is reported. The flush
        // matters because writes are buffered: a full disk may show only there, after write has
        // already succeeded.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file.toUtf8()) < 0 || !out.flush()) {
            bk::editors::postMessage(QStringLiteral("Export failed: ") + out.errorString());
            return;
        }
        out.close();
        bk::editors::postMessage(QStringLiteral("Export complete."));
    });
}

// ====================================================================== linked

bkwNewCustomText::bkwNewCustomText(QWidget* parent) : bkwCustomTextPanel(parent) { setName(QStringLiteral("bkwNewCustomText")); }

QStringList bkwNewCustomText::tableClasses() const
{
    // The link table comes first because attach takes the first class as the panel's own, the one
    // the grid shows and Add writes to.
    return {QStringLiteral("bkwCFLinkCursorAdapter"), QStringLiteral("bkwCFNameCursorAdapter"),
            QStringLiteral("bkwCFTextCursorAdapter")};
}

bk::RecordPtr bkwNewCustomText::newRecord() const
{
    bk::RecordPtr r = bk::Record::make();
    r->set("fkCFText", Value(int64_t(0)));
    return r;
}

void bkwNewCustomText::setCParent(const QString& parent)
{
    bkwCustomTextPanel::setCParent(parent);
    // Only redraws. The rows of the new kind come with the next refreshCursor, which setNFKParent
    // runs, so the kind is set before the key.
    grdCustom->Refresh();
}

void bkwNewCustomText::setNFKParent(qint64 key)
{
    bkwCustomTextPanel::setNFKParent(key);
    refreshCursor();
}

void bkwNewCustomText::notImplemented()
{
    bk::AppServices::current().messageBox(QStringLiteral("Not implemented yet"), QStringLiteral("Under construction"), 64);
}

// ====================================================================== file

namespace bk::editors {

QString customFieldFile(bkCursorAdapter& table)
{
    // The loop moves the table's position, so the row is remembered and restored. Zero stands for
    // the end of the table, which is where the loop stops anyway.
    const int64_t was = table.eof() ? 0 : table.recno();
    // Headers sort alphabetically; each keeps its values in row order.
    std::map<QString, QStringList> columns;
    for (table.goTop(); !table.eof(); table.skip()) {
        // "Shoe Size " becomes FACETSHOE_SIZE. Names that differ only in case, or in a blank
        // against an underscore, therefore share one column.
        const QString header = (QStringLiteral("FACET") + rtrimmed(table.getValue(QStringLiteral("name"))).replace(QLatin1Char(' '), QLatin1Char('_'))).toUpper();
        columns[header] << rtrimmed(table.getValue(QStringLiteral("text")));
    }
    if (was > 0) table.goto_(Value(was));
    if (columns.empty()) return {};
    std::vector<std::string> headers, values;
    // The file has one header line and one value line, built in the same pass so that the columns
    // match. The rows Color Red, Size L and Color Blue give the headers FACETCOLOR and FACETSIZE
    // over the values Red|Blue and L.
    for (const auto& [header, texts] : columns) {
        headers.push_back(header.toStdString());
        values.push_back(texts.join(QLatin1Char('|')).toStdString());
    }
    return QString::fromStdString(bk::csvLine(headers) + "\r\n" + bk::csvLine(values) + "\r\n");
}

} // namespace bk::editors
