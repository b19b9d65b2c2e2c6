/*
 * Implements small controls that editors place beside their fields: buttons for the audit log,
 * sync log and web page, an image name box, a computed text box and a clickable plus sign. They
 * hold little state and look up what they need when used, from the host's cursor adapter, the
 * enclosing status panel or the settings. Clicks lead to a modal dialog, a rebinding, an opened
 * link or a callback, and refresh brings captions, texts and enabled states up to date.
 */
#include "bkwSmallControls.h"

#include "Cursor.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "Expr.h"
#include "FieldBinding.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "bkCursorAdapter.h"
#include "bkEditBox.h"
#include "bkwPricePanels.h"
#include "procutils.h"

#include <QFileInfo>

using bk::QObjectAdapter;
using bk::Value;
using bk::editors::HostEditor;

// ---- audit log ----

cmdAuditLog::cmdAuditLog(QWidget* parent) : bkCommandButton(parent) { setText(QStringLiteral("Audit Log")); }

// Without a table the host's cursor adapter is used, and without that nothing opens. The viewer
// receives the table name and the record's key.
void cmdAuditLog::showLog(QObject* table)
{
    if (!table) table = HostEditor(this).cursorAdapter();
    if (!table) return;
    const QString name = QObjectAdapter::readProperty(table, "tables").toString().trimmed();
    qint64 key = 0;
    // A bkCursorAdapter is asked directly and another object through its getPK method by name; an
    // object with neither leaves the key at 0.
    if (auto* adapter = qobject_cast<bkCursorAdapter*>(table)) key = adapter->getPK();
    else if (QObjectAdapter::hasMethod(table, "getPK")) key = QObjectAdapter::invoke(table, "getPK", {}).toInt();
    bk::editors::showModalAndRelease(bk::editors::makeInSession(nullptr, bk::editors::hostSession(this),
                                                                QStringLiteral("AuditLogViewer"), {name, key}));
}

// ---- last sync ----

bkwLastSyncButton::bkwLastSyncButton(QWidget* parent) : bkCommandButton(parent) { setText(QStringLiteral("Last Sync")); }

// Climbs the parents to the nearest bkwStatus, because placeButton puts the button inside a row
// widget and not directly in the panel. Gives null outside a status panel.
QWidget* bkwLastSyncButton::logBox() const
{
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* status = qobject_cast<bkwStatus*>(o)) return status->edtLastSyncXML;
    return nullptr;
}

void bkwLastSyncButton::onClick()
{
    QWidget* box = logBox();
    if (!box) return;
    const QString source = bk::editors::boundSource(box);
    const int dot = int(source.lastIndexOf(QLatin1Char('.')));
    // Covers a source with no dot (-1) and one that starts with a dot (0): there is no alias to
    // keep, so nothing is switched.
    if (dot <= 0) return;
    const bool showingSync = source.mid(dot + 1).trimmed() == QLatin1String("lastSyncXML");
    // Keeps the alias and its dot and swaps the field: "item.lastSyncXML" has its dot at 4,
    // left(5) gives "item.", and the result is "item.lastQtySyncXML". A field other than
    // lastSyncXML switches to lastSyncXML.
    bk::editors::bindField(box, source.left(dot + 1) + (showingSync ? QStringLiteral("lastQtySyncXML") : QStringLiteral("lastSyncXML")));
    // Comes after the rebinding, since the caption is derived from the box's current source.
    refresh();
    bk::editors::showField(box);
}

// The caption names the log now on show, not the one a click would bring. An unbound box counts as
// the last sync.
void bkwLastSyncButton::refresh()
{
    const QString source = bk::editors::boundSource(logBox());
    setText(source.section(QLatin1Char('.'), -1).trimmed() == QLatin1String("lastSyncXML") || source.isEmpty()
                ? QStringLiteral("Last Sync")
                : QStringLiteral("Last Qty Sync"));
}

// ---- view online ----

namespace {
// One opener shared by all buttons, returned by reference so that setOpener can replace it. It
// starts empty, which makes viewOnline use the shell.
bkwViewOnlineButton::Opener& opener()
{
    static bkwViewOnlineButton::Opener o;
    return o;
}
} // namespace

void bkwViewOnlineButton::setOpener(Opener o) { opener() = std::move(o); }

bkwViewOnlineButton::bkwViewOnlineButton(QWidget* parent) : bkCommandButton(parent)
{
    setText(QStringLiteral("&View Online"));
}

bool bkwViewOnlineButton::init(const QVariantList& values)
{
    auto* table = qobject_cast<bkRecordInterface*>(HostEditor(this).cursorAdapter());
    // Decided once here and relied on by refresh, so a later change of the host's table needs
    // another init.
    m_hasUrl = table && table->isField(QStringLiteral("url"));
    setHidden(!m_hasUrl);
    return bkCommandButton::init(values);
}

// Returns an empty string for a missing table, a missing field or a value that is not text. Only
// trailing spaces are cut; leading ones stay.
QString bkwViewOnlineButton::recordUrl() const
{
    auto* table = qobject_cast<bkRecordInterface*>(HostEditor(this).cursorAdapter());
    if (!table || !table->isField(QStringLiteral("url"))) return {};
    const Value v = table->getValue(QStringLiteral("url"));
    if (!v.isText()) return {};
    QString url = QString::fromStdString(v.text());
    while (url.endsWith(QLatin1Char(' '))) url.chop(1);
    return url;
}

void bkwViewOnlineButton::refresh()
{
    if (!m_hasUrl) return;
    setEnabled(!recordUrl().isEmpty());
}

// A value without "://" is taken as a path in the store: both "red-mug" and "/red-mug" give the
// storefront followed by "/red-mug". A full address is returned unchanged for http or https in any
// letter case, and an ftp one gives an empty string.
QString bkwViewOnlineButton::linkFor(const QString& stored, const QString& storefront)
{
    QString url = stored;
    if (!url.contains(QStringLiteral("://"))) {
        if (!url.startsWith(QLatin1Char('/'))) url.prepend(QLatin1Char('/'));
        return storefront + url;
    }
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return url;
    return {};
}

// An empty address returns false without a message. True means the link was handed over, not that
// a page has opened.
bool bkwViewOnlineButton::viewOnline()
{
    const QString url = recordUrl();
    if (url.isEmpty()) return false;
    const QString link = linkFor(url, bk::editors::settingText("oWebApp", "cStorefrontURL").trimmed());
    if (link.isEmpty()) {
        if (QObject* wait = QObjectAdapter::objectOf(HostEditor(this).get("oWait")))
            QObjectAdapter::invoke(wait, "waitMessage", {Value("Invalid URL"), Value(1.0)});
        return false;
    }
    if (opener()) opener()(link);
    else bk::shellexec(link, {}, QStringLiteral("open"));
    return true;
}

// ---- image name ----

bkwImageTextBox::bkwImageTextBox(QWidget* parent) : bkTextBox(parent)
{
    setReadOnly(true);
    setToolTip(QStringLiteral("Double-click for preview"));
}

QString bkwImageTextBox::imageFile(const QString& value)
{
    if (QFileInfo(value).isAbsolute()) return value;
    QString folder = bk::editors::settingText("oApp", "cSourceImagesFolder").trimmed();
    // Adds a separator only where one is missing: "img" and "mug.jpg" give "img/mug.jpg". With no
    // folder set, the bare name comes back.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder + value;
}

// A blank name or a file that does not exist ends quietly, before a dialog is made. The path is
// set on the dialog ahead of the modal call, which also releases it.
void bkwImageTextBox::preview()
{
    const QString value = text().trimmed();
    if (value.isEmpty()) return;
    const QString file = imageFile(value);
    if (!QFileInfo(file).isFile()) return;
    QObject* dialog = bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("bkwImagePreview"));
    if (!dialog) return;
    QObjectAdapter::writeProperty(dialog, "cImageFile", file);
    bk::editors::showModalAndRelease(dialog);
}

void bkwImageTextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    bkTextBox::mouseDoubleClickEvent(e);
    guard("dblClick", [this] { preview(); });
}

// ---- display expression ----

bkwLinkTextBox::bkwLinkTextBox(QWidget* parent) : bkTextBox(parent) { setEnabled(false); }

// A blank expression leaves the present text alone. Otherwise the expression is evaluated in the
// host's session, so it sees that session's data.
void bkwLinkTextBox::refresh()
{
    if (m_cDisplayExpression.trimmed().isEmpty()) return;
    guard("refresh", [this] {
        bk::SessionScope scope(bk::editors::hostSession(this));
        setText(bk::editors::trimmedText(bk::evaluate(m_cDisplayExpression.toStdString())));
    });
}

// ---- plus sign ----

bkwLblPlusSign::bkwLblPlusSign(QWidget* parent) : bkLabelControl(parent)
{
    setText(QStringLiteral("+"));
    QFont f = font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    colour(0, 0, 0);
}

void bkwLblPlusSign::colour(int r, int g, int b)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(r, g, b));
    setPalette(p);
}

void bkwLblPlusSign::action()
{
    if (onAction) onAction();
    else bk::editors::postMessage(QStringLiteral("No action specified"));
}

// The highlight is applied only while the label is enabled, so a disabled plus sign does not look
// clickable.
void bkwLblPlusSign::enterEvent(QEnterEvent* e)
{
    bkLabelControl::enterEvent(e);
    if (isEnabled()) colour(255, 152, 102);
}

void bkwLblPlusSign::leaveEvent(QEvent* e)
{
    bkLabelControl::leaveEvent(e);
    if (isEnabled()) colour(0, 0, 0);
}
