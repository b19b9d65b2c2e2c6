/*
 * Lets the user pick a CSV file and writes its custom-field cells, one record per value, into the
 * table held in m_oCustomField. init sets up the remembered choices and then allows OK to be
 * enabled; ok() saves those choices, hides the dialog and runs import. import reads the file in
 * the dialog's private session, has getFields turn the column names into m_aFieldList, and walks
 * lines, columns and pieces in that order. m_lSaved tells afterwards whether at least one value
 * was stored.
 */
#include "bkwImportCustomFieldsSingleParentPicker.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "ControlKit.h"
#include "Cursor.h"
#include "CustomFieldNames.h"
#include "DataSession.h"
#include "MemberKit.h"
#include "ProgressWindow.h"
#include "TextCompare.h"
#include "bkCheckBox.h"
#include "QObjectAdapter.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkCursorFromCSV.h"
#include "bkGetButton.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkOptionsMgr.h"
#include "bkTextBox.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

using bk::Value;

bkwImportCustomFieldsSingleParentPicker::bkwImportCustomFieldsSingleParentPicker(QWidget* parent)
    : bkwModalDialog(Session::Private, parent),
      lblImportFile(bk::ui::namedMember<bkLabelControl>(this, "lblImportFile")),
      oImportFile(bk::ui::namedMember<bkGetFile>(this, "oImportFile")),
      chkProperCase(bk::ui::namedMember<bkCheckBox>(this, "chkProperCase"))
{
    setName(QStringLiteral("bkwImportCustomFieldsSingleParentPicker"));
    setWindowTitle(QStringLiteral("Import Custom Fields"));
    setHideOnClose(true);
    resize(460, 130);
    lblImportFile->setText(QStringLiteral("Import CSV file:"));
    chkProperCase->setText(QStringLiteral("Proper case names"));
    chkProperCase->setChecked(true);
    oImportFile->cmdGetFile->setProperty("cFileExtensions", QStringLiteral("Comma Separated Values (.csv,.txt):csv,txt"));
    // Copies the window title, so it has to come after setWindowTitle.
    oImportFile->cmdGetFile->setProperty("cCaption", windowTitle());
    lblImportFile->setGeometry(12, 12, 110, 22);
    oImportFile->setGeometry(120, 10, 328, 26);
    chkProperCase->setGeometry(120, 46, 300, 22);
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
    // Reacts to a change made through setCImportFile as well, but refreshOK does nothing until
    // init has set m_lInitComplete.
    connect(oImportFile->txtGetFile, &QLineEdit::textChanged, this, [this] { refreshOK(); });
}

bkwImportCustomFieldsSingleParentPicker::~bkwImportCustomFieldsSingleParentPicker() = default;

bool bkwImportCustomFieldsSingleParentPicker::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    auto* mgr = new bkOptionsMgr(this);
    const QString home = bk::AppServices::current().getAppHome();
    const QString global = bk::catalog::settingText("oApp", "cGlobalPath");
    // Creates the home folder if needed, since the user's preferences file is placed in it.
    QDir().mkpath(home);
    bool ok = false;
    // Remembered choices are a convenience: a file that cannot be written
    // leaves the dialog without them, not without its import.
    try {
        ok = mgr->init(this, [&](bkOptionsMgr& m) {
            m.setProperty("cOptionsListUser", QStringLiteral("cImageFolder"));
            m.setProperty("cPrefsFileUser", QDir(home).filePath(QStringLiteral("CustomFieldImport.XML")));
            m.setProperty("cPrefsFileGlobal", QDir(global).filePath(QStringLiteral("CustomFieldImportGlobal.XML")));
            m.setProperty("cXMLHeader", QStringLiteral("<ProductImport/>"));
        });
    } catch (const std::exception&) {
        ok = false;
    }
    // Only a manager whose init succeeded is kept; otherwise m_oOptionsMgr is not assigned, and
    // ok() tests for that before saving.
    if (ok) m_oOptionsMgr = mgr;
    else delete mgr;
    // Set before the call below, which would otherwise leave the OK button untouched.
    m_lInitComplete = true;
    refreshOK();
    return true;
}

void bkwImportCustomFieldsSingleParentPicker::refreshOK()
{
    if (m_lInitComplete) ctrOKCancel->cmdOK->setEnabled(!cImportFile().isEmpty());
}

// Trimmed, so a path of blanks alone counts as empty and leaves OK disabled.
QString bkwImportCustomFieldsSingleParentPicker::cImportFile() const { return oImportFile->txtGetFile->text().trimmed(); }
void bkwImportCustomFieldsSingleParentPicker::setCImportFile(const QString& path) { oImportFile->txtGetFile->setText(path); }

void bkwImportCustomFieldsSingleParentPicker::ok()
{
    try {
        if (m_oOptionsMgr) m_oOptionsMgr->save();
    } catch (const std::exception&) {
        // As at opening: the import goes on without its remembered choices.
    }
    hide();
    // The function inside import returns true on each of its paths, even for an unreadable file or
    // refused values, so the dialog comes back only when guardOr yields its fallback of false.
    if (!import()) QMainWindow::show();
}

// Fills m_aFieldList with pairs: the column name as given, by which import fetches the cell, and
// the custom field name made from the lowercased rest. FacetColor leaves color for nameOfColumn to
// work on. Columns with neither prefix are skipped, and two columns that yield the same name both
// stay in the list.
void bkwImportCustomFieldsSingleParentPicker::getFields(const QStringList& fieldNames)
{
    m_aFieldList.clear();
    for (const QString& field : fieldNames) {
        const QString column = field.toLower();
        QString rest;
        if (column.startsWith(QLatin1String("facet"))) rest = column.mid(5);
        else if (column.startsWith(QLatin1String("custom"))) rest = column.mid(6);
        else continue;
        QString name = bk::exchange::nameOfColumn(rest);
        if (chkProperCase->isChecked()) name = bk::exchange::properCase(name);
        m_aFieldList.push_back(QVariantList{field, name});
    }
}

bool bkwImportCustomFieldsSingleParentPicker::import()
{
    return guardOr("import", false, [&] {
        // Cleared first, so that a run ending early does not show the success of a previous one.
        m_lSaved = false;
        auto* target = qobject_cast<bkRecordInterface*>(m_oCustomField.data());
        // Without a table to insert into there is nothing to import, and the dialog stays hidden.
        if (!target) return true;
        bk::DataSession& session = *privateSession();
        bk::SessionScope scope(session);
        bk::exchange::ProgressWindow progress(session, QStringLiteral("bkProgress"), QStringLiteral("Import Custom Fields"));
        hide();
        progress.setStatus(QStringLiteral("Reading ") + QFileInfo(cImportFile()).fileName() + QStringLiteral("..."));

        bkObjectFactory& factory = bkObjectFactory::instance();
        // Set before make, so that the factory has the private session's number when it creates
        // the reader.
        factory.setNDataSession(session.id());
        // The smart pointer releases the reader on every way out, exceptions included. The
        // reference rows below points to the reader's cursor and must not be used after that.
        std::unique_ptr<QObject, bkwDialogRelease> made(factory.make(QStringLiteral("cursorFromCSV")));
        auto* reader = qobject_cast<bkCursorFromCSV*>(made.get());
        if (!reader) return true;
        reader->setProperty("cImportFile", cImportFile());
        // Quoted cells may hold commas and line breaks; every cell is the
        // text in the file.
        reader->m_lAllowMultiLineFields = true;
        reader->m_lColumnsAsText = true;
        if (reader->query() < 0 || !reader->cursor()) {
            bk::AppServices::current().postMessage(QStringLiteral("The file ") + cImportFile() +
                                                   QStringLiteral(" could not be read. No custom fields were imported."));
            return true;
        }
        bk::Cursor& rows = *reader->cursor();
        QStringList names;
        for (const bk::Field& f : rows.schema().fields()) names << QString::fromStdString(f.name);
        progress.reset();
        progress.setTotal(rows.reccount());
        getFields(names);

        QStringList refused;
        int stored = 0;
        for (bk::RecNo r = 1; r <= rows.reccount(); ++r) {
            for (const QVariant& entry : m_aFieldList) {
                const QVariantList pair = entry.toList();
                const Value v = rows.value(r, pair.value(0).toString().toStdString());
                // Only trailing blanks go: a cell of nothing but blanks is skipped, while leading
                // blanks stay in the value.
                const QString cell = QString::fromStdString(bk::rtrim(v.isText() ? v.text() : v.toString()));
                if (cell.isEmpty()) continue;
                const QString name = pair.value(1).toString();
                // Every piece as it stands, blanks and empty pieces too.
                for (const QString& piece : cell.split(QLatin1Char('|'))) {
                    // Red||Blue makes three records under one name, the middle one with empty
                    // text. Each is saved on its own, so one refusal does not hold up the rest.
                    bk::RecordPtr row = bk::Record::make();
                    row->set("name", Value(name.toStdString()));
                    row->set("text", Value(piece.toStdString()));
                    target->insert(row);
                    bool saved = false;
                    try {
                        // A cursor adapter is saved directly; another kind of target has its save
                        // called by name and the result read as true or false.
                        if (auto* table = qobject_cast<bkCursorAdapter*>(target)) saved = table->save();
                        else saved = bk::QObjectAdapter::invoke(target, "save", {}).toBool();
                    } catch (const std::exception&) {
                        // An exception counts as a refusal, so the loop goes on to the next piece.
                        saved = false;
                    }
                    if (saved) {
                        ++stored;
                        continue;
                    }
                    // Not left behind for a later save of the table to write.
                    if (bk::CursorPtr c = target->cursor())
                        if (!c->eof() && c->isPending(c->current())) c->revertRow(c->current());
                    refused << name + QStringLiteral(" = ") + piece;
                }
            }
            // Counted per line of the file, matching the total taken from reccount, however many
            // pieces the cells held.
            progress.update();
        }
        // One stored value is enough: with 3 pieces and 1 refused, stored is 2 and m_lSaved is
        // true, although the message below appears.
        m_lSaved = stored > 0;
        if (!refused.isEmpty())
            bk::AppServices::current().postMessage(QStringLiteral("These custom fields could not be saved:\r\n") +
                                                   refused.join(QStringLiteral("\r\n")));
        return true;
    });
}

void bkwImportCustomFieldsSingleParentPicker::releaseMembers()
{
    // deleteLater leaves the deletion to the event loop, so the manager still exists while the
    // base class releases its own members.
    if (m_oOptionsMgr) m_oOptionsMgr->deleteLater();
    bkwModalDialog::releaseMembers();
}
