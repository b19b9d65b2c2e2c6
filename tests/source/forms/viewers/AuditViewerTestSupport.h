#pragma once

// The audit viewer over the catalogue's audit log of a few dozen rows in three tables by
// two users (and one row of a user text without an at sign), on 31 May
// 2024, with stand-ins for the purge dialog and the key picker.

#include "../FormsTestSupport.h"

#include "LogViewerKit.h"
#include "bkErrorMgr.h"
#include "bkException.h"
#include "bkGrid.h"
#include "bkwAudit.h"
#include "bkwAuditLogViewer.h"

#include <QApplication>

#include <ostream>


namespace formstest {

using bk::forms::viewers::rtrimmed;

// Texts compared as std::string, so that a failure shows them as text.
inline std::string str(const QString& s) { return s.toStdString(); }
inline std::string str(const QStringList& l) { return l.isEmpty() ? std::string("(none)") : l.join(QStringLiteral(" | ")).toStdString(); }
inline std::string str(const char* s) { return s; }
template <typename T>
    requires std::is_arithmetic_v<T>
T str(T v) { return v; }

// What the stand-in dialogs were shown with, and how they answer.
struct DialogScript {
    QString caption;
    QString initial;
    int shown = 0;
    bool cancel = false;
    QString answer; // the months chosen, or the text entered
};

inline DialogScript& dialog()
{
    static DialogScript s;
    return s;
}

class StandInDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(QString cMonths READ answer)
    Q_PROPERTY(bool lCancelled READ cancelled)
public:
    explicit StandInDialog(const QString& initial) : m_box(new QObject(this))
    {
        m_box->setObjectName(QStringLiteral("txtSessionID"));
        dialog().initial = initial;
    }
    Q_INVOKABLE void show(int style)
    {
        EXPECT_EQ(style, 1) << "a modal show";
        ++dialog().shown;
        dialog().caption = m_caption;
        m_box->setProperty("text", dialog().answer);
    }
    QString answer() const { return dialog().answer; }
    bool cancelled() const { return dialog().cancel; }

private:
    QString m_caption;
    QObject* m_box;
};

struct AuditRow {
    const char* table;
    int64_t key;
    const char* timestamp; // yyyy-mm-dd hh:mm:ss
    const char* user;
    const char* action;
    const char* changes;
    const char* callstack;
};

// Rows of the last week (24 to 31 May 2024), the purge's edge around the
// end of February, and older ones.
inline const std::vector<AuditRow>& auditRows()
{
    static const std::vector<AuditRow> rows = [] {
        std::vector<AuditRow> r = {
            {"INVOICE", 1, "2024-05-30 09:00:00", "clerk @ DESK1", "SAVE",
             "TOTAL changed from [10.00] to [12.50]\r\nSTATUS changed from [open] to [paid]\r\n",
             "frmInvoice.save\r\nbkwInvoiceCursorAdapter.save\r\nbkwAudit.save"},
            {"INVOICEDETAIL", 7, "2024-05-30 09:00:01", "clerk @ DESK1", "SAVEQTY", "QTY changed from [1] to [2]\n",
             "frmInvoice.saveQty\nbkwAudit.saveQty"},
            {"INVOICE", 2, "2024-05-29 14:00:00", "clerk2 @ DESK2", "INSERT",
             "PK changed from [0] to [2]\rNOTE CHANGED FROM [] TO [rush]\rjust a note\r",
             "frmInvoice.add\rbkwAudit.insert"},
            {"invoice ", 20, "2024-05-29 15:00:00", "clerk @ DESK1", "SAVE", "NAME changed from [a] to [b]\r\n", "x"},
            {"product", 12, "2024-05-28 08:00:00", "clerk @ DESK1", "SAVE", "PRICE changed from [1] to [2]\r\n",
             "first"},
            {"product", 12, "2024-05-28 08:00:00", "clerk2 @ DESK2", "SAVE", "PRICE changed from [8] to [9]\r\n",
             "second"},
            {"product", 14, "2024-05-27 10:00:00", "batchjob", "SAVE", "", ""},
            {"product", 13, "2024-05-26 11:00:00", "clerk @ DESK1", "INSERT", "", ""},
            {"product", 12, "2024-05-25 12:00:00", "clerk2 @ DESK2", "DELETE", "", "frmProduct.delete\r\nbkwAudit.delete"},
            {"INVOICE", 3, "2024-05-24 00:00:00", "clerk2 @ DESK2", "SAVE", "", ""},
            {"INVOICE", 4, "2024-05-23 23:59:59", "clerk @ DESK1", "SAVE", "", ""},
            {"INVOICEDETAIL", 8, "2024-05-31 23:59:59", "clerk2 @ DESK2", "DELETE", "", ""},
            {"INVOICE", 30, "2024-05-27 09:30:00", "o'brien] .AND. x @ DESK3", "SAVE", "", ""},
            {"product", 12, "2023-01-15 08:00:00", "clerk2 @ DESK2", "SAVE", "", ""},
            {"INVOICE", 5, "2024-02-28 23:59:59", "clerk @ DESK1", "SAVE", "", ""},
            {"INVOICE", 6, "2024-02-29 00:00:00", "clerk2 @ DESK2", "SAVE", "", ""},
            {"INVOICEDETAIL", 9, "2024-02-29 23:59:59", "clerk @ DESK1", "INSERT", "", ""},
            {"product", 15, "2024-03-01 08:00:00", "clerk @ DESK1", "INSERT", "", ""},
        };
        // Older rows of every table and both users.
        static const char* const days[] = {"2023-06-01", "2023-09-12", "2023-11-30", "2024-01-05", "2024-02-10", "2024-02-27"};
        static std::vector<std::string> stamps;
        for (int i = 0; i < 18; ++i) stamps.push_back(std::string(days[i % 6]) + " 10:" + std::to_string(10 + i) + ":00");
        static const char* const tables[] = {"INVOICE", "INVOICEDETAIL", "product"};
        static const char* const users[] = {"clerk @ DESK1", "clerk2 @ DESK2"};
        for (int i = 0; i < 18; ++i)
            r.push_back({tables[i % 3], 100 + i, stamps[size_t(i)].c_str(), users[i % 2], i % 2 ? "SAVE" : "INSERT", "", ""});
        return r;
    }();
    return rows;
}

// Counts the faults handed to it and lets the operation go on.
class CountingErrorMgr : public bkErrorMgr {
public:
    QString handleError(bkException*) override
    {
        ++handled;
        return {};
    }
    int handled = 0;
};

class AuditViewerTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        dialog() = DialogScript{};
        setToday(QDate(2024, 5, 31));
        for (const char* key : {"bkwPurgeOptions", "bkwSessionIDPicker"})
            bkObjectFactory::registerClass(QString::fromLatin1(key), [](const QVariantList& v) -> QObject* {
                return new StandInDialog(v.value(0).toString());
            });
        // Reading the log makes its table in the catalogue.
        bkwAudit::selectLog({"table"}, {}, {});
        write(auditRows());
    }
    void TearDown() override
    {
        bkwAuditLogViewer::setClock({});
        FormsTest::TearDown();
        m_errorGlobal.reset();
        errorMgr.reset();
    }
    void makeErrorMgr()
    {
        errorMgr = std::make_unique<CountingErrorMgr>();
        m_errorGlobal.emplace("oErrorMgr", bk::QObjectAdapter::wrap(errorMgr.get()));
    }
    int errorRows() const { return errorMgr ? errorMgr->handled : 0; }

    void setToday(const QDate& d)
    {
        bkwAuditLogViewer::setClock([d] { return QDateTime(d, QTime(10, 30)); });
    }
    // Rows written into the catalogue's audit table as another workstation
    // would write them.
    void write(const std::vector<AuditRow>& rows)
    {
        for (const AuditRow& r : rows)
            insertRow("audit", {"table", "fktable", "timestamp", "changes", "user", "action", "callstack"},
                      {bk::Value(r.table), bk::Value(r.key), bk::Value(stamp(r.timestamp)), bk::Value(r.changes),
                       bk::Value(r.user), bk::Value(r.action), bk::Value(r.callstack)});
    }
    static bk::DateTime stamp(const char* text)
    {
        int y, mo, d, h, mi, s;
        std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
        return bk::DateTime::fromParts(y, mo, d, h, mi, s);
    }
    bkwAuditLogViewer* open(const QVariantList& values = {})
    {
        auto* v = qobject_cast<bkwAuditLogViewer*>(bkObjectFactory::createInstance(QStringLiteral("bkwAuditLogViewer"), values));
        EXPECT_NE(v, nullptr);
        if (v) opened << v;
        return v;
    }
    // The listed rows in the list's order, as "TABLE key yyyy-mm-dd hh:mm:ss".
    static QStringList listed(bkwAuditLogViewer* v)
    {
        QStringList out;
        bk::CursorPtr c = v->auditViewer();
        const bk::RecNo keep = c->eof() ? 0 : c->recno();
        for (c->goTop(); !c->eof(); c->skip(1)) out << rowName(c);
        if (keep) c->goTo(keep);
        return out;
    }
    static QString rowName(const bk::CursorPtr& c)
    {
        if (c->eof() || c->reccount() == 0) return {};
        return QString::fromStdString(rtrimmed(c->get("Table"))) + QLatin1Char(' ') +
               QString::number(c->get("fkTable").toInt()) + QLatin1Char(' ') + stampText(c->get("Timestamp"));
    }
    // yyyy-mm-dd hh:mm:ss, as the fixture writes its stamps.
    static QString stampText(const bk::Value& v)
    {
        if (!v.isDateTime() || v.dateTime().isEmpty()) return {};
        const bk::DateTime t = v.dateTime();
        return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", t.date().year(), t.date().month(), t.date().day(),
                                 t.hour(), t.minute(), t.second());
    }
    // The fixture's rows that pass, newest first, named as listed() names them.
    static QStringList expected(const std::function<bool(const AuditRow&)>& pass)
    {
        std::vector<const AuditRow*> chosen;
        for (const AuditRow& r : auditRows())
            if (pass(r)) chosen.push_back(&r);
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const AuditRow* a, const AuditRow* b) { return std::strcmp(a->timestamp, b->timestamp) > 0; });
        QStringList out;
        for (const AuditRow* r : chosen)
            out << QString::fromLatin1(r->table).trimmed().toUpper() + QLatin1Char(' ') + QString::number(r->key) +
                       QLatin1Char(' ') + QLatin1String(r->timestamp);
        return out;
    }
    static bool lastWeek(const AuditRow& r) { return std::strcmp(r.timestamp, "2024-05-24") >= 0; }
    // Puts the list on the row so named and reads its detail.
    static void select(bkwAuditLogViewer* v, const QString& name)
    {
        bk::CursorPtr c = v->auditViewer();
        for (c->goTop(); !c->eof(); c->skip(1))
            if (rowName(c) == name) break;
        ASSERT_FALSE(c->eof()) << name.toStdString();
        v->fetchChanges();
    }
    static QStringList column(const bk::CursorPtr& c, const char* field)
    {
        QStringList out;
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) out << QString::fromStdString(rtrimmed(c->value(r, field)));
        return out;
    }
    // Every row of the catalogue's audit table.
    int64_t logRows() { return stored("select count(*) from audit").toInt(); }

    std::unique_ptr<CountingErrorMgr> errorMgr;
    std::optional<bk::GlobalScope> m_errorGlobal;
};

} // namespace formstest
