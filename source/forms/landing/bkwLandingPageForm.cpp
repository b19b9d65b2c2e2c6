/*
 * Maintains landing pages in a grid and an edit page, and exchanges them with the web service. The
 * main cursor holds the pages, and a link cursor set to the current page's key holds its facet
 * values; the two have to be moved together, which refreshFacetLinkCursor() does. Facets and their
 * values are brought in from the service by refreshTable(), facets first. A sync builds a record
 * from the current row, sends it, and writes the returned key and stamps back without marking the
 * page as edited. Deleting runs in a transaction together with an optional redirect.
 */
#include "bkwLandingPageForm.h"

#include "AppServices.h"
#include "CatalogTransactions.h"
#include "ControlKit.h"
#include "CursorAdapterRows.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "RefreshTimerOff.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkEditBox.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwEditor.h"
#include "bkwFacetValueCursorAdapter.h"
#include "bkwFacetValueLinkCursorAdapter.h"
#include "bkwSmallControls.h"
#include "bkwTextTemplateCursorAdapter.h"
#include "bkwEditPageParts.h"
#include "bkwWebFormParts.h"

#include <QGridLayout>
#include <QLabel>

#include <set>

using bk::QObjectAdapter;
using bk::Value;

namespace {

// The alias of the page table, which prefixes every field bound on the edit page, and the alias of
// the link table the facet mover works on.
const QString kPages = QStringLiteral("bklandpage");
const QString kLinks = QStringLiteral("bkfvlink");

QString field(const char* name) { return kPages + QLatin1Char('.') + QLatin1String(name); }

// A null gives an empty string; other values are printed and trimmed whatever their type.
QString text(const Value& v) { return v.isNull() ? QString() : QString::fromStdString(v.toString()).trimmed(); }

// Null and non-numeric values become 0, which this form treats as "no key": a page with webPK 0
// has not been given a key by the service, and category 0 is no category.
int64_t key(const Value& v) { return v.isNull() || !v.isNumeric() ? 0 : v.toInt(); }

// Null, a value that is not a date and time, and an empty date and time all count as no stamp, so
// the sync may compare two stamps once this has returned false for both.
bool emptyStamp(const Value& v) { return v.isNull() || !v.isDateTime() || v.isEmpty(); }

// Makes a control bound to a field of the page table, so callers pass "name" and not
// "bklandpage.name".
template <typename T>
T* bound(QWidget* parent, const char* name, const char* source)
{
    return bk::forms::boundControl<T>(parent, name, field(source));
}

// The value of a row's field written into the cursor as if it had been read:
// the row is not marked changed and nothing is written to the table.
void showInCursor(bkCursorAdapter* table, const char* name, const Value& v)
{
    const bk::CursorPtr c = table ? table->cursor() : nullptr;
    if (!c || c->eof()) return;
    const int f = c->fieldIndex(name);
    // A cursor without this field is left as it is.
    if (f < 0) return;
    const bk::RecNo r = c->current();
    // Has to be read before the value is set, because setting it can make the row pending. A row
    // that already had unsaved edits keeps them: the value joins them and the commit below is
    // skipped.
    const bool wasPending = c->isPending(r);
    c->setValue(r, f, v);
    if (wasPending) return;
    // With the handler taken away, the commit settles the row in the cursor without calling the
    // code that writes to the table. The handler is then set to null explicitly, because moving
    // from an object need not leave it empty, and it is put back after the commit.
    auto handler = std::move(c->commitHandler);
    c->commitHandler = nullptr;
    c->commitRow(r);
    c->commitHandler = std::move(handler);
}

// The changes of the current row written as they stand: the sync's key,
// stamps and exchange go in without a new save stamp, which would make the
// page due again at once.
bool writeAsIs(bkCursorAdapter* table)
{
    const bk::CursorPtr c = table ? table->cursor() : nullptr;
    // No row or no pending change counts as success, since there is nothing to write.
    if (!c || c->eof() || !c->isPending(c->current())) return true;
    return c->commitRow(c->current());
}

// The progress window of the long runs, when the build has the class its
// key names.
class Progress {
public:
    // When the class is not built, or cannot be made, the window stays null and each call on this
    // object does nothing. The long runs therefore need no test of their own.
    Progress()
        : m_window(bk::forms::classIsBuilt(QStringLiteral("progress"))
                       ? bkObjectFactory::instance().make(QStringLiteral("progress"))
                       : nullptr)
    {
    }
    // Hides and releases the window when the object goes out of scope, so early returns and
    // exceptions do not leave it standing.
    ~Progress()
    {
        if (m_window) {
            call("hide");
            bk::MemberKit::release(m_window.data());
        }
    }
    // A copy would release the same window a second time, so copying is ruled out.
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    QObject* window() const { return m_window; }
    void reset() { call("reset", {Value(false)}); }
    void show() { call("show", {Value(int64_t(0))}); }
    void hide() { call("hide"); }
    void caption(const QString& t) { call("setCaption", {Value(t.toStdString())}); }
    void status(const QString& t) { call("setStatus", {Value(t.toStdString())}); }
    void total(int64_t n) { call("setTotal", {Value(n), Value(false)}); }
    void step() { call("update"); }

private:
    void call(const char* method, const std::vector<Value>& args = {})
    {
        // The method is looked up before it is called, so a progress class that lacks one of them
        // is tolerated. The QPointer becomes null if the window is destroyed elsewhere.
        if (m_window && QObjectAdapter::hasMethod(m_window, method)) QObjectAdapter::invoke(m_window, method, args);
    }
    QPointer<QObject> m_window;
};

// One pass of the facet refresh: the service's rows of the resource into
// the local table by web key; facets given, each value takes its local facet.
// False when the service's query failed.
bool refreshTable(const char* resource, bkCursorAdapter* local, const QString& word, Progress& progress,
                  bkCursorAdapter* facets)
{
    bk::AppServices& app = bk::AppServices::current();
    QObject* made = bkObjectFactory::instance().make(QString::fromLatin1(resource));
    // Releases the service object at every return below.
    bk::forms::ReleaseAtEnd release(made);
    auto* service = qobject_cast<bkRecordInterface*>(made);
    if (!local) return false;
    local->query();
    progress.caption(QStringLiteral("Refreshing ") + word + QStringLiteral("..."));
    progress.status(QStringLiteral("Querying Quorvel..."));
    // Without a usable service object the answer is an empty Value, which fails the numeric test
    // below just as a failed query does.
    const Value answered = service ? QObjectAdapter::invoke(service, "query", {Value(false)}) : Value();
    progress.status(QString());
    const QString error = made ? made->property("cErrorText").toString() : QStringLiteral("The service could not be reached.");
    // Only a complete answer may add and remove: a partial one would delete
    // what the service still has.
    if (!service || !answered.isNumeric() || answered.toInt() < 0 || !error.isEmpty()) {
        app.postMessage(QStringLiteral("Refresh of ") + word + QStringLiteral(" failed: ") + error);
        return false;
    }
    progress.caption(QStringLiteral("Add and update ") + word + QStringLiteral("..."));
    progress.total(service->reccount());
    // Web keys the service returned in this run. Local rows whose key is not in here are deleted
    // at the end.
    std::set<int64_t> held;
    for (service->goTop(); !service->eof(); service->skip(1)) {
        bk::RecordPtr record = service->getRecord();
        if (!record) continue;
        // The key in the service's record is not the local one. Left in, it would be copied over
        // the local row's own pk by the loop below.
        record->remove("pk");
        const int64_t webKey = key(record->get("webPK"));
        held.insert(webKey);
        // Translates the service's facet key into the local one. With webFKFacet 70 and a local
        // facet whose webPK is 70 and pk 5, fkFacet becomes 5. When no facet matches, the record
        // carries no fkFacet, and the copy below does not touch that field.
        if (facets) {
            record->remove("fkFacet");
            const int64_t facetKey = key(record->get("webFKFacet"));
            if (facetKey != 0 && facets->seek(Value(facetKey), QStringLiteral("webPK")))
                record->set("fkFacet", facets->getValue(QStringLiteral("pk")));
        }
        // An existing row is found by its web key and updated; otherwise a new one is started.
        // Both are then filled and saved by the same code.
        if (!local->seek(Value(webKey), QStringLiteral("webPK"))) local->new_();
        for (std::size_t i = 0; i < record->size(); ++i) {
            const QString name = QString::fromStdString(record->nameAt(i));
            // Fields the local table does not have are passed over, so the service may send more
            // than is kept here.
            if (local->isField(name)) local->replace(name, record->valueAt(i));
        }
        local->save();
        progress.step();
    }
    progress.reset();
    progress.caption(QStringLiteral("Remove deleted facets..."));
    // Gathered first and deleted afterwards, so that no row disappears from the list while it is
    // being walked. With local web keys 1, 2 and 3 and an answer holding 1 and 3, the row with key
    // 2 goes.
    std::vector<bk::RecNo> gone;
    const bk::CursorPtr rows = local->cursor();
    for (bk::RecNo r : local->visibleRows())
        if (!held.count(key(rows->value(r, "webPK")))) gone.push_back(r);
    progress.total(int64_t(local->visibleRows().size()));
    for (bk::RecNo r : gone)
        if (local->goto_(Value(int64_t(r)))) {
            local->delete_();
            progress.step();
        }
    return true;
}

} // namespace

// The page's facet values: every value may be chosen, and a new link row
// belongs to the page the link table is set to.
class bkwLandingPageFacetMover : public bkwMoverBound {
public:
    bkwLandingPageFacetMover(QWidget* parent, bkwLandingPageForm* form) : bkwMoverBound(parent), m_form(form)
    {
        // Tells the base class which table holds the links and which field in it names the facet
        // value.
        m_cBoundAlias = kLinks;
        m_cFK = QStringLiteral("fkFacetValue");
        m_cFKTag = QStringLiteral("fkFacetVal");
    }

protected:
    void refreshSelectionsArray() override
    {
        // The choices are taken from the form, which gathers them in refreshArrays(); the mover
        // does not query them itself.
        if (m_form) setASelections(m_form->aFacetList());
    }
    // Gives a link row its page before it is saved. The key comes from the link adapter, so
    // setNFKLandingPage() must have been called for the right page beforehand; a link saved under
    // an old key would belong to another page.
    void preSaveHook(bkRecordInterface* cursor, int) override
    {
        auto* links = dynamic_cast<bkwFacetValueLinkCursorAdapter*>(cursor);
        if (links) cursor->replace(QStringLiteral("fkLandingPage"), Value(int64_t(links->nFKLandingPage())));
    }

private:
    QPointer<bkwLandingPageForm> m_form;
};

bkwLandingPageForm::bkwLandingPageForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Landing Pages"));
    // Names the class of the service's object; deleteWithRedirect() hands it on for the delete on
    // the web side.
    m_cSyncClass = QStringLiteral("quorvelLandingPage");
    m_lAutoDeleteWebObject = true;
    m_lCanAdd = true;
    m_lCanDelete = true;
}

// Builds the edit page before the base class is initialised and the grid controls after it, and
// gives up when the base class refuses. The category list is filled once its combo box and the
// adapters both exist.
bool bkwLandingPageForm::init(const QVariantList& values)
{
    buildEditPage();
    if (!bkwMaintForm::init(values)) return false;
    buildGridControls();
    refreshArrays();
    resize(660, 540);
    placeWebButtons(bkPage1);
    // Qt may hold back the resize event of a window that is not yet shown, so the controls are
    // placed here directly as well as in resizeEvent().
    placeGridControls();
    refreshGridPage();
    return true;
}

QObject* bkwLandingPageForm::oTextTemplateObject() const { return m_textTemplate.data(); }

// Registers the tables the form works with. Facets, facet values, links and categories are fetched
// again later by alias through adapter(), so removing one here makes the lookups below return
// null.
void bkwLandingPageForm::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("bkwLandingPageCursorAdapter"), {}, QStringLiteral("lookup"));
    addCursorAdapter(QStringLiteral("bkwTextTemplateCursorAdapter"), {}, QStringLiteral("nameList"), false, true);
    addCursorAdapter(QStringLiteral("bkwFacetCursorAdapter"), {}, {}, false, true);
    addCursorAdapter(QStringLiteral("bkwFacetValueCursorAdapter"), {}, {}, false, true);
    addCursorAdapter(QStringLiteral("bkwFacetValueLinkCursorAdapter"), {}, {}, false, true);
    addCursorAdapter(QStringLiteral("bkwCategory2CursorAdapter"), {}, {}, false, true);
}

void bkwLandingPageForm::addFilterFields()
{
    addFilterField(QStringLiteral("lookup"));
    addFilterField(QStringLiteral("name"));
    addFilterField(QStringLiteral("url"));
}

bkCursorAdapter* bkwLandingPageForm::adapter(const char* alias) const
{
    bkCursorAdapter* a = cursorAdapter(QString::fromLatin1(alias));
    // Accepts the adapter only when its alias begins with the name asked for, ignoring case. An
    // ending added to make an alias unique still matches, and a cursor with a different alias
    // gives null instead of being used by mistake.
    return a && a->alias().startsWith(QLatin1String(alias), Qt::CaseInsensitive) ? a : nullptr;
}

bkwFacetValueLinkCursorAdapter* bkwLandingPageForm::links() const
{
    // Null when the link adapter is missing or of another class; callers test for it.
    return qobject_cast<bkwFacetValueLinkCursorAdapter*>(adapter("bkfvlink"));
}

// ---------------------------------------------------------------- grid page

void bkwLandingPageForm::buildGridControls()
{
    cmdRefreshFacets = new bk::forms::FormButton(bkPage1, QStringLiteral("Refresh facets"), [this] { refreshFacets(); });
    cmdRefreshFacets->setObjectName(QStringLiteral("cmdRefreshFacets"));
    cmdRefreshFacets->init();
    QFont small = cmdRefreshFacets->font();
    // Scales the font to fit the narrow button: 10 points become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    cmdRefreshFacets->setFont(small);
    chkMissingCategory = new bkCheckBox(bkPage1);
    chkMissingCategory->setObjectName(QStringLiteral("chkMissingCategory"));
    chkMissingCategory->setText(QStringLiteral("Missing category"));
    chkMissingFacets = new bkCheckBox(bkPage1);
    chkMissingFacets->setObjectName(QStringLiteral("chkMissingFacets"));
    chkMissingFacets->setText(QStringLiteral("Missing facets"));
    for (bkCheckBox* box : {chkMissingCategory, chkMissingFacets}) {
        // The state is set before the signal is connected, so building the boxes does not start a
        // filter run.
        box->setChecked(false);
        connect(box, &QCheckBox::toggled, this, [this] { refilter(); });
        box->show();
    }

    // Sync is the form's own: the current page, or under it every due one.
    auto* button = new bk::forms::SyncButton(bkPage1, QStringLiteral("&Sync"), [this] {
        // The object lives to the end of the lambda and so covers both the sync and the redraw of
        // the grid after it.
        bk::ui::RefreshTimerOff off;
        sync(false);
        refreshGridPage();
    });
    button->setObjectName(QStringLiteral("cmdSync"));
    auto* popup = new bk::forms::PopupButton(bkPage1, QStringLiteral("Sync all"), [this] {
        bk::ui::RefreshTimerOff off;
        sync(true);
        refreshGridPage();
    });
    popup->setObjectName(QStringLiteral("cmdSyncImages"));
    popup->setProperty("nTimeout", 250);
    popup->init();
    popup->hide();
    // The hidden button is attached before the sync button is initialised. It offers the run over
    // all due pages, while the visible button syncs the current page.
    button->popup = popup;
    button->init();
    button->show();
    cmdSync = button;
    // Despite the member's name, this button starts the sync of all pages.
    cmdSyncImages = popup;
    placeWebButtons(bkPage1);
}

void bkwLandingPageForm::resizeEvent(QResizeEvent* e)
{
    bkwMaintForm::resizeEvent(e);
    // The controls depend on the page's height, so they are placed again after the base class has
    // dealt with the new size.
    placeGridControls();
}

void bkwLandingPageForm::placeGridControls()
{
    // A resize can arrive before buildGridControls() has made the controls. The button is made
    // first and stands for all three.
    if (!cmdRefreshFacets) return;
    const int top = bkPage1->height() - 34;
    // Starts after three button places of 92 and moves on by 92 for each further button that
    // exists. With all three present x is 284 + 276 = 560, and the button ends at 636. A button
    // that exists but is hidden still keeps its place.
    int x = 8 + 3 * 92;
    for (QWidget* w : {static_cast<QWidget*>(cmdSync), static_cast<QWidget*>(cmdActivate), cmdViewOnline})
        if (w) x += 92;
    // Between the form's buttons and Close, which keeps the grid's right edge.
    cmdRefreshFacets->setGeometry(x, top, 76, 26);
    // Beside the filter box: they narrow the same list.
    chkMissingCategory->setGeometry(236, 10, 130, 20);
    chkMissingFacets->setGeometry(370, 10, 120, 20);
}

void bkwLandingPageForm::refreshGridPage()
{
    // The base class decides first. What follows can disable the button but not enable it, so the
    // base class's own reasons for disabling it stay in force.
    bkwMaintForm::refreshGridPage();
    // A page the service does not have yet has no address to open.
    bkCursorAdapter* main = oCursor();
    if (cmdViewOnline && cmdViewOnline->isEnabled())
        cmdViewOnline->setEnabled(main && main->isOpen() && !main->eof() && key(main->getValue(QStringLiteral("webPK"))) != 0);
}

// Returns the conditions of the ticked boxes joined by "and", or an empty string when neither is
// ticked. A null category or link count is read as 0, so pages that never had one are found too.
// The pointers are tested because the boxes are made after the base class's init.
QString bkwLandingPageForm::filterGridHook()
{
    QStringList conditions;
    if (chkMissingCategory && chkMissingCategory->isChecked()) conditions << QStringLiteral("empty(nvl(fkCategory, 0))");
    if (chkMissingFacets && chkMissingFacets->isChecked()) conditions << QStringLiteral("nvl(linkCount, 0) = 0");
    return conditions.join(QStringLiteral(" and "));
}

void bkwLandingPageForm::refilter()
{
    // Takes the search text from the filter box, dropping spaces at the end only and turning it to
    // upper case. Text and check boxes thus narrow the grid together, whichever of them changed.
    QString typed = oFind && oFind->txtFind ? oFind->txtFind->text() : QString();
    while (!typed.isEmpty() && typed.back().isSpace()) typed.chop(1);
    filterGrid(typed.toUpper());
}

// ---------------------------------------------------------------- edit page

void bkwLandingPageForm::buildEditPage()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(8, 44, 8, 8);
    txtName = bound<bkTextBox>(bkPage2, "txtName", "name");
    txtName->setMaxLength(100);
    txtPageTitle = bound<bkTextBox>(bkPage2, "txtPageTitle", "pageTitle");
    txtPageTitle->setMaxLength(240);
    txtURL = bound<bkTextBox>(bkPage2, "txtURL", "URL");
    txtURL->setMaxLength(240);
    edtMetaDescription = bound<bkEditBox>(bkPage2, "edtMetaDescription", "metaDescription");
    edtMetaDescription->setMaximumHeight(48);
    txtLookup = bound<bkTextBox>(bkPage2, "txtLookup", "lookup");
    txtLookup->setMaxLength(100);
    int row = 0;
    // The order of this list is the order of the rows, and the counter it leaves behind is the row
    // the page frame takes.
    for (auto [label, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Name", txtName}, {"Page Title", txtPageTitle}, {"URL", txtURL}, {"Meta Description", edtMetaDescription},
             {"Lookup", txtLookup}}) {
        grid->addWidget(bk::forms::caption(bkPage2, QString::fromLatin1(label)), row, 0);
        grid->addWidget(w, row++, 1);
    }

    pgfLandingPage = new bkPageFrame(bkPage2);
    pgfLandingPage->setObjectName(QStringLiteral("pgfLandingPage"));
    // The order of the tabs matters: facetsTabShown() knows the Facets tab by index 1, and a new
    // page is sent back to index 0. Inserting a tab before Facets means changing both.
    bkPage* description = pgfLandingPage->addPage(QStringLiteral("Description"));
    bkPage* facets = pgfLandingPage->addPage(QStringLiteral("Facets"));
    bkPage* notes = pgfLandingPage->addPage(QStringLiteral("Notes"));
    bkPage* userData = pgfLandingPage->addPage(QStringLiteral("User Data"));
    bkPage* status = pgfLandingPage->addPage(QStringLiteral("Status"));
    grid->addWidget(pgfLandingPage, row, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    bkPage2->setLayout(grid);

    auto* d = new QVBoxLayout(description);
    d->setContentsMargins(4, 4, 4, 4);
    // The editor may not be available and oEditor is then null, which is why it is tested here and
    // in refreshCursors().
    oEditor = bk::forms::richTextEditor(*privateSession(), description, field("description"));
    if (oEditor) d->addWidget(oEditor);

    auto* f = new QGridLayout(facets);
    // Made without entries; refreshArrays() fills it with the categories.
    cboCategory = bound<bkCombobox>(facets, "cboCategory", "fkCategory");
    f->addWidget(bk::forms::caption(facets, QStringLiteral("Category:")), 0, 0);
    f->addWidget(cboCategory, 0, 1);
    // Gets the form as well as its parent, since it reads the list of facet values from the form.
    oFacetMover = new bkwLandingPageFacetMover(facets, this);
    oFacetMover->setObjectName(QStringLiteral("oFacetMover"));
    oFacetMover->init();
    f->addWidget(oFacetMover, 1, 0, 1, 2);
    f->setRowStretch(1, 1);
    f->setColumnStretch(1, 1);

    edtNotes = bound<bkEditBox>(notes, "edtNotes", "notes");
    (new QVBoxLayout(notes))->addWidget(edtNotes);
    edtUserData = bound<bkEditBox>(userData, "edtUserData", "userData");
    (new QVBoxLayout(userData))->addWidget(edtUserData);

    auto* s = new QGridLayout(status);
    int line = 0;
    // These fields are set by saving and syncing, not by the person, so their boxes are bound for
    // display and made read-only.
    for (auto [label, name, source] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Last Saved", "txtLastSave", "lastSave"},
             {"Last Synced", "txtLastSync", "lastSync"},
             {"Primary Key", "txtPK", "pk"},
             {"Web PK", "txtWebPK", "webPK"}}) {
        auto* box = bound<bkTextBox>(status, name, source);
        box->setReadOnly(true);
        s->addWidget(bk::forms::caption(status, QString::fromLatin1(label)), line, 0);
        s->addWidget(box, line++, 1);
    }
    auto* xml = bound<bkEditBox>(status, "edtLastSyncXML", "lastSyncXML");
    xml->setReadOnly(true);
    s->addWidget(bk::forms::caption(status, QStringLiteral("Sync XML")), line, 0, Qt::AlignTop);
    s->addWidget(xml, line, 1);
    s->setRowStretch(line, 1);
    s->setColumnStretch(1, 1);

    // Connected after the tabs are in place, because adding the first tab changes the current
    // index and would already send this signal.
    connect(pgfLandingPage, &QTabWidget::currentChanged, this, [this](int index) { facetsTabShown(index); });
}

void bkwLandingPageForm::refreshArrays()
{
    guard("refreshArrays", [this] {
        // A missing adapter leaves the earlier list as it was. Both lists are copies, so this has
        // to run again whenever categories or facet values have changed.
        if (auto* categories = qobject_cast<bkwCategory2CursorAdapter*>(adapter("bkcategory2")))
            m_aCategories = categories->getListArray();
        if (auto* values = qobject_cast<bkwFacetValueCursorAdapter*>(adapter("bkfacetvalue")))
            m_aFacetList = values->getListArray();
        cboCategory->clear();
        for (const QVariant& r : m_aCategories) {
            const QVariantList row = r.toList();
            // Each row holds a text and a key. The row {"Shoes", 14} becomes an entry "Shoes"
            // carrying 14, while rows that are too short or have key 0 are not offered.
            if (row.size() >= 2 && row[1].toLongLong() != 0) cboCategory->addItem(row[0].toString().trimmed(), row[1]);
        }
    });
}

// Sets the link cursor to the current page and reads its links again. Without a current page the
// key is 0. The key has to be set before the query, and new links take it over through the mover's
// save hook.
void bkwLandingPageForm::refreshFacetLinkCursor()
{
    bkwFacetValueLinkCursorAdapter* l = links();
    bkCursorAdapter* main = oCursor();
    if (!l || !main) return;
    l->setNFKLandingPage(main->isOpen() && !main->eof() ? key(main->getValue(QStringLiteral("pk"))) : 0);
    l->query();
}

void bkwLandingPageForm::refreshCursors()
{
    // The links are read first, because the facet mover refreshed below shows them.
    refreshFacetLinkCursor();
    for (QWidget* w : bkPage2->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
    if (oEditor) oEditor->refresh();
    if (oFacetMover) oFacetMover->refresh();
    // A new page starts on its description.
    if (lAdding() && pgfLandingPage->currentIndex() != 0) {
        // Marks a change of tab made by the code, so that facetsTabShown() does not take it for
        // one made by the person.
        m_tabGuard = true;
        pgfLandingPage->setCurrentIndex(0);
        m_tabGuard = false;
    }
}

// A link needs the key of a stored page, so a page still being added has to be saved before its
// facets are shown. After a successful save the form leaves the adding state, and refreshCursors()
// sets the link cursor to the page now stored.
void bkwLandingPageForm::facetsTabShown(int index)
{
    if (m_tabGuard || index != 1 || !lAdding()) return;
    bk::AppServices& app = bk::AppServices::current();
    if (app.yesNo(QStringLiteral("Landing page must be saved to add facets.  Do you wish to save?"))) {
        bkCursorAdapter* main = oCursor();
        if (main && main->save()) {
            setProperty("lAdding", false);
            refreshCursors();
        }
    }
    // Both a "No" and a failed save arrive here still adding, and both are sent back to the
    // Description tab.
    if (!lAdding()) return;
    app.postMessage(QStringLiteral("Save unsuccessful. Cannot add facets."));
    m_tabGuard = true;
    pgfLandingPage->setCurrentIndex(0);
    m_tabGuard = false;
}

// Brings the page's link count in the grid up to date after a save. It goes through
// showInCursor(), because an ordinary replace would leave the row pending again straight after it
// was saved.
void bkwLandingPageForm::postSave()
{
    bkCursorAdapter* main = oCursor();
    bkwFacetValueLinkCursorAdapter* l = links();
    if (!main || !l || !main->isOpen() || main->eof()) return;
    // Counts the links the cursor shows for the current page; a closed link cursor counts as 0.
    // With 0 in the row and three links chosen, linkCount becomes 3, and under the "Missing
    // facets" filter the cursor moves on one row.
    const int64_t count = l->isOpen() ? int64_t(l->visibleRows().size()) : 0;
    if (count != key(main->getValue(QStringLiteral("linkCount")))) showInCursor(main, "linkCount", Value(count));
    // The page no longer belongs to the list of pages without facets.
    if (chkMissingFacets && chkMissingFacets->isChecked() && count != 0) main->skip(1);
}

// ---------------------------------------------------------------- members

QObject* bkwLandingPageForm::getQuorvelLandingPage()
{
    // Made at the first sync and kept for the following ones. When it could not be made, the next
    // call tries again.
    if (!m_landingPage) m_landingPage = bkObjectFactory::instance().make(QStringLiteral("quorvelLandingPage"));
    return m_landingPage;
}

QObject* bkwLandingPageForm::getTextTemplate()
{
    if (!m_textTemplate) {
        bkCursorAdapter* made = bk::ui::makeCursorAdapter(QStringLiteral("textTemplate"), {}, *privateSession());
        m_textTemplate = qobject_cast<bkwTextTemplateCursorAdapter*>(made);
        // An object of an unexpected class is released here, since nothing would hold it
        // afterwards.
        if (!m_textTemplate && made) made->release();
        if (m_textTemplate) {
            // The alias is made unique before the query opens the cursor, which keeps this adapter
            // apart from the template adapter the form registers for itself.
            m_textTemplate->setProperty("lGenerateUniqueAlias", true);
            m_textTemplate->setUniqueAlias();
            m_textTemplate->query();
        }
    }
    return m_textTemplate.data();
}

// ---------------------------------------------------------------- facet refresh

void bkwLandingPageForm::refreshFacets()
{
    guard("refreshFacets", [this] {
        // Settings that name no service refuse before anything is asked.
        {
            QObject* facets = bkObjectFactory::instance().make(QStringLiteral("quorvelFacet"));
            bk::forms::ReleaseAtEnd release(facets);
            QString missing;
            // When the object cannot be made the text stays empty, and the run goes on to
            // refreshTable(), which reports the missing service itself.
            if (facets) QMetaObject::invokeMethod(facets, "missingSetting", Q_RETURN_ARG(QString, missing));
            if (!missing.isEmpty()) {
                bk::AppServices::current().postMessage(QStringLiteral("Refresh of facets failed: ") + missing);
                return;
            }
        }
        Progress progress;
        progress.reset();
        progress.show();
        bkCursorAdapter* facets = adapter("bkfacet");
        bkCursorAdapter* values = adapter("bkfacetvalue");
        // Facet values take their local facet from the facets just refreshed.
        refreshTable("quorvelFacet", facets, QStringLiteral("facets"), progress, nullptr);
        // Takes the facet cursor as its last argument to translate facet keys. Run before the
        // facets, it would find no local row for a facet that is new on the service.
        refreshTable("quorvelFacetValue", values, QStringLiteral("facet values"), progress,
                     facets);
        progress.status(QStringLiteral("Refreshing form controls..."));
        // Has to follow both refreshes, because the lists it gathers are copies of the tables.
        refreshArrays();
        progress.hide();
        bk::AppServices::current().postMessage(QStringLiteral("Refresh complete."));
    });
}

// ---------------------------------------------------------------- sync

bool bkwLandingPageForm::syncRecord()
{
    // Sends the current page to the service and stores what comes back. It returns false without
    // sending when the page, the link cursor or the service object is missing.
    return guardOr("syncRecord", false, [this] {
        bkCursorAdapter* main = oCursor();
        bkwFacetValueLinkCursorAdapter* l = links();
        auto* service = qobject_cast<bkRecordInterface*>(getQuorvelLandingPage());
        if (!main || !l || !service || main->eof()) return false;
        auto* pages = qobject_cast<bkwCursorAdapter*>(main);
        const int64_t page = key(main->getValue(QStringLiteral("pk")));
        // The link cursor is set to this page here because a run over all pages moves the main
        // cursor without moving the links.
        l->setNFKLandingPage(page);
        l->query();
        const int64_t category = key(main->getValue(QStringLiteral("fkCategory")));
        auto* categories = qobject_cast<bkwCategory2CursorAdapter*>(adapter("bkcategory2"));
        const Value webCategory = category != 0 && categories ? categories->getWebPK(category, true) : Value(int64_t(0));
        // Written before the record is taken, so that the record carries the service's category
        // key. No category, or one without a web key, is sent as 0.
        main->replace(QStringLiteral("webFKCategory"), webCategory.isNull() ? Value(int64_t(0)) : webCategory);
        const bk::RecordPtr record = main->getRecord();
        // The sent text carries the templates; the stored one keeps its links.
        if (auto* templates = qobject_cast<bkwTextTemplateCursorAdapter*>(getTextTemplate())) templates->merge(record);
        // A page without a web key is sent as new; one with a key is handed over as an existing
        // record.
        if (key(record->get("webPK")) == 0) {
            service->new_();
            service->setRecord(record);
        } else {
            service->insert(record);
        }
        // Adds the page's facet values to the service object once it holds the record, and before
        // it is saved.
        l->populateFacetValueArray(service);
        const Value saved = QObjectAdapter::invoke(service, "save", {});
        // An answer that is not a logical value counts as a failure.
        const bool ok = saved.isLogical() && saved.logical();
        if (ok) {
            const qlonglong webKey = service->property("nWebPK").toLongLong();
            // The key is stored when the service gave one that differs from the row's. From then
            // on the page takes the path for existing records; without it the next sync would
            // create the page again.
            if (webKey != 0 && webKey != key(main->getValue(QStringLiteral("webPK"))))
                main->replace(QStringLiteral("webPK"), Value(int64_t(webKey)));
        } else {
            const QString name = text(record->get("name"));
            // The service may have kept the page although an error came back, for example with its
            // facets, and the message tells the two cases apart.
            const QString head = service->property("lSavedData").toBool() ? QStringLiteral("Sync succeeded with errors for ")
                                                                          : QStringLiteral("Sync failed for ");
            bk::AppServices::current().postMessage(head + QLatin1Char('"') + name + QStringLiteral("\":\r\n\r\n") +
                                                   service->cErrorText());
        }
        // Runs after a failure as well, so the exchange is recorded for the Status tab either way.
        // The row is then written by writeAsIs() and not by the adapter's save, so that the page
        // does not become due again through its own sync.
        if (pages) pages->saveSync(service);
        writeAsIs(main);
        return ok;
    });
}

bool bkwLandingPageForm::sync(bool all)
{
    return guardOr("sync", false, [&] {
        bkCursorAdapter* main = oCursor();
        if (!main || !main->isOpen()) return false;
        oWait->waitMessage(QStringLiteral("Syncing..."));
        // The page is remembered by its key, because the filter and the row moves below change the
        // cursor's position. 0 stands for no current page.
        const int64_t current = main->eof() ? 0 : key(main->getValue(QStringLiteral("pk")));
        bool ok = true;
        if (!all) {
            ok = syncRecord();
            if (ok) oWait->waitMessage(QStringLiteral("Sync complete."), 0.5);
            else oWait->clear();
        } else {
            Progress progress;
            progress.caption(QStringLiteral("Sync Landing Pages..."));
            progress.show();
            // A run over all pages takes those that have both facets and a category; the others
            // are left out. This replaces the filter the person had set.
            main->setFilter(QStringLiteral("nvl(linkCount, 0) <> 0 and not empty(nvl(fkCategory, 0))"));
            // A copy of the row numbers is taken first, because syncing changes rows while the
            // loop is running.
            const std::vector<bk::RecNo> due = main->visibleRows();
            progress.total(int64_t(due.size()));
            for (bk::RecNo r : due) {
                if (main->goto_(Value(int64_t(r)))) {
                    const Value synced = main->getValue(QStringLiteral("lastSync"));
                    const Value saved = main->getValue(QStringLiteral("lastSave"));
                    // Due when never synced, or when saved after the last sync: synced at 10:00
                    // and saved at 10:05 is due, while equal stamps are not. A page with a sync
                    // stamp but no save stamp is not due either.
                    const bool isDue = emptyStamp(synced) || (!emptyStamp(saved) && synced.dateTime() < saved.dateTime());
                    // A failed page is noted and the run goes on with the next one.
                    if (isDue && !syncRecord()) ok = false;
                }
                progress.step();
            }
            // Puts back the filter from the search text and the check boxes in place of the one
            // used for the run.
            refilter();
            if (ok) oWait->waitMessage(QStringLiteral("Sync complete."), 0.5);
            else oWait->waitMessage(QStringLiteral("Synced with errors."), 2);
        }
        // Returns to the page that was current before, and then the links are read for it again,
        // since syncRecord() left them on the last page it sent.
        if (current != 0) main->seek(Value(current), QStringLiteral("pk"));
        refreshFacetLinkCursor();
        return ok;
    });
}

// ---------------------------------------------------------------- delete

bool bkwLandingPageForm::delete_(const bk::RecordPtr& given)
{
    return guardOr("delete", false, [&] {
        bkCursorAdapter* main = oCursor();
        if (!main || !main->isOpen() || main->eof()) return false;
        m_lDeleteConfirmed = false;
        QObject* dialog = bkObjectFactory::instance().make(QStringLiteral("lpDelete"));
        bk::forms::ReleaseAtEnd release(dialog);
        // Without the dialog nothing is deleted, because there would be no confirmation.
        if (!dialog) return false;
        QObjectAdapter::invoke(dialog, "show", {Value(int64_t(1))});
        if (QObjectAdapter::readProperty(dialog, "lCancelled").toBool()) return false;
        m_lDeleteConfirmed = true;
        // Resets the confirmation however the function is left, also by an exception, so that it
        // cannot carry over to a later delete.
        struct Clear {
            bool& flag;
            ~Clear() { flag = false; }
        } clear{m_lDeleteConfirmed};
        return deleteWithRedirect(given ? given : main->getRecord(), dialog);
    });
}

// Carries out the confirmed delete. delete_() has already checked the main cursor and the dialog,
// so both are used here without a test.
bool bkwLandingPageForm::deleteWithRedirect(const bk::RecordPtr& record, QObject* dialog)
{
    bk::AppServices& app = bk::AppServices::current();
    bkCursorAdapter* main = oCursor();
    const bool withRedirect = QObjectAdapter::readProperty(dialog, "lCreateRedirect").toBool();
    // The redirect, the service's delete and the local delete stand or fall
    // together: a redirect away from a page that still stands would send the
    // store's visitors elsewhere while the page is live.
    bk::CatalogTransactions& tx = bk::CatalogTransactions::of(*privateSession());
    tx.begin();
    bkCursorAdapter* redirect = nullptr;
    // Declared before the abort helper and filled later. It holds the redirect adapter until the
    // function ends, so abort can still reach its cursor.
    bk::forms::ReleaseAtEnd releaseRedirect;
    // Undoes the local changes, reverts redirect rows that are still pending, removes the wait
    // message and reports. It returns false so that a failing step can leave with a single return
    // statement.
    const auto abort = [&](const QString& message) {
        tx.rollback();
        if (redirect)
            if (const bk::CursorPtr c = redirect->cursor())
                for (bk::RecNo r : c->pendingRows()) c->revertRow(r);
        oWait->clear();
        app.postMessage(message);
        return false;
    };
    try {
        if (withRedirect) {
            redirect = bk::ui::makeCursorAdapter(QStringLiteral("redirect"), {}, *privateSession());
            releaseRedirect.reset(redirect);
            bool saved = false;
            if (redirect) {
                // The cursor is opened only to add a row, so the query is limited to key 0 instead
                // of loading the existing redirects.
                redirect->setCWhere(QStringLiteral("pk = 0"));
                redirect->query();
                redirect->new_();
                redirect->replace(QStringLiteral("sourcepath"), Value(text(record->get("URL")).toStdString()));
                redirect->replace(QStringLiteral("type"),
                                  Value(QObjectAdapter::readProperty(dialog, "c301Type").toString().trimmed().toStdString()));
                redirect->replace(QStringLiteral("ref"),
                                  Value(QObjectAdapter::readProperty(dialog, "c301Ref").toString().trimmed().toStdString()));
                saved = redirect->save();
            }
            // Comes before anything is sent to the service, so a redirect that cannot be saved
            // leaves the page standing on both sides.
            if (!saved) return abort(QStringLiteral("Unable to create 301 redirect. Delete aborted."));
        }
        oWait->waitMessage(QStringLiteral("Deleting..."));
        QString error;
        if (!bk::forms::deleteWebObject(m_cSyncClass, m_cSyncLib, record, m_cDeleteNotFoundMessage, error))
            return abort(QStringLiteral("Delete failed: ") + error);
        // The class is named so that the base implementation runs; a plain call to delete_() would
        // come back to this form's version and ask again.
        if (!bkMaintForm::delete_()) return abort(QStringLiteral("Delete failed: ") + main->cErrorText());
        // A step inside the transaction may have failed without saying so in its return value, so
        // the transaction is asked before it is committed.
        if (tx.levelFailed()) return abort(QStringLiteral("Delete failed."));
    } catch (...) {
        // Rolls back first and then passes the exception on to the guard in delete_(), so no
        // transaction is left open behind it.
        abort(QStringLiteral("Delete failed."));
        throw;
    }
    // Reached only when the redirect, if wanted, and both deletes have succeeded.
    tx.commit();
    oWait->clear();
    return true;
}
